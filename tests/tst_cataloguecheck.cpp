// The disc author's checker over small broken disc folders: each must give its finding, on
// its line, and the exit status the launcher's behaviour calls for.

#include "checker/cataloguecheck.h"

#include "checker/brandingcheck.h"
#include "tests/testdisc.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <sys/stat.h>

namespace {

// QVERIFY2 returns only from the function it stands in. When the save fails here, the test is
// marked as failed but the caller goes on, so the rows that use a PNG may report a second,
// misleading failure after this one.
void writePng(const QString &path)
{
    QVERIFY2(filled(8, 8, Qt::blue).save(path, "PNG"), qPrintable(path));
}

// Failure text for the tests below: one "line code message" row per finding, in the report's
// order. A failed check then shows what the checker did say, not only that the expected finding
// was absent.
QString describe(const CheckReport &report)
{
    QStringList lines;
    for (const Finding &finding : report.findings)
        lines << QString::fromStdString(std::to_string(finding.line) + " " + finding.code + " " + finding.message);
    return lines.join('\n');
}

// Line and code must match in the same finding; the same code on another line does not count.
// Severity and message are not looked at, so tests that care about those search the findings
// themselves.
bool has(const CheckReport &report, int line, const QString &code)
{
    for (const Finding &finding : report.findings) {
        if (finding.line == line && QString::fromStdString(finding.code) == code)
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test: it fills
// the table for the slot of the same name without the suffix, which then runs once per row. The
// class keeps no members, so each run builds its own disc folder and passes nothing on through the
// object. Renaming a test without its _data partner separates it from its rows.
class tst_CatalogueCheck : public QObject
{
    Q_OBJECT
private slots:
    void brokenDiscGivesFindingAndStatus_data();
    void brokenDiscGivesFindingAndStatus();
    void messagesSayWhatTheyMean_data();
    void messagesSayWhatTheyMean();
    void saysWhatInstallAndMoreInfoDoOnEachSystem_data();
    void saysWhatInstallAndMoreInfoDoOnEachSystem();
    void saysWhatTheUserSeesAndWhatToDo_data();
    void saysWhatTheUserSeesAndWhatToDo();
    void cleanDiscHasNoWarnings();
    void leastSeverityLeavesOutOnlyWhatIsLessSevere();
    void missingCatalogueIsStatus2();
    void jsonLinesAreValidJson();
    void textSavedAsUtf16IsSaidFirst_data();
    void textSavedAsUtf16IsSaidFirst();
    void brandingReachesTheTerminalEscaped();
    void summarySaysCountsAndStatus_data();
    void summarySaysCountsAndStatus();
    void demoDiscLoadsWhole();
};

// clang-format off
void tst_CatalogueCheck::brokenDiscGivesFindingAndStatus_data()
{
    // The names given here must be the ones the test passes to QFETCH, with the same types. A row
    // streams its values in the order of these columns.
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QString>("extra"); // what else the folder holds, see below
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("code");
    // The status comes from the whole report, not from the expected finding alone. Warnings and
    // notes leave it at 0, one error makes it 1, so a row may expect a harmless finding together
    // with status 1.
    QTest::addColumn<int>("status");

    const QByteArray ok = "0,M,Tools\n1\n2,TITLE,A\n2,RTF,a.rtf\n";
    QTest::newRow("remark") << QByteArray("; remark\n") + ok << "" << 1 << "remark" << 0;
    QTest::newRow("two zeros") << QByteArray("00,M,X\n") + ok << "" << 1 << "ignored-line" << 0;
    // A line that starts with a sign is not read as the number 1, so it opens no item: it is
    // reported as ignored.
    QTest::newRow("signed digit") << ok + "+1\n" << "" << 5 << "ignored-line" << 0;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + ok << "" << 1 << "byte-order-mark" << 0;
    // The length is given because the constructor without one stops at the first NUL. The 20 bytes
    // are 15 up to the "x", the NUL, "y", a line feed, then "1" and its line feed.
    QTest::newRow("nul byte") << ok + QByteArray("2,DESCRIPTION,x\0y\n1\n", 20) << "" << 5 << "nul-byte" << 0;
    QTest::newRow("unknown key") << ok + "2,COLOR,red\n" << "" << 5 << "unknown-key" << 0;
    // The comma inside "Fast, small" ends the value, so the words after it are lost to the user.
    // The line is still read, which is why the status stays 0.
    QTest::newRow("value cut") << ok + "2,DESCRIPTION,Fast, small\n" << "" << 5 << "value-cut" << 0;
    QTest::newRow("attribute before item") << QByteArray("2,TITLE,A\n0,M,T\n1\n2,RTF,a.rtf\n") << "" << 1
                                           << "attribute-before-item" << 0;
    QTest::newRow("attribute after tab") << ok + "0,M,Second\n2,TITLE,B\n1\n2,RTF,a.rtf\n" << "" << 6
                                         << "attribute-after-tab" << 0;
    QTest::newRow("empty middle tab") << QByteArray("0,M,Empty\n") + ok << "" << 1 << "empty-tab" << 0;
    QTest::newRow("empty last tab") << ok + "0,M,Empty\n" << "" << 5 << "empty-last-tab" << 1;
    QTest::newRow("no items") << QByteArray("; nothing\n") << "" << 0 << "no-items" << 1;
    QTest::newRow("items before two tabs") << QByteArray("1\n2,RTF,a.rtf\n") + ok + "0,M,B\n1\n2,RTF,a.rtf\n" << ""
                                           << 1 << "item-before-tab" << 0;
    QTest::newRow("items before one tab") << QByteArray("1\n2,RTF,a.rtf\n") + ok << "" << 1 << "item-before-tab" << 0;
    QTest::newRow("lower-case s") << QByteArray("0,s,Big\n1\n2,RTF,a.rtf\n") << "" << 1 << "lower-case-s" << 0;
    QTest::newRow("unknown mode") << QByteArray("0,X,Odd\n1\n2,RTF,a.rtf\n") << "" << 1 << "unknown-mode" << 0;
    // The "1" after the bad picture is a further item that loading never reaches. The finding
    // stays on the picture's line, 5, and the status is 1.
    QTest::newRow("missing picture stops loading") << ok + "2,PICTURE,none.bmp\n1\n" << "" << 5 << "loading-stops" << 1;
    // The file exists and its name ends in .bmp, but its bytes are PNG. The picture has to be
    // judged by its contents for this row to pass.
    QTest::newRow("png renamed bmp") << ok + "2,PICTURE,fake.bmp\n" << "png:fake.bmp" << 5 << "loading-stops" << 1;
    // The catalogue's path differs from the file's in two ways: a backslash for the slash, and
    // letter case. Only the case earns a finding, and the picture still loads, hence status 0.
    QTest::newRow("picture case differs") << ok + "2,PICTURE,Pics\\Logo.BMP\n" << "bmp:pics/logo.bmp" << 5
                                          << "letter-case" << 0;
    // A document that is missing is an error, while a missing setup program further down leaves
    // the status at 0. Keep that difference in mind when changing a severity.
    QTest::newRow("missing document") << QByteArray("0,M,T\n1\n2,RTF,gone.rtf\n") << "" << 3 << "missing-document"
                                      << 1;
    QTest::newRow("document not rtf") << QByteArray("0,M,T\n1\n2,RTF,a.txt\n") << "text:a.txt" << 3 << "not-rtf" << 0;
    QTest::newRow("document with nul") << QByteArray("0,M,T\n1\n2,RTF,a.bin\n") << "nul:a.bin" << 3 << "not-text" << 1;
    // The file opens two groups with "{" and closes neither, so its braces do not balance. The
    // status stays 0.
    QTest::newRow("rtf unbalanced") << QByteArray("0,M,T\n1\n2,RTF,b.rtf\n") << "badrtf:b.rtf" << 3 << "rtf-problem"
                                    << 0;
    QTest::newRow("missing setup") << ok + "2,SETUPEXE,setup.exe\n" << "" << 5 << "missing-setup" << 0;
    // Plain words under a program's name: no "#!" line and no execute permission, so nothing is
    // left by which it could be started.
    QTest::newRow("setup not executable") << ok + "2,SETUPEXE,setup.run\n" << "text:setup.run" << 5
                                          << "setup-not-executable" << 0;
    QTest::newRow("script without exec bit") << ok + "2,SETUPEXE,setup.sh\n" << "script:setup.sh" << 5
                                             << "setup-interpreter" << 0;
    QTest::newRow("secure web address") << ok + "2,MOREINFO,https://example.com/\n" << "" << 5 << "web-address" << 0;
    QTest::newRow("web address any case") << ok + "2,MOREINFO,hTtP://example.com/\n" << "" << 5 << "web-address" << 0;
    QTest::newRow("mail address") << ok + "2,MOREINFO,mailto:sales@example.com\n" << "" << 5 << "mail-address" << 0;
    QTest::newRow("local document") << ok + "2,MOREINFO,docs\\readme.txt\n" << "text:docs/readme.txt" << 5
                                    << "local-document" << 0;
    QTest::newRow("setup is a folder") << ok + "2,SETUPEXE,setup\n" << "dir:setup" << 5 << "setup-folder" << 0;
    // A named pipe exists but is no regular file. Opening one for reading blocks until something
    // writes to it, so a checker that simply read its first line would hang this test.
    QTest::newRow("setup is a pipe") << ok + "2,SETUPEXE,setup\n" << "fifo:setup" << 5 << "setup-not-started" << 0;
    // The first line ends in a carriage return and a line feed. The interpreter must be found
    // without the carriage return, or "/bin/sh" would be looked up under a name that does not
    // exist.
    QTest::newRow("script saved on Windows") << ok + "2,SETUPEXE,setup.sh\n" << "crlfscript:setup.sh" << 5
                                             << "setup-interpreter" << 0;
    // With nothing after "#!" there is no interpreter to name, so the file is treated like one
    // without such a line, not like a script whose interpreter is missing.
    QTest::newRow("#! alone") << ok + "2,SETUPEXE,setup.sh\n" << "bareshebang:setup.sh" << 5
                              << "setup-not-executable" << 0;
    // Here the first line does name an interpreter, but none exists at that path. The code differs
    // from the row above: the program is known how to start, and the start fails.
    QTest::newRow("missing interpreter") << ok + "2,SETUPEXE,setup.sh\n" << "nointerpreter:setup.sh" << 5
                                         << "setup-not-started" << 0;
    // 1 << 20 is 1048576, so the address is a little over a mebibyte long. It is recognised as an
    // address, yet the finding says that it is not started, not that a page opens.
    QTest::newRow("address too long to open") << ok + "2,MOREINFO,http://example.com/" + QByteArray(1 << 20, 'a')
                                              << "" << 5 << "moreinfo-not-started" << 0;
    QTest::newRow("web address, file of that name") << ok + "2,MOREINFO,http://example.com/a\n"
                                                    << "script:http:/example.com/a" << 5 << "web-address" << 0;
    QTest::newRow("empty tab before a stop") << QByteArray("0,M,A\n0,M,B\n1\n2,RTF,a.rtf\n2,PICTURE,gone.bmp\n")
                                             << "" << 1 << "empty-tab" << 1;
    // Links: packed as what they name when that is on the disc, an error when it is not.
    QTest::newRow("link to a file elsewhere") << ok + "2,MOREINFO,docs\\notes.rtf\n" << "linkout:docs/notes.rtf"
                                              << 0 << "link-outside-disc" << 1;
    // The folder "docs" is itself the link here, and the document is only named through it. One
    // link thus takes a whole folder off the disc.
    QTest::newRow("link to a folder elsewhere") << ok + "2,MOREINFO,docs\\notes.rtf\n" << "linkout:docs" << 0
                                                << "link-outside-disc" << 1;
    // The catalogue does not mention stray.txt. The finding can only come from going through the
    // folder itself, not from following the catalogue's names.
    QTest::newRow("link named by nothing, elsewhere") << ok << "linkout:stray.txt" << 0 << "link-outside-disc" << 1;
    // The link names its neighbour a.rtf, so what it stands for is on the disc. It is mentioned
    // but costs nothing.
    QTest::newRow("link within the disc") << QByteArray("0,M,T\n1\n2,RTF,b.rtf\n") << "linkin:b.rtf" << 0 << "link"
                                          << 0;
    QTest::newRow("link to nothing") << ok << "dangling:gone.rtf" << 0 << "link-to-nothing" << 1;
    // "docs/up" points to "..", which is read from the folder that holds the link, so it names the
    // disc's own folder. Following it would go docs/up/docs/up without end.
    QTest::newRow("link to a folder that holds it") << ok << "loop:docs/up" << 0 << "link-loop" << 1;
    // Names Windows reads as one.
    QTest::newRow("names differ only in case") << ok << "caseclash:docs/Doc.rtf" << 0 << "letter-case-clash" << 0;
    // Windows drops dots and blanks at the end of a file name, so on Windows this name and those
    // of the next two rows mean the file without them. On Linux they are separate files.
    QTest::newRow("autorun.inf with a dot") << ok << "text:autorun.inf." << 0 << "windows-kit-name" << 0;
    QTest::newRow("AUTORUN.INF with a blank") << ok << "text:AUTORUN.INF " << 0 << "windows-kit-name" << 0;
    QTest::newRow("autorun.exe with a dot") << ok << "text:autorun.exe." << 0 << "windows-kit-name" << 0;
    // A catalogue saved by Notepad in Windows-1252, its file's name in UTF-8 as a disc gives it.
    QTest::newRow("Windows-1252 name, UTF-8 file") << QByteArray("0,M,T\n1\n2,RTF,caf\xE9.rtf\n")
                                                   << QString::fromUtf8("rtf:caf\u00e9.rtf") << 3
                                                   << "windows-1252-name" << 0;
    // The same catalogue bytes as the row above, but without the file. The byte 0xE9 alone is no
    // valid UTF-8, so only reading the name as Windows-1252 could find a file, and that finds none
    // either: the ordinary missing-document error is due.
    QTest::newRow("Windows-1252 name, no such file") << QByteArray("0,M,T\n1\n2,RTF,caf\xE9.rtf\n") << "" << 3
                                                     << "missing-document" << 1;
}
// clang-format on

void tst_CatalogueCheck::brokenDiscGivesFindingAndStatus()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QString, extra);
    QFETCH(int, line);
    QFETCH(QString, code);
    QFETCH(int, status);

    TestDisc disc;
    TestDisc elsewhere; // a folder of the machine beside the disc
    elsewhere.write("private.rtf", "{\\rtf1\\ansi private\\par}");
    disc.catalogue(catalogue);
    disc.write("a.rtf", "{\\rtf1\\ansi Hello\\par}");
    // An empty text means that the folder holds just the catalogue and a.rtf. Otherwise it is
    // "kind:name", and the kind selects one branch below. A kind that no branch knows would create
    // nothing, so a new kind needs its branch here.
    if (!extra.isEmpty()) {
        const QString kind = extra.section(':', 0, 0);
        // Everything after the first colon, further colons included: "script:http:/example.com/a"
        // gives the name "http:/example.com/a".
        const QString name = extra.section(':', 1);
        // The parent folder has to exist before a link, a pipe or a PNG can be made in it. For
        // "linkout:docs/notes.rtf" this creates docs; for "linkout:docs" only the disc's own
        // folder, so that the link can take the name docs itself.
        QVERIFY(QDir().mkpath(QFileInfo(disc.filePath(name)).absolutePath()));
        if (kind == "png")
            writePng(disc.filePath(name));
        else if (kind == "bmp")
            disc.bitmap(name, QSize(8, 8), Qt::red);
        else if (kind == "text")
            disc.write(name, "plain words\n");
        else if (kind == "nul")
            disc.write(name, QByteArray("ab\0cd", 5));
        else if (kind == "badrtf")
            disc.write(name, "{\\rtf1\\ansi {\\b open");
        else if (kind == "script")
            disc.write(name, "#!/bin/sh\necho hi\n");
        else if (kind == "crlfscript")
            disc.write(name, "#!/bin/sh\r\necho hi\r\n");
        else if (kind == "bareshebang")
            disc.write(name, "#!\necho hi\n");
        else if (kind == "nointerpreter")
            disc.write(name, "#!/nonexistent/sh\necho hi\n");
        else if (kind == "dir")
            QVERIFY(QDir().mkpath(disc.filePath(name)));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(disc.filePath(name)).constData(), 0600), 0);
        else if (kind == "rtf")
            disc.write(name, "{\\rtf1\\ansi Caf\\'e9\\par}");
        else if (kind == "linkout") // to a file, or a folder, off the disc
            QVERIFY(QFile::link(name.endsWith(".rtf") || name.endsWith(".txt") ? elsewhere.filePath("private.rtf")
                                                                               : elsewhere.filePath(),
                disc.filePath(name)));
        else if (kind == "linkin")
            QVERIFY(QFile::link("a.rtf", disc.filePath(name)));
        else if (kind == "dangling")
            QVERIFY(QFile::link("nothing.rtf", disc.filePath(name)));
        else if (kind == "loop")
            QVERIFY(QFile::link("..", disc.filePath(name)));
        else if (kind == "caseclash") {
            // For docs/Doc.rtf the second file is docs/doc.rtf: the folder part is kept and only
            // the last part is lowered. The row needs a file system that tells letter case apart;
            // elsewhere the second write would replace the first file.
            disc.write(name, "one\n");
            disc.write(name.section('/', 0, -2) + "/" + name.section('/', -1).toLower(), "other\n");
        }
    }
    // A web address is never looked up as a file in the current folder.
    QDir::setCurrent(disc.filePath());

    // The disc has to be complete by now, since the checker looks at the files as well as the
    // catalogue. Other findings may be present too; only the expected one and the overall status
    // are tested.
    const CheckReport report = CheckCatalogue(disc.path());
    QVERIFY2(has(report, line, code), qPrintable(describe(report)));
    QCOMPARE(report.exitStatus(), status);
}

