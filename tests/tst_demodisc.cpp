// The material the program ships: the launcher's own pictures and the demo disc, read through
// the program's own readers, and the demo setup scripts run in their folders.

#include "launcher/catalogue.h"
#include "platform/graphics/bitmap.h"
#include "platform/richtext/rtfreader.h"
#include "platform/text/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The macro is a string literal that the compiler joins to the slash, so callers pass a path
// relative to the source folder with no slash in front.
QString sourcePath(const QString &relative)
{
    return QStringLiteral(AUTORUN_SOURCE_DIR "/") + relative;
}

// A file that can't be opened gives an empty array rather than an error. The callers then fail on
// their own check of the content, such as the leading "BM" or "{\rtf1".
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Bits per pixel as the file's header states them (BITMAPINFOHEADER.biBitCount).
int headerBitCount(const QByteArray &bytes)
{
    // The last byte read below is at index 29, so at least 30 bytes are needed. The -1 equals none
    // of the depths in the table, so a short file fails the comparison.
    if (bytes.size() < 30)
        return -1;
    // The field is 16 bits with the low byte first: 24 then 0 gives 24. The casts keep a byte of
    // 0x80 or more from turning negative before the two are combined.
    return static_cast<unsigned char>(bytes[28]) | (static_cast<unsigned char>(bytes[29]) << 8);
}

// qRgb sets full alpha, which is also what pixel() returns for a Format_RGB32 image, so the two
// can be compared directly.
const QRgb kTransparentKey = qRgb(0xFF, 0x00, 0xFF);

} // namespace

// Qt Test calls initTestCase once before the other slots, and it loads the demo catalogue into
// m_catalogue, which the two catalogue tests then only read. The picture, document and script
// tests don't use that state: each takes a path or name from its data slot and opens the files
// itself. A check that fails ends just the current row, so the remaining rows still run.
class tst_DemoDisc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void catalogueHasItsFourTabs();
    void catalogueItemsNameFilesOnTheDisc_data();
    void catalogueItemsNameFilesOnTheDisc();
    void picturesAreWindowsBitmapsOfTheirFormat_data();
    void picturesAreWindowsBitmapsOfTheirFormat();
    void buttonGlyphsPairANormalAndAGreyedImage_data();
    void buttonGlyphsPairANormalAndAGreyedImage();
    void iconIsSixteenColoursWithTransparentCornersAndHole_data();
    void iconIsSixteenColoursWithTransparentCornersAndHole();
    void documentsReadAsRtfAndShowTheirText_data();
    void documentsReadAsRtfAndShowTheirText();
    void setupScriptsLeaveAMarkerWithTheirFolder_data();
    void setupScriptsLeaveAMarkerWithTheirFolder();

private:
    TCatalogue m_catalogue;
    // The captions in the order in which LoadCatalogue reports them, which is the order the tab
    // test expects.
    QStringList m_captions;
};

void tst_DemoDisc::initTestCase()
{
    // The base path has to be set before the call below, because the catalogue's own path is
    // worked out from it.
    m_catalogue.basepath = sourcePath(QStringLiteral("examples/demo/")).toStdString();
    LoadCatalogue(m_catalogue, CataloguePath(m_catalogue.basepath),
        [this](const std::string &caption) { m_captions << QString::fromStdString(caption); });
}

void tst_DemoDisc::catalogueHasItsFourTabs()
{
    // The outer parentheses are needed: without them the preprocessor would take the commas inside
    // the braces as separators between QCOMPARE's arguments.
    QCOMPARE(m_captions, (QStringList {"Utilities", "Featured", "Games", "Extras"}));
    QCOMPARE(m_catalogue.tabcount, 4);
    QCOMPARE(m_catalogue.itemcount, 10);
    // Starts count items from 1, while item() in the test below counts from 0. Games starts at 6,
    // so its first item is index 5, Orbit Miner. The tabs array is also used from 1, hence k - 1
    // for these local arrays.
    const int starts[] = {1, 5, 6, 9};
    // Only Featured is single. Its one item is the one whose picture keeps its full 232x160 in the
    // item table below.
    const bool single[] = {false, true, false, false};
    for (int k = 1; k <= 4; ++k) {
        QCOMPARE(m_catalogue.tabs[k].start, starts[k - 1]);
        QCOMPARE(m_catalogue.tabs[k].single, single[k - 1]);
    }
}

