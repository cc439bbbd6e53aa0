// The field splitter: its results table, the done flag's timing and the one shared cursor.

#include "util/MySplitu.h"

#include <QTest>

using Fields = QList<QByteArray>;

class tst_MySplitu : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void nextBeforeAnyFirstIsEmptyAndDone();
    void fieldsAndDoneFlag_data();
    void fieldsAndDoneFlag();
    void newFirstForgetsTheOldText();
    void cursorIsSharedWithoutInstance();
    void viewsMoveTheSameCursor();
    void splittingAFieldOfTheCurrentSplit();
};

static std::string bytes(const QByteArray &a)
{
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}

// Every test starts from the program's initial state: no split yet, the cursor not done.
void tst_MySplitu::init()
{
    mysplit_detail::cursor = mysplit_detail::Cursor {};
}

void tst_MySplitu::fieldsAndDoneFlag_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("delimiter");
    QTest::addColumn<Fields>("fields"); // SplitFirst's result, then SplitNext's until the last field
    // The results table of the splitter's contract.
    QTest::newRow("three fields") << QByteArray("one,two,three") << QByteArray(",") << Fields {"one", "two", "three"};
    QTest::newRow("no delimiter") << QByteArray("one") << QByteArray(",") << Fields {"one"};
    QTest::newRow("two delimiters in a row") << QByteArray("one,,two") << QByteArray(",") << Fields {"one", "", "two"};
    QTest::newRow("leading delimiter") << QByteArray(",one") << QByteArray(",") << Fields {"", "one"};
    QTest::newRow("trailing delimiter") << QByteArray("one,") << QByteArray(",") << Fields {"one", ""};
    QTest::newRow("empty text") << QByteArray("") << QByteArray(",") << Fields {""};
    // Edge cases.
    QTest::newRow("only delimiters") << QByteArray(",,") << QByteArray(",") << Fields {"", "", ""};
    QTest::newRow("two-byte delimiter skipped whole")
        << QByteArray("one::two") << QByteArray("::") << Fields {"one", "two"};
    QTest::newRow("three colons with two-byte delimiter")
        << QByteArray("a:::b") << QByteArray("::") << Fields {"a", ":b"};
    QTest::newRow("empty delimiter is never found") << QByteArray("a,b") << QByteArray("") << Fields {"a,b"};
    QTest::newRow("case matters") << QByteArray("aXbxc") << QByteArray("x") << Fields {"aXb", "c"};
    QTest::newRow("fields keep blanks") << QByteArray(" 2 , title ,x ") << QByteArray(",")
                                        << Fields {" 2 ", " title ", "x "};
    QTest::newRow("nul and high bytes are plain bytes")
        << QByteArray("a\0b,\xff", 5) << QByteArray(",") << Fields {QByteArray("a\0b", 3), "\xff"};
    QTest::newRow("delimiter longer than text") << QByteArray("ab") << QByteArray("abc") << Fields {"ab"};
    QTest::newRow("text is the delimiter") << QByteArray("--") << QByteArray("--") << Fields {"", ""};
}

void tst_MySplitu::fieldsAndDoneFlag()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, delimiter);
    QFETCH(Fields, fields);

    QCOMPARE(QByteArray::fromStdString(TMysplit::SplitFirst(bytes(text), bytes(delimiter))), fields[0]);
    // The done flag is set by the call that returns the last field, not by a later one.
    QCOMPARE(TMysplit::SplitDone(), fields.size() == 1);
    for (qsizetype i = 1; i < fields.size(); ++i) {
        QCOMPARE(QByteArray::fromStdString(TMysplit::SplitNext()), fields[i]);
        QCOMPARE(TMysplit::SplitDone(), i == fields.size() - 1);
    }
    // After the last field: empty text, however often.
    for (int extra = 0; extra < 3; ++extra) {
        QCOMPARE(TMysplit::SplitNext(), std::string());
        QVERIFY(TMysplit::SplitDone());
    }
}

void tst_MySplitu::nextBeforeAnyFirstIsEmptyAndDone()
{
    QVERIFY(!TMysplit::SplitDone());
    QCOMPARE(TMysplit::SplitNext(), std::string());
    QVERIFY(TMysplit::SplitDone());
    QCOMPARE(TMysplit::SplitNext(), std::string());
}

void tst_MySplitu::newFirstForgetsTheOldText()
{
    QCOMPARE(TMysplit::SplitFirst("one,two,three", ","), std::string("one"));
    QCOMPARE(TMysplit::SplitFirst("x;y", ";"), std::string("x"));
    QVERIFY(!TMysplit::SplitDone());
    QCOMPARE(TMysplit::SplitNext(), std::string("y"));
    QVERIFY(TMysplit::SplitDone());
    QCOMPARE(TMysplit::SplitNext(), std::string());
    // A new split clears the done flag.
    QCOMPARE(TMysplit::SplitFirst("p,q", ","), std::string("p"));
    QVERIFY(!TMysplit::SplitDone());
}

void tst_MySplitu::cursorIsSharedWithoutInstance()
{
    QVERIFY(Mysplit == nullptr);
    // Calls through an instance and without one move the same cursor.
    TMysplit module;
    QCOMPARE(module.SplitFirst("a,b,c", ","), std::string("a"));
    QCOMPARE(TMysplit::SplitNext(), std::string("b"));
    QCOMPARE(module.SplitNext(), std::string("c"));
    QVERIFY(TMysplit::SplitDone());
}

void tst_MySplitu::viewsMoveTheSameCursor()
{
    const std::string line = "a, b,c";
    QCOMPARE(TMysplit::SplitFirstView(line, ","), std::string_view("a"));
    QCOMPARE(TMysplit::SplitNext(), std::string(" b"));
    QVERIFY(!TMysplit::SplitDone());
    QCOMPARE(TMysplit::SplitNextView(), std::string_view("c"));
    QVERIFY(TMysplit::SplitDone());
    QCOMPARE(TMysplit::SplitNextView(), std::string_view());
    QCOMPARE(TMysplit::SplitNext(), std::string());
    // The string form copies: the caller's text may go away before the next field is taken.
    {
        std::string temporary = "p;q";
        QCOMPARE(TMysplit::SplitFirst(temporary, ";"), std::string("p"));
        temporary.assign("overwritten");
    }
    QCOMPARE(TMysplit::SplitNext(), std::string("q"));
}

void tst_MySplitu::splittingAFieldOfTheCurrentSplit()
{
    QCOMPARE(TMysplit::SplitFirst("p:q,r:s", ","), std::string("p:q"));
    const std::string_view field = TMysplit::SplitNextView(); // a view into the cursor's own copy
    QCOMPARE(field, std::string_view("r:s"));
    QCOMPARE(TMysplit::SplitFirst(field, ":"), std::string("r"));
    QCOMPARE(TMysplit::SplitNext(), std::string("s"));
    QVERIFY(TMysplit::SplitDone());
}

QTEST_APPLESS_MAIN(tst_MySplitu)
#include "tst_mysplitu.moc"
