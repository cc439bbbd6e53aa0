// ShellLaunch and the shell behind it: the request that reaches the shell, and real starts of
// programs and a recording opener that this test writes into a temporary folder (how the Linux
// shell decides to start a request is tst_shell_linux's).

#include "platform/app/shelllaunch.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_linux.h"
#include "tests/testdisc.h"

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
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(ShellRequest)
Q_DECLARE_METATYPE(Strings)
Q_DECLARE_METATYPE(ShellStart::Kind)

namespace {

// Arguments written by a recording program: each one followed by a NUL byte.
Strings readArguments(const QString &path)
{
    // An unreadable file and a program called without arguments both give an empty list, so
    // callers first wait until the file exists.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    Strings arguments;
    for (const QByteArray &part : bytes.split('\0'))
        arguments.emplace_back(part.constData(), static_cast<std::size_t>(part.size()));
    // Splitting gives one part more than there are NULs: "a\0b\0" becomes "a", "b" and "". Even an
    // empty file splits into one empty part, so there is an element to remove.
    arguments.pop_back(); // after the last NUL
    return arguments;
}

// A file that does not exist yet reads as empty instead of failing, which lets
// startsTheSameFileTwice poll a log that its programs have still to create.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs init and cleanup around each test function and, for those with a _data partner,
// around each row, so no row sees files or settings left by another.
class tst_ShellLaunch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shellLaunchHandsTheRequestOn_data();
    void shellLaunchHandsTheRequestOn();
    void shellLaunchTwiceRequestsTwice();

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
    // Valid only between init and cleanup, while m_dir holds a folder. The name may contain
    // subfolders, and nothing is created.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void writeRecordingOpener(const QString &folder);

    // Owns the folder of the current row; resetting it deletes the folder with everything the
    // scripts wrote there.
    std::unique_ptr<QTemporaryDir> m_dir;
    // PATH as it was before init changed it. failsQuietly also uses it to undo its own changes
    // early.
    QByteArray m_savedPath;
    QString m_savedCurrent;
};

void tst_ShellLaunch::init()
{
    // Comes first because path() and writeRecordingOpener read m_dir.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_savedPath = qgetenv("PATH");
    m_savedCurrent = QDir::currentPath();
    // A recording opener first on PATH: no real desktop program is ever started.
    QVERIFY(QDir(m_dir->path()).mkdir("bin"));
    writeRecordingOpener(path("bin"));
    // The old PATH stays behind the new entry, because the scripts still need to find mv and touch
    // there.
    qputenv("PATH", QFile::encodeName(path("bin")) + ":" + m_savedPath);
}

void tst_ShellLaunch::cleanup()
{
    // The backend is a RecordingShell on the test function's stack. A failed QCOMPARE returns
    // early from that function, so the pointer is dropped here, where it happens after a failure
    // too.
    setShellBackend(nullptr);
    // Without this, programs started by later rows would get the environment that
    // startsProgramsWithTheStartEnvironment set.
    setStartEnvironment(std::nullopt);
    qputenv("PATH", m_savedPath);
    // handsTargetsToTheOpenerAsOneArgument moves the process into the temporary folder, so the old
    // folder is restored before reset deletes that one.
    QDir::setCurrent(m_savedCurrent);
    m_dir.reset();
}

// Writes each argument followed by NUL into <dir>/opened, complete when it appears.
void tst_ShellLaunch::writeRecordingOpener(const QString &folder)
{
    // The folder is pasted into the script between single quotes: blanks in it do no harm, but it
    // must not contain a single quote itself.
    const QByteArray out = QFile::encodeName(m_dir->path());
    // The order inside the script matters. The arguments go to opened.part, the working folder to
    // opened.pwd, and the rename comes last, so once "opened" exists both records are complete.
    // NUL separates the arguments because it is the one byte an argument cannot contain.
    writeFile(folder + "/xdg-open",
        "#!/bin/sh\n"
        "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '"
            + out
            + "/opened.part'\n"
              "pwd > '"
            + out
            + "/opened.pwd'\n"
              "mv '"
            + out + "/opened.part' '" + out + "/opened'\n",
        executable);
}