// clang-format off
void tst_CatalogueCheck::messagesSayWhatTheyMean_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QString>("picture"); // format of p.bmp, or empty for none
    // Compared as a substring, so a row can leave out the parts that vary. The missing picture's
    // text, for one, stops right after "Cannot open file ".
    QTest::addColumn<QString>("message"); // part of one finding's message

    const QByteArray ok = "0,M,Tools\n1\n2,TITLE,A\n2,RTF,a.rtf\n";
    QTest::newRow("PNG as picture") << ok + "2,PICTURE,p.bmp\n1\n" << "PNG"
        << "picture \"p.bmp\" is a PNG image, not a Windows bitmap: loading stops here with the error "
           "\"Bitmap image is not valid\"";
    QTest::newRow("JPEG as picture") << ok + "2,PICTURE,p.bmp\n" << "JPEG"
        << "picture \"p.bmp\" is a JPEG image, not a Windows bitmap";
    QTest::newRow("missing picture") << ok + "2,PICTURE,gone.bmp\n" << ""
        << "picture \"gone.bmp\" does not exist: loading stops here with the error \"Cannot open file ";
    // The key holds an escape byte and a delete byte. Printed raw they could control the terminal,
    // so the message must show them as the visible characters \x1B and \x7F, with capital hex
    // digits.
    QTest::newRow("control bytes escaped") << ok + "2,CO\x1b[2JLOR\x7f,red\n" << ""
        << "unknown key \"CO\\x1B[2JLOR\\x7F\": ignored";
    // The item has no title, so the message must say so in words. The next row gives the same item
    // a title and expects "Tool" in its place.
    QTest::newRow("empty title") << QByteArray("0,M,Empty\n0,M,T\n1\n2,RTF,a.rtf\n") << ""
        << "it shows the item that follows it, item 1 (without a title) of a later tab";
    QTest::newRow("title shown") << QByteArray("0,M,Empty\n0,M,T\n1\n2,TITLE,Tool\n2,RTF,a.rtf\n") << ""
        << "it shows the item that follows it, item 1 \"Tool\" of a later tab";
    // The catalogue writes the key in small letters and the message gives it in capitals, so keys
    // are compared without regard to letter case. The suffix names no known system, which makes
    // the whole key unknown.
    QTest::newRow("unknown system") << ok + "2,setupexe.mac,x\n" << ""
        << "unknown key \"SETUPEXE.MAC\": ignored on every system (a value for one system is given with "
           "\"SETUPEXE.WINDOWS\" or \"SETUPEXE.LINUX\")";
    QTest::newRow("own value equals the plain one") << ok + "2,TITLE.LINUX,A\n" << ""
        << "TITLE.LINUX gives the value TITLE gives too: the line changes nothing";
    // The quotes keep the blank in "C:\a b" inside one argument, so the text is cut into two: /S
    // and /D=C:\a b. The quotes themselves are gone from the second one; those in the message are
    // added around each argument.
    QTest::newRow("parameters as arguments") << ok + "2,SETUPEXE,setup.sh\n2,PARAMETERS,/S \"/D=C:\\a b\"\n" << ""
        << "Install hands the setup program PARAMETERS \"/S \"/D=C:\\a b\"\": Windows gives them to it as written, "
           "Linux as the 2 argument(s) Windows cuts them into, \"/S\" \"/D=C:\\a b\"";
    // The value is given for Linux only, so the message must open with the system's name. An
    // unclosed quote leaves no certain place to cut.
    QTest::newRow("parameters with an open quote") << ok + "2,SETUPEXE,setup.sh\n2,PARAMETERS.LINUX,\"/D=x\n" << ""
        << "on Linux: PARAMETERS \"\"/D=x\" have a double quote that is never closed: the launcher does not start the "
           "setup program with them";
    QTest::newRow("parameters without a setup") << ok + "2,PARAMETERS,/S\n" << ""
        << "PARAMETERS \"/S\" are for a setup program, and item 1 \"A\" names none: they do nothing";
    // The setup.sh of this test ends its lines as Windows does, so the expected "/bin/sh" also
    // shows that the carriage return is left out of the message.
    QTest::newRow("interpreter named") << ok + "2,SETUPEXE,setup.sh\n" << ""
        << "is started through the interpreter its first line names, \"/bin/sh\", also without execute permission";
}
// clang-format on

