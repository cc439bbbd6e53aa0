// autorun-check: tells a disc author what the launcher will make of a disc folder's catalogue.
//   autorun-check [--all] [--json] [FOLDER]
// Errors and warnings are listed; --all adds the notes (how each file and address is taken).
// Exit status: 0 the launcher loads and shows everything, 1 it shows an error or stops loading,
// 2 the folder has no catalogue, 64 the command line is wrong.

#include "cataloguecheck.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fputs("usage: autorun-check [--all] [--json] [FOLDER]\n", stderr);
    return 64;
}

} // namespace

int main(int argc, char **argv)
{
    bool json = false;
    bool all = false;
    std::string folder = ".";
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (std::strcmp(argv[i], "--all") == 0) {
            all = true;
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
    QGuiApplication application(argc, argv);

    const CheckReport report = CheckCatalogue(folder);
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
            status == 0   ? "the launcher loads and shows everything"
                : status == 1 ? "the launcher shows an error or stops loading"
                              : "no catalogue");
    }
    return report.exitStatus();
}
