// autorun-pack [--force] [--label NAME] [--windows-program FILE] [--sign-pkcs12 FILE ...] SOURCE OUTPUT:
// see pack.h.
// SOURCE's catalogue is checked first, as autorun-check does: its errors and warnings are
// printed, and a catalogue with errors is not packed unless --force says so.

#include "checker/brandingcheck.h"
#include "checker/cataloguecheck.h"
#include "checker/pack.h"
#include "platform/app/runtimedir.h"
#include "platform/text/translations.h"

#include <QGuiApplication>
#include <QLibraryInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Prints the help to stderr and hands back 2, so main can end a wrong command line with "return
// usage()". For --help main calls it too, drops the 2 and returns 0.
int usage()
{
    std::fputs("usage: autorun-pack [--force] [--label NAME] [--windows-program FILE] [--banner PICTURE=ADDRESS]...\n"
               "                    [--about-text FILE] [--about-text-for TAG FILE]... [--about-url ADDRESS]\n"
               "                    [--about-picture PICTURE] [--language TAG]\n"
               "                    [--sign-pkcs12 FILE [--sign-password-file FILE] [--sign-timestamp URL]]\n"
               "                    SOURCE OUTPUT\n"
               "  SOURCE  a disc folder: install.lis and the files it names\n"
               "  OUTPUT  a new folder, or an ISO 9660 image when it ends in .iso\n"
               "  --force pack even when the catalogue has errors (the launcher would show an\n"
               "          error box or stop loading; autorun-check SOURCE lists them)\n"
               "  --label the disc's name: the image's volume label and the label Windows shows\n"
               "          (default: SOURCE's folder name)\n"
               "  --windows-program FILE\n"
               "          the Windows launcher, put on the disc as autorun.exe beside autorun.inf\n"
               "          (default: autorun.exe installed beside autorun-pack's kit parts, else\n"
               "          " AUTORUN_KIT_WINDOWS ");\n"
               "          when FILE does not exist, the disc is for Linux alone\n"
               "  --banner PICTURE=ADDRESS\n"
               "          a picture the banner draws among (a Windows bitmap) and the web or mail\n"
               "          address a click on it opens (http:, https:, mailto:); once per picture,\n"
               "          in order (at most 32); in place of the launcher's own two\n"
               "  --about-text FILE\n"
               "          the About box's text, an RTF document or plain text\n"
               "  --about-text-for TAG FILE\n"
               "          the About text for the readers of one language (the catalogue\n"
               "          install.TAG.lis), an RTF document or plain text; once per language\n"
               "  --about-url ADDRESS\n"
               "          the web or mail address the About box shows and opens\n"
               "  --about-picture PICTURE\n"
               "          a Windows bitmap the About box shows in place of the program's icon\n"
               "  --language TAG\n"
               "          the language install.lis is written in (a BCP 47 tag: de, ja, pt-BR;\n"
               "          default en): the launcher's words with it, and its readers' choice\n"
               "          among the disc's catalogues per language, install.<TAG>.lis\n"
               "          The branding goes on the disc in the folder autorun-branding, which the\n"
               "          launcher reads at start; what is not given stays the launcher's own\n"
               "  --sign-pkcs12 FILE\n"
               "          sign the disc's autorun.exe (Authenticode, SHA-256, with osslsigncode) with\n"
               "          the author's code-signing certificate and key, a PKCS #12 file (.p12, .pfx);\n"
               "          its password is the first line of --sign-password-file FILE, else the\n"
               "          environment variable AUTORUN_SIGN_PASSWORD (never on the command line)\n"
               "  --sign-timestamp URL\n"
               "          also have the signature timestamped by that RFC 3161 server (it then\n"
               "          stays valid after the certificate expires); needs the network\n",
        stderr);
    return 2;
}

// Where the parts the pack puts on a disc are: installed beside this program
// (PREFIX/bin/autorun-pack finds them in PREFIX/lib/autorun, wherever PREFIX is), else where
// the build made them.
std::string partsFolder()
{
    // The calls below take this error code and so report failure through it instead of throwing;
    // main calls partsFolder() outside its try block.
    std::error_code error;
    // The kernel's link names the running executable itself, so the answer depends neither on
    // argv[0] nor on the current folder or PATH.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // The ".." parts are folded as text alone, without looking at the disk: with a macro value of
    // ../lib/autorun, /opt/x/bin/autorun-pack gives /opt/x/lib/autorun.
    const fs::path folder = (program.parent_path() / AUTORUN_INSTALLED_PARTS).lexically_normal();
    // One file stands for the whole folder: when autorun-kitstart is there, the folder is taken as
    // the installed kit and the other parts are not looked for here. An empty result means "use
    // what the build made".
    return fs::is_regular_file(folder / "autorun-kitstart", error) ? folder.string() : std::string();
}

