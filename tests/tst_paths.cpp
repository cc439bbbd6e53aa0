// Disc paths: folder of a path, file existence, catalogue names resolved on a disc whose
// letter case may have changed or whose catalogue is in Windows-1252, and what a document's
// link opens.

#include "platform/text/paths.h"
#include "tests/testdisc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

// Each test slot runs once for every row its _data twin adds; the twin pairs with it by name
// alone, and QFETCH finds a column by the exact name given to addColumn. Tests that touch files
// build a fresh temporary disc for every row, so rows share nothing and may be added or reordered
// freely. Expected paths are written relative to basepath and joined to it in the test.
class tst_Paths : public QObject
{
    Q_OBJECT
private slots:
    void extractFilePath_data();
    void extractFilePath();
    void fileExistsOnlyForFiles_data();
    void fileExistsOnlyForFiles();
    void discPathResolves_data();
    void discPathResolves();
    void folderChangedSinceIsListedAgain();
    void windows1252NamesFoundByTheirReading_data();
    void windows1252NamesFoundByTheirReading();
    void linkTargets_data();
    void linkTargets();
};

void tst_Paths::extractFilePath_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("folder");
    // The folder keeps its final slash, so a file name can be appended to it directly.
    QTest::newRow("program in folder") << QByteArray("/media/cd/autorun") << QByteArray("/media/cd/");
    QTest::newRow("root") << QByteArray("/autorun") << QByteArray("/");
    QTest::newRow("no folder") << QByteArray("autorun") << QByteArray("");
    QTest::newRow("trailing slash") << QByteArray("/a/b/") << QByteArray("/a/b/");
    // On Linux a backslash is an ordinary character of a name, so the cut falls after the last "/"
    // and "b\c" counts as one file name.
    QTest::newRow("backslash is not a delimiter") << QByteArray("/a/b\\c") << QByteArray("/a/");
}

void tst_Paths::extractFilePath()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, folder);
    QCOMPARE(QByteArray::fromStdString(ExtractFilePath(path.toStdString())), folder);
}

// Every row sees the same folder, built anew by the test; the name only picks which entry is asked
// about.
void tst_Paths::fileExistsOnlyForFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << "install.lis" << true;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("missing") << "missing" << false;
    // Links are judged by what they lead to: a file counts, a folder or a missing target does not.
    QTest::newRow("link to file") << "filelink" << true;
    QTest::newRow("link to folder") << "folderlink" << false;
    QTest::newRow("dangling link") << "dangling" << false;
    // FileExists compares names exactly. Finding a name in another letter case is the work of
    // DiscPath.
    QTest::newRow("case differs") << "INSTALL.LIS" << false;
}

void tst_Paths::fileExistsOnlyForFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("install.lis"), "x");
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QVERIFY(QFile::link(dir.filePath("install.lis"), dir.filePath("filelink")));
    QVERIFY(QFile::link(dir.filePath("folder"), dir.filePath("folderlink")));
    // A symbolic link can be made without its target, and "nowhere" is never created here.
    QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
    QCOMPARE(FileExists(dir.filePath(name).toStdString()), exists);
}

void tst_Paths::discPathResolves_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("resolved"); // relative to basepath
    QTest::newRow("exact") << QByteArray("pics/check.bmp") << QByteArray("pics/check.bmp");
    QTest::newRow("backslashes") << QByteArray("pics\\check.bmp") << QByteArray("pics/check.bmp");
    QTest::newRow("upper case name") << QByteArray("PICS\\CHECK.BMP") << QByteArray("pics/check.bmp");
    QTest::newRow("mixed case folder only") << QByteArray("Pics\\check.bmp") << QByteArray("pics/check.bmp");
    QTest::newRow("deep") << QByteArray("DOCS\\EN\\Read.RTF") << QByteArray("docs/En/read.rtf");
    QTest::newRow("folder itself") << QByteArray("PICS") << QByteArray("pics");
    // Parts are corrected one by one: PICS becomes pics, and only the part that is not found stays
    // as it was asked for.
    QTest::newRow("missing file kept as written") << QByteArray("PICS\\Gone.bmp") << QByteArray("pics/Gone.bmp");
    // After a missing folder there is nothing left to list, so PICS stays in capitals although the
    // root does hold a pics folder.
    QTest::newRow("missing folder keeps the rest") << QByteArray("Nope\\PICS\\x.bmp") << QByteArray("Nope/PICS/x.bmp");
    QTest::newRow("exact name wins") << QByteArray("dup.bmp") << QByteArray("dup.bmp");
    // dup.bmp and Dup.bmp both match without regard to case. "D" (0x44) sorts before "d" (0x64),
    // so Dup.bmp is taken; the row above shows that an exact name is preferred to this order.
    QTest::newRow("first match in byte order") << QByteArray("DUP.BMP") << QByteArray("Dup.bmp");
    // The bytes C3 89 are a capital É in UTF-8, and the file has C3 A9, the small one. They do not
    // fold together, so nothing matches and even CAF keeps its capitals.
    QTest::newRow("only ascii letters fold") << QByteArray("CAF\xc3\x89.bmp") << QByteArray("CAF\xc3\x89.bmp");
    QTest::newRow("empty name is the folder") << QByteArray("") << QByteArray("");
    QTest::newRow("doubled separator kept") << QByteArray("PICS\\\\CHECK.BMP") << QByteArray("pics//check.bmp");
    // ".." is copied, not worked out, yet the search goes on in the parent: DUP.BMP is looked up
    // in the root and becomes Dup.bmp.
    QTest::newRow("dot dot kept") << QByteArray("PICS\\..\\DUP.BMP") << QByteArray("pics/../Dup.bmp");
    // The same folder is reached by two spellings within one path, and its names must be matched
    // both times.
    QTest::newRow("one folder spelled another way")
        << QByteArray("PICS\\.\\..\\PICS\\CHECK.BMP") << QByteArray("pics/./../pics/check.bmp");
}

