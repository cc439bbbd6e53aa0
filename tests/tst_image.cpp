// The picture control and the graphic-control base: auto size, where the picture is drawn,
// transparency and the opaque flag, double click, click on press and release, palette
// requests to the form, and components found by name on their owner.

#include "platform/app/application.h"
#include "platform/app/component.h"
#include "platform/controls/image.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/text/errors.h"
#include "tests/testdisc.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

// An 8-bit image with a full table of 256 colours, which gives a bitmap made from it a palette to
// request. fill takes a table index here, not a colour: the pixels hold 9, which the table shows
// as qRgb(9, 9, 246).
QImage indexed(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, i, 255 - i);
    image.setColorTable(table);
    image.fill(9);
    return image;
}

/// Counts the palette requests a form receives.
class PaletteRequests : public QObject
{
public:
    // Starts from 0 for every table row, because the test creates its counter as a local.
    int count = 0;

protected:
    // Sees an event before the form does. Returning false lets it travel on, so counting leaves
    // the form's own handling as it is.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QueryNewPaletteEvent::eventType())
            ++count;
        return false;
    }
};

/// Exposes the protected palette request of a graphic control.
class PaletteProbe : public TGraphicControl
{
public:
    using TGraphicControl::RequestPalette;
    using TGraphicControl::TGraphicControl;
};

} // namespace

// A _data function feeds the test of the same name, one run per table row. The placing rules are
// checked first on a plain function and then as pixels of a TImage; the mouse tests show their
// form and wait for it, while property tests use a control without a window. Widgets are locals
// declared parent before child, so a child is destroyed first and its parent does not try to
// delete it.
class tst_Image : public QObject
{
    Q_OBJECT
private slots:
    void pictureDestRectRules_data();
    void pictureDestRectRules();
    void autoSizeTakesPictureSizeKeepingLeftTop_data();
    void autoSizeTakesPictureSizeKeepingLeftTop();
    void switchingAutoSizeOnResizesAtOnce();
    void drawsPictureWhereTheRulesSay_data();
    void drawsPictureWhereTheRulesSay();
    void transparencyPassesToGraphicAndDecidesOpaque_data();
    void transparencyPassesToGraphicAndDecidesOpaque();
    void doubleClickAnywhereFiresOnDblClick_data();
    void doubleClickAnywhereFiresOnDblClick();
    void clickNeedsPressAndReleaseOverControl_data();
    void clickNeedsPressAndReleaseOverControl();
    void handlerErrorGoesToErrorBox();
    void paletteRequestGoesToActiveForm_data();
    void paletteRequestGoesToActiveForm();
    void findComponentIgnoresCase_data();
    void findComponentIgnoresCase();
    void findComponentSkipsOtherWindowsAndOwner();
    void cursorNumbersMapToShapes_data();
    void cursorNumbersMapToShapes();
};

// Stretching fills the control whatever center says. Otherwise the picture keeps its size, at 0, 0
// or, when centred, at (control - picture) / 2 in both directions.
void tst_Image::pictureDestRectRules_data()
{
    QTest::addColumn<QSize>("control");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QRect>("expected"); // left, top, right + 1 - left, ...
    QTest::newRow("stretch wins over center") << QSize(50, 40) << QSize(10, 10) << true << true << QRect(0, 0, 50, 40);
    QTest::newRow("top-left") << QSize(50, 40) << QSize(10, 12) << false << false << QRect(0, 0, 10, 12);
    QTest::newRow("centred even margin") << QSize(50, 40) << QSize(10, 20) << false << true << QRect(20, 10, 10, 20);
    // 11 - 4 = 7 and 7 / 2 = 3, so 3 pixels are left over before the picture and 4 after it.
    QTest::newRow("odd margin falls right") << QSize(11, 11) << QSize(4, 4) << false << true << QRect(3, 3, 4, 4);
    // (421 - 468) / 2 = -47 / 2 = -23, as integer division drops the fraction toward zero;
    // rounding down would give -24. Vertically (87 - 60) / 2 = 13.
    QTest::newRow("overhang truncates toward zero")
        << QSize(421, 87) << QSize(468, 60) << false << true << QRect(-23, 13, 468, 60);
    // (10 - 13) / 2 = -1, so one pixel hangs over at the left and top, two at the right and
    // bottom.
    QTest::newRow("odd overhang") << QSize(10, 10) << QSize(13, 13) << false << true << QRect(-1, -1, 13, 13);
    // An empty picture is still centred: 9 / 2 = 4, with a rectangle of no size.
    QTest::newRow("empty picture centred") << QSize(9, 9) << QSize(0, 0) << false << true << QRect(4, 4, 0, 0);
}