// clang-format off
void tst_DemoDisc::catalogueItemsNameFilesOnTheDisc_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("pictureSize"); // list tabs shrink pictures to 48x48
    QTest::addColumn<QString>("moreinfo");

    const QSize list(48, 48);
    // (the values for this system: the demo gives DiskTidy's More Info for Linux apart)
    QTest::newRow("disktidy") << 0 << "Utilities" << "DiskTidy 3.2" << list << "http://www.example.com/disktidy/linux/";
    QTest::newRow("backupbuddy") << 1 << "Utilities" << "Backup Buddy 2" << list
                                 << "https://www.example.org/backup-buddy";
    QTest::newRow("clipkeeper, keys in mixed case") << 2 << "Utilities" << "ClipKeeper 1.4" << list
                                                    << "docs\\clipkeeper.txt";
    // The address is expected exactly as written, so the reader must not change the case of the
    // scheme.
    QTest::newRow("pixelpeek, upper-case HTTP") << 3 << "Utilities" << "PixelPeek 5" << list
                                                << "HTTP://www.example.com/pixelpeek";
    QTest::newRow("studio, full size") << 4 << "Featured" << "Kestrova Studio 4" << QSize(232, 160)
                                       << "docs\\studio-notes.html";
    QTest::newRow("orbitminer, picture name in other case") << 5 << "Games" << "Orbit Miner" << list
                                                            << "https://www.example.com/games/orbit-miner";
    // An empty text stands for an item without More Info, and the file check at the end of the
    // test is then skipped.
    QTest::newRow("wordweaver, no more info") << 6 << "Games" << "Word Weaver" << list << "";
    QTest::newRow("tinykingdoms, blanks around fields") << 7 << "Games" << "Tiny Kingdoms" << list
                                                        << "http://example.org/tiny-kingdoms";
    QTest::newRow("fontpack") << 8 << "Extras" << "Kestrova Font Pack" << list << "docs\\fontpack-specimen.html";
    QTest::newRow("wallpapers") << 9 << "Extras" << "Desktop Wallpapers" << list
                                << "https://www.example.org/wallpapers";
}
// clang-format on

void tst_DemoDisc::catalogueItemsNameFilesOnTheDisc()
{
    QFETCH(int, index);
    QFETCH(QString, tab);
    QFETCH(QString, title);
    QFETCH(QSize, pictureSize);
    QFETCH(QString, moreinfo);

    // The index counts through the items of all tabs, so comparing the tab caption also proves
    // that the item was filed under the right tab.
    const Titemrecord &item = m_catalogue.item(index);
    QCOMPARE(QString::fromStdString(item.tabcaption), tab);
    QCOMPARE(QString::fromStdString(item.title), title);
    QVERIFY(!item.description.empty());
    if (pictureSize == QSize(48, 48))
        QVERIFY(item.description.size() <= 60); // one line of the list's 300-pixel column; the large view wraps
    // The picture is checked first because the next line dereferences it.
    QVERIFY(item.picture);
    QCOMPARE(QSize(item.picture->Width(), item.picture->Height()), pictureSize);

    const std::string &base = m_catalogue.basepath;
    // The catalogue's names may use backslashes or another letter case, so they go through
    // DiscPath before the lookup. A failure prints the name as the catalogue gives it.
    QVERIFY2(FileExists(DiscPath(base, item.rtf)), item.rtf.c_str());
    QVERIFY2(FileExists(DiscPath(base, item.setupexe)), item.setupexe.c_str());
    QCOMPARE(QString::fromStdString(item.moreinfo), moreinfo);
    if (!moreinfo.isEmpty() && !moreinfo.contains(QLatin1String("://")))
        QVERIFY2(FileExists(DiscPath(base, item.moreinfo)), item.moreinfo.c_str());
}

