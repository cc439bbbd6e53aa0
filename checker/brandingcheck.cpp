#include "checker/brandingcheck.h"

#include "launcher/branding.h"
#include "platform/richtext/richtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString text(const std::string &bytes)
{
    return QString::fromStdString(bytes);
}

std::string size(const TBitmap &picture)
{
    return std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
}

} // namespace

BrandingReport CheckBranding(const std::string &folder)
{
    BrandingReport report;
    const std::string basepath = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const DiscBranding branding = ReadDiscBranding(basepath);
    report.present = branding.present;
    if (!branding.present)
        return report;
    const std::string index = std::string(kBrandingFolder) + "/" + kBrandingIndex;
    for (const BrandingProblem &problem : branding.problems)
        report.findings.push_back({problem.line, Severity::Warning, "branding-left-out", problem.message, index});

    QJsonObject json;
    QJsonArray banner;
    for (std::size_t i = 0; i < branding.banner.size(); ++i) {
        const BrandingBanner &entry = branding.banner[i];
        report.pieces.push_back("banner picture " + std::to_string(i + 1) + ": " + entry.file + ", "
            + size(entry.picture) + ", opens " + entry.address);
        banner.append(QJsonObject {{"picture", text(entry.file)}, {"width", entry.picture.Width()},
            {"height", entry.picture.Height()}, {"address", text(entry.address)}});
    }
    if (branding.banner.empty())
        report.pieces.push_back("banner: the launcher's own pictures and addresses");
    json.insert("banner", banner);

    if (branding.aboutTextFile.empty())
        report.pieces.push_back("About text: the launcher's own");
    else
        report.pieces.push_back("About text: " + branding.aboutTextFile
            + (isRtf(branding.aboutText) ? " (an RTF document)" : " (plain text)"));
    json.insert("aboutText", text(branding.aboutTextFile));
    report.pieces.push_back(
        "About address: " + (branding.aboutAddress.empty() ? "the launcher's own" : branding.aboutAddress));
    json.insert("aboutUrl", text(branding.aboutAddress));
    report.pieces.push_back("About picture: "
        + (branding.aboutPictureFile.empty() ? "the program's icon"
                                             : branding.aboutPictureFile + ", " + size(branding.aboutPicture)));
    json.insert("aboutPicture", text(branding.aboutPictureFile));

    report.json = QJsonDocument(QJsonObject {{"branding", json}}).toJson(QJsonDocument::Compact).toStdString();
    return report;
}
