// Windows bitmap reading against a third-party conformance suite (read from the corpus folder,
// skipped when absent), and the rule that only Windows bitmap files are accepted.

#include "platform/graphics/bitmap.h"
#include "platform/text/errors.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Feeds bitmap files to readWindowsBitmap and TBitmap::LoadFromFile and checks the decoded pixels
// or the reported error. Conformance files come from a corpus folder: EXPECTED.tsv is parsed into
// entries, the path prefix picks the test an entry belongs to, and decoded images are compared
// with reference pictures within a small tolerance. The other inputs are built in memory byte by
// byte, so each broken or unusual layout is spelled out in its data row. Results for the
// questionable and bad files are collected in a member during the run and printed at the end.
QString suiteDir()
{
    return QStringLiteral(AUTORUN_CORPUS_DIR "/bmpsuite");
}

// One line of EXPECTED.tsv. Both paths are relative to suiteDir(), and the folder letter at the
// start of file decides which test takes the entry.
struct SuiteEntry
{
    QString file;           // "g/pal1.bmp"
    QStringList references; // "html/pal1.png"; several: any is acceptable; none: no correct rendering
};

// EXPECTED.tsv: file, header version, reference images, notes.
QList<SuiteEntry> suiteEntries()
{
    QList<SuiteEntry> entries;
    QFile tsv(suiteDir() + "/EXPECTED.tsv");
    // A missing list gives no entries, which the data functions turn into a skip instead of a
    // failure.
    if (!tsv.open(QIODevice::ReadOnly))
        return entries;
    tsv.readLine(); // column names
    while (!tsv.atEnd()) {
        // trimmed() removes the line end but also trailing tabs, so a line whose last columns are
        // empty can come out with fewer than three columns and is passed over.
        const QList<QByteArray> columns = tsv.readLine().trimmed().split('\t');
        if (columns.size() < 3)
            continue;
        SuiteEntry entry {QString::fromUtf8(columns[0]), {}};
        // The references column may mix paths with other words; the words that start with html/
        // are kept.
        for (const QByteArray &word : columns[2].split(' ')) {
            if (word.startsWith("html/"))
                entry.references << QString::fromUtf8(word);
        }
        entries << entry;
    }
    return entries;
}

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file, so the caller sees
    // a rejected bitmap and not a separate read error.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The largest channel difference (0..255) between two images of the same size; pixels that
// are fully transparent in both compare equal whatever their colour. -1 when sizes differ.
int maxDifference(const QImage &a, const QImage &b)
{
    // A reference that fails to load is a null image of size 0 x 0, so against a decoded picture
    // it also ends here with -1.
    if (a.size() != b.size())
        return -1;
    // One common format makes every pixel a 32-bit QRgb, which the casts of the row pointers below
    // depend on.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (qAlpha(p[col]) == 0 && qAlpha(q[col]) == 0)
                continue;
            // Alpha counts like a colour channel. Comparing (10, 20, 30, 255) with (12, 20, 25,
            // 255) gives 5, from blue.
            worst = std::max({worst, std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
        }
    }
    return worst;
}

// 1 % of the channel range.
bool withinTolerance(int difference)
{
    // In whole numbers this allows a difference of 2 (200 <= 255) but not 3 (300). The first
    // condition keeps the -1 for unequal sizes from passing as a tiny difference.
    return difference >= 0 && difference * 100 <= 255;
}

} // namespace

class tst_Bitmap : public QObject
{
    Q_OBJECT
private slots:
    void goodFilesMatchReference_data();
    void goodFilesMatchReference();
    void otherFilesDecodeOrRejectSafely_data();
    void otherFilesDecodeOrRejectSafely();
    void rejectsWhatIsNotAWindowsBitmap_data();
    void rejectsWhatIsNotAWindowsBitmap();
    void bitfieldPixels_data();
    void bitfieldPixels();
    void compressedAndShortPixels_data();
    void compressedAndShortPixels();
    void compressedDataBoundsThePicture_data();
    void compressedDataBoundsThePicture();
    void loadFromFileErrors_data();
    void loadFromFileErrors();
    void cleanupTestCase();

private:
    // Filled by otherFilesDecodeOrRejectSafely, one line per file, and read in cleanupTestCase.
    // QTest uses one object for the whole run, so the list survives between tests.
    QStringList m_tally;
};