void tst_DemoDisc::picturesAreWindowsBitmapsOfTheirFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bits");    // bits per pixel in the file's header
    QTest::addColumn<int>("colours"); // palette size; 0 for a true-colour bitmap

    const QString res = QStringLiteral("launcher/resources/");
    // The glyphs are 32x16 because each holds two 16x16 images side by side. Four bits per pixel
    // go with a palette of 16 entries.
    for (const char *glyph : {"install", "moreinfo", "close", "help"})
        QTest::newRow(glyph) << res + "glyph-" + glyph + ".bmp" << 32 << 16 << 4 << 16;
    QTest::newRow("placeholder") << res + "placeholder.bmp" << 48 << 48 << 4 << 16;
    QTest::newRow("banner links") << res + "banner-links.bmp" << 468 << 60 << 8 << 256;
    QTest::newRow("banner products") << res + "banner-products.bmp" << 468 << 60 << 8 << 256;

    const QString pics = QStringLiteral("examples/demo/pics/");
    QTest::newRow("disktidy") << pics + "disktidy.bmp" << 96 << 96 << 24 << 0;
    QTest::newRow("backupbuddy") << pics + "backupbuddy.bmp" << 96 << 96 << 24 << 0;
    QTest::newRow("clipkeeper") << pics + "clipkeeper.bmp" << 96 << 96 << 24 << 0;
    // The stored size is 128x96, yet the catalogue test expects 48x48 for this item, so it covers
    // shrinking a picture that isn't square.
    QTest::newRow("pixelpeek not square") << pics + "pixelpeek.bmp" << 128 << 96 << 24 << 0;
    QTest::newRow("studio full size") << pics + "studio.bmp" << 232 << 160 << 8 << 256;
    QTest::newRow("orbitminer") << pics + "orbitminer.bmp" << 96 << 96 << 8 << 256;
    QTest::newRow("wordweaver") << pics + "wordweaver.bmp" << 96 << 96 << 24 << 0;
    QTest::newRow("tinykingdoms") << pics + "tinykingdoms.bmp" << 96 << 96 << 24 << 0;
    QTest::newRow("fontpack") << pics + "fontpack.bmp" << 96 << 96 << 24 << 0;
    QTest::newRow("wallpapers") << pics + "wallpapers.bmp" << 96 << 96 << 8 << 256;
}

void tst_DemoDisc::picturesAreWindowsBitmapsOfTheirFormat()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bits);
    QFETCH(int, colours);

    const QByteArray bytes = readAll(sourcePath(path));
    QVERIFY2(bytes.startsWith("BM"), qPrintable(path));
    // The depth is taken from the raw bytes because the decoded image no longer shows it: QImage
    // has no 4-bit format, so 4-bit and 8-bit files both arrive as Format_Indexed8.
    QCOMPARE(headerBitCount(bytes), bits);

    TBitmap bitmap;
    bitmap.LoadFromFile(sourcePath(path).toStdString());
    QCOMPARE(bitmap.Width(), width);
    QCOMPARE(bitmap.Height(), height);
    // A true-colour image has no colour table and reports 0, which matches the 24-bit rows.
    QCOMPARE(bitmap.image().colorCount(), colours);
    if (colours > 0)
        QCOMPARE(bitmap.image().format(), QImage::Format_Indexed8);

    // A drawing, not a blank or a single flat colour.
    QSet<QRgb> seen;
    const QImage rgb = bitmap.image().convertToFormat(QImage::Format_RGB32);
    // Both loops test the size of the set, so the scan stops at the third distinct colour instead
    // of visiting the whole picture. A flat picture ends with one colour and fails below.
    for (int y = 0; y < rgb.height() && seen.size() < 3; ++y)
        for (int x = 0; x < rgb.width() && seen.size() < 3; ++x)
            seen.insert(rgb.pixel(x, y));
    QVERIFY2(seen.size() >= 3, qPrintable(path));
}

