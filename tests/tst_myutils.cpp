// ShellLaunch and the shell behind it: the request that reaches the shell, how the Linux shell
// decides to start a request, and real starts of programs and a recording opener that this
// test writes into a temporary folder.

#include "platform/shell/linuxshell.h"
#include "platform/shell/shell.h"
#include "util/myutils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Strings = std::vector<std::string>;
// The data tables below store these types in their columns, and QTest::addColumn and QFETCH pass
// column values through QVariant, which needs each type known to Qt's meta-type system.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(ShellRequest)
Q_DECLARE_METATYPE(Strings)
Q_DECLARE_METATYPE(ShellStart::Kind)

namespace {

// Converts a Qt path or text to the byte string the shell interface takes. The local 8-bit
// encoding is used so that the result matches names on disk, and the explicit size keeps a NUL
// inside the text from cutting it short.
std::string str(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Creates or overwrites a fixture file and then sets its permissions. The file is closed before
// this returns, which matters for programs: Linux refuses to execute a file that is still open for
// writing. The result is false if the file can't be opened or its permissions can't be set, so
// callers wrap the call in QVERIFY.
bool writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(content);
    file.close();
    return file.setPermissions(permissions);
}

// The two permission sets differ only in the owner's execute bit. That bit is what separates a
// script started directly from one that has to go through its interpreter.
constexpr QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions executable = readWrite | QFile::ExeOwner;

// Arguments written by a recording program: each one followed by a NUL byte.
Strings readArguments(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The content "a", NUL, "b", NUL splits into "a", "b" and an empty piece behind the last NUL.
    // Only that last piece is dropped, so an argument that is itself empty stays in the list.
    const QByteArray bytes = file.readAll();
    Strings arguments;
    for (const QByteArray &part : bytes.split('\0'))
        arguments.emplace_back(part.constData(), static_cast<std::size_t>(part.size()));
    arguments.pop_back(); // after the last NUL
    return arguments;
}

// A file that is missing and one that is empty both give an empty array. Polling checks can
// therefore call this before a started program has created its file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt runs init() and cleanup() around every test function and around every row of a data table, so
// each row gets its own temporary folder. The _data functions run before init(), when that folder
// does not exist yet; this is why their rows hold placeholders such as "@" and the test bodies
// fill in the real path.
class tst_Myutils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shellLaunchHandsTheRequestOn_data();
    void shellLaunchHandsTheRequestOn();
    void shellLaunchTwiceRequestsTwice();

    void parsesInterpreterLines_data();
    void parsesInterpreterLines();
    void recognisesUrlSchemes_data();
    void recognisesUrlSchemes();
    void splitsParameters_data();
    void splitsParameters();
    void findsTheOpenerOnPath();

    void plansHowToStart_data();
    void plansHowToStart();

    void startsAnExecutableDetachedInItsFolder();
    void startsAScriptWithoutExecutePermissionThroughItsInterpreter();
    void returnsBeforeTheStartedProgramEnds();
    void handsTargetsToTheOpenerAsOneArgument_data();
    void handsTargetsToTheOpenerAsOneArgument();
    void opensAnExecutableDocumentWithTheOpener();
    void startsTheSameFileTwice();
    void startsProgramsWithTheStartEnvironment();
    void failsQuietly_data();
    void failsQuietly();

private:
    // Gives the full path of a name inside the temporary folder. It needs m_dir, so it can be used
    // only between init() and cleanup().
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void writeRecordingOpener(const QString &folder);

    std::unique_ptr<QTemporaryDir> m_dir;
    // PATH and the current folder belong to the whole process, so what one test changes would leak
    // into the next. init() stores both here and cleanup() puts them back.
    QByteArray m_savedPath;
    QString m_savedCurrent;
};

void tst_Myutils::init()
{
    // Replaced for every row, so result files such as "opened" or "ran" from an earlier row can't
    // satisfy a later check.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_savedPath = qgetenv("PATH");
    m_savedCurrent = QDir::currentPath();
    // A recording opener first on PATH: no real desktop program is ever started.
    QVERIFY(QDir(m_dir->path()).mkdir("bin"));
    writeRecordingOpener(path("bin"));
    // The real PATH stays behind the added folder because the fixture scripts still need ordinary
    // tools such as mv and touch.
    qputenv("PATH", QFile::encodeName(path("bin")) + ":" + m_savedPath);
}

void tst_Myutils::cleanup()
{
    // A failing check returns from the test function at once, so undoing the global settings has
    // to happen here. The recording shells are local variables of their tests; without this call
    // the backend pointer would outlive the object it points to.
    setShellBackend(nullptr);
    setStartEnvironment(std::nullopt);
    qputenv("PATH", m_savedPath);
    // Comes before the temporary folder is removed, because several tests make that folder, or one
    // inside it, the current one.
    QDir::setCurrent(m_savedCurrent);
    m_dir.reset();
}

// Writes each argument followed by NUL into <dir>/opened, complete when it appears.
void tst_Myutils::writeRecordingOpener(const QString &folder)
{
    const QByteArray out = QFile::encodeName(m_dir->path());
    // The script writes opened.part, then opened.pwd, and renames last. A rename within one folder
    // happens in one step, so a test that waits for "opened" can read both files without a further
    // wait. The output path is put in single quotes inside the script, and printf '%s\0' keeps
    // blanks and line breaks in an argument apart from the end of that argument.
    QVERIFY(writeFile(folder + "/xdg-open",
        "#!/bin/sh\n"
        "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '"
            + out
            + "/opened.part'\n"
              "pwd > '"
            + out
            + "/opened.pwd'\n"
              "mv '"
            + out + "/opened.part' '" + out + "/opened'\n",
        executable));
}