void tst_Bitmap::goodFilesMatchReference_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("references");
    const QList<SuiteEntry> entries = suiteEntries();
    // Skipping inside a data function skips the test that belongs to it.
    if (entries.isEmpty())
        QSKIP("bmpsuite not found in the corpus folder");
    for (const SuiteEntry &entry : entries) {
        if (entry.file.startsWith("g/"))
            QTest::newRow(qPrintable(entry.file)) << entry.file << entry.references;
    }
}

void tst_Bitmap::goodFilesMatchReference()
{
    QFETCH(QString, file);
    QFETCH(QStringList, references);
    BitmapError error = BitmapError::None;
    const QImage image = readWindowsBitmap(readFile(suiteDir() + "/" + file), &error);
    // Both signals are checked, so an image returned together with an error fails as well.
    QVERIFY2(error == BitmapError::None && !image.isNull(), "rejected");
    QStringList differences;
    // The first reference within tolerance ends the test as passed. An entry without references
    // falls through to the failure below.
    for (const QString &reference : references) {
        const int difference = maxDifference(image, QImage(suiteDir() + "/" + reference));
        if (withinTolerance(difference))
            return;
        // Kept for the failure message, where -1 means that the sizes differ or the reference did
        // not load.
        differences << reference + ": " + QString::number(difference);
    }
    QFAIL(qPrintable("no reference matches: " + differences.join(", ")));
}

void tst_Bitmap::otherFilesDecodeOrRejectSafely_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("references");
    const QList<SuiteEntry> entries = suiteEntries();
    if (entries.isEmpty())
        QSKIP("bmpsuite not found in the corpus folder");
    for (const SuiteEntry &entry : entries) {
        // Files under q/ and b/ may be decoded or rejected, so the test checks consistency and
        // size and merely records how the picture compares.
        if (entry.file.startsWith("q/") || entry.file.startsWith("b/"))
            QTest::newRow(qPrintable(entry.file)) << entry.file << entry.references;
    }
}

void tst_Bitmap::otherFilesDecodeOrRejectSafely()
{
    QFETCH(QString, file);
    QFETCH(QStringList, references);
    BitmapError error = BitmapError::None;
    const QImage image = readWindowsBitmap(readFile(suiteDir() + "/" + file), &error);
    // The reader's contract in both directions: a null image exactly when an error is set.
    QCOMPARE(image.isNull(), error != BitmapError::None);
    QString verdict = "rejected";
    if (!image.isNull()) {
        // The limit is in megabytes. Widening it before multiplying matters, since 2048 * 1024 *
        // 1024 no longer fits a 32-bit int.
        QVERIFY(image.sizeInBytes() <= qsizetype(QImageReader::allocationLimit()) * 1024 * 1024);
        verdict = "decoded, no reference";
        for (const QString &reference : references) {
            // Set on each pass and overwritten by a match, so "differs" remains only when no
            // reference fits.
            verdict = "decoded, differs";
            if (withinTolerance(maxDifference(image, QImage(suiteDir() + "/" + reference)))) {
                verdict = "decoded, matches";
                break;
            }
        }
    }
    // The file name ends at the first space; cleanupTestCase cuts the line there.
    m_tally << file + " " + verdict;
}

void tst_Bitmap::rejectsWhatIsNotAWindowsBitmap_data()
{
    QTest::addColumn<QString>("file");
    // The names below are fixed and do not come from EXPECTED.tsv, so the folder is what has to
    // exist.
    if (!QFile::exists(suiteDir()))
        QSKIP("bmpsuite not found in the corpus folder");
    QTest::newRow("bitmap array container") << "x/ba-bm.bmp";
    QTest::newRow("png") << "html/pal8.png";
    QTest::newRow("jpeg") << "html/rgb24.jpg";
    QTest::newRow("html") << "html/bmpsuite.html";
    QTest::newRow("text") << "readme.txt";
}

