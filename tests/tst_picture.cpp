// Pictures and their graphics: copies on assignment, change and progress notifications,
// palettes of 256-colour bitmaps, loading bitmaps and icons, transparent drawing, drawing on a
// dense screen (from the source pixels, scaled once), fonts and text measurement on a canvas.

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/picture.h"
#include "platform/text/errors.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Gives entry i of the colour table the red value i, so no two indexes share a colour and a wrong
// index or a lost table shows up in a pixel's colour.
QImage indexedImage(int width, int height, int fillIndex)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, 255 - i, (i * 7) & 0xff);
    image.setColorTable(table);
    // For an indexed image this number is stored as the index of every pixel; it is not a colour.
    image.fill(fillIndex);
    return image;
}

QImage trueColourImage(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Black and white columns, each column pixels wide: detail that a copy shrunk to a column of
// less than a pixel loses entirely.
QImage stripes(int width, int height, int column = 1)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // With column = 4, x from 0 to 3 is black and 4 to 7 is white: x / 4 numbers the column
        // and its parity picks the colour.
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x / column) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    return image;
}

// How far the grey levels of the image's middle half spread (their standard deviation): about
// 0 for a flat grey, about 128 for black and white columns.
double detail(const QImage &image)
{
    // Only the middle is measured, so blending at the outer edges does not count. The image must
    // be at least 2 pixels each way, or there is nothing to average.
    const QRect middle(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
    double sum = 0, squares = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const double grey = qGray(image.pixel(x, y));
            sum += grey;
            squares += grey * grey;
        }
    }
    const double count = double(middle.width()) * middle.height();
    const double mean = sum / count;
    // The mean of the squares less the square of the mean. For half 0 and half 255 that is 32512.5
    // - 16256.25, whose root is 127.5. On a flat image rounding can take the difference just below
    // zero, and max keeps the root from becoming NaN.
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

// What graphic draws into the rectangle (0, 0, width, height) of a screen with that pixel ratio,
// in the screen's own pixels.
QImage drawnAt(const TGraphic &graphic, int width, int height, qreal ratio)
{
    // 48 logical pixels at ratio 1.5 make 72 real ones. Tests that work out a device size
    // themselves must round in the same way.
    QImage screen(int(std::lround(width * ratio)), int(std::lround(height * ratio)), QImage::Format_RGB32);
    // Set before the painter is made, so that the painter takes logical coordinates and scales
    // them up to the screen's pixels.
    screen.setDevicePixelRatio(ratio);
    // Blue marks whatever the graphic leaves uncovered; the transparency tests look for it.
    screen.fill(Qt::blue);
    {
        // The inner block ends the painter before the image is changed again and returned.
        QPainter painter(&screen);
        graphic.Draw(painter, QRect(0, 0, width, height));
    }
    screen.setDevicePixelRatio(1);
    return screen;
}

} // namespace

// Checks pictures, bitmaps, icons, fonts and the canvas by drawing into images in memory and
// reading pixels back. Qt Test calls init() before each test and each data row, and a slot ending
// in _data supplies the rows of its namesake. All tests write into the one folder m_dir, which is
// not emptied between them, so a name that stands for a missing file, such as none.bmp, must not
// be written by any other test.
class tst_Picture : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void emptyPictureHasNoSizeAndNoGraphic();
    void setGraphicKeepsCopyAndTellsKind_data();
    void setGraphicKeepsCopyAndTellsKind();
    void assignCopiesAndNotifiesAfterEveryChange();
    void paletteOnlyForIndexedBitmaps_data();
    void paletteOnlyForIndexedBitmaps();
    void loadFromFilePicksGraphicByExtension_data();
    void loadFromFilePicksGraphicByExtension();
    void failedLoadKeepsPictureAndDoesNotNotify_data();
    void failedLoadKeepsPictureAndDoesNotNotify();
    void progressIsRelayedWithItsArguments();
    void newBitmapOfASizeIsBlankWhite();
    void transparentBitmapLeavesOutBottomLeftColour_data();
    void transparentBitmapLeavesOutBottomLeftColour();
    void iconIsAlwaysTransparent();
    void densePixelsComeFromTheSource_data();
    void densePixelsComeFromTheSource();
    void transparentOnADenseScreen();
    void iconOnADenseScreenDrawsItsLargerPicture();
    void largerPictureIsReadOnlyForMorePixels();
    void fontDefaultsAndSizeConversion();
    void canvasMeasuresInItsCurrentFont();
    void canvasWithoutPainterDrawsNothing();

