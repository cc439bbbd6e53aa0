// autorun-check: tells a disc author what the launcher will make of a disc folder's catalogue.
//   autorun-check [--all] [--json] [FOLDER]
//   autorun-check --preview OUTDIR [--size WxH] [FOLDER]
// Errors and warnings are listed; --all adds the notes (how each file and address is taken).
// --preview also renders the launcher window once for each tab, and the About box, into PNG
// files in OUTDIR (default size 1024x768), so an author sees every page without clicking.
// Exit status: 0 the launcher loads and shows everything, 1 it shows an error or stops loading,
// 2 the folder has no catalogue, 64 the command line is wrong.

#include "checker/cataloguecheck.h"

#include "checker/preview.h"
#include "platform/app/runtimedir.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fputs("usage: autorun-check [--all] [--json] [--preview OUTDIR [--size WxH]] [FOLDER]\n", stderr);
    return 64;
}

} // namespace

int main(int argc, char **argv)
{
    bool json = false;
    bool all = false;
    QString previewDir;
    QSize size(1024, 768);
    std::string folder = ".";
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (std::strcmp(argv[i], "--all") == 0) {
            all = true;
        } else if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc) {
            previewDir = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            const QStringList parts = QString::fromLatin1(argv[++i]).split(QLatin1Char('x'));
            const int width = parts.value(0).toInt();
            const int height = parts.size() == 2 ? parts.value(1).toInt() : 0;
            if (width < 100 || height < 100 || width > 8192 || height > 8192)
                return usage();
            size = QSize(width, height);
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage();
            return 0;
        } else if (argv[i][0] == '-' || folderGiven) {
            return usage();
        } else {
            folder = argv[i];
            folderGiven = true;
        }
    }

    // Documents are laid out to be checked, never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepRuntimeDirUnmade(); // the checker writes nothing but its preview
    QApplication application(argc, argv);

    const CheckReport report = CheckCatalogue(folder, all || json ? Severity::Note : Severity::Warning);
    int errors = 0;
    int warnings = 0;
    for (const Finding &finding : report.findings) {
        errors += finding.severity == Severity::Error;
        warnings += finding.severity == Severity::Warning;
        if (all || json || finding.severity != Severity::Note)
            std::puts((json ? formatFindingJson(finding) : formatFinding(finding)).c_str());
    }
    if (!json) {
        const int status = report.exitStatus();
        std::printf("%d error(s), %d warning(s): %s\n", errors, warnings,
            status == 0       ? "the launcher loads and shows everything"
                : status == 1 ? "the launcher shows an error or stops loading"
                              : "no catalogue");
    }
    if (!previewDir.isEmpty() && report.exitStatus() != 2) {
        const PreviewResult preview = WritePreview(folder, previewDir, size);
        for (const QString &file : preview.files)
            std::printf("preview: %s\n", qPrintable(file));
        for (const QString &error : preview.errors)
            std::printf("preview: the launcher showed the error \"%s\"\n", qPrintable(error));
        if (!preview.ok) {
            std::fprintf(stderr, "autorun-check: could not write the preview into %s\n", qPrintable(previewDir));
            return 1;
        }
    }
    return report.exitStatus();
}