void tst_Image::pictureDestRectRules()
{
    QFETCH(QSize, control);
    QFETCH(QSize, picture);
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(QRect, expected);
    QCOMPARE(pictureDestRect(control.width(), control.height(), picture.width(), picture.height(), stretch, center),
        expected);
}

void tst_Image::autoSizeTakesPictureSizeKeepingLeftTop_data()
{
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("auto size") << true << QSize(468, 60) << QSize(468, 60);
    QTest::newRow("no auto size") << false << QSize(468, 60) << QSize(105, 105);
    // Without this exception a control with an empty picture would shrink to nothing.
    QTest::newRow("empty picture keeps size") << true << QSize(0, 0) << QSize(105, 105);
}

void tst_Image::autoSizeTakesPictureSizeKeepingLeftTop()
{
    QFETCH(bool, autoSize);
    QFETCH(QSize, picture);
    QFETCH(QSize, expected);
    QWidget form;
    TImage image(&form);
    image.SetBounds(8, 16, 105, 105);
    image.SetAutoSize(autoSize);
    // Switching auto size on while there is no picture must leave the bounds alone.
    QCOMPARE(image.size(), QSize(105, 105));
    TBitmap bitmap(picture.isEmpty() ? QImage() : filled(picture.width(), picture.height(), Qt::red));
    // Setting the graphic is what triggers the resize; nothing else is called on the control
    // before the checks.
    image.Picture().SetGraphic(&bitmap);
    QCOMPARE(image.size(), expected);
    QCOMPARE(image.pos(), QPoint(8, 16));
}

// Auto size has to act at three moments: when it is switched on with a picture present, when the
// graphic changes, and when a whole picture is assigned. This covers the first and the last.
void tst_Image::switchingAutoSizeOnResizesAtOnce()
{
    TImage image;
    TBitmap bitmap(filled(30, 20, Qt::red));
    image.Picture().SetGraphic(&bitmap);
    // 105 by 105 is the size of a new control, and a picture does not change it while auto size is
    // off.
    QCOMPARE(image.size(), QSize(105, 105));
    image.SetAutoSize(true);
    QCOMPARE(image.size(), QSize(30, 20));

    TPicture other;
    TBitmap big(filled(40, 50, Qt::blue));
    other.SetGraphic(&big);
    image.SetPicture(other);
    QCOMPARE(image.size(), QSize(40, 50));
    // SetPicture must copy: sharing the graphic with other would tie two pictures to one object.
    QVERIFY(image.Picture().Graphic() != other.Graphic());
}

// The points sit on either side of an edge of a 4 by 4 picture in a 10 by 10 control. At the top
// left it covers 0 to 3, so (4, 4) is the first point outside; centred it starts at (10 - 4) / 2 =
// 3, so (2, 2) is the last one before it.
void tst_Image::drawsPictureWhereTheRulesSay_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("outside");
    QTest::newRow("top-left") << false << false << QPoint(0, 0) << QPoint(4, 4);
    QTest::newRow("centred") << false << true << QPoint(3, 3) << QPoint(2, 2);
    // A stretched picture reaches the last pixel and leaves no point outside; the negative
    // position marks that and skips the second check.
    QTest::newRow("stretched") << true << false << QPoint(9, 9) << QPoint(-1, -1);
}

