#pragma once
// The branding autorun-pack writes onto a disc: the banner's pictures with their addresses,
// the About box's text, address and picture, from the pack's options. They are checked with
// the launcher's own readers (launcher/branding.h) before anything is written, and written as
// the folder the launcher reads at start: autorun-branding/ with the pictures
// (banner-01.bmp..., about.bmp), the About text (about.rtf or about.txt) and the index
// branding.txt, which also says the language install.lis is written in. Given any of them, the disc's branding is what
// they say: a branding folder the source holds is not carried over.

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

struct BrandingOptions
{
    struct Banner
    {
        std::string picture; // a Windows bitmap
        std::string address; // http:, https: or mailto:
    };
    std::vector<Banner> banner; // in the order the banner draws among them
    std::string aboutText;      // an RTF document or plain text; empty: the launcher's own
    std::string aboutUrl;       // empty: the launcher's own
    std::string aboutPicture;   // a Windows bitmap; empty: the program's icon
    std::string language;       // the language tag of install.lis; empty: English
    struct LanguageText
    {
        std::string language; // a language tag
        std::string file;     // an RTF document or plain text
    };
    std::vector<LanguageText> aboutTexts; // the About text for readers of one language each

    bool given() const
    {
        return !banner.empty() || !aboutText.empty() || !aboutUrl.empty() || !aboutPicture.empty() || !language.empty()
            || !aboutTexts.empty();
    }
};

/// Reads "PICTURE=ADDRESS" (split at the first "=" followed by a web or mail address, so a
/// picture's name may hold "="); false when it has no such address.
bool parseBannerOption(const std::string &value, BrandingOptions::Banner &banner);

/// The error message naming the option and the file, or empty when every piece reads as the
/// launcher will read it (checks only, writes nothing).
std::string checkBranding(const BrandingOptions &options);

/// The text of the options' About text as the About box shows it (what the kit's fonts must
/// draw); empty without one or when it can't be read.
QString brandingAboutText(const BrandingOptions &options);

/// Replaces the branding folder of the disc laid out in `tree` with the options' own (nothing
/// when none is given). Throws std::filesystem::filesystem_error when a file can't be written.
void writeBranding(const BrandingOptions &options, const std::filesystem::path &tree, std::vector<std::string> *log);