// clang-format off
void tst_Myutils::shellLaunchHandsTheRequestOn_data()
{
    QTest::addColumn<std::string>("file");
    QTest::addColumn<std::string>("parameters");
    QTest::addColumn<std::string>("directory");
    QTest::addColumn<int>("showCommand");
    // The expected request is written out in full for each row rather than built from the inputs,
    // because the NUL row expects shorter texts than it passes in.
    QTest::addColumn<ShellRequest>("expected");

    const std::string file79(79, 'f');
    // 6 + 290 + 4 = 300 bytes. The row that uses it fails if a fixed-size buffer anywhere on the
    // way cuts the name.
    const std::string file300 = "/disc/" + std::string(290, 'x') + ".exe";
    const std::string dir200 = "/disc/" + std::string(194, 'd') + "/";
    QTest::newRow("install request") << std::string("/disc/setup.exe") << std::string() << std::string("/disc/") << 5
                                     << ShellRequest{"/disc/setup.exe", "", "/disc/", 5};
    QTest::newRow("more info request, show command 0")
        << std::string("HTTP://example.com") << std::string() << std::string() << 0
        << ShellRequest{"HTTP://example.com", "", "", 0};
    QTest::newRow("79 characters reach the shell whole")
        << file79 << std::string() << std::string() << 5 << ShellRequest{file79, "", "", 5};
    QTest::newRow("long texts reach the shell in full")
        << file300 << std::string(120, 'p') << dir200 << 5 << ShellRequest{file300, std::string(120, 'p'), dir200, 5};
    QTest::newRow("show command passed unchanged")
        << std::string("a") << std::string() << std::string() << 11 << ShellRequest{"a", "", "", 11};
    QTest::newRow("negative show command passed unchanged")
        << std::string("a") << std::string() << std::string() << -3 << ShellRequest{"a", "", "", -3};
    QTest::newRow("parameters passed unchanged") << std::string("/p") << std::string("/q \"x y\"") << std::string()
                                                 << 1 << ShellRequest{"/p", "/q \"x y\"", "", 1};
    // The lengths 9, 3 and 5 are needed: a std::string built from the bare literal would already
    // stop at the NUL, and the row would test nothing. "/disc/a", NUL, "b" is 7 + 1 + 1 = 9 bytes,
    // of which the first 7 are expected to arrive.
    QTest::newRow("texts end at their first NUL")
        << std::string("/disc/a\0b", 9) << std::string("p\0q", 3) << std::string("/d/\0e", 5) << 5
        << ShellRequest{"/disc/a", "p", "/d/", 5};
    // Nothing may quote, escape or expand the text at this stage; the directory "-d;" has to
    // arrive just as literally as the file name.
    QTest::newRow("hostile characters unchanged")
        << std::string("/disc/a b;\"c\" '$(x)'") << std::string() << std::string("-d;") << 5
        << ShellRequest{"/disc/a b;\"c\" '$(x)'", "", "-d;", 5};
    // The byte 0xE9 followed by "t" is not valid UTF-8. The row therefore fails if the name takes
    // a detour through a UTF-8 decoder, which would replace the byte.
    QTest::newRow("bytes above 127 unchanged") << std::string("/disc/\xe9t\xe9.txt") << std::string() << std::string()
                                               << 0 << ShellRequest{"/disc/\xe9t\xe9.txt", "", "", 0};
}
// clang-format on

void tst_Myutils::shellLaunchHandsTheRequestOn()
{
    QFETCH(std::string, file);
    QFETCH(std::string, parameters);
    QFETCH(std::string, directory);
    QFETCH(int, showCommand);
    QFETCH(ShellRequest, expected);

    RecordingShell shell;
    // From here on ShellLaunch reaches the recorder, so no row starts a program. The backend is
    // set by address and taken back in cleanup().
    setShellBackend(&shell);
    const int result = ShellLaunch(file, parameters, directory, showCommand);
    QCOMPARE(result, 42);
    // Exactly one request is required before front() is read, since front() on an empty vector is
    // undefined.
    QCOMPARE(shell.requests.size(), std::size_t(1));
    const ShellRequest &got = shell.requests.front();
    QCOMPARE(got.file, expected.file);
    QCOMPARE(got.parameters, expected.parameters);
    QCOMPARE(got.directory, expected.directory);
    QCOMPARE(got.showCommand, expected.showCommand);
}

// Two equal requests in a row must both arrive: a launch is not merged with the one before it or
// dropped as a duplicate.
void tst_Myutils::shellLaunchTwiceRequestsTwice()
{
    RecordingShell shell;
    setShellBackend(&shell);
    ShellLaunch("/disc/setup.exe", "", "/disc/", 5);
    ShellLaunch("/disc/setup.exe", "", "/disc/", 5);
    QCOMPARE(shell.requests.size(), std::size_t(2));
    QVERIFY(shell.requests[0] == shell.requests[1]);

    // nullptr gives the system's shell back: nothing more is recorded.
    setShellBackend(nullptr);
    // The file is missing on purpose, so the real shell can be called without starting anything. A
    // result of 32 or less means failure, a larger one success; the tests further down rely on the
    // same limit.
    QVERIFY(ShellLaunch(str(path("missing.exe")), "", "", 5) <= 32);
    QCOMPARE(shell.requests.size(), std::size_t(2));
}