void tst_Paths::discPathResolves()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, resolved);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    QVERIFY(root.mkpath("pics"));
    QVERIFY(root.mkpath("docs/En"));
    writeFile(root.filePath("pics/check.bmp"), "x");
    writeFile(root.filePath("docs/En/read.rtf"), "x");
    writeFile(root.filePath("dup.bmp"), "x");
    // Two names differing only in case need a file system that tells them apart.
    writeFile(root.filePath("Dup.bmp"), "x");
    // This name sorts before Dup.bmp and begins like it, so a search that compared only beginnings
    // would pick it for DUP.BMP.
    writeFile(root.filePath("DUp.bmp.old"), "x");
    writeFile(root.filePath("caf\xc3\xa9.bmp"), "x");
    // QTemporaryDir gives its path without a final slash, and basepath has to end in one.
    const std::string basepath = dir.path().toStdString() + "/";
    QCOMPARE(QByteArray::fromStdString(DiscPath(basepath, name.toStdString())),
        QByteArray::fromStdString(basepath) + resolved);
}

// Each folder is listed once while a disc is read; a file added since (or a new folder in the
// place of an old one) is still found.
void tst_Paths::folderChangedSinceIsListedAgain()
{
    TestDisc disc;
    disc.write("pics/old.bmp", "x");
    // This call makes the first listing, while only old.bmp is there. Without it the second call
    // would have no earlier listing to outgrow, and the test would prove nothing.
    QCOMPARE(DiscPath(disc.basepath(), "PICS\\NEW.BMP"), disc.basepath() + "pics/NEW.BMP");
    disc.write("pics/new.bmp", "x");
    // The very same request now gives the spelling on the disc, new.bmp, in place of the one asked
    // for.
    QCOMPARE(DiscPath(disc.basepath(), "PICS\\NEW.BMP"), disc.basepath() + "pics/new.bmp");
}

void tst_Paths::windows1252NamesFoundByTheirReading_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("resolved"); // relative to basepath
    QTest::addColumn<bool>("byReading");
    // E9 is é in Windows-1252, while the file's name holds the UTF-8 pair C3 A9. When adding rows,
    // note that a \x escape swallows every hex digit after it; here the dot ends it.
    QTest::newRow("UTF-8 file of a Windows-1252 name")
        << QByteArray("caf\xe9.rtf") << QByteArray("caf\xc3\xa9.rtf") << true;
    QTest::newRow("and in another letter case")
        << QByteArray("DOCS\\CAF\xe9.RTF") << QByteArray("docs/caf\xc3\xa9.rtf") << true;
    // Both spellings of this name are on the disc, so the row fails if the converted name is tried
    // before the bytes as given.
    QTest::newRow("the bytes' own file first") << QByteArray("na\xefve.rtf") << QByteArray("na\xefve.rtf") << false;
    QTest::newRow("UTF-8 name as it is") << QByteArray("caf\xc3\xa9.rtf") << QByteArray("caf\xc3\xa9.rtf") << false;
    // A name found in neither way comes back with its byte E9, not converted to UTF-8.
    QTest::newRow("neither: kept as written") << QByteArray("gone\xe9.rtf") << QByteArray("gone\xe9.rtf") << false;
}

