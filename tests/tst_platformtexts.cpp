// Byte-string rules of the platform and the application's title and error-text rules.

#include "platform/app/application.h"
#include "platform/text/bytes.h"
#include "platform/text/errors.h"

#include <QTest>

// Checks the byte-string helpers, the title and error-text rules of TApplication, and the messages
// of the error types against exact expected values. A `_data` slot fills a table, and Qt Test runs
// the slot of the same name once for each row. Byte rows are held as QByteArray and turned into
// std::string for the call, so NUL and high bytes reach the helpers unchanged. The last slot works
// on the shared object behind Application(), so it takes its recorder off again at the end.
class tst_PlatformTexts : public QObject
{
    Q_OBJECT
private slots:
    void trimRemovesBytesUpTo32_data();
    void trimRemovesBytesUpTo32();
    void upperCaseChangesOnlyAtoZ();
    void displayIsUtf8ElseWindows1252_data();
    void displayIsUtf8ElseWindows1252();
    void headKeepsUtf8SequencesWhole_data();
    void headKeepsUtf8SequencesWhole();
    void titleRule_data();
    void titleRule();
    void errorTextAppendsDotAfterDotInByteOrder_data();
    void errorTextAppendsDotAfterDotInByteOrder();
    void exceptionsCarryExactMessages();
    void guardShowsEscapingErrorAndGoesOn();
};

// clang-format off
void tst_PlatformTexts::trimRemovesBytesUpTo32_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("blanks") << QByteArray("  a b  ") << QByteArray("a b");
    // Six bytes: 9, 1 and 31 before the letter, 13 and 10 after it. All five are 32 or below, so
    // the x alone is left.
    QTest::newRow("controls") << QByteArray("\t\x01\x1f" "x\r\n", 6) << QByteArray("x");
    // The length 3 has to be given: without it the constructor stops at the leading NUL and the
    // row would hold an empty input.
    QTest::newRow("nul bytes") << QByteArray("\0a\0", 3) << QByteArray("a");
    QTest::newRow("all blank") << QByteArray(" \t ") << QByteArray();
    // The literal is split because `a` is a hex digit and would be read as part of the escape.
    QTest::newRow("byte 127 stays") << QByteArray("\x7f" "a") << QByteArray("\x7f" "a");
    // Catches a comparison done on signed char, where byte 0xa0 is -96 and would count as below
    // 32.
    QTest::newRow("high bytes stay") << QByteArray("\xa0z\xff") << QByteArray("\xa0z\xff");
}
// clang-format on

void tst_PlatformTexts::trimRemovesBytesUpTo32()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(Trim(input.toStdString())), expected);
}

void tst_PlatformTexts::upperCaseChangesOnlyAtoZ()
{
    // The accented bytes are lower-case letters in Windows-1252 and still stay. `{` is the byte
    // right after `z`, so a range one too wide would turn it into `[`.
    QCOMPARE(UpperCase("picture \xe9\xe0 {z}"), std::string("PICTURE \xe9\xe0 {Z}"));
}

// clang-format off
void tst_PlatformTexts::displayIsUtf8ElseWindows1252_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << QByteArray("Tools") << QStringLiteral("Tools");
    QTest::newRow("utf-8") << QByteArray("Caf\xc3\xa9") << QStringLiteral("Caf\u00e9");
    // A lone 0xe9 opens a three-byte UTF-8 sequence that never follows, so the text is not UTF-8
    // and the byte is read as Windows-1252. The result equals that of the row above.
    QTest::newRow("latin") << QByteArray("Caf\xe9") << QStringLiteral("Caf\u00e9");
    QTest::newRow("cp1252 quotes and euro") << QByteArray("\x93" "a\x94 \x80") << QStringLiteral("\u201ca\u201d \u20ac");
    // Windows-1252 gives 0x81 no character; it becomes the code point of the same number, not a
    // replacement mark.
    QTest::newRow("unassigned byte") << QByteArray("\x81") << QStringLiteral("\u0081");
}
// clang-format on

void tst_PlatformTexts::displayIsUtf8ElseWindows1252()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(toDisplay(bytes.toStdString()), expected);
}