// The head column is the start of a file, and script tells whether it names an interpreter. When
// script is false, the two text columns are not compared.
void tst_Myutils::parsesInterpreterLines_data()
{
    QTest::addColumn<std::string>("head");
    QTest::addColumn<bool>("script");
    QTest::addColumn<std::string>("interpreter");
    QTest::addColumn<std::string>("argument");

    QTest::newRow("plain") << std::string("#!/bin/sh\necho\n") << true << std::string("/bin/sh") << std::string();
    QTest::newRow("blank after #!") << std::string("#! \t/bin/sh\n") << true << std::string("/bin/sh") << std::string();
    QTest::newRow("one argument") << std::string("#!/usr/bin/env python3\n") << true << std::string("/usr/bin/env")
                                  << std::string("python3");
    // Blanks before and after the argument go, those inside it stay: from "  -a  b c  " and a tab,
    // "-a  b c" remains as a single argument. This is how Linux itself treats such a line, so a
    // script gets the same argument whichever way it is started.
    QTest::newRow("rest of the line is one argument")
        << std::string("#!/bin/i  -a  b c  \t\nx") << true << std::string("/bin/i") << std::string("-a  b c");
    QTest::newRow("no newline") << std::string("#!/bin/sh -e") << true << std::string("/bin/sh") << std::string("-e");
    QTest::newRow("not a script") << std::string("MZ\x90") << false << std::string() << std::string();
    QTest::newRow("hash only") << std::string("#/bin/sh\n") << false << std::string() << std::string();
    // The line end stops the search for a name. Without that rule "/bin/sh" from the second line
    // would be taken as the interpreter.
    QTest::newRow("no interpreter") << std::string("#!   \n/bin/sh") << false << std::string() << std::string();
    // The carriage return must not become part of the name, since no program is called "/bin/sh"
    // followed by CR.
    QTest::newRow("saved on Windows") << std::string("#!/bin/sh\r\necho\r\n") << true << std::string("/bin/sh")
                                      << std::string();
    QTest::newRow("argument before CR LF")
        << std::string("#!/bin/sh -e \r\n") << true << std::string("/bin/sh") << std::string("-e");
    QTest::newRow("CR alone ends the line")
        << std::string("#!/bin/sh\recho") << true << std::string("/bin/sh") << std::string();
    QTest::newRow("#! alone") << std::string("#!\r\n") << false << std::string() << std::string();
    // The parser hands a relative name back as written. Which folder it is resolved against is
    // decided later, in planShellStart.
    QTest::newRow("relative interpreter") << std::string("#!sh\n") << true << std::string("sh") << std::string();
    QTest::newRow("empty file") << std::string() << false << std::string() << std::string();
    QTest::newRow("lone #") << std::string("#") << false << std::string() << std::string();
}

void tst_Myutils::parsesInterpreterLines()
{
    QFETCH(std::string, head);
    QFETCH(bool, script);
    QFETCH(std::string, interpreter);
    QFETCH(std::string, argument);

    const std::optional<Shebang> shebang = parseShebang(head);
    // Checked before the fields are read, because a mismatch leaves the function here and so keeps
    // an empty optional from being dereferenced.
    QCOMPARE(shebang.has_value(), script);
    if (script) {
        QCOMPARE(shebang->interpreter, interpreter);
        QCOMPARE(shebang->argument, argument);
    }
}

void tst_Myutils::recognisesUrlSchemes_data()
{
    QTest::addColumn<std::string>("target");
    QTest::addColumn<bool>("url");
    QTest::newRow("http") << std::string("http://example.com") << true;
    QTest::newRow("upper case HTTPS") << std::string("HTTPS://example.com") << true;
    QTest::newRow("mailto") << std::string("mailto:a@b.c") << true;
    QTest::newRow("scheme with + - .") << std::string("svn+ssh.x-y:z") << true;
    // A single letter before the colon has the form of a scheme but is taken as a drive, so the
    // text is handled as a file name. The planning table shows the effect: such a path is looked
    // for on disk and reported as missing.
    QTest::newRow("drive letter") << std::string("C:\\setup.exe") << false;
    // The slash comes before the colon, so "/disc/a" can't be a scheme, and a file with a colon in
    // its name stays a file.
    QTest::newRow("path") << std::string("/disc/a:b") << false;
    QTest::newRow("bare host") << std::string("www.example.com") << false;
    QTest::newRow("digit first") << std::string("1http://x") << false;
    QTest::newRow("colon only") << std::string(":") << false;
    QTest::newRow("option") << std::string("--help:") << false;
    QTest::newRow("scheme without colon") << std::string("http") << false;
}

void tst_Myutils::recognisesUrlSchemes()
{
    QFETCH(std::string, target);
    QFETCH(bool, url);
    QCOMPARE(hasUrlScheme(target), url);
}