void tst_Bitmap::rejectsWhatIsNotAWindowsBitmap()
{
    QFETCH(QString, file);
    const std::string path = (suiteDir() + "/" + file).toStdString();
    TBitmap bitmap;
    QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, bitmap.LoadFromFile(path));
    // The bitmap was new, so a failed load must leave it empty.
    QVERIFY(bitmap.Empty());
}

namespace {

// A Windows bitmap file with a 40-byte (or longer) info header, optional masks after it, and
// the given rows of pixel bytes (bottom row first unless height is negative; each row padded
// to 4 bytes here).
QByteArray makeBitmap(int headerSize, int width, int height, int bitCount, quint32 compression,
    const QList<quint32> &masks, const QList<QByteArray> &rows)
{
    // Little-endian, lowest byte first: 0x0000F800 becomes 00 F8 00 00. The explicit length keeps
    // zero bytes, which would otherwise end the string.
    auto le32 = [](quint32 v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        return QByteArray(b, 4);
    };
    auto le16 = [](quint16 v) {
        const char b[2] = {char(v), char(v >> 8)};
        return QByteArray(b, 2);
    };
    // The fields up to the compression take 20 bytes and the zeros complete the 40. A negative
    // height survives the cast as two's complement, so -2 is stored as FE FF FF FF.
    QByteArray info = le32(quint32(headerSize)) + le32(quint32(width)) + le32(quint32(height)) + le16(1)
        + le16(quint16(bitCount)) + le32(compression) + QByteArray(20, '\0');
    QByteArray extra;
    // The list also serves as the palette. A header longer than 40 bytes holds the masks itself,
    // straight after its first 40 bytes; with a 40-byte header they follow it.
    for (quint32 mask : masks)
        (headerSize > 40 ? info : extra) += le32(mask);
    // Fills a long header up to its stated size: four masks bring it to 56 bytes, and a 124-byte
    // header gets 68 zeros more. A 40-byte header is unchanged.
    info.resize(headerSize, '\0');
    QByteArray pixels;
    for (QByteArray row : rows) {
        // Rounds up to a multiple of 4, so 6 bytes become 8. Run-length data is passed as a single
        // row and may therefore gain zeros after its end.
        row.resize((row.size() + 3) / 4 * 4, '\0');
        pixels += row;
    }
    // The 14 bytes are the file header. Three masks after a 40-byte header put the pixels at 66, a
    // 256-entry palette at 1078.
    const quint32 offset = quint32(14 + info.size() + extra.size());
    return "BM" + le32(offset + quint32(pixels.size())) + le32(0) + le32(offset) + info + extra + pixels;
}

// A full 256-entry palette: entry i is grey level i.
QList<quint32> grayPalette()
{
    QList<quint32> gray;
    // All three channels get the same value, so a decoded pixel shows its palette index directly:
    // entry 2 is qRgb(2, 2, 2).
    for (quint32 i = 0; i < 256; ++i)
        gray << (i | i << 8 | i << 16);
    return gray;
}

// The same file under a 64-byte OS/2 2.x info header (its first 40 bytes read as Windows' do).
QByteArray withOs2Header(QByteArray file)
{
    auto setLe32 = [&file](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = char(v >> (8 * i));
    };
    quint32 offset = 0;
    // The old offset is read before anything moves. Going through quint8 stops a byte of 0x80 or
    // more from being sign-extended over the higher bytes.
    for (int i = 0; i < 4; ++i)
        offset |= quint32(quint8(file[10 + i])) << (8 * i);
    // 24 zeros after the first 40 header bytes make 64 and push the palette and pixels back. This
    // precedes writing the file size, which must include them; a pixel offset of 1078 becomes
    // 1102.
    file.insert(14 + 40, QByteArray(24, '\0'));
    setLe32(14, 64);
    setLe32(2, quint32(file.size()));
    setLe32(10, offset + 24);
    return file;
}

// Run-length data that covers every row of width x height with runs of at most 255 pixels of
// colour 1, as an encoder that writes every pixel does; each row ends with an end of line.
QByteArray everyPixelInRuns(int width, int height, bool fourBit)
{
    QByteArray data;
    for (int y = 0; y < height; ++y) {
        // A width of 300 gives runs of 255 and 45. In 4-bit data the colour byte holds two pixels,
        // hence 0x11 for colour 1 in both.
        for (int x = 0; x < width; x += 255)
            data += char(std::min(255, width - x)) + QByteArray(1, fourBit ? '\x11' : '\x01');
        data += QByteArray("\x00\x00", 2);
    }
    return data + QByteArray("\x00\x01", 2);
}

} // namespace

