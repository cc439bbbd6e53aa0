// Which installed family stands in for a family a document names, and what an RTF document
// then asks Qt for. The suite runs fontconfig on a configuration of its own: the system's,
// plus one alias rule of the kind fontconfig ships for Arial or Times New Roman, naming a
// family that exists nowhere else.

#include "platform/richtext/fontfamilies.h"
#include "platform/richtext/rtfreader.h"

#include <QFontInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

class TestFontFamilies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void standIn_data();
    void standIn();
    void documentFonts_data();
    void documentFonts();
    void onlySoManyFontsOfADocumentAreLookedUp();

private:
    QTemporaryDir m_dir;
};

void TestFontFamilies::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile config(m_dir.filePath("fonts.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="same">
    <family>Kestrova Book</family>
    <accept><family>DejaVu Serif</family></accept>
  </alias>
</fontconfig>
)");
    config.close();
    // Read when fontconfig first sets itself up, which nothing in this process has done yet.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));
}

// clang-format off
void TestFontFamilies::standIn_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("expected");
    QTest::newRow("installed") << "DejaVu Serif" << "DejaVu Serif";
    QTest::newRow("installed, other letter case") << "dejavu sans mono" << "DejaVu Sans Mono";
    QTest::newRow("installed, asked for again") << "DejaVu Serif" << "DejaVu Serif";
    QTest::newRow("alias rule") << "Kestrova Book" << "DejaVu Serif";
    QTest::newRow("alias rule, spaces around") << "  Kestrova Book " << "DejaVu Serif";
    QTest::newRow("unknown: the style hint decides") << "Kestrova Nowhere Grotesk" << "";
    QTest::newRow("no name") << "" << "";
}
// clang-format on

void TestFontFamilies::standIn()
{
    QFETCH(QString, family);
    QFETCH(QString, expected);
    QCOMPARE(installedFamilyFor(family), expected);
}

namespace {

QTextCharFormat formatOfFirstWord(const QByteArray &rtf)
{
    QTextDocument document;
    readRtf(rtf, document);
    return document.firstBlock().begin().fragment().charFormat();
}

} // namespace

// clang-format off
void TestFontFamilies::documentFonts_data()
{
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QString>("shown");
    QTest::newRow("installed") << QByteArray("\\froman DejaVu Serif") << QStringList {"DejaVu Serif"} << "DejaVu Serif";
    QTest::newRow("stand-in before the written name") << QByteArray("\\froman Kestrova Book")
                                                     << QStringList {"DejaVu Serif", "Kestrova Book"} << "DejaVu Serif";
    QTest::newRow("stand-in wins over the style hint") << QByteArray("\\fswiss Kestrova Book")
                                                       << QStringList {"DejaVu Serif", "Kestrova Book"} << "DejaVu Serif";
    QTest::newRow("unknown: the style hint decides") << QByteArray("\\fmodern Kestrova Nowhere Mono")
                                                     << QStringList {"Kestrova Nowhere Mono"} << ""; // the system's monospace
}
// clang-format on

void TestFontFamilies::documentFonts()
{
    QFETCH(QByteArray, font);
    QFETCH(QStringList, families);
    QFETCH(QString, shown);
    const QTextCharFormat format = formatOfFirstWord("{\\rtf1\\ansi{\\fonttbl{\\f0" + font + ";}}\\f0 word\\par}");
    QCOMPARE(format.fontFamilies().toStringList(), families);
    if (!shown.isEmpty())
        QCOMPARE(QFontInfo(format.font()).family(), shown);
}

void TestFontFamilies::onlySoManyFontsOfADocumentAreLookedUp()
{
    // Forty fonts, each used once: the first ones get their stand-in, the last gets none.
    QByteArray table;
    QByteArray body;
    for (int i = 0; i < 40; ++i) {
        table += "{\\f" + QByteArray::number(i) + " Kestrova Book;}";
        body += "\\f" + QByteArray::number(i) + " w" + QByteArray::number(i) + "\\par ";
    }
    QTextDocument document;
    readRtf("{\\rtf1\\ansi{\\fonttbl" + table + "}" + body + "}", document);
    const auto familiesOf = [&](int paragraph) {
        return document.findBlockByNumber(paragraph).begin().fragment().charFormat().fontFamilies().toStringList();
    };
    QCOMPARE(familiesOf(0), (QStringList {"DejaVu Serif", "Kestrova Book"}));
    QCOMPARE(familiesOf(39), QStringList {"Kestrova Book"});
}

QTEST_MAIN(TestFontFamilies)
#include "tst_fontfamilies.moc"