// clang-format off
void tst_Myutils::splitsParameters_data()
{
    QTest::addColumn<std::string>("parameters");
    QTest::addColumn<Strings>("arguments");
    QTest::newRow("empty") << std::string() << Strings{};
    QTest::newRow("blanks only") << std::string(" \t ") << Strings{};
    // Runs of blanks and tabs count as one separator, and those at either end produce no empty
    // arguments: the text gives exactly three.
    QTest::newRow("words") << std::string(" /s  /v:1\t-x ") << Strings{"/s", "/v:1", "-x"};
    QTest::newRow("quotes group") << std::string("\"a b\" c") << Strings{"a b", "c"};
    // Quotes are the one way to pass an empty argument. The pair yields "" as the first argument
    // instead of vanishing like surplus blanks.
    QTest::newRow("empty quotes") << std::string("\"\" x") << Strings{"", "x"};
    // The parameters never go through a shell, so $( ), ; and | are ordinary characters and the
    // whole text stays one argument.
    QTest::newRow("shell characters stay") << std::string("$(x);y|z") << Strings{"$(x);y|z"};
}
// clang-format on

void tst_Myutils::splitsParameters()
{
    QFETCH(std::string, parameters);
    QFETCH(Strings, arguments);
    QCOMPARE(splitParameters(parameters), arguments);
}

void tst_Myutils::findsTheOpenerOnPath()
{
    QVERIFY(QDir(m_dir->path()).mkdir("other"));
    QVERIFY(QDir(m_dir->path()).mkdir("dir-named"));
    QVERIFY(QDir(path("dir-named")).mkdir("xdg-open"));
    QVERIFY(writeFile(path("other/xdg-open"), "#!/bin/sh\n", readWrite)); // not executable
    // With "bin" as the current folder, an empty entry or "." in the search list would lead to a
    // real, executable xdg-open. That is what gives the checks on relative entries their force.
    QDir::setCurrent(path("bin"));

    const std::string bin = str(path("bin"));
    QCOMPARE(findOnPath("xdg-open", bin), bin + "/xdg-open");
    // A slash at the end of an entry must not be doubled in the result.
    QCOMPARE(findOnPath("xdg-open", bin + "/"), bin + "/xdg-open");
    // Every entry before the last has to be passed over: "other" holds a file without execute
    // permission, "dir-named" a folder called xdg-open, and then come the empty entry, "." and
    // "bin", which are relative. Only the absolute folder at the end counts.
    const std::string skipped = str(path("other")) + ":" + str(path("dir-named")) + "::.:bin:" + bin;
    QCOMPARE(findOnPath("xdg-open", skipped), bin + "/xdg-open");
    QCOMPARE(findOnPath("xdg-open", "bin:.:"), std::string()); // relative entries never count
    QCOMPARE(findOnPath("xdg-open", ""), std::string());
}