void tst_CatalogueCheck::messagesSayWhatTheyMean()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QString, picture);
    QFETCH(QString, message);

    QTemporaryDir disc;
    QVERIFY(disc.isValid());
    writeFile(disc.filePath("install.lis"), catalogue);
    writeFile(disc.filePath("a.rtf"), "{\\rtf1\\ansi Hello\\par}");
    writeFile(disc.filePath("setup.sh"), "#!/bin/sh\r\necho hi\r\n");
    // The format is passed to save() explicitly. Without it QImage would choose by the suffix .bmp
    // and write a real bitmap, and the rows about a PNG or JPEG under that name would test
    // nothing.
    if (!picture.isEmpty()) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(disc.filePath("p.bmp"), picture.toLatin1().constData()));
    }
    const CheckReport report = CheckCatalogue(disc.path().toStdString());
    // One matching message is enough, on whichever line and with whichever code.
    bool found = false;
    for (const Finding &finding : report.findings)
        found = found || QString::fromStdString(finding.message).contains(message);
    QVERIFY2(found, qPrintable(describe(report)));
}

// clang-format off
void tst_CatalogueCheck::saysWhatInstallAndMoreInfoDoOnEachSystem_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<int>("line");
    // When this is empty, the test ignores line, severity and message, and only requires that no
    // code in the report ends in "-only".
    QTest::addColumn<QString>("code");     // empty: no finding says the target serves one system
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("message");  // part of the finding's message

    const QByteArray ok = "0,M,Tools\n1\n2,TITLE,A\n2,RTF,a.rtf\n";
    const QByteArray both = ok + "2,SETUPEXE,setup.exe\n1\n2,RTF,a.rtf\n2,SETUPEXE,setup.sh\n";
    // A disc with programs for one system only gets a note. The same finding becomes a warning
    // once the disc also serves the other system, because users there then see an item they cannot
    // install; the rows with both show this.
    QTest::newRow("Windows setup") << ok + "2,SETUPEXE,setup.exe\n" << 5 << "setup-windows-only" << "note"
        << "setup program \"setup.exe\" is a Windows program: Install starts it on Windows; on Linux, Install does "
           "nothing useful unless Wine is installed";
    QTest::newRow("installer in capitals") << ok + "2,SETUPEXE,Setup.MSI\n" << 5 << "setup-windows-only" << "note"
        << "is a Windows program";
    QTest::newRow("batch file for More Info") << ok + "2,MOREINFO,install.bat\n" << 5 << "moreinfo-windows-only"
        << "note" << "More Info target \"install.bat\" is a Windows program: More Info starts it on Windows";
    QTest::newRow("shell script setup") << ok + "2,SETUPEXE,setup.sh\n" << 5 << "setup-linux-only" << "note"
        << "setup program \"setup.sh\" is a shell script, for Linux: on Windows, which has no program for shell "
           "scripts of its own, Install does nothing useful";
    // The name has no suffix to go by, so the file's first bytes must tell that it is a Linux
    // program.
    QTest::newRow("Linux program by its contents") << ok + "2,SETUPEXE,setup\n" << 5 << "setup-linux-only" << "note"
        << "setup program \"setup\" is a Linux program: on Windows, Install does nothing useful";
    QTest::newRow("shell script for More Info") << ok + "2,MOREINFO,setup.sh\n" << 5 << "moreinfo-linux-only"
        << "note" << "on Windows, which has no program for shell scripts of its own, More Info does nothing useful";
    QTest::newRow("disc for both, Windows item") << both << 5 << "setup-windows-only" << "warning"
        << "; the disc also serves Linux (line 8), whose users will see this item too: say in its description that "
           "it is for Windows only";
    QTest::newRow("disc for both, Linux item") << both << 8 << "setup-linux-only" << "warning"
        << "; the disc also serves Windows (line 5), whose users will see this item too: say in its description that "
           "it is for Linux only";
    QTest::newRow("document serves both") << ok + "2,SETUPEXE,readme.html\n2,MOREINFO,readme.html\n" << 0 << ""
        << "" << "";
    // No gone.exe is written. Its suffix alone must not earn a statement about what Install does
    // with it.
    QTest::newRow("missing program is only missing") << ok + "2,SETUPEXE,gone.exe\n" << 0 << "" << "" << "";
    // Values for one system: each system is checked with its own.
    QTest::newRow("each system its own setup") << ok + "2,SETUPEXE,setup.exe\n2,SETUPEXE.LINUX,setup.sh\n" << 0
        << "" << "" << "";
    QTest::newRow("own setup, what Windows does") << ok + "2,SETUPEXE,setup.exe\n2,SETUPEXE.LINUX,setup.sh\n" << 5
        << "setup-windows" << "note" << "on Windows: setup program \"setup.exe\" is a Windows program: Install starts it";
    QTest::newRow("own setup, what Linux does") << ok + "2,SETUPEXE,setup.exe\n2,SETUPEXE.LINUX,setup.sh\n" << 6
        << "setup-interpreter" << "note" << "on Linux: setup program \"setup.sh\" is started through the interpreter";
    QTest::newRow("own value for the wrong system") << ok + "2,SETUPEXE,setup.sh\n2,SETUPEXE.WINDOWS,setup\n" << 6
        << "setup-wrong-system" << "warning"
        << "on Windows: setup program \"setup\" is a Linux program, but it is the value for Windows: Install does "
           "nothing useful there";
    QTest::newRow("own More Info each") << ok + "2,MOREINFO.windows,install.bat\n2,MOREINFO.Linux,readme.html\n" << 6
        << "local-document" << "note" << "on Linux: More Info opens the document \"readme.html\"";
    QTest::newRow("disc for both by suffixes, Windows item")
        << ok + "2,SETUPEXE.WINDOWS,setup.exe\n2,SETUPEXE.LINUX,setup.sh\n1\n2,RTF,a.rtf\n2,SETUPEXE,Setup.MSI\n" << 9
        << "setup-windows-only" << "warning" << "the disc also serves Linux (line 6)";
    // The suffix .cmd speaks for Windows, but the file begins with "#!/bin/sh", so Linux can start
    // it too and neither system is left out.
    QTest::newRow("Windows name started by its #! line") << ok + "2,SETUPEXE,dual.cmd\n" << 0 << "" << "" << "";
}
// clang-format on