// The choice is made by folder, not by file: once `installed` is set, a part missing from it still
// gets its path there, and `built` is not tried in its place.
std::string part(const std::string &installed, const std::string &name, const char *built)
{
    if (installed.empty())
        return built;
    return (fs::path(installed) / name).string();
}

} // namespace

// Exit status: 0 when the disc was packed or help was asked for, 1 when the options, the catalogue
// or the packing itself failed, 2 for a wrong command line. The order is parse, check, collect the
// missing characters, pack; the steps before pack() only read and report.
int main(int argc, char *argv[])
{
    PackOptions options;
    bool force = false;
    const std::string installed = partsFolder();
    // Set before the options are read, so that --windows-program simply replaces it.
    std::string windows = part(installed, "autorun.exe", AUTORUN_KIT_WINDOWS);
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        // An option's branch also asks whether its value is there, so a trailing "--label" (i + 1
        // equal to argc) falls through to "unknown option". A value is taken as it stands, even
        // with a leading dash: "--label --force" names the disc "--force" and forces nothing.
        const std::string argument = argv[i];
        if (argument == "--force") {
            force = true;
        } else if (argument == "--label" && i + 1 < argc) {
            options.label = argv[++i];
        } else if (argument == "--windows-program" && i + 1 < argc) {
            windows = argv[++i];
        } else if (argument == "--banner" && i + 1 < argc) {
            BrandingOptions::Banner banner;
            // The increment happens inside the call, so argv[i] in the message below is already
            // the value and not "--banner".
            if (!parseBannerOption(argv[++i], banner)) {
                std::fprintf(stderr, "autorun-pack: --banner takes PICTURE=ADDRESS, not %s\n", argv[i]);
                return usage();
            }
            options.branding.banner.push_back(banner);
        } else if (argument == "--about-text" && i + 1 < argc) {
            options.branding.aboutText = argv[++i];
        } else if (argument == "--about-text-for" && i + 2 < argc) {
            // Two values follow, so i stays put while both are read and is then moved past them;
            // the loop's own ++i goes on to the next argument.
            options.branding.aboutTexts.push_back({argv[i + 1], argv[i + 2]});
            i += 2;
        } else if (argument == "--about-url" && i + 1 < argc) {
            options.branding.aboutUrl = argv[++i];
        } else if (argument == "--about-picture" && i + 1 < argc) {
            options.branding.aboutPicture = argv[++i];
        } else if (argument == "--language" && i + 1 < argc) {
            options.branding.language = argv[++i];
        } else if (argument == "--sign-pkcs12" && i + 1 < argc) {
            options.signing.pkcs12 = argv[++i];
        } else if (argument == "--sign-password-file" && i + 1 < argc) {
            options.signing.passwordFile = argv[++i];
        } else if (argument == "--sign-timestamp" && i + 1 < argc) {
            options.signing.timestamp = argv[++i];
        } else if (argument == "--sign-password" || argument.starts_with("--sign-password=")) {
            // This branch has to stand before the one for unknown options, or the reason would be
            // lost. The message leaves out what was typed, so the password is not repeated in the
            // output.
            std::fputs("autorun-pack: a password is never taken from the command line (other users see it in the "
                       "process list): put it in a file named by --sign-password-file, or in the environment "
                       "variable AUTORUN_SIGN_PASSWORD\n",
                stderr);
            return 2;
        } else if (argument == "--help" || argument == "-h") {
            usage();
            return 0;
        } else if (argument == "--") {
            // What follows "--" is positional even with a leading dash, which is how a folder
            // named "-disc" can be given. The inner loop uses up the arguments, so the outer one
            // ends as well.
            for (++i; i < argc; ++i)
                positional.emplace_back(argv[i]);
        } else if (!argument.empty() && argument[0] == '-') {
            // A lone "-" lands here too, while an empty argument counts as positional.
            std::fprintf(stderr, "autorun-pack: unknown option %s\n", argv[i]);
            return usage();
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 2)
        return usage();
    // Asked only after the loop, because the signing options may come in any order.
    if (!options.signing.given() && (!options.signing.passwordFile.empty() || !options.signing.timestamp.empty())) {
        std::fputs("autorun-pack: --sign-password-file and --sign-timestamp go with --sign-pkcs12 FILE\n", stderr);
        return usage();
    }
    // A password file wins over the environment. A variable that is set but empty still counts:
    // passwordGiven tells an empty password from none at all. As this comes after the test above,
    // having the variable set without --sign-pkcs12 is no error.
    if (const char *password = std::getenv("AUTORUN_SIGN_PASSWORD"); password && options.signing.passwordFile.empty()) {
        options.signing.password = password;
        options.signing.passwordGiven = true;
    }
    options.source = positional[0];
    options.output = positional[1];

    // The check lays documents out, which takes fonts: an application object without a
    // display, and no runtime folder made for it.
    const bool platformGiven = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // must be set before that and can go afterwards. A value the user set is left alone at both
    // places.
    if (!platformGiven)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // This call and RestoreRuntimeDirEnvironment() belong together around the constructor; keep
    // the three in this order.
    KeepRuntimeDirUnmade();
    // The arguments have been read by now: the constructor takes argc by reference and may remove
    // options that Qt knows.
    QGuiApplication app(argc, argv);
    RestoreRuntimeDirEnvironment();
    if (!platformGiven)
        qunsetenv("QT_QPA_PLATFORM");

    // What cannot be packed at all first; then what the launcher will make of the catalogue.
    if (const std::string problem = checkPack(options); !problem.empty()) {
        std::fprintf(stderr, "autorun-pack: %s\n", problem.c_str());
        return 1;
    }
    CheckReport report = CheckCatalogue(options.source, Severity::Warning);
    // SOURCE's own branding goes on the disc unless the options give the disc another.
    const BrandingReport branding = options.branding.given() ? BrandingReport() : CheckBranding(options.source);
    // Joined to the catalogue's findings before anything is counted, so an error in SOURCE's own
    // branding stops the pack just as one in install.lis does, and shows in the summary.
    report.findings.insert(report.findings.end(), branding.findings.begin(), branding.findings.end());
    for (const Finding &finding : report.findings)
        std::printf("%s\n", formatFinding(finding).c_str());
    for (const std::string &piece : branding.pieces)
        std::printf("branding: %s\n", piece.c_str());
    std::printf("check: %s\n", formatSummary(report).c_str());
    // Redirected stdout is buffered and stderr is not; without the flush the findings could appear
    // after the message that calls them "listed above".
    std::fflush(stdout);
    const int errors = report.count(Severity::Error);
    if (errors > 0 && !force) {
        std::fprintf(stderr,
            "autorun-pack: install.lis has %d error(s), listed above: on this disc the launcher would show an error "
            "box or stop loading. Mend them and pack again (autorun-check SOURCE lists them again), or pack the disc "
            "as it is with --force. Nothing was written.\n",
            errors);
        return 1;
    }
    if (errors > 0)
        std::printf("check: packing anyway (--force), with the error(s) above\n");
    // This assignment has to come before the two merges below, since it would overwrite what they
    // add.
    options.textGaps = report.textGaps;
    // An About text of the options' own goes on the disc too: what of it the kit's fonts lack is
    // cut out of this machine's fonts as well.
    if (const QString about = brandingAboutText(options.branding); !about.isEmpty())
        mergeGaps(options.textGaps, KitCoverage().gaps(about));
    // So do the launcher's own words in the language the options give install.lis.
    if (!options.branding.language.empty())
        mergeGaps(options.textGaps, KitCoverage().gaps(QString::fromStdString(wordsText(options.branding.language))));

    KitParts parts;
    parts.launcher = part(installed, "autorun-kit-launcher", AUTORUN_KIT_LAUNCHER);
    parts.start = part(installed, "autorun-kitstart", AUTORUN_KIT_START);
    // The installed copy carries the file name of the built one: a macro value of
    // /build/icu/data.so becomes data.so in the installed folder. With an empty macro
    // parts.icudata stays empty, and the kit takes the host's library.
    if (const fs::path icudata = AUTORUN_KIT_ICUDATA; !icudata.empty())
        parts.icudata = part(installed, icudata.filename().string(), AUTORUN_KIT_ICUDATA);
    parts.windows = windows;
    // Asked of the Qt library this process runs with, so the plugins come from that same Qt.
    parts.plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();

    std::vector<std::string> log;
    std::string error;
    // Must precede pack(), which is where temporaries begin to exist; an interrupt during the
    // checks above has none to remove.
    removeTemporariesOnInterrupt();
    try {
        // Failures that pack() foresees come back as text; the handlers turn what is thrown into
        // the same kind of text, so there is one way out below. bad_alloc derives from
        // std::exception and therefore has to be caught first.
        error = pack(options, parts, &log);
    } catch (const std::bad_alloc &) {
        error = "out of memory while packing; close other programs and pack again";
    } catch (const std::exception &) {
        error = "packing stopped on a file system error; check that SOURCE can be read and OUTPUT written, "
                "then pack again";
    }
    // Printed on failure as well, so the steps reached before the error can be seen.
    for (const std::string &line : log)
        std::printf("%s\n", line.c_str());
    if (!error.empty()) {
        std::fprintf(stderr, "autorun-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
