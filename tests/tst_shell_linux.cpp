// The Linux shell's decisions, without starting anything: interpreter lines, web addresses,
// parameters split into arguments, the opener found on a search path, and the plan for each
// kind of request (a program, a script without execute permission, a document, a web address,
// something missing) over files that the test writes into a temporary folder.

#include "platform/shell/shell.h"
#include "platform/shell/shell_linux.h"
#include "tests/testdisc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using Strings = std::vector<std::string>;
// Rows carry these types from addColumn in a _data function to QFETCH in the test of the same
// name, and Qt moves them by meta-type, so they are declared to it here at file scope, ahead of
// use.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Strings)
Q_DECLARE_METATYPE(ShellStart::Kind)

class tst_ShellLinux : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows can
    // reuse a name such as setup.sh with other content or permissions and not meet each other's
    // files.
    void init();
    // Runs after each row, also when a check in it failed.
    void cleanup();

    void parsesInterpreterLines_data();
    void parsesInterpreterLines();
    void recognisesUrlSchemes_data();
    void recognisesUrlSchemes();
    void findsTheOpenerOnPath();
    void plansHowToStart_data();
    void plansHowToStart();

private:
    // Only builds the absolute name inside the temporary folder; the file need not exist, which
    // lets the same call serve for writing fixtures and for expected results.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Replaced by init() and released by cleanup(), so it is valid only while a test or row runs.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The current folder belongs to the whole process, and two of the tests change it.
    QString m_savedCurrent;
};

void tst_ShellLinux::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Taken before any test moves into the temporary folder, so cleanup() has somewhere lasting to
    // go back to.
    m_savedCurrent = QDir::currentPath();
    // An opener in bin/ to be found; nothing here runs it.
    writeFile(path("bin/xdg-open"), "#!/bin/sh\nexit 0\n", executable);
}

void tst_ShellLinux::cleanup()
{
    // Leave the temporary folder before it is deleted. Otherwise the process would stand in a
    // removed folder, and the next init() could not read a usable current path.
    QDir::setCurrent(m_savedCurrent);
    m_dir.reset();
}

void tst_ShellLinux::parsesInterpreterLines_data()
{
    QTest::addColumn<std::string>("head");
    QTest::addColumn<bool>("script");
    QTest::addColumn<std::string>("interpreter");
    QTest::addColumn<std::string>("argument");

    QTest::newRow("plain") << std::string("#!/bin/sh\necho\n") << true << std::string("/bin/sh") << std::string();
    QTest::newRow("blank after #!") << std::string("#! \t/bin/sh\n") << true << std::string("/bin/sh") << std::string();
    QTest::newRow("one argument") << std::string("#!/usr/bin/env python3\n") << true << std::string("/usr/bin/env")
                                  << std::string("python3");
    // Blanks around the argument go, those inside stay: "  -a  b c  \t" gives the single argument
    // "-a  b c", never split into three.
    QTest::newRow("rest of the line is one argument")
        << std::string("#!/bin/i  -a  b c  \t\nx") << true << std::string("/bin/i") << std::string("-a  b c");
    // The text may end before the line does, as with a file that has no newline at all.
    QTest::newRow("no newline") << std::string("#!/bin/sh -e") << true << std::string("/bin/sh") << std::string("-e");
    QTest::newRow("not a script") << std::string("MZ\x90") << false << std::string() << std::string();
    QTest::newRow("hash only") << std::string("#/bin/sh\n") << false << std::string() << std::string();
    // The search for an interpreter stops at the end of the first line, so the /bin/sh on the
    // second line does not count.
    QTest::newRow("no interpreter") << std::string("#!   \n/bin/sh") << false << std::string() << std::string();
    // The carriage return must not become part of the name, or "/bin/sh\r" would be looked for and
    // not found.
    QTest::newRow("saved on Windows") << std::string("#!/bin/sh\r\necho\r\n") << true << std::string("/bin/sh")
                                      << std::string();
    // Both the blank and the carriage return after "-e" are dropped.
    QTest::newRow("argument before CR LF")
        << std::string("#!/bin/sh -e \r\n") << true << std::string("/bin/sh") << std::string("-e");
    QTest::newRow("CR alone ends the line")
        << std::string("#!/bin/sh\recho") << true << std::string("/bin/sh") << std::string();
    QTest::newRow("#! alone") << std::string("#!\r\n") << false << std::string() << std::string();
    // The parser returns the name as written; finding the folder it belongs to is left to the
    // plan, as the relative rows of plansHowToStart_data() show.
    QTest::newRow("relative interpreter") << std::string("#!sh\n") << true << std::string("sh") << std::string();
    QTest::newRow("empty file") << std::string() << false << std::string() << std::string();
    QTest::newRow("lone #") << std::string("#") << false << std::string() << std::string();
}