void tst_DemoDisc::buttonGlyphsPairANormalAndAGreyedImage_data()
{
    QTest::addColumn<QString>("path");
    for (const char *glyph : {"install", "moreinfo", "close", "help"})
        QTest::newRow(glyph) << QStringLiteral("launcher/resources/glyph-%1.bmp").arg(QLatin1String(glyph));
}

void tst_DemoDisc::buttonGlyphsPairANormalAndAGreyedImage()
{
    QFETCH(QString, path);
    TBitmap bitmap;
    bitmap.LoadFromFile(sourcePath(path).toStdString());
    const QImage image = bitmap.image().convertToFormat(QImage::Format_RGB32);
    // The size has to be right before the fixed coordinates below are used; a smaller image would
    // be read outside its bounds.
    QCOMPARE(image.size(), QSize(32, 16));

    // The bottom-left pixel names the transparent colour; each half keeps it at its bottom-left too.
    QCOMPARE(image.pixel(0, 15), kTransparentKey);
    // The right half covers columns 16 to 31, so its bottom-left pixel is at 16,15.
    QCOMPARE(image.pixel(16, 15), kTransparentKey);

    int normalPixels = 0;
    int greyedPixels = 0;
    bool normalHasColour = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb normal = image.pixel(x, y);
            // Both halves are read in one pass: normal pixel 3,5 is paired with greyed pixel 19,5.
            // They are counted separately and needn't have the same outline.
            const QRgb greyed = image.pixel(x + 16, y);
            if (normal != kTransparentKey) {
                ++normalPixels;
                // A pixel has colour when its red, green and blue are not all equal. One such
                // pixel is enough, and the flag stays set from then on.
                normalHasColour |= qRed(normal) != qGreen(normal) || qGreen(normal) != qBlue(normal);
            }
            if (greyed != kTransparentKey) {
                ++greyedPixels;
                // the disabled look: shadow grey and highlight white only
                QVERIFY2(greyed == qRgb(0x80, 0x80, 0x80) || greyed == qRgb(0xFF, 0xFF, 0xFF),
                    qPrintable(QStringLiteral("greyed pixel %1,%2").arg(x).arg(y)));
            }
        }
    }
    QVERIFY(normalHasColour);
    // Each half has 256 pixels, and at least 41 must differ from the key, so a half that is empty
    // or nearly so fails.
    QVERIFY(normalPixels > 40);
    QVERIFY(greyedPixels > 40);
}

// Both files are checked at the same relative points, so the side length is all that the test
// needs to know about each size.
void tst_DemoDisc::iconIsSixteenColoursWithTransparentCornersAndHole_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("side");
    QTest::newRow("ico") << QStringLiteral("launcher/resources/autorun.ico") << 32;
    QTest::newRow("png") << QStringLiteral("launcher/resources/autorun.png") << 256;
}

void tst_DemoDisc::iconIsSixteenColoursWithTransparentCornersAndHole()
{
    QFETCH(QString, path);
    QFETCH(int, side);

    const QByteArray bytes = readAll(sourcePath(path));
    // Only the .ico has this directory. In its entry, byte 6 holds the width, byte 8 the number of
    // colours and byte 12 the low byte of the bit depth. The explicit length of 6 is needed
    // because the literal contains zero bytes.
    if (path.endsWith(QLatin1String(".ico"))) {
        // one image, 32x32, 4 bits per pixel: the 16-colour icon
        QCOMPARE(bytes.mid(0, 6), QByteArray("\0\0\1\0\1\0", 6));
        QCOMPARE(static_cast<unsigned char>(bytes[6]), 32);
        QCOMPARE(static_cast<unsigned char>(bytes[8]), 16);
        QCOMPARE(static_cast<unsigned char>(bytes[12]), 4);
    }
    // The format is recognised from the content. Data that can't be decoded gives a null image,
    // which fails the size check before a pixel is read. ARGB32 keeps the alpha that the checks
    // below rely on.
    const QImage image = QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(side, side));
    const int last = side - 1;
    const int centre = side / 2;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    QCOMPARE(qAlpha(image.pixel(centre, centre)), 0);               // the hole through the disc
    // The points scale with the side: this one is 16,4 in the 32-pixel icon and 128,32 in the
    // 256-pixel picture. The badge point below is 24,24 and 192,192.
    QCOMPARE(qAlpha(image.pixel(centre, side / 8)), 255);           // the disc above it
    QCOMPARE(qAlpha(image.pixel(side * 3 / 4, side * 3 / 4)), 255); // the start badge
}