// clang-format off
void tst_ShellLaunch::shellLaunchHandsTheRequestOn_data()
{
    // The row values below must follow the order and exact types of these columns. Texts are
    // wrapped in std::string because Qt Test turns a bare literal into a QString, which would not
    // match.
    QTest::addColumn<std::string>("file");
    QTest::addColumn<std::string>("parameters");
    QTest::addColumn<std::string>("directory");
    QTest::addColumn<int>("showCommand");
    QTest::addColumn<ShellRequest>("expected");

    const std::string file79(79, 'f');
    // 6 + 290 + 4 = 300 bytes; the folder on the next line has 6 + 194 + 1 = 201. Both would show
    // a cut by a fixed-size buffer of a smaller size.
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
    // The explicit lengths keep the NUL and what follows it in the input: "/disc/a\0b" is 7 + 1 +
    // 1 = 9 bytes. Built from the plain literal, the string would already end at the NUL and the
    // row would test nothing.
    QTest::newRow("texts end at their first NUL")
        << std::string("/disc/a\0b", 9) << std::string("p\0q", 3) << std::string("/d/\0e", 5) << 5
        << ShellRequest{"/disc/a", "p", "/d/", 5};
    QTest::newRow("hostile characters unchanged")
        << std::string("/disc/a b;\"c\" '$(x)'") << std::string() << std::string("-d;") << 5
        << ShellRequest{"/disc/a b;\"c\" '$(x)'", "", "-d;", 5};
    // A lone 0xE9 is not valid UTF-8, so any detour through a decoded text on the way to the shell
    // would change these bytes and fail the row.
    QTest::newRow("bytes above 127 unchanged") << std::string("/disc/\xe9t\xe9.txt") << std::string() << std::string()
                                               << 0 << ShellRequest{"/disc/\xe9t\xe9.txt", "", "", 0};
}
// clang-format on

void tst_ShellLaunch::shellLaunchHandsTheRequestOn()
{
    QFETCH(std::string, file);
    QFETCH(std::string, parameters);
    QFETCH(std::string, directory);
    QFETCH(int, showCommand);
    QFETCH(ShellRequest, expected);

    // Declared before it is installed and alive until the function returns, so it outlasts the
    // ShellLaunch call that uses it.
    RecordingShell shell;
    setShellBackend(&shell);
    const int result = ShellLaunch(file, parameters, directory, showCommand);
    QCOMPARE(result, 42);
    // Checked before front(), which must not be called on an empty vector; it also catches a
    // request handed on twice.
    QCOMPARE(shell.requests.size(), std::size_t(1));
    const ShellRequest &got = shell.requests.front();
    // Compared field by field so that a failure names the field that differs.
    QCOMPARE(got.file, expected.file);
    QCOMPARE(got.parameters, expected.parameters);
    QCOMPARE(got.directory, expected.directory);
    QCOMPARE(got.showCommand, expected.showCommand);
}

// Two identical calls must give two requests: the second is not dropped as a repeat of the first.
void tst_ShellLaunch::shellLaunchTwiceRequestsTwice()
{
    RecordingShell shell;
    setShellBackend(&shell);
    ShellLaunch("/disc/setup.exe", "", "/disc/", 5);
    ShellLaunch("/disc/setup.exe", "", "/disc/", 5);
    QCOMPARE(shell.requests.size(), std::size_t(2));
    QVERIFY(shell.requests[0] == shell.requests[1]);

    // nullptr gives the system's shell back: nothing more is recorded.
    setShellBackend(nullptr);
    // The file is missing from the temporary folder, so the system's shell starts nothing and
    // answers 32 or less. The 42 expected from the recording backend would fail this line.
    QVERIFY(ShellLaunch(str(path("missing.exe")), "", "", 5) <= 32);
    QCOMPARE(shell.requests.size(), std::size_t(2));
}