void tst_CatalogueCheck::saysWhatInstallAndMoreInfoDoOnEachSystem()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(int, line);
    QFETCH(QString, code);
    QFETCH(QString, severity);
    QFETCH(QString, message);

    TestDisc disc;
    // The files below are written for each row, whether its catalogue names them or not. Rows
    // about a missing program must therefore use a name that is not in this list, such as
    // gone.exe.
    disc.catalogue(catalogue);
    disc.write("a.rtf", "{\\rtf1\\ansi Hello\\par}");
    // A few leading bytes are enough for the checks here. The length is given since the text holds
    // a NUL that has to be written as well.
    disc.write("setup.exe", QByteArray("MZ\x90\0", 4));
    disc.write("Setup.MSI", QByteArray("\xD0\xCF\x11\xE0", 4));
    disc.write("install.bat", "@echo off\r\n");
    disc.write("setup.sh", "#!/bin/sh\necho hi\n");
    // The first byte is written in octal on purpose: after "\x7F" the letter E would be read as
    // one more hex digit. The eight bytes are that one, "ELF", and four small numbers.
    disc.write("setup", QByteArray("\177ELF\2\1\1\0", 8));
    disc.write("readme.html", "<p>Read me</p>\n");
    disc.write("dual.cmd", "#!/bin/sh\necho hi\n");

    const CheckReport report = CheckCatalogue(disc.path());
    if (code.isEmpty()) {
        for (const Finding &finding : report.findings)
            QVERIFY2(!QString::fromStdString(finding.code).endsWith("-only"), qPrintable(describe(report)));
        return;
    }
    const auto found = std::find_if(report.findings.begin(), report.findings.end(),
        [&](const Finding &f) { return f.line == line && QString::fromStdString(f.code) == code; });
    // This must come before found is used: with no match it is the end iterator, which may not be
    // dereferenced.
    QVERIFY2(found != report.findings.end(), qPrintable(describe(report)));
    QCOMPARE(QString::fromLatin1(severityName(found->severity)), severity);
    QVERIFY2(QString::fromStdString(found->message).contains(message), found->message.c_str());
    // A Windows program's finding says what Linux does with it: no other finding on its line does.
    if (code.endsWith("-windows-only")) {
        // Comparing addresses picks out the very finding that was matched, since found points into
        // the same list that the loop goes through by reference. Even a second finding with the
        // same code on that line would fail.
        for (const Finding &finding : report.findings)
            QVERIFY2(finding.line != line || &finding == &*found, qPrintable(describe(report)));
    }
}