private:
    QString write(const QString &name, const QImage &image, const char *format);
    QString writeBytes(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
};

// The format is named outright, so the extension does not decide the encoding: d.pic can hold BMP
// data. A failed write ends the program through qFatal, because QVERIFY returns without a value
// and cannot be used in a function that has to return one.
QString tst_Picture::write(const QString &name, const QImage &image, const char *format)
{
    const QString path = m_dir.filePath(name);
    if (!image.save(path, format))
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

QString tst_Picture::writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too, since a fixture cut off by accident could pass for a
    // deliberately truncated one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

// When this check fails, Qt Test skips the test that was to follow, so no test runs without its
// folder.
void tst_Picture::init()
{
    QVERIFY(m_dir.isValid());
}

void tst_Picture::emptyPictureHasNoSizeAndNoGraphic()
{
    TPicture picture;
    QVERIFY(picture.Empty());
    QCOMPARE(picture.Graphic(), nullptr);
    QCOMPARE(picture.Bitmap(), nullptr);
    QCOMPARE(picture.Icon(), nullptr);
    // There is no graphic to ask for a size here, and the picture has to answer 0 by itself.
    QCOMPARE(picture.Width(), 0);
    QCOMPARE(picture.Height(), 0);
}

void tst_Picture::setGraphicKeepsCopyAndTellsKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("bitmap") << "bitmap" << 468 << 60;
    QTest::newRow("icon") << "icon" << 32 << 32;
    // A picture is empty when it holds no graphic, not when its graphic has no pixels. TBitmap's
    // own Empty(), tested further down, does go by size.
    QTest::newRow("empty bitmap is still a graphic") << "bitmap" << 0 << 0;
}

void tst_Picture::setGraphicKeepsCopyAndTellsKind()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    std::unique_ptr<TGraphic> graphic;
    if (kind == "bitmap")
        graphic = std::make_unique<TBitmap>(width > 0 ? trueColourImage(width, height, Qt::red) : QImage());
    else
        graphic = std::make_unique<TIcon>(trueColourImage(width, height, Qt::green));

    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TPicture *sender) {
        // A failed check in a handler leaves only the handler. The test is marked as failed but
        // carries on after SetGraphic.
        QCOMPARE(sender, &picture);
        ++changes;
    };
    picture.SetGraphic(graphic.get());
    QCOMPARE(changes, 1);
    QVERIFY(!picture.Empty());
    // A different address shows that the picture made its own copy; the caller still owns the
    // graphic it passed in.
    QVERIFY(picture.Graphic() != graphic.get());
    QCOMPARE(picture.Width(), width);
    QCOMPARE(picture.Height(), height);
    QCOMPARE(picture.Bitmap() != nullptr, kind == "bitmap");
    QCOMPARE(picture.Icon() != nullptr, kind == "icon");

    graphic.reset(); // the picture's copy outlives the original
    QCOMPARE(picture.Width(), width);

    // Taking the graphic away is a change like any other and is notified as well.
    picture.SetGraphic(nullptr);
    QCOMPARE(changes, 2);
    QVERIFY(picture.Empty());
    QCOMPARE(picture.Width(), 0);
}

void tst_Picture::assignCopiesAndNotifiesAfterEveryChange()
{
    TPicture source;
    TBitmap red(trueColourImage(4, 3, Qt::red));
    source.SetGraphic(&red);

    TPicture target;
    int changes = 0;
    // No picture is -1 wide, so this value would give away a handler that was never called.
    int widthSeen = -1;
    target.OnChange = [&](TPicture *sender) {
        ++changes;
        widthSeen = sender->Width(); // notified after the change, not before
    };
    target.Assign(source);
    QCOMPARE(changes, 1);
    QCOMPARE(widthSeen, 4);
    QVERIFY(target.Graphic() != source.Graphic());

    // The source gets another graphic after the copy was made. If the two pictures shared one, the
    // target would now be 9 wide and blue.
    TBitmap blue(trueColourImage(9, 9, Qt::blue));
    source.SetGraphic(&blue);
    QCOMPARE(target.Width(), 4);
    QCOMPARE(target.Bitmap()->image().pixelColor(0, 0), QColor(Qt::red));

    // Assigning a picture to itself must not lose the graphic, as freeing the old one before
    // copying would, and it still counts as a change.
    target.Assign(target);
    QCOMPARE(changes, 2);
    QCOMPARE(target.Width(), 4);

    TPicture empty;
    target.Assign(empty);
    QCOMPARE(changes, 3);
    // The handler already sees the emptied picture, so the notice comes after the graphic is gone.
    QCOMPARE(widthSeen, 0);
    QVERIFY(target.Empty());
}