void tst_Image::drawsPictureWhereTheRulesSay()
{
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);
    QWidget form;
    form.setAutoFillBackground(true);
    QPalette palette;
    // A known background colour, so that a pixel the picture leaves uncovered can be told from a
    // painted one.
    palette.setColor(QPalette::Window, Qt::white);
    form.setPalette(palette);
    form.resize(10, 10);
    TImage image(&form);
    image.SetBounds(0, 0, 10, 10);
    image.SetStretch(stretch);
    image.SetCenter(center);
    TBitmap bitmap(filled(4, 4, Qt::red));
    image.Picture().SetGraphic(&bitmap);
    // Grabbing the form renders its children into the image too, without showing a window.
    const QImage shot = form.grab().toImage();
    QCOMPARE(shot.pixelColor(inside), QColor(Qt::red));
    if (outside.x() >= 0)
        QCOMPARE(shot.pixelColor(outside), QColor(Qt::white));
}

// The control counts as opaque when its graphic is not transparent and covers it, by being
// stretched or by being at least 10 by 10. One short side is enough to fail: 9 by 20 leaves a
// column bare, 20 by 9 a row.
void tst_Image::transparencyPassesToGraphicAndDecidesOpaque_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("opaque");
    QTest::newRow("covers the control") << QSize(20, 20) << false << false << false << true;
    QTest::newRow("exactly the control") << QSize(10, 10) << false << false << false << true;
    QTest::newRow("narrower") << QSize(9, 20) << false << false << false << false;
    QTest::newRow("lower") << QSize(20, 9) << false << false << false << false;
    QTest::newRow("small but stretched") << QSize(2, 2) << false << false << true << true;
    QTest::newRow("transparent") << QSize(20, 20) << false << true << false << false;
    // An icon reports itself transparent even when SetTransparent(false) was called, so stretching
    // it over the whole control does not make it opaque.
    QTest::newRow("icon is transparent") << QSize(20, 20) << true << false << true << false;
}

void tst_Image::transparencyPassesToGraphicAndDecidesOpaque()
{
    QFETCH(QSize, picture);
    QFETCH(bool, icon);
    QFETCH(bool, transparent);
    QFETCH(bool, stretch);
    QFETCH(bool, opaque);
    TImage image;
    image.SetBounds(0, 0, 10, 10);
    image.SetStretch(stretch);
    // Set before there is a graphic, so the control has to remember the flag and pass it to the
    // one that comes later.
    image.SetTransparent(transparent);
    const QImage pixels = filled(picture.width(), picture.height(), Qt::red);
    if (icon) {
        // The graphic ends with this block but is read through Picture() afterwards, so the
        // picture must keep its own copy.
        TIcon graphic(pixels);
        image.Picture().SetGraphic(&graphic);
    } else {
        TBitmap graphic(pixels);
        image.Picture().SetGraphic(&graphic);
    }
    QCOMPARE(image.Picture().Graphic()->Transparent(), transparent || icon);
    QCOMPARE((image.ControlStyle() & csOpaque) != 0, opaque);
    // With this attribute Qt does not erase the background before painting. It must therefore
    // agree with csOpaque: set on a control that leaves pixels bare, it would let old contents
    // show through.
    QCOMPARE(image.testAttribute(Qt::WA_OpaquePaintEvent), opaque);

    // Without a graphic nothing covers the control, so the opaque flag must go, while the other
    // style flags stay.
    image.Picture().SetGraphic(nullptr);
    QVERIFY(!(image.ControlStyle() & csOpaque));
    QVERIFY(image.ControlStyle() & csReplicatable);
}

void tst_Image::doubleClickAnywhereFiresOnDblClick_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::newRow("on the picture") << QPoint(2, 2);
    QTest::newRow("beside the picture") << QPoint(50, 50);
    // The control is 100 by 80, so (99, 79) is its last pixel; the picture covers just 5 by 5.
    QTest::newRow("last pixel") << QPoint(99, 79);
}

void tst_Image::doubleClickAnywhereFiresOnDblClick()
{
    QFETCH(QPoint, at);
    QWidget form;
    form.resize(120, 100);
    TImage image(&form);
    image.setObjectName("SImg");
    image.SetBounds(0, 0, 100, 80);
    TBitmap bitmap(filled(5, 5, Qt::red));
    image.Picture().SetGraphic(&bitmap);
    int doubles = 0;
    int clicks = 0;
    image.OnDblClick = [&] { ++doubles; };
    image.OnClick = [&] { ++clicks; };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseDClick(&image, Qt::LeftButton, {}, at);
    QCOMPARE(doubles, 1);
    QCOMPARE(clicks, 0); // the double click's own press gives no second click
    // The count stays at 1, as the right button does not double click.
    QTest::mouseDClick(&image, Qt::RightButton, {}, at);
    QCOMPARE(doubles, 1);
}

