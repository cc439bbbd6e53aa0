// The About settings stored with the launcher window: the About text as a document (its
// declarations and what it shows, with the formats of each paragraph) and the web address.
// The checks of the text hold for the shipped text; a build that sets its own About text
// (AUTORUN_ABOUT_TEXT) skips them.

#include "components/About.h"
#include "launcher/aboutsettings.h"
#include "platform/controls/richedit.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// The build's About text is the one shipped in launcher/resources/about.rtf.
constexpr bool kShippedText = AUTORUN_ABOUT_TEXT_SHIPPED;

class tst_AboutSettings : public QObject
{
    Q_OBJECT
private slots:
    void textDeclaresCharacterSetFontsColoursAndStyles();
    void textShowsItsParagraphs();
    void paragraphFormats_data();
    void paragraphFormats();
    void addressIsTheBuildSetting();
    void settingsReachTheComponent();

private:
    static QByteArray storedText();
};

QByteArray tst_AboutSettings::storedText()
{
    const TStringList lines = storedAboutLines();
    return aboutText(lines);
}

void tst_AboutSettings::textDeclaresCharacterSetFontsColoursAndStyles()
{
    if (!kShippedText)
        QSKIP("the build sets its own About text");
    const QByteArray text = storedText();
    QVERIFY(text.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff1"));

    const QString rtf = QString::fromLatin1(text);
    QVERIFY(rtf.contains(QRegularExpression(R"(\{\\fonttbl\{\\f0[^;}]* Times New Roman;\}\{\\f1[^;}]* Arial;\}\})")));

    const QRegularExpressionMatch colours = QRegularExpression(R"(\{\\colortbl;([^}]*)\})").match(rtf);
    QVERIFY(colours.hasMatch());
    const QStringList standard {"\\red0\\green0\\blue0", "\\red0\\green0\\blue255", "\\red0\\green255\\blue255",
        "\\red0\\green255\\blue0", "\\red255\\green0\\blue255", "\\red255\\green0\\blue0", "\\red255\\green255\\blue0",
        "\\red255\\green255\\blue255", "\\red0\\green0\\blue128", "\\red0\\green128\\blue128",
        "\\red0\\green128\\blue0", "\\red128\\green0\\blue128", "\\red128\\green0\\blue0", "\\red128\\green128\\blue0",
        "\\red128\\green128\\blue128", "\\red192\\green192\\blue192", ""};
    QCOMPARE(colours.captured(1).remove('\r').remove('\n').split(';'), standard);

    QVERIFY(rtf.contains(QRegularExpression(R"(\{\\stylesheet\{[^}]*\\f1[^}]* Normal;\})")));
    QVERIFY(rtf.contains(QRegularExpression(R"(\{\\s1[^}]*\\b\\i\\f1[^}]* heading 1;\})")));
    QVERIFY(rtf.contains(QRegularExpression(R"(\{\\s2[^}]*\\b\\f1\\fs40[^}]* heading 2;\})")));
    QVERIFY(rtf.contains("{\\info{"));
}

void tst_AboutSettings::textShowsItsParagraphs()
{
    if (!kShippedText)
        QSKIP("the build sets its own About text");
    TRichEdit pane;
    pane.Lines().LoadFromStream(storedText());
    QStringList paragraphs;
    for (QTextBlock block = pane.document()->firstBlock(); block.isValid(); block = block.next())
        paragraphs << block.text();
    while (!paragraphs.isEmpty() && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    QCOMPARE(paragraphs.size(), 7);
    QCOMPARE(paragraphs.at(0), QString("Kestrova:"));
    QCOMPARE(paragraphs.at(1), QString("Shelvane"));
    QCOMPARE(paragraphs.at(2), QString());
    QCOMPARE(paragraphs.at(3), QString("Version 1.0"));
    QCOMPARE(paragraphs.at(4), QString());
    QVERIFY(paragraphs.at(5).startsWith(QString::fromUtf8("Copyright \u00a9 Kestrova")));
    QVERIFY(paragraphs.at(6).contains("Kestrova"));
    // The document information is not shown, and the text ends with empty paragraphs.
    QVERIFY(!pane.toPlainText().contains("About Shelvane"));
    QVERIFY(pane.document()->lastBlock().text().isEmpty());
}

void tst_AboutSettings::paragraphFormats_data()
{
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("maker, heading 1") << 0 << 14.0 << true << true;
    QTest::newRow("product, heading 2") << 1 << 36.0 << true << false;
    QTest::newRow("version, Normal") << 3 << 12.0 << false << false;
    QTest::newRow("rights notice, Normal") << 5 << 12.0 << false << false;
}

void tst_AboutSettings::paragraphFormats()
{
    if (!kShippedText)
        QSKIP("the build sets its own About text");
    QFETCH(int, paragraph);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    TRichEdit pane;
    pane.Lines().LoadFromStream(storedText());
    const QTextBlock block = pane.document()->findBlockByNumber(paragraph);
    QVERIFY(block.isValid());
    const QTextCharFormat format = block.begin().fragment().charFormat();
    QCOMPARE(format.fontPointSize(), points);
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(format.fontItalic(), italic);
    const QStringList families = format.fontFamilies().toStringList();
    // The family as written comes last, after an installed stand-in if the system lacks it.
    QVERIFY2(!families.isEmpty() && families.last() == "Arial", qPrintable(families.join(',')));
}

void tst_AboutSettings::addressIsTheBuildSetting()
{
    QCOMPARE(storedAboutAddress(), std::string(AUTORUN_ABOUT_URL));
}

void tst_AboutSettings::settingsReachTheComponent()
{
    TAbout About1;
    setStoredAboutSettings(About1);
    QCOMPARE(aboutText(About1.AboutLines()), storedText());
    QCOMPARE(About1.htmlstr(), std::string(AUTORUN_ABOUT_URL));
    // The rest keeps its initial values: the application's icon, 5 from the top and left.
    QVERIFY(About1.SPicture().Empty());
    QCOMPARE(About1.CenterImage(), false);
    QCOMPARE(int(About1.ImageMargin()), 5);
}

QTEST_MAIN(tst_AboutSettings)
#include "tst_aboutsettings.moc"
