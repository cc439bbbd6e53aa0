// Text lines as the catalogue is read: line ends, the last line, the NUL byte, failures.

#include "platform/text/errors.h"
#include "platform/text/files.h"
#include "platform/text/stringlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

using Lines = QList<QByteArray>;

// Byte texts are turned into lines by TStringList, both from a file through LoadFromFile and from
// memory through SetText, and the two must agree. Further tests check that a failed load throws
// EFOpenError and keeps the earlier lines, that ReadRegularFile respects its size limit, that
// loading many short lines stays small in memory, and that Add does not cut its text. Tests that
// write files use a QTemporaryDir of their own, so no state passes between them.
class tst_StringList : public QObject
{
    Q_OBJECT
private slots:
    void cutsLines_data();
    void cutsLines();
    void cannotOpen_data();
    void cannotOpen();
    void failedLoadKeepsLines();
    void readsStopAtTheLimit();
    void lineEndsCostAFewBytesEach_data();
    void lineEndsCostAFewBytesEach();
    void addKeepsLineAsItIs();
};

void tst_StringList::cutsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Lines>("lines");
    QTest::newRow("empty file") << QByteArray() << Lines {};
    QTest::newRow("lf") << QByteArray("a\nb\n") << Lines {"a", "b"};
    QTest::newRow("cr lf") << QByteArray("a\r\nb\r\n") << Lines {"a", "b"};
    QTest::newRow("cr only") << QByteArray("a\rb\r") << Lines {"a", "b"};
    // CR LF, CR and LF may occur in the same text, and each counts as one end: a, b, c and the
    // unfinished d make four lines.
    QTest::newRow("mixed ends") << QByteArray("a\r\nb\rc\nd") << Lines {"a", "b", "c", "d"};
    QTest::newRow("last line without end") << QByteArray("a\nlast") << Lines {"a", "last"};
    // Only CR followed by LF is a single end. In the reverse order each byte ends a line, which
    // leaves an empty one between a and b.
    QTest::newRow("lf cr is two ends") << QByteArray("a\n\rb") << Lines {"a", "", "b"};
    // The first CR ends "a"; the second pairs with the LF and ends an empty line.
    QTest::newRow("cr cr lf") << QByteArray("a\r\r\nb") << Lines {"a", "", "b"};
    QTest::newRow("several cr ends before an lf")
        << QByteArray("a\rb\r\rc\r\nd\ne") << Lines {"a", "b", "", "c", "d", "e"};
    QTest::newRow("empty lines count") << QByteArray("\n\n") << Lines {"", ""};
    QTest::newRow("lone cr at end") << QByteArray("x\r") << Lines {"x"};
    // The length 8 keeps the bytes after the NUL in the input. The text stops there, so "b" counts
    // as a last line without an end, and c and d are not read.
    QTest::newRow("nul ends the text") << QByteArray("a\nb\0c\nd\n", 8) << Lines {"a", "b"};
    QTest::newRow("nul first") << QByteArray("\0a\n", 3) << Lines {};
    // The line end before the NUL is already used up by "a", so no empty line follows.
    QTest::newRow("nul after line end") << QByteArray("a\n\0b", 4) << Lines {"a"};
    // The literal is split because the 0 after \xbf would otherwise be read as part of the hex
    // escape.
    QTest::newRow("bom stays in the line") << QByteArray("\xef\xbb\xbf"
                                                         "0,M,T\n")
                                           << Lines {"\xef\xbb\xbf"
                                                     "0,M,T"};
    // 70,000 and 140,000 bytes go beyond 64 KiB once and twice, so a reader working in blocks of
    // that size has to join a line across them.
    QTest::newRow("lines longer than 64 KiB") << QByteArray(70000, 'a') + "\nb\r\n" + QByteArray(140000, 'c')
            + "\r\n\nd" << Lines {QByteArray(70000, 'a'), "b", QByteArray(140000, 'c'), "", "d"};
    QTest::newRow("other bytes kept") << QByteArray("\x01\xff\t \x1a\n") << Lines {"\x01\xff\t \x1a"};
}

void tst_StringList::cutsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Lines, lines);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("install.lis"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes Qt's write buffer; before that, LoadFromFile could find an incomplete file.
    file.close();

    TStringList fromFile;
    fromFile.LoadFromFile(file.fileName().toStdString());
    TStringList fromText;
    // The view gets its size explicitly, since a NUL in the bytes would otherwise shorten the
    // input before SetText sees it.
    fromText.SetText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    for (const TStringList *list : {&fromFile, &fromText}) {
        Lines got;
        for (std::size_t i = 0; i < list->Count(); ++i)
            got << QByteArray::fromStdString(list->Strings(i));
        QCOMPARE(got, lines);
    }
}

void tst_StringList::cannotOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing.lis";
    QTest::newRow("folder") << "folder";
    // Opening a pipe for reading normally waits for a writer, and none comes here, so the load has
    // to refuse it without blocking.
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("no read permission") << "locked.lis";
    // Through a link on the disc: a regular file of size 0 that never ends (256 GiB).
    QTest::newRow("endless file") << "endless.lis";
}