void tst_Picture::paletteOnlyForIndexedBitmaps_data()
{
    QTest::addColumn<bool>("indexed");
    QTest::newRow("256 colours") << true;
    QTest::newRow("true colour") << false;
}

void tst_Picture::paletteOnlyForIndexedBitmaps()
{
    QFETCH(bool, indexed);
    const QString path
        = write("pic.bmp", indexed ? indexedImage(468, 60, 200) : trueColourImage(468, 60, Qt::red), "BMP");
    TBitmap loaded;
    loaded.LoadFromFile(path.toStdString());
    // Loading must keep the indexed format. An image converted to true colour would look the same
    // but have no palette.
    QCOMPARE(loaded.image().format() == QImage::Format_Indexed8, indexed);
    QCOMPARE(loaded.Palette() != 0, indexed);

    TPicture picture;
    picture.SetGraphic(&loaded);
    // The same questions are put to the picture's copy, since the palette has to survive
    // SetGraphic too.
    QCOMPARE(picture.Graphic()->Palette() != 0, indexed);
    QCOMPARE(picture.Graphic()->PaletteModified(), indexed);
    if (indexed) {
        QCOMPARE(picture.Bitmap()->image().colorCount(), 256);
        // pixel() looks the colour up in the table, so this checks index and table together: entry
        // 200 is red 200, green 55, and blue 1400 & 0xff = 120.
        QCOMPARE(picture.Bitmap()->image().pixel(0, 0), qRgb(200, 55, (200 * 7) & 0xff));
    }
}

void tst_Picture::loadFromFilePicksGraphicByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("icon");
    QTest::newRow("bmp") << "a.bmp" << false;
    // The extension is compared without regard to case; a name ending in ICO must give an icon,
    // not a bitmap.
    QTest::newRow("upper-case ICO") << "b.ICO" << true;
    QTest::newRow("ico") << "c.ico" << true;
    QTest::newRow("other extension is read as bitmap") << "d.pic" << false;
}

void tst_Picture::loadFromFilePicksGraphicByExtension()
{
    QFETCH(QString, name);
    QFETCH(bool, icon);
    QImage image = trueColourImage(16, 16, Qt::magenta);
    const QString path = write(name, image, icon ? "ICO" : "BMP");
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TPicture *) { ++changes; };
    picture.LoadFromFile(path.toStdString());
    // One load gives one notice, even though it creates a graphic and puts it in place.
    QCOMPARE(changes, 1);
    QCOMPARE(picture.Icon() != nullptr, icon);
    QCOMPARE(picture.Bitmap() != nullptr, !icon);
    QCOMPARE(picture.Width(), 16);
    QCOMPARE(picture.Height(), 16);
}

void tst_Picture::failedLoadKeepsPictureAndDoesNotNotify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing bitmap") << "none.bmp" << QByteArray() << "Cannot open file %1";
    // The path exists but is a folder, so it fails on opening and not as a bad image.
    QTest::newRow("folder") << "sub" << QByteArray() << "Cannot open file %1";
    QTest::newRow("text as bitmap") << "text.bmp" << QByteArray("hello") << "Bitmap image is not valid";
    // The length is given because the data holds zero bytes; without it QByteArray would stop at
    // the first one.
    QTest::newRow("truncated bitmap") << "cut.bmp" << QByteArray("BM\x10\0\0\0", 6) << "Bitmap image is not valid";
    QTest::newRow("text as icon") << "text.ico" << QByteArray("hello") << "Bitmap image is not valid";
    QTest::newRow("icon header only") << "head.ico" << QByteArray("\0\0\1\0\1\0", 6) << "Bitmap image is not valid";
    QTest::newRow("missing icon") << "none.ico" << QByteArray() << "Cannot open file %1";
}