void tst_Image::clickNeedsPressAndReleaseOverControl_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left press and release") << Qt::LeftButton << QPoint(5, 5) << 1;
    // x = 150 is outside the control, which is 100 wide, but still inside the form.
    QTest::newRow("released outside") << Qt::LeftButton << QPoint(150, 5) << 0;
    QTest::newRow("right button") << Qt::RightButton << QPoint(5, 5) << 0;
}

void tst_Image::clickNeedsPressAndReleaseOverControl()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);
    QWidget form;
    form.resize(200, 100);
    TImage image(&form);
    image.SetBounds(0, 0, 100, 80);
    int seen = 0;
    image.OnClick = [&] { ++seen; };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mousePress(&image, button, {}, QPoint(5, 5));
    QTest::mouseRelease(&image, button, {}, releaseAt);
    QCOMPARE(seen, clicks);
    // The press ended with the release before it, so this one must not count, even though it lies
    // over the control.
    QTest::mouseRelease(&image, button, {}, QPoint(5, 5)); // a release without a press
    QCOMPARE(seen, clicks);
}

void tst_Image::handlerErrorGoesToErrorBox()
{
    std::vector<std::string> shown;
    // The recorder receives the text meant for the message box, so the test can read it.
    Application().setBoxRecorder(
        [&](MessageKind, const std::string &, const std::string &text) { shown.push_back(text); });
    QWidget form;
    form.resize(50, 50);
    TImage image(&form);
    image.SetBounds(0, 0, 50, 50);
    image.OnDblClick = [] { throw EInvalidOperation("Must be Bitmap"); };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseDClick(&image, Qt::LeftButton, {}, QPoint(3, 3));
    // The recorder refers to the local shown, so it must go before this function returns. It is
    // removed ahead of the comparison because a failing QCOMPARE returns at once.
    Application().setBoxRecorder(nullptr);
    // The error's text gains a full stop on its way to the box.
    QCOMPARE(shown, std::vector<std::string> {"Must be Bitmap."});
}

// A request succeeds when the graphic has a changed palette and the form is active; success clears
// the modified flag. On a form that is not shown the flag stays set, so the request can be made
// again later, whereas a bitmap without a palette has nothing to ask for and loses the flag.
void tst_Image::paletteRequestGoesToActiveForm_data()
{
    QTest::addColumn<bool>("indexedPicture");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("modifiedAfter");
    QTest::addColumn<int>("requests");
    QTest::newRow("active form, posted") << true << true << false << true << false << 1;
    QTest::newRow("active form, sent while drawing") << true << true << true << true << false << 1;
    QTest::newRow("form not shown") << true << false << false << false << true << 0;
    QTest::newRow("no palette clears flag") << false << true << false << false << false << 0;
}

void tst_Image::paletteRequestGoesToActiveForm()
{
    QFETCH(bool, indexedPicture);
    QFETCH(bool, shown);
    QFETCH(bool, drawing);
    QFETCH(bool, result);
    QFETCH(bool, modifiedAfter);
    QFETCH(int, requests);
    QWidget form;
    form.resize(40, 40);
    PaletteRequests counter;
    form.installEventFilter(&counter);
    PaletteProbe control(&form);
    if (shown) {
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    TBitmap bitmap(indexedPicture ? indexed(4, 4) : filled(4, 4, Qt::red));
    bitmap.SetPaletteModified(true);
    QCOMPARE(control.RequestPalette(&bitmap, drawing), result);
    QCOMPARE(bitmap.PaletteModified(), modifiedAfter);
    // While drawing, the event is sent and has been counted by the time the call returns.
    // Otherwise it is posted and arrives once the event loop runs, so the test has to wait for it.
    if (drawing)
        QCOMPARE(counter.count, requests); // handled at once
    else
        QTRY_COMPARE(counter.count, requests);
    // After a successful request the flag is clear, so the same bitmap asks for nothing more. A
    // null graphic is accepted and gives false.
    QCOMPARE(control.RequestPalette(&bitmap, drawing), false); // nothing new to realise
    QCOMPARE(control.RequestPalette(nullptr, drawing), false);
}

void tst_Image::findComponentIgnoresCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found"); // empty: nothing
    QTest::newRow("exact") << "Image2"
                           << "Image2";
    QTest::newRow("lower case") << "image2"
                                << "Image2";
    QTest::newRow("upper case") << "IMAGE4"
                                << "Image4";
    QTest::newRow("nested in a panel") << "image4"
                                       << "Image4";
    QTest::newRow("missing") << "image3"
                             << "";
    // One widget in the tree has no name. An empty name must not match it.
    QTest::newRow("empty name") << ""
                                << "";
    QTest::newRow("prefix is not a match") << "image"
                                           << "";
}

