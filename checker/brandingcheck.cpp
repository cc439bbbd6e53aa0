/*
 * Turns what a disc folder brings of its own branding into a report for people and for programs.
 * CheckBranding has ReadDiscBranding read the folder and stops there when no index is present.
 * Otherwise it looks at the index's raw bytes, copies the reader's problems into warnings, then
 * walks the banner, About text, address and picture. For those it fills the readable lines and the
 * JSON object side by side.
 */
#include "checker/brandingcheck.h"

#include "checker/terminaltext.h"
#include "launcher/branding.h"
#include "platform/richtext/richtext.h"
#include "platform/text/bytes.h"
#include "platform/text/files.h"
#include "platform/text/paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A disc's name or address for a JSON record: as the screen shows it (UTF-8 when valid, else
// Windows-1252); QJsonDocument escapes what JSON must.
QString text(const std::string &bytes)
{
    return toDisplay(bytes);
}

// What the launcher's reading of the index hides: a UTF-16 index, or a NUL byte that ends it.
void checkIndexBytes(const std::string &basepath, const std::string &index, std::vector<Finding> &findings)
{
    std::string bytes;
    if (!ReadRegularFile(DiscPath(basepath, index), bytes, kBrandingIndexLimit))
        return; // said by the reader
    const TextCut cut = textCut(QByteArray::fromStdString(bytes));
    if (cut.kind == TextCut::Utf16) {
        findings.push_back({0, Severity::Warning, "utf-16",
            "saved as UTF-16: save it as ANSI or UTF-8 (the launcher reads the index's bytes, and UTF-16's first NUL "
            "byte ends them: it takes nothing of it, and shows its own banner and About box)",
            index});
    } else if (cut.kind == TextCut::Nul) {
        findings.push_back({cut.line, Severity::Warning, "nul-byte",
            "a NUL byte ends the index here: the rest of this line and the " + std::to_string(cut.rest)
                + " bytes after it are not read",
            index});
    }
}

std::string size(const TBitmap &picture)
{
    return std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
}

} // namespace

BrandingReport CheckBranding(const std::string &folder)
{
    BrandingReport report;
    // "disc" becomes "disc/" and "disc/" stays. An empty folder must stay empty, as adding the
    // slash would name the root; testing it first also keeps back() off an empty string.
    const std::string basepath = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const DiscBranding branding = ReadDiscBranding(basepath);
    report.present = branding.present;
    // The JSON string is still empty here, so a caller must look at present before using it.
    if (!branding.present)
        return report;
    const std::string index = std::string(kBrandingFolder) + "/" + kBrandingIndex;
    checkIndexBytes(basepath, index, report.findings);
    for (const BrandingProblem &problem : branding.problems) {
        report.findings.push_back(
            {problem.line, Severity::Warning, "branding-left-out", escapedText(problem.message), index});
    }

    QJsonObject json;
    QJsonArray banner;
    for (std::size_t i = 0; i < branding.banner.size(); ++i) {
        const BrandingBanner &entry = branding.banner[i];
        // The readable line takes escaped text, while the record below takes the unescaped form,
        // or QJsonDocument would escape it a second time.
        report.pieces.push_back("banner picture " + std::to_string(i + 1) + ": " + escapedText(entry.file) + ", "
            + size(entry.picture) + ", opens " + escapedText(entry.address));
        banner.append(QJsonObject {{"picture", text(entry.file)}, {"width", entry.picture.Width()},
            {"height", entry.picture.Height()}, {"address", text(entry.address)}});
    }
    if (branding.banner.empty())
        report.pieces.push_back("banner: the launcher's own pictures and addresses");
    // Inserted even when the array is empty, so the key is there for every disc with an index.
    json.insert("banner", banner);

    if (branding.aboutTextFile.empty())
        report.pieces.push_back("About text: the launcher's own");
    else
        report.pieces.push_back("About text: " + escapedText(branding.aboutTextFile)
            + (isRtf(branding.aboutText) ? " (an RTF document)" : " (plain text)"));
    json.insert("aboutText", text(branding.aboutTextFile));
    report.pieces.push_back("About address: "
        + (branding.aboutAddress.empty() ? "the launcher's own" : escapedText(branding.aboutAddress)));
    json.insert("aboutUrl", text(branding.aboutAddress));
    report.pieces.push_back("About picture: "
        + (branding.aboutPictureFile.empty()
                ? "the program's icon"
                : escapedText(branding.aboutPictureFile) + ", " + size(branding.aboutPicture)));
    json.insert("aboutPicture", text(branding.aboutPictureFile));

    // QJsonObject keeps its keys sorted, so aboutPicture comes first and banner last, whatever the
    // order of the inserts above.
    report.json = QJsonDocument(QJsonObject {{"branding", json}}).toJson(QJsonDocument::Compact).toStdString();
    return report;
}