void tst_Paths::windows1252NamesFoundByTheirReading()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, resolved);
    QFETCH(bool, byReading);
    TestDisc disc;
    disc.write(QString::fromUtf8("caf\xc3\xa9.rtf"), "x");
    disc.write(QString::fromUtf8("docs/caf\xc3\xa9.rtf"), "x");
    // A Linux file whose name is itself in Windows-1252, beside its UTF-8 twin.
    const int file = ::open((disc.path() + "/na\xefve.rtf").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // The name was passed to open() as raw bytes, because one held in a QString would be written
    // as UTF-8. A file system that refuses other names stops the test here.
    QVERIFY(file >= 0);
    ::close(file);
    disc.write(QString::fromUtf8("na\xc3\xafve.rtf"), "x");
    const FoundName found = FindDiscName(disc.basepath(), name.toStdString());
    QCOMPARE(QByteArray::fromStdString(found.path), QByteArray::fromStdString(disc.basepath()) + resolved);
    // A false row says only that the Windows-1252 reading was not used, not which other reading
    // was reported.
    QCOMPARE(found.reading == NameReading::Windows1252, byReading);
    QCOMPARE(DiscPath(disc.basepath(), name.toStdString()), found.path);
}

// clang-format off
void tst_Paths::linkTargets_data()
{
    QTest::addColumn<QByteArray>("href");
    QTest::addColumn<QByteArray>("target"); // "@" at the start stands for basepath; empty: nothing opens
    QTest::newRow("web address as it stands")  << QByteArray("http://a.example/x?y=1&z") << QByteArray("http://a.example/x?y=1&z");
    // The scheme is recognised in capitals but handed on unchanged, and a web address keeps its
    // "#" part, unlike a file on the disc.
    QTest::newRow("secure, upper-case scheme") << QByteArray("HTTPS://b.example/#top")  << QByteArray("HTTPS://b.example/#top");
    QTest::newRow("mail address")              << QByteArray("mailto:sales@example.com") << QByteArray("mailto:sales@example.com");
    QTest::newRow("blanks around are dropped") << QByteArray(" \tmailto:a@b.example ")    << QByteArray("mailto:a@b.example");
    QTest::newRow("file scheme opens nothing") << QByteArray("file:///usr/bin/xterm")   << QByteArray();
    QTest::newRow("script scheme")             << QByteArray("javascript:alert(1)")     << QByteArray();
    QTest::newRow("other handler scheme")      << QByteArray("ftp://files.example/")    << QByteArray();
    QTest::newRow("place in the document")     << QByteArray("#chapter2")               << QByteArray();
    QTest::newRow("empty")                     << QByteArray("  ")                      << QByteArray();
    QTest::newRow("relative, found without regard to case") << QByteArray("DOCS\\Guide.PDF") << QByteArray("@docs/guide.pdf");
    QTest::newRow("program on the disc, as More Info")      << QByteArray("setup.sh")        << QByteArray("@setup.sh");
    // The slash does not lead to the root of the system: the href is put after basepath, which
    // leaves two slashes in a row.
    QTest::newRow("leading slash stays on the disc")        << QByteArray("/docs/guide.pdf") << QByteArray("@/docs/guide.pdf");
    // Nothing named C: is on this disc, so the row also shows that a target is returned without
    // the file having to exist.
    QTest::newRow("drive letter is no scheme")              << QByteArray("C:\\x.txt")      << QByteArray("@C:/x.txt");
    QTest::newRow("place in another document")  << QByteArray("docs/guide.pdf#page=2") << QByteArray("@docs/guide.pdf");
    // The whole name is tried before anything is cut at "#". Cutting first would leave "c", which
    // is not on the disc.
    QTest::newRow("name holding # that exists") << QByteArray("c#.txt")                << QByteArray("@C#.txt");
    QTest::newRow("dot dot inside the disc")    << QByteArray("docs/../setup.sh")      << QByteArray("@docs/../setup.sh");
    // Counting depth from the disc: docs is 1, the first ".." is 0, the second is -1 and so
    // outside. The row before only comes back to 0 and is allowed.
    QTest::newRow("dot dot above the disc")     << QByteArray("docs/../../etc/passwd") << QByteArray();
    QTest::newRow("backslash dot dot above")    << QByteArray("..\\bin\\sh")        << QByteArray();
}
// clang-format on

void tst_Paths::linkTargets()
{
    QFETCH(QByteArray, href);
    QFETCH(QByteArray, target);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    // No folder is made first, so the rows under docs rely on writeFile creating it.
    writeFile(root.filePath("docs/guide.pdf"), "x");
    writeFile(root.filePath("setup.sh"), "#!/bin/sh\n");
    writeFile(root.filePath("C#.txt"), "x");
    const std::string basepath = dir.path().toStdString() + "/";
    if (target.startsWith('@'))
        target = QByteArray::fromStdString(basepath) + target.mid(1);
    QCOMPARE(QByteArray::fromStdString(LinkTarget(basepath, href.toStdString())), target);
}

// No application object is made, since these tests use only strings and files. The .moc include
// below must stay: the Q_OBJECT class is declared in this .cpp, and its generated code is built in
// through that line.
QTEST_APPLESS_MAIN(tst_Paths)
#include "tst_paths.moc"