// clang-format off
// clang-format off
void tst_PlatformTexts::headKeepsUtf8SequencesWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("short text whole")      << QByteArray("abc")                  << 5 << QByteArray("abc");
    QTest::newRow("cut at the limit")      << QByteArray("abcdef")               << 4 << QByteArray("abcd");
    // The euro sign takes bytes 2 to 4. A cut at 4 would keep two of its three bytes, so the head
    // goes back to length 2.
    QTest::newRow("not inside a sequence") << QByteArray("ab\xe2\x82\xac" "cd") << 4 << QByteArray("ab");
    QTest::newRow("after a sequence")      << QByteArray("ab\xe2\x82\xac" "cd") << 5 << QByteArray("ab\xe2\x82\xac");
    // These bytes form no UTF-8 sequence, so there is nothing to keep whole and the cut falls
    // exactly at 2.
    QTest::newRow("Windows-1252 bytes")    << QByteArray("a\xe9\xe9\xe9")        << 2 << QByteArray("a\xe9");
    QTest::newRow("nothing")               << QByteArray("abc")                  << 0 << QByteArray();
}
// clang-format on

void tst_PlatformTexts::headKeepsUtf8SequencesWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, limit);
    QFETCH(QByteArray, expected);
    // Held in a variable because the head is a view: it needs the text's bytes to be alive when it
    // is compared.
    const std::string text = bytes.toStdString();
    const std::string_view head = headOf(text, static_cast<std::size_t>(limit));
    QCOMPARE(QByteArray(head.data(), static_cast<qsizetype>(head.size())), expected);
}

void tst_PlatformTexts::titleRule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // The folder goes, then all from the first dot; the first letter stays and the rest is
    // lowered: SETUP.EXE, SETUP, Setup.
    QTest::newRow("upper with extension") << "/media/cd/SETUP.EXE"
                                          << "Setup";
    QTest::newRow("first letter kept") << "/x/autorun"
                                       << "autorun";
    QTest::newRow("first dot cuts") << "/x/My.Disc.Launcher"
                                    << "My";
    QTest::newRow("rest lowered") << "aUTORUN"
                                  << "autorun";
    QTest::newRow("capital first kept") << "/x/DiscMenu"
                                        << "Discmenu";
}
// clang-format on

void tst_PlatformTexts::titleRule()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(TApplication::titleFor(path.toStdString())), title);
}

// clang-format off
void tst_PlatformTexts::errorTextAppendsDotAfterDotInByteOrder_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Bitmap image is not valid" << "Bitmap image is not valid.";
    // `)` is byte 41, below the dot's 46, so no dot is added; the digit `1` (49) and even the
    // slash (47) lie above it and get one.
    QTest::newRow("closing parenthesis") << "List index out of bounds (3)" << "List index out of bounds (3)";
    QTest::newRow("dot") << "Done." << "Done.";
    QTest::newRow("digit") << "Cannot open file /a/b1" << "Cannot open file /a/b1.";
    QTest::newRow("slash") << "Cannot open file /a/" << "Cannot open file /a/.";
    // With no last byte to compare, the text stays empty.
    QTest::newRow("empty") << "" << "";
}
// clang-format on

void tst_PlatformTexts::errorTextAppendsDotAfterDotInByteOrder()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(TApplication::errorText(message.toStdString())), shown);
}

void tst_PlatformTexts::exceptionsCarryExactMessages()
{
    QCOMPARE(EListError(-1).Message(), std::string("List index out of bounds (-1)"));
    QCOMPARE(EFOpenError("/d/x.bmp").Message(), std::string("Cannot open file /d/x.bmp"));
    QCOMPARE(EInvalidGraphic().Message(), std::string("Bitmap image is not valid"));
    QCOMPARE(EStreamError().Message(), std::string("Failed to Load Stream"));
    QCOMPARE(EInvalidOperation("Must be Bitmap").Message(), std::string("Must be Bitmap"));
}

void tst_PlatformTexts::guardShowsEscapingErrorAndGoesOn()
{
    std::vector<std::string> shown;
    Application().setExeName("/disc/SETUP.EXE");
    // The recorder holds `shown` by reference. A wrong kind fails the test and leaves just this
    // lambda, before the text is stored.
    Application().setBoxRecorder([&](MessageKind kind, const std::string &caption, const std::string &text) {
        QCOMPARE(kind, MessageKind::Error);
        shown.push_back(caption + "|" + text);
    });
    bool after = false;
    Application().guard([] { throw EListError(0); });
    // Runs after a guarded call that threw, so `after` shows that the error did not travel past
    // guard.
    Application().guard([&] { after = true; });
    QVERIFY(after);
    QCOMPARE(shown, std::vector<std::string> {"Setup|List index out of bounds (0)"});
    // Takes the recorder off before `shown`, which it refers to, goes out of scope.
    Application().setBoxRecorder({});
}

QTEST_APPLESS_MAIN(tst_PlatformTexts)
#include "tst_platformtexts.moc"