void tst_Picture::failedLoadKeepsPictureAndDoesNotNotify()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QString path = m_dir.filePath(name);
    // A row without bytes writes nothing, so its path stays missing, except for "sub", which is
    // made as a folder.
    if (name == "sub")
        QVERIFY(QDir(m_dir.path()).mkpath("sub"));
    else if (!bytes.isEmpty())
        path = writeBytes(name, bytes);

    TPicture picture;
    TBitmap kept(trueColourImage(3, 2, Qt::red));
    picture.SetGraphic(&kept);
    int changes = 0;
    // The handler is attached after the first SetGraphic, so the count covers the load alone and
    // must stay at 0.
    picture.OnChange = [&](TPicture *) { ++changes; };
    try {
        picture.LoadFromFile(path.toStdString());
        // QFAIL leaves the test, so the checks after the catch block run only when an exception
        // was thrown.
        QFAIL("loading did not fail");
    } catch (const Exception &error) {
        // The path is filled in only where the text has a place for it; arg() on a text without %1
        // prints a warning.
        QCOMPARE(QString::fromStdString(error.Message()), message.contains("%1") ? message.arg(path) : message);
    }
    QCOMPARE(changes, 0);
    QVERIFY(picture.Bitmap());
    // The width of 3 belongs to the bitmap set before the load: the old graphic is given up only
    // once the new one has been read.
    QCOMPARE(picture.Width(), 3);
}

void tst_Picture::progressIsRelayedWithItsArguments()
{
    TPicture picture;
    // With no handler set, the call must simply return.
    picture.Progress(nullptr, TProgressStage::psStarting, 0, false, QRect(), "no handler yet");

    int calls = 0;
    picture.OnProgress = [&](const void *sender, TProgressStage stage, unsigned char percent, bool redraw,
                             const QRect &rect, const std::string &message) {
        ++calls;
        // The handler receives the sender as an untyped pointer, so the address is what gets
        // compared.
        QCOMPARE(sender, static_cast<const void *>(&picture));
        QCOMPARE(stage, TProgressStage::psRunning);
        QCOMPARE(percent, static_cast<unsigned char>(40));
        QVERIFY(redraw);
        QCOMPARE(rect, QRect(1, 2, 3, 4));
        QCOMPARE(message, std::string("decoding"));
    };
    picture.Progress(&picture, TProgressStage::psRunning, 40, true, QRect(1, 2, 3, 4), "decoding");
    QCOMPARE(calls, 1);
}

void tst_Picture::newBitmapOfASizeIsBlankWhite()
{
    TBitmap blank(7, 5);
    QCOMPARE(blank.Width(), 7);
    QCOMPARE(blank.Height(), 5);
    // Every pixel is checked because a new QImage starts with undefined contents, and white
    // appears only if it is filled in.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            QCOMPARE(blank.image().pixelColor(x, y), QColor(Qt::white));
    // A width or height of zero or less gives an empty bitmap, not an error.
    QVERIFY(TBitmap(0, 5).Empty());
    QVERIFY(TBitmap(-1, -1).Empty());
}

void tst_Picture::transparentBitmapLeavesOutBottomLeftColour_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::newRow("transparent") << true;
    QTest::newRow("opaque") << false;
}

void tst_Picture::transparentBitmapLeavesOutBottomLeftColour()
{
    QFETCH(bool, transparent);
    QImage image = trueColourImage(4, 4, Qt::green); // bottom-left green is the key colour
    // Red differs from the key colour, so this pixel has to be drawn in both rows.
    image.setPixelColor(1, 1, Qt::red);
    TBitmap bitmap(image);
    bitmap.SetTransparent(transparent);

    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(Qt::blue);
    {
        QPainter painter(&canvas);
        bitmap.Draw(painter, QRect(0, 0, 4, 4));
    }
    QCOMPARE(canvas.pixelColor(1, 1), QColor(Qt::red));
    // The key is read from the bottom-left corner but applies by colour: the green pixel at the
    // bottom right is left out as well.
    QCOMPARE(canvas.pixelColor(3, 3), transparent ? QColor(Qt::blue) : QColor(Qt::green));
}

void tst_Picture::iconIsAlwaysTransparent()
{
    TIcon icon(trueColourImage(8, 8, Qt::red));
    // The request is ignored, so code that handles any graphic may call this on an icon without
    // effect.
    icon.SetTransparent(false);
    QVERIFY(icon.Transparent());
    QCOMPARE(icon.Palette(), HPALETTE(0));
    // An icon without pictures gives an empty TIcon, not an error.
    QVERIFY(TIcon::fromQIcon(QIcon(), 32).Empty());
}