// clang-format off
void tst_DemoDisc::documentsReadAsRtfAndShowTheirText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    // The target and the shown text are kept apart because they differ, for example by the scheme
    // or by "mailto:".
    QTest::addColumn<QString>("link");      // the HYPERLINK field's target
    QTest::addColumn<QString>("linkLabel"); // its shown text
    QTest::addColumn<int>("bullets");
    QTest::addColumn<int>("tableRows");     // two columns each
    QTest::newRow("disktidy") << "disktidy" << "DiskTidy 3.2" << "http://www.example.com/disktidy/"
                              << "www.example.com/disktidy" << 3 << 4;
    QTest::newRow("backupbuddy") << "backupbuddy" << "Backup Buddy 2" << "https://www.example.org/backup-buddy"
                                 << "www.example.org/backup-buddy" << 3 << 4;
    QTest::newRow("clipkeeper") << "clipkeeper" << "ClipKeeper 1.4" << "http://www.example.com/clipkeeper"
                                << "www.example.com/clipkeeper" << 3 << 4;
    QTest::newRow("pixelpeek") << "pixelpeek" << "PixelPeek 5" << "http://www.example.com/pixelpeek"
                               << "www.example.com/pixelpeek" << 3 << 4;
    QTest::newRow("studio") << "studio" << "Kestrova Studio 4" << "https://www.example.com/studio"
                            << "www.example.com/studio" << 4 << 4;
    QTest::newRow("orbitminer") << "orbitminer" << "Orbit Miner" << "https://www.example.com/games/orbit-miner"
                                << "www.example.com/games/orbit-miner" << 3 << 4;
    QTest::newRow("wordweaver") << "wordweaver" << "Word Weaver" << "mailto:games@example.com"
                                << "games@example.com" << 3 << 4;
    QTest::newRow("tinykingdoms") << "tinykingdoms" << "Tiny Kingdoms" << "http://example.org/tiny-kingdoms"
                                  << "example.org/tiny-kingdoms" << 3 << 4;
    QTest::newRow("fontpack") << "fontpack" << "Kestrova Font Pack" << "http://www.example.com/fonts"
                              << "www.example.com/fonts" << 3 << 3;
    QTest::newRow("wallpapers") << "wallpapers" << "Desktop Wallpapers" << "https://www.example.org/wallpapers"
                                << "www.example.org/wallpapers" << 3 << 3;
}
// clang-format on