void tst_ShellLinux::parsesInterpreterLines()
{
    QFETCH(std::string, head);
    QFETCH(bool, script);
    QFETCH(std::string, interpreter);
    QFETCH(std::string, argument);

    const std::optional<Shebang> shebang = parseShebang(head);
    // A failed comparison returns from the test, so the optional is read below only when it holds
    // a value.
    QCOMPARE(shebang.has_value(), script);
    if (script) {
        QCOMPARE(shebang->interpreter, interpreter);
        QCOMPARE(shebang->argument, argument);
    }
}

void tst_ShellLinux::recognisesUrlSchemes_data()
{
    QTest::addColumn<std::string>("target");
    QTest::addColumn<bool>("url");
    QTest::newRow("http") << std::string("http://example.com") << true;
    QTest::newRow("upper case HTTPS") << std::string("HTTPS://example.com") << true;
    QTest::newRow("mailto") << std::string("mailto:a@b.c") << true;
    QTest::newRow("scheme with + - .") << std::string("svn+ssh.x-y:z") << true;
    // A single letter before the colon is a Windows drive, not a scheme.
    QTest::newRow("drive letter") << std::string("C:\\setup.exe") << false;
    // The slash comes before the colon, so what precedes the colon cannot be a scheme.
    QTest::newRow("path") << std::string("/disc/a:b") << false;
    QTest::newRow("bare host") << std::string("www.example.com") << false;
    QTest::newRow("digit first") << std::string("1http://x") << false;
    QTest::newRow("colon only") << std::string(":") << false;
    // A scheme has to begin with a letter, which also keeps options out.
    QTest::newRow("option") << std::string("--help:") << false;
    QTest::newRow("scheme without colon") << std::string("http") << false;
}

void tst_ShellLinux::recognisesUrlSchemes()
{
    QFETCH(std::string, target);
    QFETCH(bool, url);
    QCOMPARE(hasUrlScheme(target), url);
}

void tst_ShellLinux::findsTheOpenerOnPath()
{
    QVERIFY(QDir(m_dir->path()).mkdir("other"));
    QVERIFY(QDir(m_dir->path()).mkdir("dir-named"));
    // A folder bearing the opener's name usually has execute permission too, so permission alone
    // would not tell it from a program.
    QVERIFY(QDir(path("dir-named")).mkdir("xdg-open"));
    writeFile(path("other/xdg-open"), "#!/bin/sh\n", readWrite); // not executable
    // Standing in bin/ makes an empty entry or "." lead to the real opener, so the checks below
    // would notice if such entries were followed.
    QDir::setCurrent(path("bin"));

    const std::string bin = str(path("bin"));
    QCOMPARE(findOnPath("xdg-open", bin), bin + "/xdg-open");
    // A trailing slash on the entry must not give a doubled slash in the result.
    QCOMPARE(findOnPath("xdg-open", bin + "/"), bin + "/xdg-open");
    // Each entry before the last has to be passed over: a file that cannot be executed, a folder,
    // an empty entry, "." and a relative name. Accepting "." would give a different string from
    // the expected absolute one.
    const std::string skipped = str(path("other")) + ":" + str(path("dir-named")) + "::.:bin:" + bin;
    QCOMPARE(findOnPath("xdg-open", skipped), bin + "/xdg-open");
    QCOMPARE(findOnPath("xdg-open", "bin:.:"), std::string()); // relative entries never count
    QCOMPARE(findOnPath("xdg-open", ""), std::string());
}