void tst_Picture::densePixelsComeFromTheSource_data()
{
    QTest::addColumn<QSize>("sourceSize");
    QTest::addColumn<int>("column");     // the source's columns, in pixels
    QTest::addColumn<bool>("stretched"); // to 48 x 48, as a list's picture
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("keptSource"); // what the bitmap keeps to draw from
    // False makes no claim: the test checks for visible columns only where this is true.
    QTest::addColumn<bool>("detailShows"); // the columns are seen on the screen
    // clang-format off
    QTest::newRow("list picture, ratio 1: its 48-pixel copy") << QSize(96, 96) << 1 << true << 1.0 << QSize(96, 96) << false;
    // 48 * 1.5 = 72 pixels are drawn from 96 columns. That blurs them but leaves a clear spread of
    // greys.
    QTest::newRow("list picture, ratio 1.5")              << QSize(96, 96)   << 1 << true  << 1.5  << QSize(96, 96)   << true;
    // Here 96 columns fall on 60 pixels, too few to promise that they stay visible.
    QTest::newRow("list picture, ratio 1.25")             << QSize(96, 96)   << 1 << true  << 1.25 << QSize(96, 96)   << false;
    QTest::newRow("list picture, ratio 2: the source")    << QSize(96, 96)   << 1 << true  << 2.0  << QSize(96, 96)   << true;
    // The source is cut down to 3 * 48 = 144 pixels each way, which limits the memory a list
    // picture takes. Its 100 columns are then 1.44 pixels wide. The 96-pixel source above is below
    // that limit and is kept whole.
    QTest::newRow("large source kept at 3 times")         << QSize(400, 300) << 4 << true  << 3.0  << QSize(144, 144) << true;
    QTest::newRow("large source, ratio 1.5")              << QSize(400, 300) << 4 << true  << 1.5  << QSize(144, 144) << false;
    // A bitmap that was never stretched keeps no second image, and its own pixels are scaled.
    QTest::newRow("banner, ratio 1.5: smoothly larger")   << QSize(468, 60)  << 1 << false << 1.5  << QSize(0, 0)     << true;
    // clang-format on
}

void tst_Picture::densePixelsComeFromTheSource()
{
    QFETCH(QSize, sourceSize);
    QFETCH(int, column);
    QFETCH(bool, stretched);
    QFETCH(qreal, ratio);
    QFETCH(QSize, keptSource);
    QFETCH(bool, detailShows);
    const TBitmap loaded(stripes(sourceSize.width(), sourceSize.height(), column));
    TBitmap bitmap;
    if (stretched) {
        TBitmap small;
        // Shrinking 96 one-pixel columns to 48 blends one black and one white into each pixel,
        // which leaves an even grey. StretchFrom keeps the larger pixels beside this copy.
        small.StretchFrom(loaded, 48, 48);
        bitmap.Assign(small); // an item's picture is a copy of the shared one
        // The 48-pixel copy has lost the columns: drawn from it, no screen could show them.
        QVERIFY2(detail(bitmap.image()) < 10, qPrintable(QString::number(detail(bitmap.image()))));
    } else {
        bitmap.Assign(loaded);
    }
    // Assign has to carry the kept pixels along, or a copied list picture would be drawn from its
    // grey 48-pixel image.
    QCOMPARE(bitmap.sourceImage().size(), keptSource);
    const QSize logical(bitmap.Width(), bitmap.Height());
    const QImage drawn = drawnAt(bitmap, logical.width(), logical.height(), ratio);
    const QSize device(int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio)));
    QCOMPARE(drawn.size(), device);
    if (ratio == 1.0) {
        QCOMPARE(drawn, bitmap.image().convertToFormat(QImage::Format_RGB32)); // as it always was
    } else {
        // Scaled once, smoothly, from the pixels kept: not the 1x copy scaled again.
        const QImage &from = stretched ? bitmap.sourceImage() : bitmap.image();
        // The comparison is exact, pixel by pixel. Another size, a second scaling step or a
        // different filter would fail here.
        QCOMPARE(drawn,
            from.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32));
    }
    if (detailShows)
        QVERIFY2(detail(drawn) > 30, qPrintable(QString::number(detail(drawn))));
    if (!stretched) {
        // Made larger smoothly: the columns' edges take greys between black and white.
        int between = 0;
        for (int x = 0; x < drawn.width(); ++x) {
            const int grey = qGray(drawn.pixel(x, drawn.height() / 2));
            // The comparison counts as 1 or 0. Nearest-pixel scaling would leave only 0 and 255
            // and add nothing.
            between += grey > 40 && grey < 215;
        }
        // For the banner, 468 * 1.5 = 702 pixels, so more than 140 of them must be in between.
        QVERIFY2(between > drawn.width() / 5, qPrintable(QString::number(between)));
    }
}