void tst_Image::findComponentIgnoresCase()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    QWidget form;
    QWidget panel(&form);
    panel.setObjectName("Panel2");
    TImage image2(&panel);
    image2.setObjectName("Image2");
    // An unnamed widget between the form and Image4 must not stop the search from going deeper.
    QWidget unnamed(&form);
    TImage image4(&unnamed);
    image4.setObjectName("Image4");
    QObject *result = FindComponent(&form, name.toStdString());
    if (found.isEmpty())
        QCOMPARE(result, nullptr);
    else
        QCOMPARE(result ? result->objectName() : QString("(nothing)"), found);
}

// A dialog owned by the form is itself found by name, but its contents belong to the dialog and
// are found just when the search starts there. The starting object is not a match for its own
// name, and a null one gives null.
void tst_Image::findComponentSkipsOtherWindowsAndOwner()
{
    QWidget form;
    form.setObjectName("Form1");
    QWidget dialog(&form, Qt::Dialog);
    dialog.setObjectName("AboutDialog");
    TImage inDialog(&dialog);
    inDialog.setObjectName("Image1");
    QCOMPARE(FindComponent(&form, "form1"), nullptr);
    QCOMPARE(FindComponent(&form, "image1"), nullptr);
    QCOMPARE(FindComponent(&form, "aboutdialog"), &dialog);
    QCOMPARE(FindComponent(&dialog, "IMAGE1"), &inDialog);
    QCOMPARE(FindComponent(nullptr, "image1"), nullptr);

    TImage first(&form);
    first.setObjectName("Twin");
    TImage second(&form);
    second.setObjectName("TWIN");
    // Names that differ in letter case alone are the same to the search; the child created first
    // wins.
    QCOMPARE(FindComponent(&form, "twin"), &first);
}

void tst_Image::cursorNumbersMapToShapes_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("shape");
    QTest::newRow("default") << crDefault << int(Qt::ArrowCursor);
    QTest::newRow("hand point") << crHandPoint << int(Qt::PointingHandCursor);
    QTest::newRow("drag") << crDrag << int(Qt::DragMoveCursor);
    QTest::newRow("hourglass") << crHourGlass << int(Qt::WaitCursor);
    // A number without a shape falls back to the arrow.
    QTest::newRow("unknown number") << 7 << int(Qt::ArrowCursor);
}

void tst_Image::cursorNumbersMapToShapes()
{
    QFETCH(int, cursor);
    QFETCH(int, shape);
    QCOMPARE(int(cursorShape(cursor)), shape);
    TImage image;
    image.SetCursor(cursor);
    // The number is kept as given, even 7, although the arrow is shown for it.
    QCOMPARE(image.Cursor(), cursor);
    QCOMPARE(int(image.cursor().shape()), shape);
    // With crDefault no cursor is set on the widget, so Qt lets it take its parent's. An unknown
    // number does set one: the arrow.
    QCOMPARE(image.testAttribute(Qt::WA_SetCursor), cursor != crDefault);
}

// Creates the QApplication that the widgets need and runs the suite. The moc output is included
// after it because the class with Q_OBJECT lives in this source file.
QTEST_MAIN(tst_Image)
#include "tst_image.moc"