// Covers a complete start: the working folder, the splitting of the parameters into arguments, and
// the absence of a child process afterwards.
void tst_ShellLaunch::startsAnExecutableDetachedInItsFolder()
{
    QVERIFY(QDir(m_dir->path()).mkdir("disk1"));
    const QByteArray out = QFile::encodeName(m_dir->path());
    // Records its folder, its arguments and its parent, then signals completion by a rename.
    writeFile(path("disk1/setup"),
        "#!/bin/sh\n"
        "pwd > '"
            + out
            + "/ran.part'\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
            + out
            + "/ran.part'\n"
              "mv '"
            + out + "/ran.part' '" + out + "/ran'\n",
        executable);
    // Ends with a slash, as a request's folder may, while pwd prints the folder without one; the
    // expected text below is therefore built from path("disk1").
    const std::string folder = str(path("disk1")) + "/";

    // The quotes group words and are then removed: one "two three" arrives as the two arguments
    // one and two three, each on its own line after the folder.
    const int result = ShellLaunch(folder + "setup", "one \"two three\"", folder, 5);
    QVERIFY2(result > 32, qPrintable(QString::number(result)));
    QTRY_VERIFY(QFile::exists(path("ran")));
    QCOMPARE(readAll(path("ran")), QFile::encodeName(path("disk1")) + "\none\ntwo three\n");

    // The launcher has no child left behind: nothing to reap, no zombie.
    errno = 0;
    // With WNOHANG, waitpid gives 0 for a child still running and a pid for one that has ended
    // unreaped. Only a process without children gets -1 with ECHILD, so this test must start no
    // other child.
    QCOMPARE(waitpid(-1, nullptr, WNOHANG), pid_t(-1));
    QCOMPARE(errno, ECHILD);
}

// The kernel will not execute a file without execute permission, so the interpreter has to be
// taken from the script's first line and started with the script as its argument.
void tst_ShellLaunch::startsAScriptWithoutExecutePermissionThroughItsInterpreter()
{
    const QByteArray out = QFile::encodeName(m_dir->path());
    // The interpreter is itself a recording program: it writes the arguments it was given.
    writeFile(path("interp"),
        "#!/bin/sh\n"
        "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '"
            + out
            + "/interpreted.part'\n"
              "pwd > '"
            + out
            + "/interpreted.pwd'\n"
              "mv '"
            + out + "/interpreted.part' '" + out + "/interpreted'\n",
        executable);
    // Text after the interpreter is one argument, as in the kernel's own handling on Linux: the
    // two inner blanks stay and the trailing blank goes, giving "-x  y". The blank in the script's
    // name must not split it either.
    writeFile(path("setup it.sh"), "#!" + QFile::encodeName(path("interp")) + " -x  y \nexit 0\n", readWrite);
    QVERIFY(QDir(m_dir->path()).mkdir("work"));

    QVERIFY(ShellLaunch(str(path("setup it.sh")), "", str(path("work")), 5) > 32);
    QTRY_VERIFY(QFile::exists(path("interpreted")));
    QCOMPARE(readArguments(path("interpreted")), (Strings {"-x  y", str(path("setup it.sh"))}));
    QCOMPARE(readAll(path("interpreted.pwd")), QFile::encodeName(path("work")) + "\n");
}

// A named pipe holds the started program back, so the test does not depend on timing to show that
// ShellLaunch returned first.
void tst_ShellLaunch::returnsBeforeTheStartedProgramEnds()
{
    const QByteArray out = QFile::encodeName(m_dir->path());
    QVERIFY(mkfifo(QFile::encodeName(path("gate")).constData(), 0600) == 0);
    // Blocks on the gate until the test opens it, then reports its parent.
    writeFile(path("slow"),
        "#!/bin/sh\n"
        "read line < '"
            + out
            + "/gate'\n"
              "echo \"$PPID\" > '"
            + out
            + "/done.part'\n"
              "mv '"
            + out + "/done.part' '" + out + "/done'\n",
        executable);

    QVERIFY(ShellLaunch(str(path("slow")), "", "", 5) > 32);
    QVERIFY(!QFile::exists(path("done"))); // returned while the program still waits

    int gate = -1;
    // Opening a pipe for writing with O_NONBLOCK fails while nobody reads it, so the retries wait
    // until the script has reached its read. A blocking open would hang the test if the program
    // had not started.
    QTRY_VERIFY((gate = open(QFile::encodeName(path("gate")).constData(), O_WRONLY | O_NONBLOCK)) >= 0);
    // The newline is needed: the script's read waits for a complete line.
    QCOMPARE(write(gate, "go\n", 3), ssize_t(3));
    close(gate);
    QTRY_VERIFY(QFile::exists(path("done")));
    // The script's PPID differs from the test's process id, so the program does not run as a
    // direct child of the launcher.
    QVERIFY(readAll(path("done")).trimmed() != QByteArray::number(getpid()));
}

