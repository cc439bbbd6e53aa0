/*
 * Checks the branding given as options, collects its About texts for the font check, and writes it
 * into a disc tree as a folder of renamed files plus an index the launcher reads. The checks
 * return a message for the first problem found and write nothing. Writing drops the messages of
 * the text reader, so the options should have passed checkBranding() first. The index is gathered
 * in memory while the files are copied and is written last, so it names only files already in
 * place.
 */
#include "checker/packbranding.h"

#include "checker/copyfile.h"
#include "launcher/branding.h"
#include "platform/richtext/richtext.h"
#include "platform/text/bytes.h"
#include "platform/text/languages.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Mode 0644 for files; Folder adds the three execute bits, giving 0755, so that other users can
// read the files and enter the folder.
constexpr fs::perms Data
    = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms Folder = Data | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// What is wrong with an address for the branding index, or empty.
std::string addressProblem(const std::string &address)
{
    if (!isBrandingAddress(address))
        return "\"" + address + "\" is not a web or mail address (it must start with http:, https: or mailto:)";
    // An index line separates its fields by spaces and ends at a newline, so either inside an
    // address would break it. The cast matters where char is signed: UTF-8 bytes from 0x80 up
    // would be negative there and be taken for control characters.
    if (std::any_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; }))
        return "\"" + address + "\" holds a space or a control character (write a space as %20)";
    return {};
}

void copyInto(const fs::path &from, const fs::path &to)
{
    copyFileBytes(from, to, static_cast<mode_t>(Data));
}

// Pads to two digits, 1 to "01" and 12 to "12", so that the banner files sort by name in the order
// they were given.
std::string number(std::size_t n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

bool parseBannerOption(const std::string &value, BrandingOptions::Banner &banner)
{
    // The first "=" divides the value: "a=b=c" gives picture "a" and address "b=c". An address may
    // thus hold "=", a picture's path may not. On failure `banner` is left as it was.
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == value.size())
        return false;
    banner = {value.substr(0, equals), value.substr(equals + 1)};
    return true;
}

std::string checkBranding(const BrandingOptions &options)
{
    if (options.banner.size() > kBrandingBannerLimit)
        return "--banner is given " + std::to_string(options.banner.size()) + " times: a banner draws among at most "
            + std::to_string(kBrandingBannerLimit) + " pictures";
    for (const BrandingOptions::Banner &banner : options.banner) {
        const std::string option = "--banner " + banner.picture + "=" + banner.address + ": ";
        if (const std::string error = readBrandingPicture(banner.picture); !error.empty())
            return option + "the picture " + banner.picture + " " + error;
        if (const std::string error = addressProblem(banner.address); !error.empty())
            return option + error;
    }
    if (!options.aboutText.empty()) {
        if (const std::string error = readBrandingText(options.aboutText); !error.empty())
            return "--about-text " + options.aboutText + ": the file " + error;
    }
    for (std::size_t i = 0; i < options.aboutTexts.size(); ++i) {
        const BrandingOptions::LanguageText &text = options.aboutTexts[i];
        const std::string option = "--about-text-for " + text.language + " " + text.file + ": ";
        if (!isLanguageTag(text.language))
            return option + "not a language tag (en, de, pt-BR, zh-Hant)";
        // Compared without regard to case because writeBranding() names files by the lower-case
        // tag: "de" and "DE" would both become about-de. Looking only at earlier entries makes the
        // message name the repeated one.
        for (std::size_t j = 0; j < i; ++j) {
            if (LowerCase(options.aboutTexts[j].language) == LowerCase(text.language))
                return option + "the language is given twice";
        }
        if (const std::string error = readBrandingText(text.file); !error.empty())
            return option + "the file " + error;
    }
    if (!options.aboutUrl.empty()) {
        if (const std::string error = addressProblem(options.aboutUrl); !error.empty())
            return "--about-url: " + error;
    }
    if (!options.aboutPicture.empty()) {
        if (const std::string error = readBrandingPicture(options.aboutPicture); !error.empty())
            return "--about-picture " + options.aboutPicture + ": the picture " + error;
    }
    if (!options.language.empty() && !isLanguageTag(options.language))
        return "--language " + options.language + ": not a language tag (en, de, pt-BR, zh-Hant)";
    return {};
}

