// autorun-check: tells a disc author what the launcher will make of a disc folder's catalogue.
//   autorun-check [--all] [--json] [--strict] [--preview OUTDIR [--every-item] [--size WxH] [--language TAG]
//                 [--system windows|linux]]
//                 [FOLDER]
// Errors and warnings are listed, then a summary; --all adds the notes (how each file and
// address is taken). --preview also renders the launcher window, with the kit's fonts, once
// for each tab (and with --every-item once for each list row), and the About box, into PNG
// files in OUTDIR, so an author sees every page without clicking. --help explains them all.
// Exit status: 0 the launcher loads and shows everything, 1 it shows an error or stops loading
// (or --strict and a warning), 2 the folder has no catalogue, 64 the command line is wrong.

#include "checker/cataloguecheck.h"

#include "checker/brandingcheck.h"
#include "checker/pack.h"
#include "checker/preview.h"
#include "checker/terminaltext.h"
#include "checker/windowscheck.h"
#include "launcher/branding.h"
#include "launcher/catalogue.h"
#include "platform/app/runtimedir.h"
#include "platform/text/bytes.h"
#include "platform/text/languages.h"
#include "platform/text/system.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Printed alone to standard error when the command line is wrong, and ahead of Help on standard
// output for --help.
const char Usage[] = "usage: autorun-check [--all] [--json] [--strict] [--preview OUTDIR [--every-item] [--size WxH] "
                     "[--language TAG] [--system windows|linux]] "
                     "[FOLDER]\n";

const char Help[] = R"(
Tells what the launcher will make of the disc folder FOLDER (default: the current folder):
it reads install.lis as the launcher does, through the same loader and readers, and lists
one finding per line with the catalogue's line number (and the folder's links and names a
disc can't carry as they are, by their names), then the disc's own branding when it
carries one (autorun-branding: "branding: ..." lines, one per piece, the launcher's own piece
where the disc gives none or one the launcher leaves out), on a packed disc whether its
autorun.exe is signed and by whom ("windows: ..."; osslsigncode reads it), then a summary line:
  error    the launcher shows an error box, or stops loading the catalogue, or (a link
           out of the folder) autorun-pack can't make a disc of it
  warning  it works, but probably not as meant, or not on every system
  note     how the launcher takes a line, a file or an address; nothing to mend