// clang-format off
void tst_Myutils::plansHowToStart_data()
{
    QTest::addColumn<QString>("fixture"); // a name from the folder init() and this row prepare
    QTest::addColumn<std::string>("file"); // "@" stands for the temporary folder
    QTest::addColumn<std::string>("parameters");
    QTest::addColumn<std::string>("directory");
    QTest::addColumn<bool>("openerOnPath");
    QTest::addColumn<ShellStart::Kind>("kind");
    QTest::addColumn<Strings>("argv"); // "@" for the folder, "&" for the opener
    // The code expected when nothing is started. It is compared only for rows of kind Nothing: 2
    // for a missing or empty file, a missing interpreter or an address that is too long, 31 when
    // there is no opener, 5 for the pipe.
    QTest::addColumn<int>("failure");

    using K = ShellStart::Kind;
    const std::string none;
    QTest::newRow("executable started directly, working folder kept")
        << "setup" << std::string("@/setup") << none << std::string("@/") << true << K::Direct << Strings{"@/setup"}
        << 0;
    QTest::newRow("executable gets its parameters")
        << "setup" << std::string("@/setup") << std::string("/s \"a b\"") << none << true << K::Direct
        << Strings{"@/setup", "/s", "a b"} << 0;
    QTest::newRow("script without execute permission through its interpreter")
        << "script" << std::string("@/script.sh") << none << none << true << K::Interpreter
        << Strings{"/bin/sh", "@/script.sh"} << 0;
    // The file's first line is "#!/usr/bin/env sh -e", and "sh -e" stays one argument. The order
    // is interpreter, its argument, the script, then the caller's parameters, as the kernel would
    // arrange them.
    QTest::newRow("interpreter argument before the file")
        << "script-arg" << std::string("@/script-arg") << std::string("x") << none << true << K::Interpreter
        << Strings{"/usr/bin/env", "sh -e", "@/script-arg", "x"} << 0;
    // The parameter "p" is dropped, because the opener takes only the target.
    QTest::newRow("document to the opener") << "doc" << std::string("@/read me.txt") << std::string("p") << none << true
                                            << K::Opener << Strings{"&", "@/read me.txt"} << 0;
    QTest::newRow("windows program to the opener")
        << "exe" << std::string("@/SETUP.EXE") << none << std::string("@/") << true << K::Opener
        << Strings{"&", "@/SETUP.EXE"} << 0;
    QTest::newRow("folder to the opener") << "" << std::string("@/bin") << none << none << true << K::Opener
                                          << Strings{"&", "@/bin"} << 0;
    QTest::newRow("relative name made absolute")
        << "doc" << std::string("read me.txt") << none << none << true << K::Opener << Strings{"&", "@/read me.txt"}
        << 0;
    // The name "-v" is turned into an absolute path, so the opener sees a path starting with a
    // slash and can't mistake it for an option.
    QTest::newRow("leading dash never an option")
        << "dash" << std::string("-v") << none << none << true << K::Opener << Strings{"&", "@/-v"} << 0;
    QTest::newRow("web address unchanged") << "" << std::string("http://example.com/a b;$(c)") << none << none << true
                                           << K::Opener << Strings{"&", "http://example.com/a b;$(c)"} << 0;
    // Only "HTTPS" is changed to lower case. The path of an address can be case-sensitive, so
    // everything behind the scheme is left alone.
    QTest::newRow("scheme in lower case, rest unchanged")
        << "" << std::string("HTTPS://Example.COM/X") << none << none << true << K::Opener
        << Strings{"&", "https://Example.COM/X"} << 0;
    QTest::newRow("missing file starts nothing")
        << "" << std::string("@/missing.pdf") << none << none << true << K::Nothing << Strings{} << 2;
    QTest::newRow("missing windows path starts nothing")
        << "" << std::string("C:\\setup.exe") << none << none << true << K::Nothing << Strings{} << 2;
    QTest::newRow("empty file starts nothing")
        << "" << std::string() << none << none << true << K::Nothing << Strings{} << 2;
    QTest::newRow("no opener on PATH") << "doc" << std::string("@/read me.txt") << none << none << false << K::Nothing
                                       << Strings{} << 31;
    QTest::newRow("web address even when a file has its name")
        << "url-file" << std::string("http://example.com/a") << none << none << true << K::Opener
        << Strings{"&", "http://example.com/a"} << 0;
    QTest::newRow("script saved on Windows")
        << "crlf" << std::string("@/setup.sh") << none << std::string("@/") << true << K::Interpreter
        << Strings{"/bin/sh", "@/setup.sh"} << 0;
    // The execute bit is set, yet a direct start would fail: the kernel would look for "/bin/sh"
    // with a CR at its end. The plan therefore names the interpreter itself, with the CR removed.
    QTest::newRow("executable script saved on Windows")
        << "crlf-exec" << std::string("@/setup.sh") << none << std::string("@/") << true << K::Interpreter
        << Strings{"/bin/sh", "@/setup.sh"} << 0;
    // The request names a working folder, so "interp" is resolved there. The next row has the same
    // files but no working folder, and then the script's own folder is used. An interp exists in
    // both places, so a wrong choice shows up in argv.
    QTest::newRow("relative interpreter from the working folder")
        << "relative" << std::string("@/sub/setup.sh") << none << std::string("@/") << true << K::Interpreter
        << Strings{"@/interp", "@/sub/setup.sh"} << 0;
    QTest::newRow("relative interpreter from the script's folder")
        << "relative" << std::string("@/sub/setup.sh") << none << none << true << K::Interpreter
        << Strings{"@/sub/interp", "@/sub/setup.sh"} << 0;
    QTest::newRow("#! alone is a document")
        << "bare" << std::string("@/setup.sh") << none << none << true << K::Opener << Strings{"&", "@/setup.sh"} << 0;
    QTest::newRow("missing interpreter starts nothing")
        << "no-interpreter" << std::string("@/setup.sh") << none << none << true << K::Nothing << Strings{} << 2;
    // Opening a pipe for reading blocks until something opens it for writing. A plan that tried to
    // read the file's head would hang here instead of failing.
    QTest::newRow("pipe never opened")
        << "fifo" << std::string("@/pipe") << none << none << true << K::Nothing << Strings{} << 5;
    // The address has more than 1048576 bytes, while Linux accepts at most 128 KiB for a single
    // argument on common systems. The plan has to report this beforehand, as the start itself
    // could not succeed.
    QTest::newRow("address too long for the opener")
        << "" << "http://example.com/" + std::string(1 << 20, 'a') << none << none << true << K::Nothing << Strings{}
        << 2;
    QTest::newRow("no opener still starts a program")
        << "setup" << std::string("@/setup") << none << none << false << K::Direct << Strings{"@/setup"} << 0;
}
// clang-format on