// A text that cannot be read adds nothing and raises no error here; checkBranding() is what
// reports it.
QString brandingAboutText(const BrandingOptions &options)
{
    QString shown;
    QByteArray bytes;
    if (!options.aboutText.empty() && readBrandingText(options.aboutText, &bytes).empty())
        shown += brandingTextShown(bytes);
    for (const BrandingOptions::LanguageText &text : options.aboutTexts) {
        if (readBrandingText(text.file, &bytes).empty())
            shown += u'\n' + brandingTextShown(bytes);
    }
    return shown;
}

void writeBranding(const BrandingOptions &options, const fs::path &tree, std::vector<std::string> *log)
{
    // Without branding options the tree is left alone, and a branding folder copied from SOURCE
    // stays in it.
    if (!options.given())
        return;
    bool replaced = false;
    for (const fs::directory_entry &entry : fs::directory_iterator(tree)) {
        // Matched in any case, since Windows treats names differing only in case as the same. The
        // old folder goes as a whole, so none of its files mix with the new ones.
        if (LowerCase(entry.path().filename().string()) == kBrandingFolder) {
            fs::remove_all(entry.path());
            replaced = true;
        }
    }
    const fs::path folder = tree / kBrandingFolder;
    fs::create_directory(folder);
    // Set explicitly because the process's umask may have taken bits away when the folder was
    // created.
    fs::permissions(folder, Folder);

    std::string index = "# This disc's own branding, written by autorun-pack; the launcher reads it at start.\n";
    std::vector<std::string> said;
    for (std::size_t i = 0; i < options.banner.size(); ++i) {
        // The copies get fixed names, so a space in the author's file name cannot upset the index.
        // The first picture gives "banner = banner-01.bmp ADDRESS".
        const std::string name = "banner-" + number(i + 1) + ".bmp";
        copyInto(options.banner[i].picture, folder / name);
        index += "banner = " + name + " " + options.banner[i].address + "\n";
    }
    if (!options.banner.empty())
        said.push_back(std::to_string(options.banner.size()) + " banner picture(s)");
    if (!options.aboutText.empty()) {
        QByteArray text;
        readBrandingText(options.aboutText, &text);
        // The content decides the ending, not the source's name: an RTF document called notes.txt
        // goes on the disc as about.rtf.
        const std::string name = isRtf(text) ? "about.rtf" : "about.txt";
        copyInto(options.aboutText, folder / name);
        index += "about-text = " + name + "\n";
        said.push_back("the About text");
    }
    for (const BrandingOptions::LanguageText &language : options.aboutTexts) {
        QByteArray text;
        readBrandingText(language.file, &text);
        // The lower-case tag serves both the file name and the index key: pt-BR with an RTF text
        // gives about-pt-br.rtf under about-text.pt-br.
        const std::string tag = LowerCase(language.language);
        const std::string name = "about-" + tag + (isRtf(text) ? ".rtf" : ".txt");
        copyInto(language.file, folder / name);
        index += "about-text." + tag + " = " + name + "\n";
        said.push_back("the About text for " + tag);
    }
    if (!options.aboutUrl.empty()) {
        index += "about-url = " + options.aboutUrl + "\n";
        said.push_back("the About address");
    }
    if (!options.aboutPicture.empty()) {
        copyInto(options.aboutPicture, folder / "about.bmp");
        index += "about-picture = about.bmp\n";
        said.push_back("the About picture");
    }
    if (!options.language.empty()) {
        // Unlike the tags of the About texts, this one keeps the case it was given in.
        index += "language = " + options.language + "\n";
        said.push_back("the language of install.lis (" + options.language + ")");
    }
    const fs::path indexPath = folder / kBrandingIndex;
    writeNewFile(indexPath, index, static_cast<mode_t>(Data));
    if (log) {
        std::string line = std::string("branding: ") + kBrandingFolder + "/ with ";
        // Three entries read "a, b and c", two "a and b". The test for the first entry has to come
        // first, or a single one, being also the last, would start with " and ".
        for (std::size_t i = 0; i < said.size(); ++i)
            line += (i == 0 ? "" : i + 1 == said.size() ? " and " : ", ") + said[i];
        if (replaced)
            line += std::string(" (in place of SOURCE's own ") + kBrandingFolder + ")";
        log->push_back(line);
    }
}