void tst_DemoDisc::documentsReadAsRtfAndShowTheirText()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, link);
    QFETCH(QString, linkLabel);
    QFETCH(int, bullets);
    QFETCH(int, tableRows);

    const QByteArray bytes = readAll(sourcePath(QStringLiteral("examples/demo/docs/%1.rtf").arg(name)));
    QVERIFY(bytes.startsWith("{\\rtf1"));
    QTextDocument document;
    const RtfResult result = readRtf(bytes, document);
    // Checked before the content, so a document that fails to read is reported as such and not as
    // missing text.
    QCOMPARE(result.error, RtfError::None);

    const QString text = document.toPlainText();
    // The title has to be the very first text, so anything leaking from the RTF header in front of
    // it fails here. The message shows only the first 80 characters.
    QVERIFY2(text.startsWith(title), qPrintable(text.left(80)));
    QVERIFY2(text.contains(linkLabel), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\u00A9 2026 Kestrova Software"))); // \'a9 in Windows-1252
    // what a reader must not show: the font table, the field instruction, the document info
    for (const char *hidden : {"Times New Roman", "HYPERLINK", "Documentation Team"})
        QVERIFY2(!text.contains(QLatin1String(hidden)), hidden);

    // each bullet paragraph starts with the bullet its \pntext gives, then a tab
    QCOMPARE(text.count(QStringLiteral("\u2022\t")), bullets);

    int tables = 0;
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        // The cast gives null for a frame that isn't a table. Only direct children of the root
        // frame are visited, so a table nested in another would not be counted.
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            ++tables;
            QCOMPARE(table->rows(), tableRows);
            QCOMPARE(table->columns(), 2);
        }
    }
    QCOMPARE(tables, 1);

    // A change of format inside the link splits it into several fragments, so their texts are
    // joined before the comparison. The result stays empty if no fragment has the expected target,
    // and a second link to the same target would make it too long.
    QString anchorText;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor() && fragment.charFormat().anchorHref() == link)
                anchorText += fragment.text();
        }
    }
    QCOMPARE(anchorText, linkLabel);
}

// clang-format off
void tst_DemoDisc::setupScriptsLeaveAMarkerWithTheirFolder_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"disktidy", "backupbuddy", "clipkeeper", "pixelpeek", "studio", "orbitminer",
                             "wordweaver", "tinykingdoms", "fontpack", "wallpapers"})
        QTest::newRow(name) << QString::fromLatin1(name);
}
// clang-format on

void tst_DemoDisc::setupScriptsLeaveAMarkerWithTheirFolder()
{
    QFETCH(QString, name);
    const QString folder = sourcePath(QStringLiteral("examples/demo/setup/") + name);
    const QString script = folder + QStringLiteral("/setup.sh");
    // The line end is part of the check, so a script saved with CRLF fails here, as does one that
    // is missing.
    QVERIFY(readAll(script).startsWith("#!/bin/sh\n"));

    // The folder is new for each row and is deleted when the object goes out of scope, so no
    // marker from another script can be found in it.
    QTemporaryDir markers;
    QVERIFY(markers.isValid());
    QProcess process;
    // Starts from the current environment so that the script still has PATH and the like; only the
    // two variables below are changed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("AUTORUN_DEMO_MARKER_DIR"), markers.path());
    environment.remove(QStringLiteral("DISPLAY")); // never a dialog, whatever the script decides
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    // started the way the launcher starts a "#!" file: its interpreter with the file as argument
    process.start(QStringLiteral("/bin/sh"), {script});
    // Waits up to 60 seconds. The result is false on a timeout and also when the shell could not
    // be started.
    QVERIFY(process.waitForFinished(60000));
    // The exit code is meaningful only after a normal exit, so this is checked first.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().contains("would be installed now"));

    const QStringList written = QDir(markers.path()).entryList(QDir::Files);
    // Exactly one file is expected, for example disktidy.started. A mismatch returns here, so
    // first() below is never called on an empty list.
    QCOMPARE(written, QStringList {name + QStringLiteral(".started")});
    const QList<QByteArray> lines = readAll(markers.filePath(written.first())).split('\n');
    // Splitting at each line end gives one more piece than there are line ends, so the text
    // "name\nfolder\n" yields three pieces, the last of them empty.
    QCOMPARE(lines.size(), 3); // two lines and the final line end
    QCOMPARE(QString::fromUtf8(lines[0]), name);
    // The script may report its folder through a symbolic link or with dots in it. Canonical paths
    // make both spellings equal when they name the same folder.
    QCOMPARE(QFileInfo(QString::fromUtf8(lines[1])).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
    QVERIFY(lines[2].isEmpty());
}

// Creates an application object before the slots run, which the text documents need for their
// fonts.
QTEST_MAIN(tst_DemoDisc)
#include "tst_demodisc.moc"