void tst_Myutils::plansHowToStart()
{
    QFETCH(QString, fixture);
    QFETCH(std::string, file);
    QFETCH(std::string, parameters);
    QFETCH(std::string, directory);
    QFETCH(bool, openerOnPath);
    QFETCH(ShellStart::Kind, kind);
    QFETCH(Strings, argv);
    QFETCH(int, failure);

    // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
    // and "E" is one. These four bytes are enough to be recognised as a program; the test only
    // plans the start and never runs the file.
    if (fixture == "setup")
        QVERIFY(writeFile(path("setup"),
            "\x7f"
            "ELF",
            executable));
    else if (fixture == "script")
        QVERIFY(writeFile(path("script.sh"), "#!/bin/sh\ntrue\n", readWrite));
    else if (fixture == "script-arg")
        QVERIFY(writeFile(path("script-arg"), "#!/usr/bin/env sh -e \n", readWrite));
    else if (fixture == "doc")
        QVERIFY(writeFile(path("read me.txt"), "text", readWrite));
    else if (fixture == "exe")
        QVERIFY(writeFile(path("SETUP.EXE"), "MZ", readWrite));
    else if (fixture == "dash")
        QVERIFY(writeFile(path("-v"), "text", readWrite));
    else if (fixture == "url-file") {
        QVERIFY(QDir(m_dir->path()).mkpath("http:/example.com"));
        QVERIFY(writeFile(path("http:/example.com/a"), "#!/bin/sh\n", executable));
    } else if (fixture == "crlf")
        QVERIFY(writeFile(path("setup.sh"), "#!/bin/sh\r\ntrue\r\n", readWrite));
    else if (fixture == "crlf-exec")
        QVERIFY(writeFile(path("setup.sh"), "#!/bin/sh\r\ntrue\r\n", executable));
    else if (fixture == "relative") {
        QVERIFY(QDir(m_dir->path()).mkpath("sub"));
        QVERIFY(writeFile(path("sub/setup.sh"), "#!interp\n", readWrite));
        QVERIFY(writeFile(path("interp"),
            "\x7f"
            "ELF",
            executable));
        QVERIFY(writeFile(path("sub/interp"),
            "\x7f"
            "ELF",
            executable));
    } else if (fixture == "bare")
        QVERIFY(writeFile(path("setup.sh"), "#!\r\ntrue\r\n", readWrite));
    else if (fixture == "no-interpreter")
        QVERIFY(writeFile(path("setup.sh"), "#!/nonexistent/sh\n", readWrite));
    else if (fixture == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    // The rows with the relative names "read me.txt" and "-v" depend on this: their expected argv
    // is the name joined to this folder.
    QDir::setCurrent(m_dir->path());

    const std::string folder = str(m_dir->path());
    // Replaces a leading "@" with the temporary folder, so "@/setup" becomes "<folder>/setup". An
    // "@" further in is left alone, as are texts without one, such as "/bin/sh" or "sh -e".
    const auto expand = [&](std::string text) {
        if (!text.empty() && text[0] == '@')
            text = folder + text.substr(1);
        return text;
    };
    const std::string opener = str(path("bin/xdg-open"));
    const ShellRequest request {expand(file), parameters, expand(directory), 5};
    // The second argument is the search path for the opener. Passing it in lets a row remove the
    // opener without touching the process's own PATH.
    const ShellStart start = planShellStart(request, openerOnPath ? str(path("bin")) : std::string("/nonexistent"));

    QCOMPARE(start.kind, kind);
    Strings expected;
    for (const std::string &argument : argv)
        expected.push_back(argument == "&" ? opener : expand(argument));
    QCOMPARE(start.argv, expected);
    // A plan that starts nothing is judged by its failure code, any other by its working folder.
    // The folder is expected as requested, including a final slash, and empty if none was given.
    if (kind == ShellStart::Kind::Nothing)
        QCOMPARE(start.failure, failure);
    else
        QCOMPARE(start.workingDirectory, expand(directory));
}

void tst_Myutils::startsAnExecutableDetachedInItsFolder()
{
    QVERIFY(QDir(m_dir->path()).mkdir("disk1"));
    const QByteArray out = QFile::encodeName(m_dir->path());
    // Records its folder, its arguments and its parent, then signals completion by a rename.
    QVERIFY(writeFile(path("disk1/setup"),
        "#!/bin/sh\n"
        "pwd > '"
            + out
            + "/ran.part'\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
            + out
            + "/ran.part'\n"
              "mv '"
            + out + "/ran.part' '" + out + "/ran'\n",
        executable));
    const std::string folder = str(path("disk1")) + "/";

    const int result = ShellLaunch(folder + "setup", "one \"two three\"", folder, 5);
    // The result is shown on failure, because its value tells which kind of failure the shell
    // reported.
    QVERIFY2(result > 32, qPrintable(QString::number(result)));
    // ShellLaunch does not wait for the program, so the file may appear only later. The macro
    // keeps checking until it exists or a time limit passes.
    QTRY_VERIFY(QFile::exists(path("ran")));
    // The first line is the working folder, which pwd prints without the final slash that was
    // passed in. The parameters one "two three" follow as two lines, which shows that the quotes
    // group words and are then removed.
    QCOMPARE(readAll(path("ran")), QFile::encodeName(path("disk1")) + "\none\ntwo three\n");

    // The launcher has no child left behind: nothing to reap, no zombie.
    errno = 0;
    // With -1, waitpid asks about any child. A result of 0 would mean one is still running and a
    // process id that one was waiting to be reaped; -1 with ECHILD means there is none at all.
    QCOMPARE(waitpid(-1, nullptr, WNOHANG), pid_t(-1));
    QCOMPARE(errno, ECHILD);
}

void tst_Myutils::startsAScriptWithoutExecutePermissionThroughItsInterpreter()
{
    const QByteArray out = QFile::encodeName(m_dir->path());
    // The interpreter is itself a recording program: it writes the arguments it was given.
    QVERIFY(writeFile(path("interp"),
        "#!/bin/sh\n"
        "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '"
            + out
            + "/interpreted.part'\n"
              "pwd > '"
            + out
            + "/interpreted.pwd'\n"
              "mv '"
            + out + "/interpreted.part' '" + out + "/interpreted'\n",
        executable));
    // The script has no execute permission, so it can run only through the interpreter named here.
    // The two blanks inside "-x  y" must survive and the one at the end of the line must go.
    QVERIFY(writeFile(path("setup it.sh"), "#!" + QFile::encodeName(path("interp")) + " -x  y \nexit 0\n", readWrite));
    QVERIFY(QDir(m_dir->path()).mkdir("work"));

    QVERIFY(ShellLaunch(str(path("setup it.sh")), "", str(path("work")), 5) > 32);
    QTRY_VERIFY(QFile::exists(path("interpreted")));
    QCOMPARE(readArguments(path("interpreted")), (Strings {"-x  y", str(path("setup it.sh"))}));
    // Needs no wait of its own, because the interpreter writes this file before the rename that
    // the check above waited for.
    QCOMPARE(readAll(path("interpreted.pwd")), QFile::encodeName(path("work")) + "\n");
}

void tst_Myutils::returnsBeforeTheStartedProgramEnds()
{
    const QByteArray out = QFile::encodeName(m_dir->path());
    // The pipe must exist before the launch, or the script's read would fail at once and the
    // program would not wait.
    QVERIFY(mkfifo(QFile::encodeName(path("gate")).constData(), 0600) == 0);
    // Blocks on the gate until the test opens it, then reports its parent.
    QVERIFY(writeFile(path("slow"),
        "#!/bin/sh\n"
        "read line < '"
            + out
            + "/gate'\n"
              "echo \"$PPID\" > '"
            + out
            + "/done.part'\n"
              "mv '"
            + out + "/done.part' '" + out + "/done'\n",
        executable));

    QVERIFY(ShellLaunch(str(path("slow")), "", "", 5) > 32);
    QVERIFY(!QFile::exists(path("done"))); // returned while the program still waits

    int gate = -1;
    // Opening a pipe for writing without blocking fails as long as nobody has it open for reading.
    // Repeating the attempt waits until the script has reached its read, and the test can't hang
    // if the script never gets there.
    QTRY_VERIFY((gate = open(QFile::encodeName(path("gate")).constData(), O_WRONLY | O_NONBLOCK)) >= 0);
    QCOMPARE(write(gate, "go\n", 3), ssize_t(3));
    close(gate);
    QTRY_VERIFY(QFile::exists(path("done")));
    // The script wrote the process id of its parent. A value other than the test's own id shows
    // that the program does not run as a direct child of the launcher.
    QVERIFY(readAll(path("done")).trimmed() != QByteArray::number(getpid()));
}

// clang-format off
void tst_Myutils::handsTargetsToTheOpenerAsOneArgument_data()
{
    QTest::addColumn<QString>("name"); // a document created in the folder, or empty
    QTest::addColumn<std::string>("file"); // "@" stands for the folder
    QTest::addColumn<std::string>("directory");
    QTest::addColumn<std::string>("expected");

    const std::string none;
    QTest::newRow("spaces") << "read me now.pdf" << std::string("@/read me now.pdf") << none
                            << std::string("@/read me now.pdf");
    QTest::newRow("quotes") << "it's \"quoted\".txt" << std::string("@/it's \"quoted\".txt") << none
                            << std::string("@/it's \"quoted\".txt");
    // If the name ever reached a shell as command text, one of the touch commands would run and
    // create a marker file. The loop at the end of the test looks for those files.
    QTest::newRow("semicolon and substitution")
        << "a;touch pwned;$(touch pwned2)`touch pwned3`.txt"
        << std::string("@/a;touch pwned;$(touch pwned2)`touch pwned3`.txt") << none
        << std::string("@/a;touch pwned;$(touch pwned2)`touch pwned3`.txt");
    QTest::newRow("leading dash relative") << "--help" << std::string("--help") << none << std::string("@/--help");
    QTest::newRow("windows program") << "SETUP.EXE" << std::string("@/SETUP.EXE") << std::string("@/")
                                     << std::string("@/SETUP.EXE");
    QTest::newRow("web address") << "" << std::string("HTTP://example.com/?q=a b&c;$(d)") << none
                                 << std::string("http://example.com/?q=a b&c;$(d)");
}
// clang-format on

void tst_Myutils::handsTargetsToTheOpenerAsOneArgument()
{
    QFETCH(QString, name);
    QFETCH(std::string, file);
    QFETCH(std::string, directory);
    QFETCH(std::string, expected);

    if (!name.isEmpty())
        QVERIFY(writeFile(path(name), "MZ document", readWrite));
    // Lets the relative name "--help" be found, and makes this the folder where a stray touch
    // command would leave its marker.
    QDir::setCurrent(m_dir->path());
    const std::string folder = str(m_dir->path());
    const auto expand
        = [&](const std::string &text) { return !text.empty() && text[0] == '@' ? folder + text.substr(1) : text; };

    QVERIFY(ShellLaunch(expand(file), "", expand(directory), 0) > 32);
    QTRY_VERIFY(QFile::exists(path("opened")));
    // Comparing the whole list also shows that the target was not split at its blanks: there must
    // be exactly one argument.
    QCOMPARE(readArguments(path("opened")), Strings {expand(expected)});
    // The opener's folder is checked only for rows that ask for one.
    if (!directory.empty())
        QCOMPARE(readAll(path("opened.pwd")), QFile::encodeName(m_dir->path()) + "\n");
    for (const char *marker : {"pwned", "pwned2", "pwned3"})
        QVERIFY(!QFile::exists(path(marker)));
}

void tst_Myutils::startsProgramsWithTheStartEnvironment()
{
    // A launcher that changes its own environment after keeping the one it was started with
    // (the disc kit): programs and the opener get the kept one, and the opener is found on its
    // PATH, not on the launcher's.
    const QByteArray out = QFile::encodeName(m_dir->path());
    // ${NAME-unset} prints "unset" only if the variable does not exist at all, so the second line
    // can tell a missing CHANGED from an empty one.
    QVERIFY(writeFile(path("setup"),
        "#!/bin/sh\nprintf '%s\\n' \"${STARTED-unset}\" \"${CHANGED-unset}\" > '" + out + "/env.part'\nmv '" + out
            + "/env.part' '" + out + "/env'\n",
        executable));
    // The list is the complete environment for started programs, so it needs its own PATH with the
    // system folders; the script calls mv.
    setStartEnvironment(Strings {"PATH=" + str(path("bin")) + ":/usr/bin:/bin", "STARTED=as it was"});
    // The launcher's own PATH no longer contains the recording opener. "opened" can appear only if
    // the search used the PATH from the list above.
    qputenv("PATH", "/usr/bin:/bin");
    qputenv("CHANGED", "by the launcher");
    QVERIFY(ShellLaunch(str(path("setup")), "", "", 5) > 32);
    QTRY_VERIFY(QFile::exists(path("env")));
    QCOMPARE(readAll(path("env")), QByteArray("as it was\nunset\n"));
    QVERIFY(ShellLaunch("https://example.com/", "", "", 0) > 32);
    QTRY_VERIFY(QFile::exists(path("opened")));
    QCOMPARE(readArguments(path("opened")), Strings {"https://example.com/"});
    // cleanup() restores PATH and the start environment but knows nothing of this variable.
    qunsetenv("CHANGED");
}

void tst_Myutils::opensAnExecutableDocumentWithTheOpener()
{
    // Sticks are often mounted with every file executable: a document stays a document.
    QVERIFY(writeFile(path("notes.txt"), "just text, no program\n", executable));
    QVERIFY(ShellLaunch(str(path("notes.txt")), "", "", 0) > 32);
    QTRY_VERIFY(QFile::exists(path("opened")));
    QCOMPARE(readArguments(path("opened")), Strings {str(path("notes.txt"))});
}

void tst_Myutils::startsTheSameFileTwice()
{
    const QByteArray out = QFile::encodeName(m_dir->path());
    QVERIFY(writeFile(path("count"), "#!/bin/sh\necho started >> '" + out + "/log'\n", executable));
    QVERIFY(ShellLaunch(str(path("count")), "", "", 5) > 32);
    QVERIFY(ShellLaunch(str(path("count")), "", "", 5) > 32);
    // Both programs run on their own, so the log grows at an unknown pace and is read again until
    // both lines are there. They append equal lines, so it does not matter which one finishes
    // first.
    QTRY_COMPARE(readAll(path("log")), QByteArray("started\nstarted\n"));
}

// Each row names one situation, and the test body changes just the part of a working launch that
// the situation is about.
void tst_Myutils::failsQuietly_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("missing program") << "missing";
    QTest::newRow("missing working folder") << "folder";
    QTest::newRow("missing interpreter") << "interpreter";
    QTest::newRow("no opener on PATH") << "opener";
    QTest::newRow("PATH unset") << "unset";
    QTest::newRow("empty file") << "empty";
}