void tst_Bitmap::bitfieldPixels_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QRgb>>("pixels"); // top row first, left to right; empty: rejected
    const QList<quint32> rgb565 = {0xF800, 0x07E0, 0x001F};
    // The words are 0x7C00 and 0x001F: five set bits of red, then of blue. 31 must scale to 255,
    // not to the 248 a plain shift would give.
    QTest::newRow("16-bit default 5-5-5, full channels give 255") << makeBitmap(
        40, 2, 1, 16, 0, {}, {QByteArray("\x00\x7c\x1f\x00", 4)}) << QList<QRgb> {qRgb(255, 0, 0), qRgb(0, 0, 255)};
    // The second word, 0x8410, holds red 16, green 32 and blue 16. 16 * 255 / 31 = 131.6 and 32 *
    // 255 / 63 = 129.5, giving 132 and 130.
    QTest::newRow("16-bit 5-6-5 masks after header") << makeBitmap(40, 2, 1, 16, 3, rgb565,
        {QByteArray("\xe0\x07\x10\x84", 4)}) << QList<QRgb> {qRgb(0, 255, 0), qRgb(132, 130, 132)};
    // The first stored row is the blue one and belongs at the bottom, so red is expected first.
    // The next row stores the same bytes with a negative height and expects the reverse.
    QTest::newRow("bottom-up rows") << makeBitmap(
        40, 1, 2, 16, 3, rgb565, {QByteArray("\x1f\x00", 2), QByteArray("\x00\xf8", 2)})
                                    << QList<QRgb> {qRgb(255, 0, 0), qRgb(0, 0, 255)};
    QTest::newRow("top-down rows") << makeBitmap(
        40, 1, -2, 16, 3, rgb565, {QByteArray("\x1f\x00", 2), QByteArray("\x00\xf8", 2)})
                                   << QList<QRgb> {qRgb(0, 0, 255), qRgb(255, 0, 0)};
    // Bytes are blue, green, red and an unused one. The 0x80 must not become alpha, so the
    // expected pixel is opaque.
    QTest::newRow("32-bit default ignores the fourth byte")
        << makeBitmap(40, 1, 1, 32, 0, {}, {QByteArray("\x01\x02\x03\x80", 4)}) << QList<QRgb> {qRgb(3, 2, 1)};
    // The same four bytes as above, but here a mask claims the fourth one, so 0x80 is the alpha.
    QTest::newRow("32-bit alpha mask in a v5 header")
        << makeBitmap(124, 1, 1, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {QByteArray("\x01\x02\x03\x80", 4)})
        << QList<QRgb> {qRgba(3, 2, 1, 0x80)};
    // The red mask has 11 bits and the pixel is 0xFFE00000, so 2047 has to scale down to 255.
    QTest::newRow("channel wider than 8 bits") << makeBitmap(40, 1, 1, 32, 3, {0xFFE00000, 0x001FFC00, 0x000003FF},
        {QByteArray("\x00\x00\xe0\xff", 4)}) << QList<QRgb> {qRgb(255, 0, 0)};
    // A mask of 0 has no bits to scale; the channel must give 0 and not divide by an empty range.
    QTest::newRow("absent channel is zero") << makeBitmap(40, 1, 1, 16, 3, {0xFF00, 0x00FF, 0},
        {QByteArray("\xff\xff", 2)}) << QList<QRgb> {qRgb(255, 255, 0)};
    // 4 x 4 pixels of 2 bytes need 32 bytes; 8 are there.
    QTest::newRow("truncated pixels rejected")
        << makeBitmap(40, 4, 4, 16, 3, rgb565, {QByteArray(8, '\0')}) << QList<QRgb> {};
    // Cuts the file after the first of the three masks.
    QTest::newRow("masks cut off rejected")
        << makeBitmap(40, 1, 1, 16, 3, {0xF800}, {}).left(14 + 40 + 4) << QList<QRgb> {};
    QTest::newRow("zero width rejected") << makeBitmap(40, 0, 1, 16, 3, rgb565, {QByteArray(4, '\0')})
                                         << QList<QRgb> {};
    // At 4 bytes a pixel this size goes past a signed 64-bit count, so the size calculation itself
    // must not wrap to something small.
    QTest::newRow("huge size rejected without allocating")
        << makeBitmap(40, 0x7FFFFFFF, 0x7FFFFFFF, 32, 0, {}, {QByteArray(4, '\0')}) << QList<QRgb> {};
}