// clang-format off
void tst_CatalogueCheck::saysWhatTheUserSeesAndWhatToDo_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("severity"); // empty: no finding of that code on that line
    QTest::addColumn<QString>("message");  // part of the finding's message

    const QByteArray tab = "0,M,Tools\n1\n2,TITLE,A\n";
    const QByteArray ok = tab + "2,RTF,a.rtf\n2,SETUPEXE,setup.sh\n";
    QTest::newRow("no setup program") << tab + "2,RTF,a.rtf\n" << 2 << "no-setup" << "warning"
        << "item 1 \"A\" has no SETUPEXE: its Install button stays enabled, and clicking it (or double-clicking the "
           "item) does nothing";
    QTest::newRow("no document") << tab + "2,SETUPEXE,setup.sh\n" << 2 << "no-document" << "warning"
        << "when the user chooses it, the document pane goes on showing the document shown before";
    QTest::newRow("loading stops inside the item: its later lines are unread")
        << tab + "2,RTF,a.rtf\n2,PICTURE,gone.bmp\n2,SETUPEXE,setup.sh\n" << 2 << "no-setup" << "" << "";
    QTest::newRow("item before the first of two tabs is shown nowhere")
        << QByteArray("1\n2,TITLE,X\n") + ok + "0,M,More\n1\n2,RTF,a.rtf\n2,SETUPEXE,setup.sh\n" << 1
        << "no-document" << "" << "";
    QTest::newRow("plain text is a note") << tab + "2,RTF,notes.txt\n2,SETUPEXE,setup.sh\n" << 4 << "not-rtf"
        << "note" << "document \"notes.txt\" is plain text (it does not start with {\\rtf): it is shown as it stands";
    // The file does hold RTF, only not at its first byte. This is a warning, unlike the note for
    // real plain text, because the user would see the markup.
    QTest::newRow("RTF after a byte-order mark") << tab + "2,RTF,bom.rtf\n2,SETUPEXE,setup.sh\n" << 4
        << "rtf-not-first" << "warning" << "it is shown as plain text, its RTF markup included; save it again";
    // More ".." than any temporary folder is deep: "/bin/sh" however deep the disc is.
    const QByteArray up = QByteArray("..\\").repeated(24);
    // At the root folder ".." leads to the root again, so 24 steps up from a less deep folder end
    // there and "bin\sh" becomes "/bin/sh". The file exists, and still the finding is due, as it
    // is not part of the disc.
    QTest::newRow("setup program outside the disc") << tab + "2,RTF,a.rtf\n2,SETUPEXE," + up + "bin\\sh\n"
        << 5 << "outside-disc" << "warning"
        << "bin\\sh\" lies outside the disc (its \"..\" climb above the disc's folder): it is \"/bin/sh\" here, and "
           "it works only on machines that have a file at that place; put it on the disc";
    QTest::newRow("document outside the disc") << tab + "2,RTF,../notes.rtf\n2,SETUPEXE,setup.sh\n" << 4
        << "outside-disc" << "warning" << "document \"../notes.rtf\" lies outside the disc";
    // One step into docs and one step out again ends inside the disc. Counting the ".." without
    // the folder before it would report this path wrongly.
    QTest::newRow("a folder's .. that stays on the disc") << tab + "2,RTF,docs\\..\\a.rtf\n2,SETUPEXE,setup.sh\n"
        << 4 << "outside-disc" << "" << "";
    // The advice names both ways out, each in full: the file's new name with slashes as Linux
    // writes it, and the catalogue's text with backslashes as the catalogue writes it.
    QTest::newRow("letter case: what to rename") << ok + "2,PICTURE,Pics\\Logo.BMP\n" << 6 << "letter-case"
        << "warning" << "the launcher finds it by ignoring letter case, but other programs on Linux may not; rename "
                        "the file to \"Pics/Logo.BMP\" or write \"pics\\logo.bmp\" in the catalogue so that both match";
    QTest::newRow("mail address opens the mail program") << ok + "2,MOREINFO,MailTo:sales@example.com\n" << 6
        << "mail-address" << "note" << "More Info opens a new message to \"MailTo:sales@example.com\" in the user's mail program";
    QTest::newRow("secure web address opens the browser") << ok + "2,MOREINFO,https://example.com/\n" << 6
        << "web-address" << "note" << "More Info opens the web address \"https://example.com/\" in the user's web browser";
    // The scheme is not one the launcher opens, so the text is looked up as a file and not found.
    // The message has to list the schemes that work, or the author could not tell why the address
    // fails.
    QTest::newRow("other scheme is a file") << ok + "2,MOREINFO,ftp://example.com/x\n" << 6 << "missing-moreinfo"
        << "warning" << "does not exist: More Info does nothing visible; only http:, https: and mailto: are taken as "
                        "addresses";
}
// clang-format on