// clang-format off
void tst_ShellLaunch::handsTargetsToTheOpenerAsOneArgument_data()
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
    // If this name ever passed through a command line, the touch commands would leave files named
    // pwned, pwned2 and pwned3; the test looks for them in the folder it made current.
    QTest::newRow("semicolon and substitution")
        << "a;touch pwned;$(touch pwned2)`touch pwned3`.txt"
        << std::string("@/a;touch pwned;$(touch pwned2)`touch pwned3`.txt") << none
        << std::string("@/a;touch pwned;$(touch pwned2)`touch pwned3`.txt");
    // A relative name is completed with the current folder, so the opener sees a path and cannot
    // take "--help" for an option.
    QTest::newRow("leading dash relative") << "--help" << std::string("--help") << none << std::string("@/--help");
    QTest::newRow("windows program") << "SETUP.EXE" << std::string("@/SETUP.EXE") << std::string("@/")
                                     << std::string("@/SETUP.EXE");
    // Only the scheme changes, from HTTP to http; the blank, "&" and "$(d)" arrive as written. The
    // empty name means that no document is created.
    QTest::newRow("web address") << "" << std::string("HTTP://example.com/?q=a b&c;$(d)") << none
                                 << std::string("http://example.com/?q=a b&c;$(d)");
}
// clang-format on

void tst_ShellLaunch::handsTargetsToTheOpenerAsOneArgument()
{
    QFETCH(QString, name);
    QFETCH(std::string, file);
    QFETCH(std::string, directory);
    QFETCH(std::string, expected);

    if (!name.isEmpty())
        writeFile(path(name), "MZ document", readWrite);
    // The relative "--help" row is resolved against this folder, and commands run by mistake would
    // leave their marker files here.
    QDir::setCurrent(m_dir->path());
    const std::string folder = str(m_dir->path());
    // Only a leading "@" is replaced: "@/SETUP.EXE" becomes the folder plus "/SETUP.EXE", while an
    // address stays as it is. The test for empty text comes before text[0].
    const auto expand
        = [&](const std::string &text) { return !text.empty() && text[0] == '@' ? folder + text.substr(1) : text; };

    QVERIFY(ShellLaunch(expand(file), "", expand(directory), 0) > 32);
    QTRY_VERIFY(QFile::exists(path("opened")));
    QCOMPARE(readArguments(path("opened")), Strings {expand(expected)});
    // Rows without a directory make no statement about the opener's working folder, so it is
    // compared only where one was requested.
    if (!directory.empty())
        QCOMPARE(readAll(path("opened.pwd")), QFile::encodeName(m_dir->path()) + "\n");
    for (const char *marker : {"pwned", "pwned2", "pwned3"})
        QVERIFY(!QFile::exists(path(marker)));
}

void tst_ShellLaunch::startsProgramsWithTheStartEnvironment()
{
    // A launcher that changes its own environment after keeping the one it was started with
    // (the disc kit): programs and the opener get the kept one, and the opener is found on its
    // PATH, not on the launcher's.
    const QByteArray out = QFile::encodeName(m_dir->path());
    // ${NAME-unset} prints "unset" only for a variable that does not exist, so an empty value
    // would be told apart from a missing one.
    writeFile(path("setup"),
        "#!/bin/sh\nprintf '%s\\n' \"${STARTED-unset}\" \"${CHANGED-unset}\" > '" + out + "/env.part'\nmv '" + out
            + "/env.part' '" + out + "/env'\n",
        executable);
    // The kept PATH has the recording opener first, and /usr/bin:/bin behind it so that the
    // scripts find mv.
    setStartEnvironment(Strings {"PATH=" + str(path("bin")) + ":/usr/bin:/bin", "STARTED=as it was"});
    qputenv("PATH", "/usr/bin:/bin");
    qputenv("CHANGED", "by the launcher");
    QVERIFY(ShellLaunch(str(path("setup")), "", "", 5) > 32);
    QTRY_VERIFY(QFile::exists(path("env")));
    QCOMPARE(readAll(path("env")), QByteArray("as it was\nunset\n"));
    QVERIFY(ShellLaunch("https://example.com/", "", "", 0) > 32);
    QTRY_VERIFY(QFile::exists(path("opened")));
    QCOMPARE(readArguments(path("opened")), Strings {"https://example.com/"});
    // cleanup restores PATH and the start environment but does not know this variable.
    qunsetenv("CHANGED");
}