void tst_Myutils::failsQuietly()
{
    QFETCH(QString, situation);
    // This program works and would leave "ran" behind. Rows that keep it as the file can thus show
    // that a failed launch did not run it anyway.
    QVERIFY(writeFile(path("setup"), "#!/bin/sh\ntouch '" + QFile::encodeName(path("ran")) + "'\n", executable));
    std::string file = str(path("setup"));
    std::string directory;
    if (situation == "missing") {
        file = str(path("nothere/setup.exe"));
    } else if (situation == "folder") {
        // The program itself is fine here; the missing working folder alone must make the launch
        // fail, rather than start the program in some other folder.
        directory = str(path("nothere"));
    } else if (situation == "interpreter") {
        // The script lacks execute permission, so the launch depends entirely on an interpreter
        // that does not exist.
        QVERIFY(writeFile(path("script"), "#!" + QFile::encodeName(path("nothere/sh")) + "\n", readWrite));
        file = str(path("script"));
    } else if (situation == "opener") {
        QVERIFY(writeFile(path("doc.txt"), "x", readWrite));
        file = str(path("doc.txt"));
        qputenv("PATH", "/nonexistent");
    } else if (situation == "unset") {
        QVERIFY(writeFile(path("doc.txt"), "x", readWrite));
        file = str(path("doc.txt"));
        // Differs from the row before: there PATH has a value that leads nowhere, here the
        // variable does not exist, and the search has to cope with that too.
        qunsetenv("PATH");
    } else if (situation == "empty") {
        file.clear();
    }

    const int result = ShellLaunch(file, "", directory, 5);
    qputenv("PATH", m_savedPath);
    QVERIFY2(result <= 32, qPrintable(QString::number(result)));
    // Nothing was started: not the program, not the opener.
    QVERIFY(!QFile::exists(path("ran")));
    // The recording opener still exists in "bin", so a document passed on in spite of the failure
    // would leave this file.
    QVERIFY(!QFile::exists(path("opened")));
}

// Sets up a QCoreApplication without any GUI, so the test runs on machines without a display.
QTEST_GUILESS_MAIN(tst_Myutils)
#include "tst_myutils.moc"