// clang-format off
void tst_ShellLinux::plansHowToStart_data()
{
    QTest::addColumn<QString>("fixture"); // a name from the folder init() and this row prepare
    QTest::addColumn<std::string>("file"); // "@" stands for the temporary folder
    QTest::addColumn<std::string>("parameters");
    QTest::addColumn<std::string>("directory");
    QTest::addColumn<bool>("openerOnPath");
    QTest::addColumn<ShellStart::Kind>("kind");
    QTest::addColumn<Strings>("argv"); // "@" for the folder, "&" for the opener
    // Compared only in rows whose kind is Nothing; the 0 in the other rows is a filler.
    QTest::addColumn<int>("failure");

    using K = ShellStart::Kind;
    const std::string none;
    // The slash at the end of "@/" is expected back unchanged in the working folder.
    QTest::newRow("executable started directly, working folder kept")
        << "setup" << std::string("@/setup") << none << std::string("@/") << true << K::Direct << Strings{"@/setup"}
        << 0;
    QTest::newRow("executable gets its parameters")
        << "setup" << std::string("@/setup") << std::string("/s \"a b\"") << none << true << K::Direct
        << Strings{"@/setup", "/s", "a b"} << 0;
    QTest::newRow("parameters cut as Windows cuts them")
        << "setup" << std::string("@/setup") << std::string("/D=\"C:\\x y\\\\\" a\\\"b $(c)") << none << true << K::Direct
        << Strings{"@/setup", "/D=C:\\x y\\", "a\"b", "$(c)"} << 0;
    // The unfinished quote rejects the whole request although the program exists and could run.
    QTest::newRow("open quote starts nothing")
        << "setup" << std::string("@/setup") << std::string("/S \"/D=x") << none << true << K::Nothing << Strings{}
        << 11;
    QTest::newRow("script without execute permission through its interpreter")
        << "script" << std::string("@/script.sh") << none << none << true << K::Interpreter
        << Strings{"/bin/sh", "@/script.sh"} << 0;
    // The rest of the interpreter line, "sh -e", stays one argument; the script follows it and the
    // request's parameters come last.
    QTest::newRow("interpreter argument before the file")
        << "script-arg" << std::string("@/script-arg") << std::string("x") << none << true << K::Interpreter
        << Strings{"/usr/bin/env", "sh -e", "@/script-arg", "x"} << 0;
    // The parameter "p" is absent from the expected arguments: the opener receives the document
    // alone.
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
    // Made absolute, the name starts with a slash, so the opener cannot take "-v" for an option.
    QTest::newRow("leading dash never an option")
        << "dash" << std::string("-v") << none << none << true << K::Opener << Strings{"&", "@/-v"} << 0;
    QTest::newRow("web address unchanged") << "" << std::string("http://example.com/a b;$(c)") << none << none << true
                                           << K::Opener << Strings{"&", "http://example.com/a b;$(c)"} << 0;
    // Only the part before the colon is lowered; the host and path keep their case.
    QTest::newRow("scheme in lower case, rest unchanged")
        << "" << std::string("HTTPS://Example.COM/X") << none << none << true << K::Opener
        << Strings{"&", "https://Example.COM/X"} << 0;
    QTest::newRow("missing file starts nothing")
        << "" << std::string("@/missing.pdf") << none << none << true << K::Nothing << Strings{} << 2;
    // The drive letter is no scheme, so this is looked up as a file name and not found.
    QTest::newRow("missing windows path starts nothing")
        << "" << std::string("C:\\setup.exe") << none << none << true << K::Nothing << Strings{} << 2;
    QTest::newRow("empty file starts nothing")
        << "" << std::string() << none << none << true << K::Nothing << Strings{} << 2;
    QTest::newRow("no opener on PATH") << "doc" << std::string("@/read me.txt") << none << none << false << K::Nothing
                                       << Strings{} << 31;
    // As a path, the doubled slash counts as one and the name would reach the executable script
    // the fixture writes. The expected opener shows that the address test comes before the file
    // test.
    QTest::newRow("web address even when a file has its name")
        << "url-file" << std::string("http://example.com/a") << none << none << true << K::Opener
        << Strings{"&", "http://example.com/a"} << 0;
    QTest::newRow("script saved on Windows")
        << "crlf" << std::string("@/setup.sh") << none << std::string("@/") << true << K::Interpreter
        << Strings{"/bin/sh", "@/setup.sh"} << 0;
    // Execute permission is not enough here: the kernel would take the carriage return as part of
    // the interpreter's name, so the script goes through /bin/sh instead of being started
    // directly.
    QTest::newRow("executable script saved on Windows")
        << "crlf-exec" << std::string("@/setup.sh") << none << std::string("@/") << true << K::Interpreter
        << Strings{"/bin/sh", "@/setup.sh"} << 0;
    // The fixture puts an interp in both folders, so the expected path shows which was chosen: the
    // request's working folder goes before the script's own.
    QTest::newRow("relative interpreter from the working folder")
        << "relative" << std::string("@/sub/setup.sh") << none << std::string("@/") << true << K::Interpreter
        << Strings{"@/interp", "@/sub/setup.sh"} << 0;
    // With no working folder given, the script's folder decides, even though the current folder
    // holds an interp as well.
    QTest::newRow("relative interpreter from the script's folder")
        << "relative" << std::string("@/sub/setup.sh") << none << none << true << K::Interpreter
        << Strings{"@/sub/interp", "@/sub/setup.sh"} << 0;
    QTest::newRow("#! alone is a document")
        << "bare" << std::string("@/setup.sh") << none << none << true << K::Opener << Strings{"&", "@/setup.sh"} << 0;
    QTest::newRow("missing interpreter starts nothing")
        << "no-interpreter" << std::string("@/setup.sh") << none << none << true << K::Nothing << Strings{} << 2;
    // Opening a pipe for reading normally waits for a writer, so reading its first bytes to look
    // for an interpreter line could hang the test.
    QTest::newRow("pipe never opened")
        << "fifo" << std::string("@/pipe") << none << none << true << K::Nothing << Strings{} << 5;
    // The address is 19 + 1048576 characters, above the 128 KiB that Linux allows for one
    // argument, so starting the opener with it would fail.
    QTest::newRow("address too long for the opener")
        << "" << "http://example.com/" + std::string(1 << 20, 'a') << none << none << true << K::Nothing << Strings{}
        << 2;
    QTest::newRow("no opener still starts a program")
        << "setup" << std::string("@/setup") << none << none << false << K::Direct << Strings{"@/setup"} << 0;
}
// clang-format on

