/*
 * Builds the report on a disc's Windows side in two independent steps. The first looks for the
 * label in autorun.inf and adds a finding if the label rule objects to it. The second reads the
 * signature of autorun.exe and turns its state into a sentence, a JSON object and, for a broken
 * signature, a finding. The label step runs first because a folder without the program returns
 * early, and its label finding must still reach the caller.
 */
#include "checker/windowscheck.h"

#include "checker/pack.h"
#include "checker/signing.h"
#include "checker/terminaltext.h"
#include "platform/text/bytes.h"
#include "platform/text/paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// More than any autorun.inf holds: a larger file is read this far.
constexpr qint64 InfLimit = 64 * 1024;

// autorun.inf's label= in its [autorun] section, with its line number (0: none), as Windows
// reads the file: sections and keys in any letter case, blanks around them ignored.
std::pair<int, std::string> infLabelLine(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {0, {}};
    // Splitting at the line feed leaves a carriage return on lines from Windows; the trimming
    // below removes it.
    const QList<QByteArray> lines = file.read(InfLimit).split('\n');
    bool inAutorun = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            // Every section header sets the flag afresh, so a label= under a later section is not
            // taken.
            inAutorun = line.toLower() == "[autorun]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // The first label wins. "Label = My Disc" gives "My Disc", while a line with no equals
        // sign (-1) or nothing before it (0) is passed over.
        if (inAutorun && equals > 0 && line.left(equals).trimmed().toLower() == "label")
            return {static_cast<int>(i + 1), line.mid(equals + 1).trimmed().toStdString()};
    }
    return {0, {}};
}

} // namespace

WindowsReport CheckWindowsSide(const std::string &folder)
{
    WindowsReport report;
    // An empty folder stays empty: adding a slash would turn it into the root of the file system.
    const std::string basepath = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const std::string inf = FindDiscName(basepath, "autorun.inf").path;
    if (fs::is_regular_file(inf)) {
        const auto [line, label] = infLabelLine(inf);
        if (const std::string warning = labelWarning(label); line > 0 && !warning.empty())
            report.findings.push_back(
                {line, Severity::Warning, "label-cut", warning, escapedText(fs::path(inf).filename().string())});
    }

    const std::string exe = FindDiscName(basepath, "autorun.exe").path;
    // Here present stays false and the sentence and JSON stay empty, but a label finding already
    // made is returned.
    if (!fs::is_regular_file(exe))
        return report;
    report.present = true;
    const std::string name = escapedText(fs::path(exe).filename().string());
    const Signature signature = readSignature(exe);
    QJsonObject json {{"program", QString::fromStdString(name)}};
    switch (signature.state) {
    case Signature::State::Unread:
        report.line = name + "'s signature is not read: " + signature.problem;
        // A default QJsonValue is null, so a reader of the JSON can tell "not read" (null) from
        // "not signed" (false).
        json.insert("signed", QJsonValue());
        break;
    case Signature::State::Unsigned:
        report.line = name
            + " is not signed: AutoPlay shows \"Publisher: unknown\" and a downloaded image meets SmartScreen's "
              "warning; autorun-pack --sign-pkcs12 signs it";
        json.insert("signed", false);
        break;
    case Signature::State::Signed: {
        const std::string signer = signature.signer.empty() ? std::string("an unknown signer") : signature.signer;
        report.line = name + " is signed by " + signer;
        // A changed file is reported ahead of an untrusted chain, so the sentence names one
        // problem at most. The JSON carries both flags.
        if (!signature.intact) {
            report.line += ", but the file has changed since";
            report.findings.push_back({0, Severity::Warning, "signature-broken",
                "the signature does not match the file any more (it was changed after signing): Windows takes it "
                "as invalid and warns before starting it; pack the disc again with --sign-pkcs12",
                name});
        } else if (!signature.chainTrusted) {
            report.line += " (its certificate chain leads to no root certificate this machine trusts: "
                + escapedText(signature.chainProblem) + "; Windows checks it against its own)";
        }
        json.insert("signed", true);
        json.insert("signer", QString::fromStdString(signature.signer));
        json.insert("intact", signature.intact);
        json.insert("trusted", signature.chainTrusted);
        break;
    }
    }
    // Added after the switch, once the sentence is complete with its additions about a changed
    // file or the chain.
    json.insert("summary", QString::fromStdString(report.line));
    report.json = QJsonDocument(QJsonObject {{"windows", json}}).toJson(QJsonDocument::Compact).toStdString();
    return report;
}