// Decodes the row's file and compares every pixel, or checks that it is rejected.
static void verifyPixels()
{
    // QFETCH reads the current data row by name, so the two tests that call this pass nothing, but
    // their tables must use these column names.
    QFETCH(QByteArray, file);
    QFETCH(QList<QRgb>, pixels);
    BitmapError error = BitmapError::None;
    const QImage image = readWindowsBitmap(file, &error);
    // An empty list stands for rejection, which must come with NotBitmap and no image.
    if (pixels.isEmpty()) {
        QVERIFY(image.isNull());
        QCOMPARE(error, BitmapError::NotBitmap);
        return;
    }
    QCOMPARE(error, BitmapError::None);
    QCOMPARE(qsizetype(image.width()) * image.height(), pixels.size());
    QList<QRgb> got;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            got << image.pixel(x, y);
    }
    QCOMPARE(got, pixels);
}

// clang-format off
void tst_Bitmap::compressedAndShortPixels_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QRgb>>("pixels"); // top row first, left to right; empty: rejected
    const QList<quint32> gray = grayPalette();
    // The whole code stream goes in as one row, with compression 1 and the grey palette, so colour
    // index 1 is expected as g1.
    const auto rle8 = [&](int width, int height, const QByteArray &data) {
        return makeBitmap(40, width, height, 8, 1, gray, {data});
    };
    const QRgb g1 = qRgb(1, 1, 1), g2 = qRgb(2, 2, 2), g3 = qRgb(3, 3, 3);
    // Three pixels of 1 fill the bottom row, 00 00 moves up, then two of 2 and one of 3 fill the
    // top row. The expected list starts with the top row.
    QTest::newRow("rle8 runs, end of line, end of bitmap")
        << rle8(3, 2, QByteArray("\x03\x01\x00\x00\x02\x02\x01\x03\x00\x01", 10))
        << QList<QRgb> {g2, g2, g3, g1, g1, g1};
    // 00 03 announces three literal pixels. The zero after them pads the block to an even length,
    // and 00 01 ends the bitmap.
    QTest::newRow("rle8 absolute block") << rle8(3, 1, QByteArray("\x00\x03\x01\x02\x03\x00\x00\x01", 8))
                                         << QList<QRgb> {g1, g2, g3};
    QTest::newRow("rle8 run past the row end rejected")
        << rle8(3, 1, QByteArray("\x04\x01\x00\x01", 4)) << QList<QRgb> {};
    // The end of line moves past the single row, so the second run has no row to go to.
    QTest::newRow("rle8 run past the last row rejected")
        << rle8(1, 1, QByteArray("\x01\x01\x00\x00\x01\x01\x00\x01", 8)) << QList<QRgb> {};
    QTest::newRow("rle8 absolute block past the row end rejected")
        << rle8(2, 1, QByteArray("\x00\x03\x01\x02\x03\x00\x00\x01", 8)) << QList<QRgb> {};
    // The block promises 5 pixels and the data ends after 2. Four bytes need no padding, so
    // nothing is added after them.
    QTest::newRow("rle8 absolute block cut off rejected")
        << rle8(8, 1, QByteArray("\x00\x05\x01\x02", 4)) << QList<QRgb> {};
    // 00 02 01 05 moves 1 right and 5 up in a picture of 2 rows.
    QTest::newRow("rle8 delta out of the image rejected")
        << rle8(2, 2, QByteArray("\x00\x02\x01\x05\x00\x01", 6)) << QList<QRgb> {};
    QTest::newRow("rle8 under an OS/2 2.x header")
        << withOs2Header(rle8(3, 1, QByteArray("\x03\x02\x00\x01", 4))) << QList<QRgb> {g2, g2, g2};
    QTest::newRow("rle8 stored top-down rejected")
        << makeBitmap(40, 1, -1, 8, 1, gray, {QByteArray("\x01\x01\x00\x01", 4)}) << QList<QRgb> {};
    // A row of 6 bytes is padded to 8, so two rows need 16 and the file has one row.
    QTest::newRow("24-bit pixels cut short rejected")
        << makeBitmap(40, 2, 2, 24, 0, {}, {QByteArray(6, '\x10')}) << QList<QRgb> {};
    QTest::newRow("24-bit complete") << makeBitmap(
        40, 1, 2, 24, 0, {}, {QByteArray("\x01\x02\x03", 3), QByteArray("\x04\x05\x06", 3)})
                                     << QList<QRgb> {qRgb(6, 5, 4), qRgb(3, 2, 1)};
    QTest::newRow("8-bit pixels cut short rejected")
        << makeBitmap(40, 4, 3, 8, 0, gray, {QByteArray(4, '\x01'), QByteArray(4, '\x02')}) << QList<QRgb> {};
    // The claim is 20000 * 10000 * 3 bytes, 600 MB, against 4 bytes of pixels.
    QTest::newRow("tiny file claiming a huge image rejected")
        << makeBitmap(40, 20000, 10000, 24, 0, {}, {QByteArray(4, '\0')}) << QList<QRgb> {};
}
// clang-format on

