#pragma once
// A disc's own branding: the banner's pictures with their addresses, the About box's text,
// address and picture, kept on the disc in the folder "autorun-branding" beside the catalogue
// (found without regard to letter case, as every disc file is). Its index "branding.txt" is a
// text of lines "key = value"; blank lines and lines starting with "#" say nothing:
//
//   banner = links.bmp https://www.example.com/links    a picture and the address it opens,
//   banner = products.bmp https://www.example.com/      in the order the banner draws among
//   about-text = about.rtf                              an RTF document or plain text
//   about-text.de = about-de.rtf                        the About text for readers of one language
//   about-url = https://www.example.com/
//   about-picture = logo.bmp                            shown instead of the program's icon
//   language = de                                       the language install.lis is written in
//
// File names are relative to the branding folder and may not climb above it; nor may a link
// lead a file (the index too) out of it, or the folder off the disc. A banner line's
// address is its last word. Addresses are web or mail addresses (http:, https:, mailto:, in
// any letter case), nothing else. The index is read within kBrandingIndexLimit; each file it
// names is read and decoded once, however many lines name it (in whatever letter case), and
// all of them together within kBrandingReadLimit bytes read and kBrandingKeptLimit bytes kept
// (decoded pictures and the About text): a file past either is left out, as a missing one is.
//
// Each piece stands alone: a banner line whose picture is missing or not a Windows bitmap, or
// whose address is not an address, is left out and the others are drawn among; with none
// left, the built-in banner holds. An About text, address or picture that can't be used leaves
// the built-in one. An index that can't be read leaves everything built in. Nothing here fails
// or throws: what was left out, and why, is in `problems`.

#include "platform/graphics/bitmap.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

/// The branding folder and its index, under the disc's folder.
inline constexpr char kBrandingFolder[] = "autorun-branding";
inline constexpr char kBrandingIndex[] = "branding.txt";
/// The most an index may hold, and the most banner lines it may hold (those left out count too).
constexpr qint64 kBrandingIndexLimit = 64 * 1024;
constexpr std::size_t kBrandingBannerLimit = 32;
/// The most the files an index names may hold together, and the most their pictures (decoded)
/// and the About text may keep in memory together.
constexpr qint64 kBrandingReadLimit = qint64(64) * 1024 * 1024;
constexpr qint64 kBrandingKeptLimit = qint64(64) * 1024 * 1024;

struct BrandingBanner
{
    std::string file; // as the index names it
    TBitmap picture;
    std::string address;
};

struct BrandingProblem
{
    int line = 0; // of the index, from 1; 0 for the index as a whole
    std::string message;
};

/// A text for the readers of one language.
struct BrandingText
{
    std::string language; // its tag, as the index gives it (in lower case)
    std::string file;     // as the index names it
    QByteArray text;
};

struct DiscBranding
{
    bool present = false;               // the disc has an index
    std::vector<BrandingBanner> banner; // empty: the built-in banner
    std::string aboutTextFile;          // empty: the built-in About text
    QByteArray aboutText;
    std::vector<BrandingText> aboutTexts; // per language, in the index's order
    std::string aboutAddress;             // empty: the built-in address
    std::string aboutPictureFile;         // empty: the program's icon
    TBitmap aboutPicture;
    std::string language; // a language tag; empty: install.lis is English
    std::vector<BrandingProblem> problems;
};

/// Reads basepath's branding folder, if there is one.
DiscBranding ReadDiscBranding(const std::string &basepath);

/// True for a web or mail address: "http:", "https:" or "mailto:" at its start, in any letter case.
bool isBrandingAddress(const std::string &address);

/// The error reading a banner or About picture, or empty when it is a Windows bitmap read
/// within the bounds of a disc file (then `picture` holds it).
std::string readBrandingPicture(const std::string &path, TBitmap *picture = nullptr);
/// The error reading an About text, or empty when it is an RTF document or plain text read
/// within the bounds of a disc file (then `text` holds it).
std::string readBrandingText(const std::string &path, QByteArray *text = nullptr);
/// The text an About text shows: an RTF document's text, or plain text's bytes as the screen
/// shows them.
QString brandingTextShown(const QByteArray &text);

/// The About text for readers of `language` (the language of the catalogue shown): the disc's
/// text for that language (chooseLanguage among its languages), else its own About text; null
/// when the disc has neither, and the built-in text holds.
const QByteArray *aboutTextFor(const DiscBranding &branding, const std::string &language);