Options:
  --all            list the notes too
  --json           one JSON object per line instead of text: each finding as
                   {"line":12,"severity":"warning","code":"...","message":"..."} (with
                   "file":"..." for a finding about another file than install.lis: the
                   branding's index, a link, a name), the branding
                   as {"branding":{"banner":[{"picture":"banner-01.bmp","width":468,
                   "height":60,"address":"..."}],"aboutText":"...","aboutUrl":"...",
                   "aboutPicture":"..."}} ("" or [] for the launcher's own), a packed
                   disc's autorun.exe as {"windows":{"program":"autorun.exe","signed":true,
                   "signer":"...","intact":true,"trusted":false,"summary":"..."}}, then the
                   summary as {"errors":0,"warnings":1,"status":0,"summary":"..."}
                   (the preview's lines then go to standard error)
  --strict         count warnings as errors: the exit status is 1 when there is any (for
                   scripts that must stop on them)
  --preview OUTDIR also draw the launcher window offscreen, as the disc kit that autorun-pack
                   makes will draw it (the kit's fonts and font settings), into PNG files in
                   OUTDIR: tab-01.png, tab-02.png... (each tab as the user picks it, with its
                   first item) and about.png (the About box); the banner shows its first
                   picture, so that two previews of a disc are alike; a disc with its own
                   banner also gets banner-01.png, banner-02.png... (the banner strip with
                   each of its pictures)
  --every-item     with --preview, also draw each list tab's further items, as the user
                   reaches them: tab-01-row-02.png, tab-01-row-03.png...
  --size WxH       the window's size for --preview, 100 to 8192 pixels each way
                   (default 1024x768)
  --language TAG   with --preview, draw the disc as a reader of that language sees it
                   (the catalogue chosen for TAG, the launcher's words in its language);
                   without it, install.lis is drawn into OUTDIR and each catalogue per
                   language, install.TAG.lis, into OUTDIR/TAG
  --system SYSTEM  with --preview, draw the disc as SYSTEM (windows or linux) shows it, with
                   the catalogue's values for that system (keys such as SETUPEXE.LINUX);
                   without it, a disc whose catalogue gives values for one system is drawn
                   for each, into OUTDIR/windows and OUTDIR/linux
  -h, --help       show this help

Exit status: 0 the launcher loads and shows everything; 1 it shows an error or stops
loading, or (with --strict) there is a warning, or the preview could not be written; 2 the
folder has no install.lis; 64 the command line is wrong.
)";

// Joins problem and argument with nothing between them, so a text that takes an argument brings
// its own ending, as in "unknown option ". The result is 64, which main returns as the exit
// status. Everything goes to standard error, which keeps these words out of output a script may be
// reading as findings.
int usage(const char *problem = nullptr, const char *argument = nullptr)
{
    if (problem)
        std::fprintf(stderr, "autorun-check: %s%s\n", problem, argument ? argument : "");
    std::fputs(Usage, stderr);
    std::fputs("(autorun-check --help explains the options)\n", stderr);
    return 64;
}

} // namespace

// Runs in a fixed order: options, fonts and environment, the application object, the three checks,
// their output, then the preview if asked for. Options are read before Qt sees the arguments, so a
// wrong command line returns without starting it.
int main(int argc, char **argv)
{
    bool json = false;
    bool all = false;
    bool strict = false;
    bool everyItem = false;
    QString previewDir;
    std::string language;
    // Unset means that no system was asked for. Later tests of this variable ask whether it holds
    // a value, not which system it holds.
    std::optional<DiscSystem> system;
    QSize size(1024, 768);
    std::string folder = ".";
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        // An option that takes a value steps over it with ++i, so the value is not read again as a
        // FOLDER. When such an option comes last this is false, its own branch is passed over, and
        // the branch for missing values further down catches it.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (std::strcmp(argv[i], "--all") == 0) {
            all = true;
        } else if (std::strcmp(argv[i], "--strict") == 0) {
            strict = true;
        } else if (std::strcmp(argv[i], "--every-item") == 0) {
            everyItem = true;
        } else if (std::strcmp(argv[i], "--preview") == 0 && hasValue) {
            previewDir = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--language") == 0 && hasValue) {
            language = argv[++i];
            // Refused here, before any check has run, because the tag is later handed on as the
            // reader's language.
            if (!isLanguageTag(language))
                return usage("--language takes a language tag (de, ja, pt-BR): ", argv[i]);
        } else if (std::strcmp(argv[i], "--system") == 0 && hasValue) {
            const std::string name = argv[++i];
            if (name == "windows")
                system = DiscSystem::Windows;
            else if (name == "linux")
                system = DiscSystem::Linux;
            else
                return usage("--system takes windows or linux: ", argv[i]);
        } else if (std::strcmp(argv[i], "--size") == 0 && hasValue) {
            // "800x600" splits into "800" and "600". Text that is no whole number converts to 0,
            // so it fails the range test below and needs no check of its own.
            const QStringList parts = QString::fromLatin1(argv[++i]).split(QLatin1Char('x'));
            const int width = parts.value(0).toInt();
            // Exactly two parts are wanted: "800" alone and "800x600x2" both leave the height at
            // 0, which the range test refuses.
            const int height = parts.size() == 2 ? parts.value(1).toInt() : 0;
            if (width < 100 || height < 100 || width > 8192 || height > 8192)
                return usage("--size takes WIDTHxHEIGHT, 100 to 8192 each: ", argv[i]);
            size = QSize(width, height);
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            std::fputs(Help, stdout);
            // Help ends the run at once, so arguments after it are not looked at, while a wrong
            // one before it has already returned 64.
            return 0;
        } else if (std::strcmp(argv[i], "--preview") == 0 || std::strcmp(argv[i], "--size") == 0
            || std::strcmp(argv[i], "--language") == 0 || std::strcmp(argv[i], "--system") == 0) {
            return usage("a value is missing after ", argv[i]);
        } else if (argv[i][0] == '-') {
            // A folder whose name begins with a dash lands here too; written as "./-name" it is
            // taken as the FOLDER.
            return usage("unknown option ", argv[i]);
        } else if (folderGiven) {
            return usage("one FOLDER only; also given: ", argv[i]);
        } else {
            folder = argv[i];
            folderGiven = true;
        }
    }
    // These three tests wait until the loop is over so that options may come in any order:
    // --every-item is fine before --preview. An empty previewDir stands for "no preview" from here
    // to the end of the function.
    if (everyItem && previewDir.isEmpty())
        return usage("--every-item goes with --preview OUTDIR");
    if (!language.empty() && previewDir.isEmpty())
        return usage("--language goes with --preview OUTDIR");
    if (system && previewDir.isEmpty())
        return usage("--system goes with --preview OUTDIR");

    // The preview draws with the kit's fonts and font settings, as users will see the disc;
    // fontconfig takes them before the application object reads its fonts.
    std::string fontProblem;
    // A problem with the fonts is only remembered here. It is told just before the pages are
    // drawn, so a run that draws none says nothing about it.
    if (!previewDir.isEmpty())
        fontProblem = useKitFonts();
    // Documents are laid out to be checked, never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepRuntimeDirUnmade(); // the checker writes nothing but its preview
    // Qt chooses its platform while this object is built, so QT_QPA_PLATFORM has to be set by now.
    // The offscreen default lets the check run on a machine without a display; a value the user
    // has set is kept.
    QApplication application(argc, argv);

    // Without --all the notes are dropped during the check itself, so they are not in the report
    // either.
    CheckReport report = CheckCatalogue(folder, all ? Severity::Note : Severity::Warning);
    const BrandingReport branding = CheckBranding(folder);
    // The branding's findings, and below them those of the Windows side, join the catalogue's in
    // one report. This must happen before the summary and the exit status are worked out, since
    // both are taken from that report.
    report.findings.insert(report.findings.end(), branding.findings.begin(), branding.findings.end());
    const WindowsReport windows = CheckWindowsSide(folder);
    report.findings.insert(report.findings.end(), windows.findings.begin(), windows.findings.end());
    for (const Finding &finding : report.findings)
        std::puts((json ? formatFindingJson(finding) : formatFinding(finding)).c_str());
    // With --json the branding is one object on one line; as text it is one line per piece,
    // printed by the loop below.
    if (branding.present && json)
        std::puts(branding.json.c_str());
    // With --json, or without branding, the choice gives an empty list and the loop prints
    // nothing.
    for (const std::string &piece : branding.present && !json ? branding.pieces : std::vector<std::string>())
        std::printf("branding: %s\n", piece.c_str());
    if (windows.present)
        std::puts(json ? windows.json.c_str() : ("windows: " + windows.line).c_str());
    std::puts((json ? formatSummaryJson(report, strict) : formatSummary(report, strict)).c_str());
    // The status is asked without strict because only 2, no catalogue, rules out a preview. A disc
    // with errors is still drawn, so its author can see what users would see.
    if (!previewDir.isEmpty() && report.exitStatus() != 2) {
        if (!fontProblem.empty())
            std::fprintf(stderr,
                "autorun-check: the preview is drawn with this machine's fonts, not the kit's (%s), so text may be "
                "wider or narrower than on the disc\n",
                fontProblem.c_str());
        // Each language the disc speaks, as its readers see it: the launcher is asked for the
        // language, as a reader's "--language" asks.
        std::vector<std::pair<std::string, QString>> readers;
        // Each entry pairs a language with the folder for its pages. A language asked for by name
        // is the only one drawn, straight into OUTDIR.
        if (!language.empty()) {
            readers.emplace_back(language, previewDir);
        } else {
            // The two readers below are given the folder with a closing slash: "disc" becomes
            // "disc/", and "disc/" stays as it is.
            const std::string basepath = folder.back() == '/' ? folder : folder + "/";
            const std::string mainLanguage = ReadDiscBranding(basepath).language;
            // The main catalogue is drawn for the language the disc's branding states, or for
            // English when it states none, and its pages go into OUTDIR itself.
            readers.emplace_back(mainLanguage.empty() ? std::string("en") : mainLanguage, previewDir);
            for (const DiscCatalogue &catalogue : LanguageCatalogues(basepath))
                readers.emplace_back(catalogue.language, previewDir + "/" + QString::fromStdString(catalogue.language));
        }
        // Each system the disc gives its own values for, or the one asked for.
        std::vector<std::pair<DiscSystem, QString>> systems;
        // The folder part is empty when only one system is drawn, which leaves the pages directly
        // in the reader's folder. The two names used otherwise begin with a slash because they are
        // appended to that folder as they are.
        if (system)
            systems.emplace_back(*system, QString());
        else if (report.systemValues)
            systems
                = {{DiscSystem::Windows, QStringLiteral("/windows")}, {DiscSystem::Linux, QStringLiteral("/linux")}};
        else
            systems.emplace_back(catalogueSystem(), QString());
        // Draws every language for every system. A disc with install.lis, install.de.lis and
        // values for one system gives four rounds: OUTDIR/windows, OUTDIR/linux, OUTDIR/de/windows
        // and OUTDIR/de/linux.
        for (const auto &[tag, readerDir] : readers) {
            for (const auto &[shownSystem, systemDir] : systems) {
                const QString outdir = readerDir + systemDir;
                // WritePreview takes neither the language nor the system as an argument, so both
                // are requested anew before each call. Leaving one out would put pages into a
                // folder that names another language or system.
                requestLanguage(tag);
                requestCatalogueSystem(shownSystem);
                const PreviewResult preview = WritePreview(folder, outdir, size, everyItem);
                // With --json, standard output holds JSON lines only: the pages go to standard error.
                FILE *pages = json ? stderr : stdout;
                for (const QString &file : preview.files)
                    std::fprintf(pages, "preview: %s\n", qPrintable(file));
                // Error boxes met while drawing are listed for the author but don't change the
                // exit status here; only a preview that could not be written does.
                for (const QString &error : preview.errors)
                    std::fprintf(pages, "preview: the launcher showed the error \"%s\"\n",
                        escapedText(fromQString(error)).c_str());
                // The first failure ends the run with 1, whatever the checks found, and the
                // remaining languages and systems are not drawn. Pages already listed from earlier
                // rounds stay where they are.
                if (!preview.ok) {
                    std::fprintf(stderr, "autorun-check: could not write the preview into %s\n", qPrintable(outdir));
                    return 1;
                }
            }
        }
    }
    // Here strict does count: a disc with warnings and no errors gives 0 without --strict and 1
    // with it.
    return report.exitStatus(strict);
}