void tst_Bitmap::bitfieldPixels()
{
    verifyPixels();
}

void tst_Bitmap::compressedAndShortPixels()
{
    verifyPixels();
}

// Compressed data bounds the picture it may claim: about twice what runs of 255 pixels can
// describe (a picture of 256 x 256 or less is always accepted). A 1 KB file claiming 5792 x 5792
// pixels with nothing but the end-of-bitmap mark once cost a second and 200 MB per item naming it.
void tst_Bitmap::compressedDataBoundsThePicture_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");  // empty: rejected
    QTest::addColumn<QRgb>("corner"); // the top right pixel: run data, or the first colour where none
    const QList<quint32> gray = grayPalette();
    // Four bits address 16 colours, so the 4-bit files carry just the first 16 grey levels.
    const QList<quint32> sixteen = gray.mid(0, 16);
    const auto rle8 = [&](int width, int height, const QByteArray &data) {
        return makeBitmap(40, width, height, 8, 1, gray, {data});
    };
    const auto rle4 = [&](int width, int height, const QByteArray &data) {
        return makeBitmap(40, width, height, 4, 2, sixteen, {data});
    };
    const QByteArray endMark("\x00\x01", 2);
    QTest::newRow("rle8 1 KB claiming 5792 x 5792, only the end mark")
        << rle8(5792, 5792, endMark) << QSize() << QRgb(0);
    QTest::newRow("rle4 claiming 5792 x 5792, only the end mark") << rle4(5792, 5792, endMark) << QSize() << QRgb(0);
    QTest::newRow("rle8 under an OS/2 header, only the end mark")
        << withOs2Header(rle8(5792, 5792, endMark)) << QSize() << QRgb(0);
    // If these 200 KB were counted as runs of 255 they would describe about 26 million pixels,
    // within a factor of two of the 33.5 million claimed, and the file would pass.
    QTest::newRow("bytes after the end mark do not count")
        << rle8(5792, 5792, endMark + QByteArray(200 * 1024, '\x01')) << QSize() << QRgb(0);
    // 202 bytes are 101 codes, at most 25755 pixels in runs of 255. Even doubled, that is far
    // below the 255000 claimed.
    QTest::newRow("rle8 rows of end-of-line codes only")
        << rle8(2550, 100, QByteArray(200, '\0') + endMark) << QSize() << QRgb(0);
    // Ten runs and an end of line take 22 bytes a row, 2202 in all: the tightest honest encoding,
    // which the bound must let through.
    QTest::newRow("rle8 every pixel in runs of 255")
        << rle8(2550, 100, everyPixelInRuns(2550, 100, false)) << QSize(2550, 100) << qRgb(1, 1, 1);
    QTest::newRow("rle4 every pixel in runs of 255")
        << rle4(2550, 100, everyPixelInRuns(2550, 100, true)) << QSize(2550, 100) << qRgb(1, 1, 1);
    // 65536 pixels is the largest size accepted without matching data. The undrawn pixels show
    // palette entry 0, black; one column more is rejected.
    QTest::newRow("256 x 256 with only the end mark") << rle8(256, 256, endMark) << QSize(256, 256) << qRgb(0, 0, 0);
    QTest::newRow("257 x 256 with only the end mark rejected") << rle8(257, 256, endMark) << QSize() << QRgb(0);
}