// Execute permission alone does not make a program: this file has neither a "#!" line nor a binary
// header, so it goes to the opener.
void tst_ShellLaunch::opensAnExecutableDocumentWithTheOpener()
{
    // Sticks are often mounted with every file executable: a document stays a document.
    writeFile(path("notes.txt"), "just text, no program\n", executable);
    QVERIFY(ShellLaunch(str(path("notes.txt")), "", "", 0) > 32);
    QTRY_VERIFY(QFile::exists(path("opened")));
    QCOMPARE(readArguments(path("opened")), Strings {str(path("notes.txt"))});
}

// No rename here, because both programs append to the same log. Their order does not matter since
// the lines are equal, and polling the content waits for both.
void tst_ShellLaunch::startsTheSameFileTwice()
{
    const QByteArray out = QFile::encodeName(m_dir->path());
    writeFile(path("count"), "#!/bin/sh\necho started >> '" + out + "/log'\n", executable);
    QVERIFY(ShellLaunch(str(path("count")), "", "", 5) > 32);
    QVERIFY(ShellLaunch(str(path("count")), "", "", 5) > 32);
    QTRY_COMPARE(readAll(path("log")), QByteArray("started\nstarted\n"));
}

void tst_ShellLaunch::failsQuietly_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("missing program") << "missing";
    QTest::newRow("missing working folder") << "folder";
    QTest::newRow("missing interpreter") << "interpreter";
    QTest::newRow("no opener on PATH") << "opener";
    QTest::newRow("PATH unset") << "unset";
    QTest::newRow("empty file") << "empty";
}

void tst_ShellLaunch::failsQuietly()
{
    QFETCH(QString, situation);
    // A working program that would leave "ran" behind. In the "folder" situation it stays the file
    // to start, so only the missing working folder can prevent it.
    writeFile(path("setup"), "#!/bin/sh\ntouch '" + QFile::encodeName(path("ran")) + "'\n", executable);
    std::string file = str(path("setup"));
    std::string directory;
    if (situation == "missing") {
        file = str(path("nothere/setup.exe"));
    } else if (situation == "folder") {
        directory = str(path("nothere"));
    } else if (situation == "interpreter") {
        // Written without execute permission, so the start has to go through the interpreter named
        // in the first line, and that one does not exist.
        writeFile(path("script"), "#!" + QFile::encodeName(path("nothere/sh")) + "\n", readWrite);
        file = str(path("script"));
    } else if (situation == "opener") {
        // A plain document needs the opener, and this PATH names no folder that has one. The
        // "unset" situation does the same without any PATH.
        writeFile(path("doc.txt"), "x", readWrite);
        file = str(path("doc.txt"));
        qputenv("PATH", "/nonexistent");
    } else if (situation == "unset") {
        writeFile(path("doc.txt"), "x", readWrite);
        file = str(path("doc.txt"));
        qunsetenv("PATH");
    } else if (situation == "empty") {
        file.clear();
    }

    const int result = ShellLaunch(file, "", directory, 5);
    qputenv("PATH", m_savedPath);
    QVERIFY2(result <= 32, qPrintable(QString::number(result)));
    // Nothing was started: not the program, not the opener.
    QVERIFY(!QFile::exists(path("ran")));
    QVERIFY(!QFile::exists(path("opened")));
}

QTEST_GUILESS_MAIN(tst_ShellLaunch)
#include "tst_shelllaunch.moc"