void tst_CatalogueCheck::saysWhatTheUserSeesAndWhatToDo()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(int, line);
    QFETCH(QString, code);
    QFETCH(QString, severity);
    QFETCH(QString, message);

    TestDisc disc;
    disc.catalogue(catalogue);
    disc.write("a.rtf", "{\\rtf1\\ansi Hello\\par}");
    disc.write("bom.rtf", "\xEF\xBB\xBF\r\n{\\rtf1\\ansi Hello\\par}");
    disc.write("notes.txt", "Read me first.\n");
    disc.write("setup.sh", "#!/bin/sh\necho hi\n");
    disc.bitmap("pics/logo.bmp", QSize(8, 8), Qt::red);
    // Needed for the path docs\..\a.rtf: Linux resolves ".." through the folder before it, so
    // without docs the document would not be found.
    QVERIFY(QDir().mkpath(disc.filePath("docs")));
    QDir::setCurrent(disc.filePath()); // an address is never looked up as a file here

    const CheckReport report = CheckCatalogue(disc.path());
    const auto found = std::find_if(report.findings.begin(), report.findings.end(),
        [&](const Finding &f) { return f.line == line && QString::fromStdString(f.code) == code; });
    // An empty severity turns the row round: the finding must not exist. Leaving here also keeps
    // found, now the end iterator, from being dereferenced below.
    if (severity.isEmpty()) {
        QVERIFY2(found == report.findings.end(), qPrintable(describe(report)));
        return;
    }
    QVERIFY2(found != report.findings.end(), qPrintable(describe(report)));
    QCOMPARE(QString::fromLatin1(severityName(found->severity)), severity);
    QVERIFY2(QString::fromStdString(found->message).contains(message), found->message.c_str());
}

void tst_CatalogueCheck::cleanDiscHasNoWarnings()
{
    // Plain text, a secure web address and a mail address are all as meant.
    TestDisc disc;
    // Each item has a title, a picture, a document and a setup program, because leaving out the
    // document or the setup program alone would bring a warning. The last item shows that MOREINFO
    // may be absent.
    disc.catalogue("0,M,Tools\n"
                   "1\n2,TITLE,A\n2,PICTURE,a.bmp\n2,RTF,a.rtf\n2,SETUPEXE,setup.sh\n2,MOREINFO,https://example.com/\n"
                   "1\n2,TITLE,B\n2,PICTURE,a.bmp\n2,RTF,b.txt\n2,SETUPEXE,setup.sh\n2,MOREINFO,mailto:a@example.com\n"
                   "0,S,Big\n1\n2,TITLE,C\n2,PICTURE,b.bmp\n2,RTF,a.rtf\n2,SETUPEXE,setup.sh\n");
    disc.write("a.rtf", "{\\rtf1\\ansi Hello\\par}");
    disc.write("b.txt", "Plain words.\n");
    disc.write("setup.sh", "#!/bin/sh\necho hi\n");
    disc.bitmap("a.bmp", QSize(8, 8), Qt::red);
    disc.bitmap("b.bmp", QSize(8, 8), Qt::red);
    const CheckReport report = CheckCatalogue(disc.path());
    // Notes are allowed, since they only tell what the launcher will do. A single warning or error
    // fails the test, and the whole report is printed with it.
    for (const Finding &finding : report.findings)
        QVERIFY2(finding.severity == Severity::Note, qPrintable(describe(report)));
    QCOMPARE(report.exitStatus(), 0);
}

