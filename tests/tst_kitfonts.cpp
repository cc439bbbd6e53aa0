// The text the disc kit's fonts cannot draw: which characters, by script; the checker's finding
// for each text that uses them, told apart by whether this machine has a font for them; and the
// fonts of this machine that autorun-pack would cut them out of. fontconfig is given a
// configuration of the suite's own: the kit's fonts alone, or those and one CJK font.

#include "checker/cataloguecheck.h"
#include "checker/kitfonts.h"
#include "tests/testdisc.h"

#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace {

// All three are required: initTestCase() skips the suite when one is absent, since characters
// drawn only by its fonts would then count as gaps.
const char *const KitFontFolders[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/liberation2"};

// fontconfig's configuration becomes one that knows only `folders`; false when it cannot start.
bool useFonts(const QTemporaryDir &work, const QStringList &folders)
{
    // The text includes no other configuration file, so the host's fonts stay unknown. The cache
    // goes into the work folder, which has to last as long as the configuration is used.
    QByteArray conf = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const QString &folder : folders)
        conf += "  <dir>" + folder.toUtf8() + "</dir>\n";
    conf += "  <cachedir>" + work.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir>\n</fontconfig>\n";
    FcConfig *config = FcConfigCreate();
    // The order matters: the folders are read, then scanned for fonts, and only a complete
    // configuration becomes current. At the first failure && stops, and the former configuration
    // stays in force.
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(conf.constData()), FcTrue)
        && FcConfigBuildFonts(config) && FcConfigSetCurrent(config)) {
        FcConfigDestroy(config); // the current configuration keeps its own reference
        return true;
    }
    FcConfigDestroy(config);
    return false;
}

// The folder of an installed font that draws Japanese, as the host's own configuration lists
// it; empty when there is none.
QString japaneseFontFolder()
{
    // Names no family, so any scalable font that lists Japanese matches.
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(":lang=ja:scalable=true"));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    // With nullptr FcFontList asks the current configuration, so this has to run before useFonts()
    // replaces the host's.
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    QString folder;
    for (int i = 0; set && i < set->nfont && folder.isEmpty(); ++i) {
        // The string belongs to the pattern in the set: it is not freed here, and it is copied
        // into folder before the set is destroyed. The loop ends at the first file found.
        FcChar8 *file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            folder = QFileInfo(QString::fromUtf8(reinterpret_cast<const char *>(file))).absolutePath();
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return folder;
}

// Two gaps read as "Katakana:ファイル Han:整理"; no gaps give an empty string. fromUcs4 also covers
// characters beyond the first plane, which take two QChars.
QString describe(const std::vector<ScriptGap> &gaps)
{
    QStringList parts;
    for (const ScriptGap &gap : gaps)
        parts << QString::fromStdString(gap.script) + QLatin1Char(':')
                + QString::fromUcs4(gap.characters.data(), static_cast<qsizetype>(gap.characters.size()));
    return parts.join(QLatin1Char(' '));
}

// Gives one line for each finding with one of the codes, in the report's order, such as "3
// script-not-in-kit ..."; other findings are left out, so they cannot disturb a comparison.
QString describe(const CheckReport &report, const QStringList &codes)
{
    QStringList lines;
    for (const Finding &finding : report.findings) {
        if (codes.contains(QString::fromStdString(finding.code)))
            lines << QString::number(finding.line) + QLatin1Char(' ') + QString::fromStdString(finding.code) + ' '
                    + QString::fromStdString(finding.message);
    }
    return lines.join(QLatin1Char('\n'));
}

QString rtfOf(const QString &text)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi ");
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80)
            rtf += QChar(c);
        else if (c < 0x10000)
            rtf += QStringLiteral("\\u%1?").arg(static_cast<short>(c));
        else
            rtf += QStringLiteral("\\u%1?\\u%2?")
                       .arg(static_cast<short>(QChar::highSurrogate(c)))
                       .arg(static_cast<short>(QChar::lowSurrogate(c)));
    }
    return rtf + QStringLiteral("\\par}");
}

} // namespace