void tst_Bitmap::compressedDataBoundsThePicture()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    QFETCH(QRgb, corner);
    BitmapError error = BitmapError::None;
    const QImage image = readWindowsBitmap(file, &error);
    // A null image reports 0 x 0 while a default QSize is -1 x -1, so the expected value has to be
    // translated.
    QCOMPARE(image.size(), size.isEmpty() ? QSize(0, 0) : size);
    QCOMPARE(error, size.isEmpty() ? BitmapError::NotBitmap : BitmapError::None);
    // Rows are stored bottom-up, so the top right pixel is the last one encoded; its colour shows
    // that decoding reached the end of the data.
    if (!size.isEmpty())
        QCOMPARE(image.pixel(size.width() - 1, 0), corner);
}

void tst_Bitmap::loadFromFileErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cannotOpen"); // else not a bitmap
    QTest::newRow("missing") << "missing.bmp" << true;
    QTest::newRow("folder") << "folder.bmp" << true;
    // Opening a pipe for reading normally waits for a writer. None comes here, so a loader that
    // just opens the path would hang the test.
    QTest::newRow("pipe") << "pipe.bmp" << true;
    QTest::newRow("empty file") << "empty.bmp" << false;
    QTest::newRow("png renamed") << "png.bmp" << false;
}

void tst_Bitmap::loadFromFileErrors()
{
    QFETCH(QString, name);
    QFETCH(bool, cannotOpen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("folder.bmp"));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.bmp")).constData(), 0600), 0);
    // Opening for writing creates the file, and the temporary object closes it at once, leaving it
    // empty.
    QFile(dir.filePath("empty.bmp")).open(QIODevice::WriteOnly);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The format argument overrides the suffix, so this is PNG data under a .bmp name and must be
    // judged by content.
    QVERIFY(picture.save(dir.filePath("png.bmp"), "PNG"));
    QVERIFY(picture.save(dir.filePath("good.bmp"), "BMP"));

    TBitmap bitmap;
    // A successful load first gives the bitmap a content that the failing load must not disturb.
    bitmap.LoadFromFile(dir.filePath("good.bmp").toStdString());
    QCOMPARE(bitmap.Width(), 4);
    const std::string path = dir.filePath(name).toStdString();
    try {
        // The two handlers below separate a path that cannot be opened from a file that opens but
        // holds no bitmap; each also checks that the row expected that kind of error.
        bitmap.LoadFromFile(path);
        QFAIL("no error");
    } catch (const EFOpenError &error) {
        QVERIFY(cannotOpen);
        QCOMPARE(error.Message(), "Cannot open file " + path);
    } catch (const EInvalidGraphic &error) {
        QVERIFY(!cannotOpen);
        QCOMPARE(error.Message(), std::string("Bitmap image is not valid"));
    }
    // On failure the bitmap keeps what it held.
    QCOMPARE(bitmap.image().pixel(1, 1), qRgb(0, 255, 0));
}

void tst_Bitmap::cleanupTestCase()
{
    // Tallies of the suite's questionable and bad files, for the record.
    QMap<QString, int> counts;
    // Each line is reduced to its folder letter and verdict, so "q/name.bmp decoded, matches"
    // counts under "q: decoded, matches".
    for (const QString &line : m_tally) {
        qInfo("%s", qPrintable(line));
        counts[line.left(1) + ": " + line.section(' ', 1, -1)] += 1;
    }
    // QMap iterates in key order, so the totals for b come before those for q. With the suite
    // absent both loops print nothing.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        qInfo("%s: %d", qPrintable(it.key()), it.value());
}

QTEST_MAIN(tst_Bitmap)
#include "tst_bitmap.moc"