void tst_StringList::cannotOpen()
{
    // Everything except missing.lis is created for each row; the name only selects which one is
    // loaded.
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    QFile locked(dir.filePath("locked.lis"));
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.write("0,M,T\n");
    locked.close();
    // An empty permission set removes reading even for the owner.
    QVERIFY(locked.setPermissions(QFileDevice::Permissions()));
    QVERIFY(QFile::link("/proc/self/pagemap", dir.filePath("endless.lis")));
    // Permission bits do not stop root from reading, so the load would succeed and the row would
    // fail for the wrong reason.
    if (name == "locked.lis" && ::geteuid() == 0)
        QSKIP("root reads files without read permission");

    const std::string path = dir.filePath(name).toStdString();
    TStringList list;
    // Besides the exception type, the message is checked, which must contain the path as it was
    // passed in.
    try {
        list.LoadFromFile(path);
        QFAIL("no error");
    } catch (const EFOpenError &error) {
        QCOMPARE(error.Message(), "Cannot open file " + path);
    }
}

void tst_StringList::failedLoadKeepsLines()
{
    TStringList list;
    list.SetText("a\nb");
    // The load has to fail before the list is emptied; both lines from SetText must still be
    // there.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, list.LoadFromFile("/nonexistent/install.lis"));
    QCOMPARE(list.Count(), std::size_t(2));
    QCOMPARE(list.Strings(1), std::string("b"));
}

void tst_StringList::readsStopAtTheLimit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("a"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, 'x'));
    file.close();
    const std::string path = file.fileName().toStdString();

    QByteArray bytes = "kept";
    // The limit is inclusive: 1,000 bytes are refused at 999 and accepted at 1,000. A refusal
    // leaves the caller's buffer as it was, hence "kept".
    QVERIFY(!ReadRegularFile(path, bytes, 999));
    QCOMPARE(bytes, QByteArray("kept"));
    QVERIFY(ReadRegularFile(path, bytes, 1000));
    QCOMPARE(bytes, QByteArray(1000, 'x'));
    std::string text;
    // The std::string variant follows the same rules, and its 1,000 bytes must survive the refused
    // read below.
    QVERIFY(ReadRegularFile(path, text, 1000));
    QCOMPARE(text.size(), std::size_t(1000));
    // A file that reports size 0 and grows past any limit.
    QVERIFY(!ReadRegularFile("/proc/self/pagemap", bytes, 1 << 20));
    QVERIFY(!ReadRegularFile("/proc/self/pagemap", text, 1 << 20));
    QCOMPARE(text.size(), std::size_t(1000));
}

void tst_StringList::lineEndsCostAFewBytesEach_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("lf") << QByteArray("\n");
    QTest::newRow("cr") << QByteArray("\r");
    QTest::newRow("cr lf") << QByteArray("\r\n");
    QTest::newRow("one-letter lines") << QByteArray("x\n");
}

void tst_StringList::lineEndsCostAFewBytesEach()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's allocator keeps its own accounts");
#endif
    QFETCH(QByteArray, lineEnd);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("install.lis"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 16 MiB gives 16,777,216 lines for a one-byte end and 8,388,608 for a two-byte one, enough
    // for any cost per line to outweigh fixed overhead.
    constexpr qint64 size = 16 * 1024 * 1024;
    file.write(lineEnd.repeated(size / lineEnd.size()));
    file.close();

    // uordblks counts the heap memory in use and hblkhd the blocks glibc maps separately. Large
    // buffers usually land in the second, so one figure alone would miss them.
    const auto allocated = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    // Taken after the file's contents have been written and released, so the difference is what
    // the loaded list holds.
    const std::size_t before = allocated();
    TStringList list;
    list.LoadFromFile(file.fileName().toStdString());
    const std::size_t used = allocated() - before;
    QCOMPARE(qint64(list.Count()), size / (lineEnd == "x\n" ? 2 : lineEnd.size()));
    QCOMPARE(list.Strings(list.Count() - 1), lineEnd == "x\n" ? std::string("x") : std::string());
    // The text itself and about two bytes a line: a catalogue of line ends stays within 4x its size.
    QVERIFY2(used < std::size_t(4 * size), qPrintable(QString::number(double(used) / double(size))));
}

void tst_StringList::addKeepsLineAsItIs()
{
    TStringList list;
    list.SetText("first\nsecond");
    // The explicit length 3 keeps the NUL and the b after it.
    const std::string withNul("a\0b", 3);
    list.Add(withNul);
    // Add stores one line for each call, even with a line end inside: two lines from SetText and
    // three added make five, where SetText would have cut this one in two.
    list.Add("c\r\nd");
    list.Add("");
    QCOMPARE(list.Count(), std::size_t(5));
    QCOMPARE(list.Strings(0), std::string("first"));
    QCOMPARE(list.Strings(1), std::string("second"));
    QCOMPARE(list.Strings(2), withNul);
    QCOMPARE(list.Strings(3), std::string("c\r\nd"));
    QCOMPARE(list.Strings(4), std::string());

    // Loading afterwards replaces everything, added lines too.
    list.SetText("x");
    QCOMPARE(list.Count(), std::size_t(1));
    QCOMPARE(list.Strings(0), std::string("x"));
}

// Runs without an application object, since neither the list nor the file functions need an event
// loop.
QTEST_APPLESS_MAIN(tst_StringList)
#include "tst_stringlist.moc"