// fontconfig's current configuration is shared by the whole process. Between tests it is the one
// with the kit's fonts alone; a test that needs another has to put this one back.
class tst_KitFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void gapsAreWhatNoKitFontDraws_data();
    void gapsAreWhatNoKitFontDraws();
    void textWithoutAFontHereIsAWarning_data();
    void textWithoutAFontHereIsAWarning();
    void textAFontHereDrawsIsANoteAndPacked();
    void packagesNameAFontForTheScript_data();
    void packagesNameAFontForTheScript();

private:
    // Holds the cache of the kit-only configuration, so it is a member and lasts for the whole
    // suite.
    QTemporaryDir m_work;
    QStringList m_kitFolders;
    // Folder of a host font for Japanese; empty means none, and the test that needs it is skipped.
    QString m_japanese;
};

void tst_KitFonts::initTestCase()
{
    QVERIFY(m_work.isValid());
    // Has to come before useFonts(), after which the host's fonts can no longer be listed.
    m_japanese = japaneseFontFolder();
    for (const char *folder : KitFontFolders) {
        // QSKIP in initTestCase() skips every test of the suite, not just this function.
        if (!QFileInfo(QString::fromLatin1(folder)).isDir())
            QSKIP("needs fonts-dejavu-core, fonts-liberation and fonts-liberation2 (scripts/deps.sh)");
        m_kitFolders << QString::fromLatin1(folder);
    }
    QVERIFY(useFonts(m_work, m_kitFolders));
}

// clang-format off
void tst_KitFonts::gapsAreWhatNoKitFontDraws_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gaps"); // script:characters, each character once, in order
    QTest::newRow("Latin with accents") << QStringLiteral("Café – naïve “quotes” 3½ €") << "";
    QTest::newRow("combining accent") << QStringLiteral("e\u0301") << "";
    QTest::newRow("Arabic (DejaVu Sans)") << QStringLiteral("مرحبا بكم") << "";
    QTest::newRow("Hebrew (DejaVu Sans)") << QStringLiteral("שלום") << "";
    QTest::newRow("Cyrillic and Greek") << QStringLiteral("Привет Γειά") << "";
    // The second ル is dropped, and ツー joins the Katakana entry although Han came in between:
    // scripts stand in the order of their first character.
    QTest::newRow("Japanese title") << QStringLiteral("ファイル整理ツール") << "Katakana:ファイルツー Han:整理";
    // The long mark counts as Hiragana here and as Katakana in the title above. It is listed after
    // the letters, though it stands second in the text.
    QTest::newRow("long mark with hiragana") << QStringLiteral("すーぱー") << "Hiragana:すぱー";
    // The ideographic space is blank and no gap; the full stop is counted with the Han text before
    // it.
    QTest::newRow("ideographic space, full stop") << QStringLiteral("日本\u3000語。") << "Han:日本語。";
    QTest::newRow("brackets alone") << QStringLiteral("「」") << "Han:「」";
    QTest::newRow("Korean") << QStringLiteral("한국어 설명") << "Hangul:한국어설명";
    QTest::newRow("Thai, marks in the script") << QStringLiteral("สวัสดี") << "Thai:สวัดี";
    QTest::newRow("Devanagari") << QStringLiteral("नमस्ते") << "Devanagari:नमस्ते";
    QTest::newRow("beyond the first plane") << QStringLiteral("𠀋") << "Han:𠀋";
    // The variation selector and the joiner draw nothing themselves, so they are not reported.
    QTest::newRow("variation selector, joiner") << QStringLiteral("葛\U000E0100\u200D") << "Han:葛";
    QTest::newRow("mixed, each once") << QStringLiteral("Tool ツール ツール สวัสดี") << "Katakana:ツルー Thai:สวัดี";
}
// clang-format on

void tst_KitFonts::gapsAreWhatNoKitFontDraws()
{
    QFETCH(QString, text);
    QFETCH(QString, gaps);
    const KitCoverage coverage;
    // Shows the error text, so that fonts that failed to load are not mistaken for wrong gaps.
    QVERIFY2(coverage.error().empty(), coverage.error().c_str());
    QCOMPARE(describe(coverage.gaps(text)), gaps);
}

