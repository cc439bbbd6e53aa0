// Which installed family stands in for a family a document names. The suite runs fontconfig
// on a configuration of its own: the system's, plus one alias rule of the kind fontconfig
// ships for Arial or Times New Roman, naming a family that exists nowhere else.

#include "fontfamilies.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFontFamilies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void standIn_data();
    void standIn();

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

void TestFontFamilies::standIn()
{
    QFETCH(QString, family);
    QFETCH(QString, expected);
    QCOMPARE(installedFamilyFor(family), expected);
}

QTEST_GUILESS_MAIN(TestFontFamilies)
#include "tst_fontfamilies.moc"