void tst_Picture::transparentOnADenseScreen()
{
    QImage image = stripes(96, 96);
    for (int y = 0; y < 96; ++y) {
        // 24 of 96 columns become 24 * 72 / 96 = 18 pixels on the screen, so x = 5 below lies well
        // inside the key colour.
        for (int x = 0; x < 24; ++x)
            image.setPixel(x, y, qRgb(0, 255, 0)); // the left quarter has the key colour
    }
    image.setPixel(0, 95, qRgb(0, 255, 0));
    TBitmap small;
    // The bitmap passed in is a temporary and gone after this line, so small must hold the larger
    // pixels itself.
    small.StretchFrom(TBitmap(image), 48, 48);
    small.SetTransparent(true);
    const QImage drawn = drawnAt(small, 48, 48, 1.5);
    QCOMPARE(drawn.pixelColor(5, 36), QColor(Qt::blue)); // left out: the screen shows through
    // The strip from 27 to 71 starts past the key colour's edge at 18. Taking in that edge would
    // add contrast of its own and hide lost columns.
    QVERIFY(detail(drawn.copy(27, 0, 45, 72)) > 30);
}

void tst_Picture::iconOnADenseScreenDrawsItsLargerPicture()
{
    QImage flat(32, 32, QImage::Format_ARGB32);
    flat.fill(qRgb(128, 128, 128));
    QIcon qicon;
    qicon.addPixmap(QPixmap::fromImage(flat));
    // The two pictures show different things on purpose: flat grey and wide columns, so the result
    // tells which one was drawn.
    qicon.addPixmap(QPixmap::fromImage(stripes(256, 256, 16)));
    const TIcon icon = TIcon::fromQIcon(qicon, 32);
    QCOMPARE(QSize(icon.Width(), icon.Height()), QSize(32, 32));
    const QImage normal = drawnAt(icon, 32, 32, 1.0);
    QCOMPARE(normal.pixelColor(16, 16), QColor(128, 128, 128)); // its own 32-pixel picture
    // The icon needs 32 * 1.5 = 48 pixels, more than the flat picture has. From the 256-pixel one
    // each column is still 16 * 48 / 256 = 3 pixels wide, while an enlarged flat picture would
    // show no detail.
    const QImage dense = drawnAt(icon, 32, 32, 1.5);
    QVERIFY2(detail(dense) > 30, qPrintable(QString::number(detail(dense))));
}

void tst_Picture::largerPictureIsReadOnlyForMorePixels()
{
    QImage flat(32, 32, QImage::Format_ARGB32);
    flat.fill(qRgb(128, 128, 128));
    const QString small = write("small.png", flat, "PNG");
    const QString large = write("large.png", stripes(256, 256, 16), "PNG");
    // Unlike the icon in the test before, this one is built from file names and does not list its
    // larger picture among its sizes.
    const QIcon icon = iconWithLargerPicture(small, large);
    // What a window system is handed: the small picture alone.
    QCOMPARE(icon.availableSizes(), QList<QSize>() << QSize(32, 32));
    const QImage normal = icon.pixmap(QSize(32, 32), 1.0).toImage();
    QCOMPARE(normal.size(), QSize(32, 32));
    QCOMPARE(normal.pixelColor(16, 16), QColor(128, 128, 128));
    const QImage dense = icon.pixmap(QSize(32, 32), 1.5).toImage();
    // The size asked for is logical and the pixmap's is real: 32 * 1.5 = 48.
    QCOMPARE(dense.size(), QSize(48, 48));
    QVERIFY2(detail(dense) > 30, qPrintable(QString::number(detail(dense))));
    // The About box's icon, from such an icon.
    const QImage drawn = drawnAt(TIcon::fromQIcon(icon, 32), 32, 32, 1.5);
    QVERIFY2(detail(drawn) > 30, qPrintable(QString::number(detail(drawn))));
    QCOMPARE(drawnAt(TIcon::fromQIcon(icon, 32), 32, 32, 1.0).pixelColor(16, 16), QColor(128, 128, 128));
}