void tst_CatalogueCheck::leastSeverityLeavesOutOnlyWhatIsLessSevere()
{
    // Notes (the separator, the page opened), a warning (the cut value) and an error (the
    // missing picture stops loading).
    TestDisc disc;
    disc.catalogue("0,M,Tools\n1\n2,TITLE,A,B\n2,RTF,docs\\a.rtf\n2,MOREINFO,http://example.com\n"
                   "2,PICTURE,missing.bmp\n");
    disc.write("docs/a.rtf", "{\\rtf1\\ansi Hello\\par}");
    const CheckReport all = CheckCatalogue(disc.path());
    const CheckReport warnings = CheckCatalogue(disc.path(), Severity::Warning);
    // Guards the comparison below: without a note in the full report, leaving out the notes would
    // change nothing and the test would prove nothing.
    QVERIFY2(std::any_of(all.findings.begin(), all.findings.end(),
                 [](const Finding &f) { return f.severity == Severity::Note; }),
        qPrintable(describe(all)));
    std::vector<std::string> expected;
    for (const Finding &finding : all.findings) {
        if (finding.severity != Severity::Note)
            expected.push_back(formatFinding(finding));
    }
    std::vector<std::string> kept;
    for (const Finding &finding : warnings.findings)
        kept.push_back(formatFinding(finding));
    // Comparing the formatted texts checks content and order at once: the shorter report must be
    // the full one minus its notes.
    QCOMPARE(kept, expected);
    QCOMPARE(expected.size(), std::size_t(2));
    // The filter must not change the verdict. The missing picture is an error in both reports, so
    // both give the same status.
    QCOMPARE(warnings.exitStatus(), all.exitStatus());
}

void tst_CatalogueCheck::missingCatalogueIsStatus2()
{
    TestDisc disc;
    // Nothing has been written to the folder, so there is no install.lis to read. This has its own
    // status, 2, apart from the 1 for errors found in a catalogue.
    const CheckReport report = CheckCatalogue(disc.path());
    QVERIFY(has(report, 0, "no-catalogue"));
    QCOMPARE(report.exitStatus(), 2);
}

void tst_CatalogueCheck::jsonLinesAreValidJson()
{
    // The message gathers what JSON must escape, a double quote, a backslash and a tab, together
    // with a two-byte UTF-8 letter. Parsing the line back has to give the same text, with \xc3\xa9
    // as the one character é.
    const Finding finding {7, Severity::Warning, "value-cut", "quote \" back\\slash tab\t \xc3\xa9"};
    const QByteArray line = QByteArray::fromStdString(formatFindingJson(finding));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document.object().value("line").toInt(), 7);
    QCOMPARE(document.object().value("severity").toString(), QStringLiteral("warning"));
    QCOMPARE(document.object().value("message").toString(), QStringLiteral("quote \" back\\slash tab\t \u00e9"));
}

// clang-format off
void tst_CatalogueCheck::textSavedAsUtf16IsSaidFirst_data()
{
    QTest::addColumn<QString>("file"); // install.lis, or the branding index
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("code"); // of the first finding
    QTest::addColumn<int>("line");
    const QString lis = "install.lis";
    const QString index = "autorun-branding/branding.txt";
    const QString text = "0,M,Tools\r\n1\r\n2,RTF,a.rtf\r\n";
    const QString brand = "about-url = https://a.example/\r\n";
    // Each character becomes two bytes: row() is the high one and cell() the low one. "0" is
    // U+0030, so it gives 00 30 in big-endian order and 30 00 in little-endian order.
    const auto utf16 = [](const QString &t, bool big) {
        QByteArray bytes;
        for (QChar c : t) {
            bytes.append(char(big ? c.row() : c.cell()));
            bytes.append(char(big ? c.cell() : c.row()));
        }
        return bytes;
    };
    QTest::newRow("catalogue, little-endian with mark") << lis << "\xFF\xFE" + utf16(text, false) << "utf-16" << 0;
    QTest::newRow("catalogue, big-endian with mark")    << lis << "\xFE\xFF" + utf16(text, true)  << "utf-16" << 0;
    // Without a mark the encoding shows only in the pattern of NUL bytes between the letters. This
    // row has them after the letters, the index row without a mark before them.
    QTest::newRow("catalogue, without a mark")          << lis << utf16(text, false)              << "utf-16" << 0;
    QTest::newRow("index, little-endian with mark")     << index << "\xFF\xFE" + utf16(brand, false) << "utf-16" << 0;
    QTest::newRow("index, without a mark")              << index << utf16(brand, true)             << "utf-16" << 0;
    // The counterpart: one stray NUL in otherwise plain text is not UTF-16 and is reported on its
    // line. The 23 bytes are 7 for the first line, 13 up to the "x", then the NUL, "y" and the
    // line feed.
    QTest::newRow("index, NUL byte")                    << index << QByteArray("# ours\nabout-url = x\0y\n", 23)
                                                        << "nul-byte" << 2;
}
// clang-format on

void tst_CatalogueCheck::textSavedAsUtf16IsSaidFirst()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, code);
    QFETCH(int, line);
    TestDisc disc;
    disc.catalogue("0,M,Tools\r\n1\r\n2,RTF,a.rtf\r\n");
    disc.write("a.rtf", "{\\rtf1\\ansi Hello\\par}");
    // Replaces the sound catalogue written above when the row is about install.lis. For an index
    // row that catalogue stays, so the folder is otherwise in order.
    disc.write(file, bytes);
    CheckReport report = CheckCatalogue(disc.path());
    const BrandingReport branding = CheckBranding(disc.path());
    // Puts the branding findings into a catalogue report, so that the checks below and describe()
    // serve both kinds of row.
    if (file != "install.lis")
        report = CheckReport {report.catalogue, branding.findings, {}};
    // Comes before front(), which is undefined on an empty list.
    QVERIFY2(!report.findings.empty(), qPrintable(file));
    const Finding &first = report.findings.front();
    QVERIFY2(first.code == code.toStdString() && first.line == line, qPrintable(describe(report)));
    if (code == "utf-16") {
        QVERIFY2(first.message.starts_with("saved as UTF-16: save it as ANSI or UTF-8"), first.message.c_str());
        // Said once: not again as a NUL byte.
        QVERIFY(!has(report, 1, "nul-byte"));
    }
}