// clang-format off
void tst_KitFonts::textWithoutAFontHereIsAWarning_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QString>("document"); // doc.rtf (RTF of this text) or doc.txt (UTF-8)
    // Counted from 1 in the catalogue; for a document it is the line of the field that names it.
    QTest::addColumn<int>("line");         // 0: no finding
    // Several parts are separated by "|", and each must occur in the message.
    QTest::addColumn<QString>("says");     // what the message names: the script, a character, the package

    const QByteArray item = "0,M,Tools\n1\n2,TITLE,A\n2,RTF,doc.rtf\n";
    QTest::newRow("Latin only") << item + "2,DESCRIPTION,Café crème\n" << "Plain words" << 0 << "";
    QTest::newRow("Windows-1252 title") << QByteArray("0,M,T\n1\n2,TITLE,Caf\xE9\n2,RTF,doc.rtf\n") << "" << 0 << "";
    QTest::newRow("Japanese title") << QByteArray("0,M,Tools\n1\n2,TITLE,ファイル整理\n2,RTF,doc.rtf\n") << ""
                                    << 3 << "Katakana (ファイル)|Han (整理)|fonts-noto-cjk";
    QTest::newRow("Japanese tab caption") << QByteArray("0,M,道具\n1\n2,TITLE,A\n2,RTF,doc.rtf\n") << "" << 1
                                          << "tab caption uses Han (道具)";
    QTest::newRow("Thai description") << item + "2,DESCRIPTION,สวัสดี\n" << "" << 5
                                      << "description of item 1|Thai (สวัดี)|fonts-thai-tlwg";
    QTest::newRow("Arabic document") << item << "مرحبا" << 0 << "";
    QTest::newRow("Devanagari document") << item << "Read नमस्ते" << 4
                                         << "document \"doc.rtf\"|Devanagari|fonts-lohit-deva";
    QTest::newRow("Korean plain text") << QByteArray("0,M,T\n1\n2,TITLE,A\n2,RTF,doc.txt\n") << "한국어" << 4
                                       << "document \"doc.txt\" uses Hangul (한국어)";
    QTest::newRow("one document, two items") << item + "1\n2,TITLE,B\n2,RTF,doc.rtf\n" << "漢字" << 4 << "Han (漢字)";
}
// clang-format on

void tst_KitFonts::textWithoutAFontHereIsAWarning()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QString, document);
    QFETCH(int, line);
    QFETCH(QString, says);
    TestDisc disc;
    disc.catalogue(catalogue);
    // Both documents are written for every row, and the catalogue decides which is read. rtfOf()
    // returns pure ASCII, so toLatin1() loses nothing.
    disc.write(QStringLiteral("doc.rtf"), rtfOf(document).toLatin1());
    disc.write(QStringLiteral("doc.txt"), document.toUtf8());
    const CheckReport report = CheckCatalogue(disc.path());
    // Both codes are collected, so a note in place of the expected warning fails by its text
    // instead of going unseen.
    const QStringList codes {QStringLiteral("no-font-for-script"), QStringLiteral("script-not-in-kit")};
    const QString found = describe(report, codes);
    if (line == 0) {
        QVERIFY2(found.isEmpty(), qPrintable(found));
        QVERIFY(report.textGaps.empty());
        return;
    }
    // One finding, on its line, a warning (no font here), saying what it is about.
    QCOMPARE(found.count(QLatin1Char('\n')), 0);
    QVERIFY2(found.startsWith(QString::number(line) + QStringLiteral(" no-font-for-script ")), qPrintable(found));
    for (const QString &part : says.split(QLatin1Char('|')))
        QVERIFY2(found.contains(part), qPrintable(part + " is not in: " + found));
    QVERIFY2(found.contains(QStringLiteral("boxes")), qPrintable(found));
    QVERIFY(!report.textGaps.empty());
    // With the kit's fonts alone there is nothing to cut the characters from.
    QVERIFY(planFallback(report.textGaps).fonts.empty());
}