void tst_Picture::fontDefaultsAndSizeConversion()
{
    TFont font;
    QCOMPARE(font.Name(), std::string("MS Sans Serif"));
    // A negative height is the size of the letters in pixels. The numbers fit 96 pixels to the
    // inch: 8 points are 8 * 96 / 72 = 10.67, rounded to 11, and 10 points are 13.33, rounded to
    // 13.
    QCOMPARE(font.Height(), -11);
    QCOMPARE(font.Size(), 8);
    QCOMPARE(font.Color(), QColor(Qt::black));
    QCOMPARE(font.Style(), TFontStyles(0));
    QCOMPARE(font.Charset(), DEFAULT_CHARSET);
    font.SetSize(10);
    QCOMPARE(font.Height(), -13);
    // Styles are bit flags joined with "|", so the absent italic is checked as well as the two
    // that were set.
    font.SetStyle(fsUnderline | fsBold);
    const QFont shown = font.toQFont();
    QVERIFY(shown.underline());
    QVERIFY(shown.bold());
    QVERIFY(!shown.italic());
    QCOMPARE(shown.pixelSize(), 13);

    TFont copy;
    copy.Assign(font);
    QVERIFY(copy == font);
}

void tst_Picture::canvasMeasuresInItsCurrentFont()
{
    // The canvas has no painter here, and measuring text has to work without one.
    TCanvas canvas;
    const std::string text = "http://www.example.com/products";
    const int smallWidth = canvas.TextWidth(text);
    const int smallHeight = canvas.TextHeight(text);
    QVERIFY(smallWidth > 0);
    QVERIFY(smallHeight > 0);
    QCOMPARE(canvas.TextWidth(""), 0);

    TFont big;
    // 30 pixels against the default 11, a gap wide enough to show whatever font the system puts in
    // place of the named one.
    big.SetHeight(-30);
    canvas.SetFont(big);
    big.SetHeight(-5); // the canvas kept a copy
    QCOMPARE(canvas.Font().Height(), -30);
    QVERIFY(canvas.TextWidth(text) > smallWidth);
    QVERIFY(canvas.TextHeight(text) > smallHeight);
}

void tst_Picture::canvasWithoutPainterDrawsNothing()
{
    TCanvas canvas;
    TBitmap bitmap(trueColourImage(2, 2, Qt::red));
    // These three calls come before setPainter and must do nothing, without failing. The image
    // below therefore shows only what is drawn after it.
    canvas.TextOut(0, 0, "x");
    canvas.Rectangle(0, 0, 5, 5);
    canvas.StretchDraw(QRect(0, 0, 2, 2), &bitmap);

    QImage target(6, 6, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    canvas.setPainter(&painter);
    // A missing graphic is passed over even when there is a painter.
    canvas.StretchDraw(QRect(0, 0, 2, 2), nullptr);
    // QRect takes a width and a height, so this covers 2 to 5 each way, and the 2 x 2 bitmap is
    // enlarged to 4 x 4.
    canvas.StretchDraw(QRect(2, 2, 4, 4), &bitmap);
    // The rectangle is drawn over the bitmap, so a filled brush would paint out the red checked at
    // (3, 3).
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    // The right and bottom edges are exclusive: 6 puts the outline on 5, where it covers the
    // bitmap's last row and column.
    canvas.Rectangle(0, 0, 6, 6);
    // Painting is ended before the pixels are read. The canvas still refers to this painter, so it
    // must not draw from here on.
    painter.end();
    QCOMPARE(target.pixelColor(0, 0), QColor(Qt::black)); // outline from (0,0)
    QCOMPARE(target.pixelColor(5, 5), QColor(Qt::black)); // to (right-1, bottom-1)
    QCOMPARE(target.pixelColor(1, 1), QColor(Qt::white)); // clear brush: inside untouched
    QCOMPARE(target.pixelColor(3, 3), QColor(Qt::red));   // stretched bitmap
}

// Unlike the path tests, these need an application object, because QPixmap and fonts do not work
// without one.
QTEST_MAIN(tst_Picture)
#include "tst_picture.moc"