void tst_ShellLinux::plansHowToStart()
{
    QFETCH(QString, fixture);
    QFETCH(std::string, file);
    QFETCH(std::string, parameters);
    QFETCH(std::string, directory);
    QFETCH(bool, openerOnPath);
    QFETCH(ShellStart::Kind, kind);
    QFETCH(Strings, argv);
    QFETCH(int, failure);

    if (fixture == "setup")
        writeFile(path("setup"),
            "\x7f"
            "ELF",
            executable);
    else if (fixture == "script")
        writeFile(path("script.sh"), "#!/bin/sh\ntrue\n", readWrite);
    else if (fixture == "script-arg")
        writeFile(path("script-arg"), "#!/usr/bin/env sh -e \n", readWrite);
    else if (fixture == "doc")
        writeFile(path("read me.txt"), "text", readWrite);
    else if (fixture == "exe")
        writeFile(path("SETUP.EXE"), "MZ", readWrite);
    else if (fixture == "dash")
        writeFile(path("-v"), "text", readWrite);
    else if (fixture == "url-file") {
        // Creates a folder named "http:" with example.com inside, the place where the address
        // leads when read as a relative path.
        QVERIFY(QDir(m_dir->path()).mkpath("http:/example.com"));
        writeFile(path("http:/example.com/a"), "#!/bin/sh\n", executable);
    } else if (fixture == "crlf")
        writeFile(path("setup.sh"), "#!/bin/sh\r\ntrue\r\n", readWrite);
    else if (fixture == "crlf-exec")
        writeFile(path("setup.sh"), "#!/bin/sh\r\ntrue\r\n", executable);
    else if (fixture == "relative") {
        QVERIFY(QDir(m_dir->path()).mkpath("sub"));
        writeFile(path("sub/setup.sh"), "#!interp\n", readWrite);
        writeFile(path("interp"),
            "\x7f"
            "ELF",
            executable);
        writeFile(path("sub/interp"),
            "\x7f"
            "ELF",
            executable);
    } else if (fixture == "bare")
        writeFile(path("setup.sh"), "#!\r\ntrue\r\n", readWrite);
    else if (fixture == "no-interpreter")
        writeFile(path("setup.sh"), "#!/nonexistent/sh\n", readWrite);
    else if (fixture == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    // Relative names in the rows are resolved against this folder; cleanup() moves back out of it.
    QDir::setCurrent(m_dir->path());

    const std::string folder = str(m_dir->path());
    // Replaces "@" only as the first character, so "@/setup" becomes the folder's path plus
    // "/setup", while an empty text or a later "@" is left alone.
    const auto expand = [&](std::string text) {
        if (!text.empty() && text[0] == '@')
            text = folder + text.substr(1);
        return text;
    };
    const std::string opener = str(path("bin/xdg-open"));
    const ShellRequest request {expand(file), parameters, expand(directory), 5};
    // The search path is passed in rather than taken from the environment, so the result does not
    // depend on the openers installed on the machine. The parameters go in unexpanded.
    const ShellStart start = planShellStart(request, openerOnPath ? str(path("bin")) : std::string("/nonexistent"));

    QCOMPARE(start.kind, kind);
    Strings expected;
    // "&" stands for the opener only when it is the whole argument.
    for (const std::string &argument : argv)
        expected.push_back(argument == "&" ? opener : expand(argument));
    QCOMPARE(start.argv, expected);
    // A plan that starts nothing is checked for its failure number, any other for its working
    // folder, which must come back as requested, empty included.
    if (kind == ShellStart::Kind::Nothing)
        QCOMPARE(start.failure, failure);
    else
        QCOMPARE(start.workingDirectory, expand(directory));
}

// The tests need no display, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_ShellLinux)
#include "tst_shell_linux.moc"