void tst_KitFonts::textAFontHereDrawsIsANoteAndPacked()
{
    if (m_japanese.isEmpty())
        QSKIP("no font for Japanese is installed (scripts/deps.sh installs fonts-wqy-microhei)");
    QTemporaryDir work;
    // Adds the whole folder of the Japanese font, with a cache of its own.
    QVERIFY(useFonts(work, m_kitFolders + QStringList {m_japanese}));
    TestDisc disc;
    disc.catalogue("0,M,Tools\n1\n2,TITLE,ファイル整理ツール\n2,RTF,doc.txt\n");
    disc.write(QStringLiteral("doc.txt"), QStringLiteral("説明書").toUtf8());
    const CheckReport report = CheckCatalogue(disc.path());
    // Put back before the comparisons, since a failing one returns at once and would leave the
    // wider configuration to the tests that follow.
    QVERIFY(useFonts(m_work, m_kitFolders));
    const QString found = describe(report, {QStringLiteral("no-font-for-script"), QStringLiteral("script-not-in-kit")});
    const QStringList lines = found.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("3 script-not-in-kit the title of item 1 \"ファイル整理ツール\" uses "
                                                "Katakana (ファイルツー) and Han (整理), which")),
        qPrintable(found));
    QVERIFY2(lines[1].startsWith(QStringLiteral("4 script-not-in-kit document \"doc.txt\" uses Han (説明書)")),
        qPrintable(found));
    QVERIFY2(found.contains(QStringLiteral("autorun-pack puts those characters")), qPrintable(found));
    // Each character once, whichever text used it first; one font of this machine draws them all.
    QCOMPARE(describe(report.textGaps), QStringLiteral("Katakana:ファイルツー Han:整理説明書"));
    // planFallback() looks for fonts in the current configuration, so the wider one is needed
    // again for this call.
    QVERIFY(useFonts(work, m_kitFolders + QStringList {m_japanese}));
    const FallbackPlan plan = planFallback(report.textGaps);
    QVERIFY(useFonts(m_work, m_kitFolders));
    QCOMPARE(plan.fonts.size(), std::size_t(1));
    QVERIFY(plan.missing.empty());
    QCOMPARE(QFileInfo(QString::fromStdString(plan.fonts[0].file)).absolutePath(), m_japanese);
    // The characters of both scripts go to the one font in the order of the gaps, 11 in all.
    QCOMPARE(plan.fonts[0].characters, std::u32string(U"ファイルツー整理説明書"));
    // The family named to the user must be the one the plan takes the characters from.
    QVERIFY2(found.contains(QString::fromStdString(plan.fonts[0].family)), qPrintable(found));
}

void tst_KitFonts::packagesNameAFontForTheScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("package");
    QTest::newRow("Han") << "Han"
                         << "fonts-noto-cjk";
    QTest::newRow("Hiragana") << "Hiragana"
                              << "fonts-noto-cjk";
    QTest::newRow("Hangul") << "Hangul"
                            << "fonts-noto-cjk";
    QTest::newRow("Thai") << "Thai"
                          << "fonts-thai-tlwg";
    QTest::newRow("Devanagari") << "Devanagari"
                                << "fonts-lohit-deva";
    // Hebrew and Arabic are answered too, although the kit's fonts draw them: the lookup goes by
    // the script's name alone.
    QTest::newRow("Hebrew") << "Hebrew"
                            << "culmus";
    QTest::newRow("Arabic") << "Arabic"
                            << "fonts-noto-core";
    // A script without an entry of its own gets the general package.
    QTest::newRow("any other") << "Tamil"
                               << "fonts-noto-core";
}

void tst_KitFonts::packagesNameAFontForTheScript()
{
    QFETCH(QString, script);
    QFETCH(QString, package);
    QCOMPARE(QString::fromStdString(fontPackageFor(script.toStdString())), package);
}

QTEST_MAIN(tst_KitFonts)
#include "tst_kitfonts.moc"