void tst_CatalogueCheck::brandingReachesTheTerminalEscaped()
{
    TestDisc disc;
    disc.catalogue("0,M,Tools\r\n1\r\n2,RTF,a.rtf\r\n");
    disc.write("a.rtf", "{\\rtf1\\ansi Hello\\par}");
    disc.bitmap("autorun-branding/red.bmp", QSize(20, 10), Qt::red);
    // An address that retitles and clears a terminal, a Windows-1252 name of a missing picture.
    disc.write("autorun-branding/branding.txt",
        "about-url = https://a.example/\x1B]0;owned\x07\x1B[2J\n"
        "banner = red.bmp https://b.example/\x1B[2J\n"
        "banner = caf\xE9\x1B[2J.bmp https://c.example/\n");
    const BrandingReport branding = CheckBranding(disc.path());
    // The one finding is the missing picture on the third line. The escape bytes in the two
    // addresses bring no finding; they only have to be shown harmlessly.
    QCOMPARE(branding.findings.size(), std::size_t(1));
    QStringList lines;
    for (const std::string &piece : branding.pieces)
        lines << QString::fromStdString(piece);
    for (const Finding &finding : branding.findings) {
        lines << QString::fromStdString(formatFinding(finding));
        QJsonParseError error;
        const QJsonDocument json
            = QJsonDocument::fromJson(QByteArray::fromStdString(formatFindingJson(finding)), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // Two conversions are checked together: the lone byte 0xE9 becomes é, and the escape byte
        // becomes the four visible characters \x1B. The JSON doubles that backslash, and parsing
        // has undone it before the comparison.
        QVERIFY2(json.object().value("message").toString().contains(QString::fromUtf8("caf\u00e9\\x1B[2J.bmp")),
            qPrintable(json.object().value("message").toString()));
    }
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromStdString(branding.json), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QString all = lines.join('\n');
    // Neither the escape byte nor the bell may survive anywhere in what would be printed, pieces
    // and findings alike. The two checks after it make sure that the addresses were escaped and
    // not simply dropped.
    QVERIFY2(!all.contains(QChar(0x1B)) && !all.contains(QChar(0x07)), qPrintable(all));
    QVERIFY2(all.contains("About address: https://a.example/\\x1B]0;owned\\x07\\x1B[2J"), qPrintable(all));
    QVERIFY2(all.contains("opens https://b.example/\\x1B[2J"), qPrintable(all));
}

// clang-format off
void tst_CatalogueCheck::summarySaysCountsAndStatus_data()
{
    QTest::addColumn<QString>("severities"); // one letter per finding: n, w, e, l (a link off the disc); "-" for no catalogue
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("summary");

    QTest::newRow("notes only")         << "nn"  << true  << 0 << "0 error(s), 0 warning(s): the launcher loads and shows everything";
    QTest::newRow("a warning")          << "nw"  << false << 0 << "0 error(s), 1 warning(s): the launcher loads and shows everything";
    // With strict, a warning raises the status to 1 although the launcher still loads everything,
    // so the sentence has to explain the status. The row of notes only shows that strict leaves
    // notes alone.
    QTest::newRow("a warning, strict")  << "nw"  << true  << 1 << "0 error(s), 1 warning(s): the launcher loads and shows everything, but --strict counts the warnings as errors";
    QTest::newRow("an error")           << "wew" << false << 1 << "1 error(s), 2 warning(s): the launcher shows an error or stops loading";
    QTest::newRow("no catalogue")       << "-"   << true  << 2 << "no catalogue";
    // The launcher would cope with such a link, but the disc cannot be made, so this error has its
    // own sentence. When another error is present too, as in the next row, the sentence about the
    // launcher takes its place.
    QTest::newRow("a link off the disc") << "wl" << false << 1 << "1 error(s), 1 warning(s): autorun-pack can't make a disc of the folder as it is";
    QTest::newRow("a link and an error") << "le" << false << 1 << "2 error(s), 0 warning(s): the launcher shows an error or stops loading";
}
// clang-format on

void tst_CatalogueCheck::summarySaysCountsAndStatus()
{
    QFETCH(QString, severities);
    QFETCH(bool, strict);
    QFETCH(int, status);
    QFETCH(QString, summary);

    CheckReport report;
    // Here the report's catalogue path is left empty, as opposed to the other branch, which sets
    // one. The finding alone carries the code no-catalogue.
    if (severities == "-") {
        report.findings.push_back({0, Severity::Error, "no-catalogue", "no install.lis"});
    } else {
        report.catalogue = "/disc/install.lis";
        for (const QChar c : severities) {
            const Severity severity = c == 'e' || c == 'l' ? Severity::Error
                : c == 'w'                                 ? Severity::Warning
                                                           : Severity::Note;
            // The code matters only for "l": the summary tells a link off the disc from other
            // errors by it, since both have the severity Error.
            report.findings.push_back({1, severity, c == 'l' ? "link-outside-disc" : "code", "message"});
        }
    }
    QCOMPARE(report.exitStatus(strict), status);
    const QString text = QString::fromStdString(formatSummary(report, strict));
    // Only the end is compared, so whatever the summary puts before the counts is left open.
    QVERIFY2(text.endsWith(summary), qPrintable(text));

    QJsonParseError error;
    const QJsonObject record
        = QJsonDocument::fromJson(QByteArray::fromStdString(formatSummaryJson(report, strict)), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The comparison with "-" adds 1 when true: that row has no letters to count, but its report
    // holds the one no-catalogue error. For "le" the sum is 1 + 1 = 2.
    QCOMPARE(record.value("errors").toInt(), int(severities.count('e') + severities.count('l')) + (severities == "-"));
    QCOMPARE(record.value("warnings").toInt(), int(severities.count('w')));
    QCOMPARE(record.value("status").toInt(), status);
    QCOMPARE(record.value("summary").toString(), text);
}

void tst_CatalogueCheck::demoDiscLoadsWhole()
{
    // AUTORUN_SOURCE_DIR must be defined by the build as a quoted string, as it is joined to the
    // next literal at compile time. This is the one test that reads a folder of the source tree
    // instead of making its own.
    const CheckReport report = CheckCatalogue(AUTORUN_SOURCE_DIR "/examples/demo");
    QCOMPARE(report.exitStatus(), 0);
    // A disc for both systems: each product's setup is there for each, none serves one system only.
    QVERIFY(report.systemValues);
    // The status alone would not show these: a missing setup program or one for a single system
    // leaves it at 0, so their codes are ruled out one finding at a time.
    for (const Finding &finding : report.findings) {
        QVERIFY2(finding.code != "missing-setup" && !QString::fromStdString(finding.code).endsWith("-only")
                && !QString::fromStdString(finding.code).endsWith("-wrong-system"),
            qPrintable(describe(report)));
    }
}

// Supplies main() and runs the class. The .moc file has to be included here because the class with
// Q_OBJECT is declared in a source file, not in a header; without it the program would not link.
QTEST_MAIN(tst_CatalogueCheck)
#include "tst_cataloguecheck.moc"
