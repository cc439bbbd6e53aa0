// autorun-pack [--label NAME] [--windows-program FILE] SOURCE OUTPUT: see pack.h.

#include "checker/pack.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace {

int usage()
{
    std::fputs("usage: autorun-pack [--label NAME] [--windows-program FILE] SOURCE OUTPUT\n"
               "  SOURCE  a disc folder: install.lis and the files it names\n"
               "  OUTPUT  a new folder, or an ISO 9660 image when it ends in .iso\n"
               "  --label the disc's name: the image's volume label and the label Windows shows\n"
               "          (default: SOURCE's folder name)\n"
               "  --windows-program FILE\n"
               "          the Windows launcher, put on the disc as autorun.exe beside autorun.inf\n"
               "          (default: " AUTORUN_KIT_WINDOWS ");\n"
               "          when FILE does not exist, the disc is for Linux alone\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    PackOptions options;
    std::string windows = AUTORUN_KIT_WINDOWS;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--label" && i + 1 < argc) {
            options.label = argv[++i];
        } else if (argument == "--windows-program" && i + 1 < argc) {
            windows = argv[++i];
        } else if (argument == "--help" || argument == "-h") {
            usage();
            return 0;
        } else if (argument == "--") {
            for (++i; i < argc; ++i)
                positional.emplace_back(argv[i]);
        } else if (!argument.empty() && argument[0] == '-') {
            std::fprintf(stderr, "autorun-pack: unknown option %s\n", argv[i]);
            return usage();
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 2)
        return usage();
    options.source = positional[0];
    options.output = positional[1];

    QCoreApplication app(argc, argv);
    KitParts parts;
    parts.launcher = AUTORUN_KIT_LAUNCHER;
    parts.start = AUTORUN_KIT_START;
    parts.icudata = AUTORUN_KIT_ICUDATA;
    parts.windows = windows;
    parts.plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();

    std::vector<std::string> log;
    std::string error;
    try {
        error = pack(options, parts, &log);
    } catch (const std::bad_alloc &) {
        error = "out of memory while packing; close other programs and pack again";
    } catch (const std::exception &) {
        error = "packing stopped on a file system error; check that SOURCE can be read and OUTPUT written, "
                "then pack again";
    }
    for (const std::string &line : log)
        std::printf("%s\n", line.c_str());
    if (!error.empty()) {
        std::fprintf(stderr, "autorun-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
