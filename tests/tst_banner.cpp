// The banner: its geometry and choice rules as tables, construction and setters, choosing from
// the owner's pictures and from an image list, reseeding, painting (order, fonts, failures),
// hover, hint and click through the recording shell, picture changes, palettes and progress.

#include "components/banner.h"
#include "platform/app/application.h"
#include "platform/controls/image.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/imagelist.h"
#include "platform/shell/shell.h"
#include "platform/text/random.h"
#include "tests/bannerhover.h"
#include "tests/testdisc.h"
#include "tests/tooltip.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QTest>

#include <set>

namespace {

// Makes a picture of one palette index throughout. Entry i of the table is (i, 128, 255 - i), so
// index 3 shows as (3, 128, 252), the colour banner1Geometry looks for. The 8-bit format is also
// what gives the palette tests a picture with a palette.
QImage indexed(int width, int height, int index)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, 128, 255 - i);
    image.setColorTable(table);
    image.fill(index);
    return image;
}

// Hands over the address of a bitmap that ends with this function, while callers go on reading the
// banner's picture afterwards. The helper therefore depends on SetGraphic not keeping the pointer.
void setPicture(Tbanner &banner, const QImage &image)
{
    const TBitmap bitmap(image);
    banner.Picture().SetGraphic(&bitmap);
}

/// Paints the banner alone onto magenta, so that whatever it leaves unpainted stays magenta.
QImage paint(Tbanner &banner)
{
    QImage target(banner.size(), QImage::Format_ARGB32);
    target.fill(Qt::magenta);
    // Passing DrawChildren without DrawWindowBackground stops Qt from filling the background
    // first; with the default flags the magenta would be overwritten and tests for unpainted areas
    // would prove nothing. render() runs the paint before it returns, so picturerect and textrect
    // can be read straight after.
    banner.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
    return target;
}

// Accepts pixels close to pure blue and leaves room for smoothed glyph edges. Magenta and white
// fail on red, and the indexed picture's (3, 128, 252) fails because its green is not below 90, so
// neither a background nor that picture can pass for link text.
bool isLinkBlue(QColor colour)
{
    return colour.blue() > 200 && colour.red() < 90 && colour.green() < 90;
}

// Counts link-coloured pixels inside an area clipped to the image. QRect's right and bottom are
// inclusive, hence the <= and the -1. An area wholly outside the image, or an empty one, leaves a
// loop with no steps and gives 0 instead of reading out of bounds.
int countLinkBlue(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            count += isLinkBlue(image.pixelColor(x, y));
    return count;
}

/// The launcher window's arrangement in small: a form owning a panel with two hidden pictures
/// and the banner.
struct BannerForm
{
    // Held by value and the Qt ancestor of the widgets below, so destroying a BannerForm deletes
    // them; the pointers are for access and must not be deleted.
    QWidget form;
    QWidget *panel;
    TImage *image2;
    TImage *image4;
    Tbanner *banner;

    // Builds the controls with the form as constructor argument and then moves them into the
    // panel, so the owner handed to the constructor and the widget parent are different objects.
    // Nothing is shown here; a test that needs pointer or key events shows the form itself, after
    // its own setup.
    BannerForm()
    {
        form.setObjectName("Form1");
        form.resize(440, 120);
        panel = new QWidget(&form);
        panel->setObjectName("Panel2");
        panel->setGeometry(0, 0, 430, 95);
        image2 = new TImage(&form);
        // The object names are what the image names in Setlistofimages are matched against. They
        // are capitalised here and lower case in most tests, which works because the match ignores
        // case.
        image2->setObjectName("Image2");
        image2->setParent(panel);
        image2->SetAutoSize(true);
        image2->hide();
        // Red for Image2 and green for Image4, both 468 x 60: a single pixel of the banner's
        // picture then tells which one was chosen.
        setImage(image2, filled(468, 60, Qt::red));
        image4 = new TImage(&form);
        image4->setObjectName("Image4");
        image4->setParent(panel);
        image4->SetAutoSize(true);
        image4->hide();
        setImage(image4, filled(468, 60, Qt::green));
        banner = new Tbanner(&form);
        banner->setObjectName("banner1");
        banner->setParent(panel);
    }

    // Static so that a test can swap a hidden picture later. The banner does not follow such a
    // swap by itself; it takes the new picture at its next choice, as
    // clickOpensAddressOnlyWhileHot does with a second ChooseImage.
    static void setImage(TImage *image, const QImage &pixels)
    {
        const TBitmap bitmap(pixels);
        image->Picture().SetGraphic(&bitmap);
    }
};

/// Counts the palette requests a form receives.
class PaletteRequests : public QObject
{
public:
    int count = 0;

protected:
    // Watches the events of the object it is installed on. Returning false lets the event go on to
    // its receiver, so counting does not change how the form answers it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QueryNewPaletteEvent::eventType())
            ++count;
        return false;
    }
};

} // namespace

// Tests of the banner, run by Qt Test. A slot whose name ends in _data fills a table, and the slot
// of the same name without the ending runs once per row, fetching the columns by name. Around
// these runs init and cleanup swap the process-wide shell, message box recorder and random clock,
// so the tests share those three and the two members below, and no banner survives from one run to
// the next.
class tst_Banner : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pictureRectRules_data();
    void pictureRectRules();
    void linkTextRectRules_data();
    void linkTextRectRules();
    void overIsStrictOnAllSides_data();
    void overIsStrictOnAllSides();
    void addressRules_data();
    void addressRules();

    void constructionGivesInitialState();
    void settersRunPictureChangedOrOnlyStore_data();
    void settersRunPictureChangedOrOnlyStore();
    void sourceimageSetterChoosesEvenWhenUnchanged();
    void fonthtmlCopiesIntoLinkFontAndControlFont();

    void chooseFromOwnersPictures_data();
    void chooseFromOwnersPictures();
    void chooseWithoutMatchKeepsPictureButTakesDraw_data();
    void chooseWithoutMatchKeepsPictureButTakesDraw();
    void noChoiceChangesNothing_data();
    void noChoiceChangesNothing();
    void chooseFromImageList();
    void everyChoiceReseedsFromClock();
    void sameMillisecondDrawsSameIndex();
    void drawsCoverEveryEntry();
    void bannerWithoutOwnerChoosesNothing();
    void sethtmlstrRules_data();
    void sethtmlstrRules();

    void firstPaintMeasuresInDefaultFont();
    void banner1Geometry();
    void textIsDrawnBeforePictureAndBackgroundIsLeft_data();
    void textIsDrawnBeforePictureAndBackgroundIsLeft();
    void emptyPictureBecomesBlankWhiteBitmap();
    void nonBitmapPictureFailsOnlyWithShowHtml_data();
    void nonBitmapPictureFailsOnlyWithShowHtml();
    void designOutlineOnlyWhileDesigning_data();
    void designOutlineOnlyWhileDesigning();

    void hoverUsesStrictRectanglesAndCursors_data();
    void hoverUsesStrictRectanglesAndCursors();
    void clickOpensAddressOnlyWhileHot_data();
    void clickOpensAddressOnlyWhileHot();
    void clickWorksOutTargetAfresh();
    void hintShowsTheAddressWhereAClickOpensIt_data();
    void hintShowsTheAddressWhereAClickOpensIt();
    void readsAsALinkNamedByTheAddressItOpens();
    void keysOnTheFocusedBannerOpenItsAddress_data();
    void keysOnTheFocusedBannerOpenItsAddress();

    void pictureChangedSizesAndDecidesOpaque_data();
    void pictureChangedSizesAndDecidesOpaque();
    void paletteOfIndexedPictureIsRequested_data();
    void paletteOfIndexedPictureIsRequested();
    void progressRedrawsOnlyWithIncrementalDisplay_data();
    void progressRedrawsOnlyWithIncrementalDisplay();

private:
    // Receives the open requests in place of a real shell, so a click in a test launches nothing.
    // It is installed by address, so it has to outlive the installation; being a member, it does.
    RecordingShell m_shell;
    // Texts of the message boxes reported since init, in order of arrival.
    std::vector<std::string> m_errors;
};

// Qt Test calls this before each test function run, and so before each data row. Clearing both
// records lets tests compare total counts such as "one request" without regard to earlier rows.
void tst_Banner::init()
{
    m_shell.requests.clear();
    m_errors.clear();
    setShellBackend(&m_shell);
    // The lambda captures this object, so cleanup must take it out again before the object goes.
    Application().setBoxRecorder(
        [this](MessageKind, const std::string &, const std::string &text) { m_errors.push_back(text); });
    setRandomClock(nullptr);
}

// Runs even when a check has failed and left the test early, so the globals are reset on that path
// too. This matters for the clock: tests install lambdas that refer to their own locals, which are
// gone once the test returns.
void tst_Banner::cleanup()
{
    setShellBackend(nullptr);
    Application().setBoxRecorder(nullptr);
    setRandomClock(nullptr);
}

// Rectangles are written Left, Top, Right, Bottom with Right and Bottom exclusive, so Right - Left
// is the width: 445 - (-23) = 468. Stretch takes precedence over center, and right to left mirrors
// the left-to-right result within the control.
void tst_Banner::pictureRectRules_data()
{
    QTest::addColumn<QSize>("control");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QList<int>>("expected"); // Left, Top, Right, Bottom
    QTest::addColumn<bool>("rightToLeft");
    // Left is (421 - 468) / 2 = -47 / 2 = -23, because C++ integer division drops the fraction
    // toward zero; rounding down would give -24. Top is (87 - 60) / 2 = 13.
    QTest::newRow("banner1: overhang truncates toward zero")
        << QSize(421, 87) << QSize(468, 60) << false << true << QList<int> {-23, 13, 445, 73} << false;
    // One pixel wider, -46 / 2 is exactly -23, so 421 and 422 give the same rectangle.
    QTest::newRow("banner1 at 422 wide") << QSize(422, 87) << QSize(468, 60) << false << true
                                         << QList<int> {-23, 13, 445, 73} << false;
    // Both directions overhang by an odd amount: (10 - 13) / 2 = -1 and (10 - 15) / 2 = -2.
    QTest::newRow("odd overhang") << QSize(10, 10) << QSize(13, 15) << false << true << QList<int> {-1, -2, 12, 13}
                                  << false;
    // (11 - 4) / 2 = 3 leaves 4 pixels on the right, and (12 - 3) / 2 = 4 leaves 5 below.
    QTest::newRow("odd margin falls right and bottom")
        << QSize(11, 12) << QSize(4, 3) << false << true << QList<int> {3, 4, 7, 7} << false;
    QTest::newRow("stretch: the client rectangle")
        << QSize(421, 87) << QSize(468, 60) << true << true << QList<int> {0, 0, 421, 87} << false;
    QTest::newRow("top-left") << QSize(421, 87) << QSize(468, 60) << false << false << QList<int> {0, 0, 468, 60}
                              << false;
    // A picture without size still gets a position: 105 / 2 = 52, giving a rectangle of no area in
    // the middle.
    QTest::newRow("empty picture centred")
        << QSize(105, 105) << QSize(0, 0) << false << true << QList<int> {52, 52, 52, 52} << false;
    // The right edges meet: Left is 421 - 100 = 321.
    QTest::newRow("right to left: top-right")
        << QSize(421, 87) << QSize(100, 60) << false << false << QList<int> {321, 0, 421, 60} << true;
    // The left-to-right result -23..445 is mirrored in a width of 421: Left is 421 - 445 = -24 and
    // Right is 421 + 23 = 444. The odd pixel thus changes sides, which a second plain centring
    // would not do.
    QTest::newRow("right to left: centred from the right, overhang mirrored")
        << QSize(421, 87) << QSize(468, 60) << false << true << QList<int> {-24, 13, 444, 73} << true;
    QTest::newRow("right to left: stretch is the client rectangle")
        << QSize(421, 87) << QSize(468, 60) << true << false << QList<int> {0, 0, 421, 87} << true;
}

void tst_Banner::pictureRectRules()
{
    QFETCH(QSize, control);
    QFETCH(QSize, picture);
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(QList<int>, expected);
    QFETCH(bool, rightToLeft);
    const TRect rect = BannerPictureRect(control.width(), control.height(), picture.width(), picture.height(), stretch,
        center, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The outer parentheses keep the preprocessor from splitting the braced list at its commas
    // into extra macro arguments.
    QCOMPARE((QList<int> {rect.Left, rect.Top, rect.Right, rect.Bottom}), expected);
}

// The text box starts at the picture's bottom edge and is placed horizontally by the same centring
// and mirroring as the picture. Its height is not limited to the control, so the box may reach
// below what can be seen.
void tst_Banner::linkTextRectRules_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pictureBottom");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<bool>("rightToLeft");
    // (421 - 120) / 2 = 301 / 2 = 150, and 73 + 13 = 86 for the bottom.
    QTest::newRow("centred under picture")
        << 421 << 73 << QSize(120, 13) << false << true << QList<int> {150, 73, 270, 86} << false;
    QTest::newRow("centred, odd margin") << 421 << 73 << QSize(100, 13) << false << true
                                         << QList<int> {160, 73, 260, 86} << false;
    // Text of 13 in a width of 10 overhangs by (10 - 13) / 2 = -1 on the left; truncation toward
    // zero applies here as well.
    QTest::newRow("text wider than control")
        << 10 << 5 << QSize(13, 4) << false << true << QList<int> {-1, 5, 12, 9} << false;
    QTest::newRow("left-aligned: directly under picture")
        << 421 << 60 << QSize(120, 13) << false << false << QList<int> {0, 60, 120, 73} << false;
    // A stretched picture leaves no room under it, so the text gets a rectangle without area. With
    // strict comparisons such a rectangle can't be hit, and the picture alone decides the hover.
    QTest::newRow("stretch: empty at origin")
        << 421 << 87 << QSize(120, 13) << true << true << QList<int> {0, 0, 0, 0} << false;
    QTest::newRow("right to left: at the right under the picture")
        << 421 << 60 << QSize(120, 13) << false << false << QList<int> {301, 60, 421, 73} << true;
    // Mirror of 150..270 in 421: 421 - 270 = 151 and 421 - 150 = 271. Text and picture treat the
    // odd pixel alike, so they stay lined up.
    QTest::newRow("right to left: centred, odd margin mirrored as the picture's")
        << 421 << 73 << QSize(120, 13) << false << true << QList<int> {151, 73, 271, 86} << true;
    QTest::newRow("right to left: stretch stays empty at the origin")
        << 421 << 87 << QSize(120, 13) << true << false << QList<int> {0, 0, 0, 0} << true;
}

void tst_Banner::linkTextRectRules()
{
    QFETCH(int, width);
    QFETCH(int, pictureBottom);
    QFETCH(QSize, text);
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(QList<int>, expected);
    QFETCH(bool, rightToLeft);
    const TRect rect = BannerLinkTextRect(width, pictureBottom, text.width(), text.height(), stretch, center,
        rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE((QList<int> {rect.Left, rect.Top, rect.Right, rect.Bottom}), expected);
}

// All four comparisons are strict while Right and Bottom are already exclusive. So the first
// column and first row of the rectangle do not count (-22 is the first x that hits), but the last
// drawn column, 444, and the last drawn row, 72, do.
void tst_Banner::overIsStrictOnAllSides_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("over");
    // The rectangle is (-23, 13, 445, 73).
    QTest::newRow("left column") << QPoint(-23, 40) << false;
    QTest::newRow("one right of left column") << QPoint(-22, 40) << true;
    QTest::newRow("top row") << QPoint(100, 13) << false;
    QTest::newRow("one below top row") << QPoint(100, 14) << true;
    QTest::newRow("Right - 1") << QPoint(444, 40) << true;
    QTest::newRow("Right") << QPoint(445, 40) << false;
    QTest::newRow("Bottom - 1") << QPoint(100, 72) << true;
    QTest::newRow("Bottom") << QPoint(100, 73) << false;
}

void tst_Banner::overIsStrictOnAllSides()
{
    QFETCH(QPoint, at);
    QFETCH(bool, over);
    QCOMPARE(BannerOver(TRect {-23, 13, 445, 73}, at.x(), at.y()), over);
    // An empty rectangle does not contain even its own corner, since 0 > 0 is false. This covers a
    // banner that has not been painted and the empty text box of a stretched one.
    QVERIFY(!BannerOver(TRect {0, 0, 0, 0}, 0, 0));
}

// clang-format off
void tst_Banner::addressRules_data()
{
    // Two rules over the same inputs. The link text after a choice is the line at imageindex if it
    // exists and is not empty, else htmlstr if not empty, else the old text. The click target uses
    // the same line and then htmlstr, but looks at the lines only when imagecount is not 0, and it
    // has no old value to fall back on.
    QTest::addColumn<int>("imagecount");
    QTest::addColumn<int>("imageindex");
    QTest::addColumn<QStringList>("htmlstrs");
    QTest::addColumn<QString>("htmlstr");
    QTest::addColumn<QString>("oldLinktext");
    QTest::addColumn<QString>("linktext"); // after a choice
    QTest::addColumn<QString>("target"); // what a click opens; empty: nothing
    const QStringList two {"http://links", "http://products"};
    QTest::newRow("own line") << 2 << 1 << two << "http://home"
                              << "old"
                              << "http://products"
                              << "http://products";
    // Index 2 lies past the two lines, so a list of addresses may be shorter than the list of
    // pictures.
    QTest::newRow("index beyond lines uses htmlstr") << 3 << 2 << two << "http://home"
                                                     << "old"
                                                     << "http://home"
                                                     << "http://home";
    QTest::newRow("empty line uses htmlstr") << 2 << 1 << QStringList {"http://links", ""} << "http://home"
                                             << "old"
                                             << "http://home"
                                             << "http://home";
    // Here the two rules part: the old text stays on show, while the click has nothing to open.
    QTest::newRow("no line, no htmlstr: link text stays, click does nothing")
        << 2 << 1 << QStringList {"http://links"} << ""
        << "old"
        << "old"
        << "";
    QTest::newRow("no entries: click opens htmlstr") << 0 << 1 << two << "http://home"
                                                     << "old"
                                                     << "http://products"
                                                     << "http://home";
    QTest::newRow("no entries, no htmlstr") << 0 << 0 << two << ""
                                            << ""
                                            << "http://links"
                                            << "";
}
// clang-format on

void tst_Banner::addressRules()
{
    QFETCH(int, imagecount);
    QFETCH(int, imageindex);
    QFETCH(QStringList, htmlstrs);
    QFETCH(QString, htmlstr);
    QFETCH(QString, oldLinktext);
    QFETCH(QString, linktext);
    QFETCH(QString, target);
    TStrings lines;
    for (const QString &line : htmlstrs)
        lines.push_back(line.toStdString());
    // The old link text goes in as an argument and the result comes back as a value, so the rule
    // can be tested without a banner.
    QCOMPARE(QString::fromStdString(
                 BannerLinkTextAfterChoice(imageindex, lines, htmlstr.toStdString(), oldLinktext.toStdString())),
        linktext);
    QCOMPARE(QString::fromStdString(BannerClickTarget(imagecount, imageindex, lines, htmlstr.toStdString())), target);
}

// Pins down the state before any property is set. sourceimage starts as stnone, so the choice made
// during construction reads the clock but touches neither the picture nor the index.
void tst_Banner::constructionGivesInitialState()
{
    int reseeds = 0;
    // The clock has to be in place before the banner is built, or the constructor's reading of it
    // would not be counted.
    setRandomClock([&] {
        ++reseeds;
        return 1234u;
    });
    QWidget form;
    Tbanner banner(&form);
    QCOMPARE(reseeds, 1); // the constructor's ChooseImage only reseeds
    QCOMPARE(banner.Owner(), &form);
    QCOMPARE(banner.size(), QSize(105, 105));
    QVERIFY(!banner.ShowHtml());
    QCOMPARE(banner.sourceimage(), stnone);
    QCOMPARE(banner.Fonthtml().Color(), QColor(0, 0, 255));
    QCOMPARE(banner.Fonthtml().Style(), TFontStyles(fsUnderline));
    QCOMPARE(banner.Fonthtml().Name(), std::string("MS Sans Serif"));
    // A negative height follows the Windows font convention: it gives the character height,
    // without the internal leading, in place of the cell height.
    QCOMPARE(banner.Fonthtml().Height(), -11);
    QCOMPARE(banner.imagelist(), nullptr);
    QVERIFY(banner.listofimages().empty());
    QVERIFY(banner.htmlstr().empty());
    QVERIFY(banner.htmlstrs().empty());
    QVERIFY(!banner.AutoSize());
    QVERIFY(banner.Center());
    QCOMPARE(banner.OnCursor(), crHandPoint);
    // Ties the named constant to its number, so a renumbering of the cursor constants shows up
    // here.
    QCOMPARE(banner.OnCursor(), -21);
    QCOMPARE(banner.OffCursor(), crDefault);
    QVERIFY(banner.isEnabled());
    QVERIFY(!banner.IncrementalDisplay());
    QVERIFY(banner.Picture().Empty());
    QVERIFY(!banner.Stretch());
    QVERIFY(!banner.Transparent());
    QVERIFY(banner.Visible());
    QVERIFY(!banner.OnProgress);
    QVERIFY(banner.linktext().empty());
    QCOMPARE(banner.imageindex(), 0);
    QCOMPARE(banner.imagecount(), 0);
    QVERIFY(!banner.hot());
    QVERIFY(!banner.drawing());
    // Both rectangles are empty until a paint works them out, so no point of a banner that has not
    // been painted counts as being over it.
    QCOMPARE(banner.picturerect(), TRect {});
    QCOMPARE(banner.textrect(), TRect {});
    QVERIFY(banner.ControlStyle() & csReplicatable);
    QVERIFY(!(banner.ControlStyle() & csOpaque));
    QCOMPARE(banner.ComponentState(), 0u);
    QCOMPARE(banner.GetPalette(), HPALETTE(0));
}

// The runs column says whether the setter leads to PictureChanged. ShowHtml and AutoSize do so
// even when the value stays the same, whereas Center, Stretch and Transparent do so only on a
// change.
void tst_Banner::settersRunPictureChangedOrOnlyStore_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<bool>("runs");
    QTest::newRow("ShowHtml on") << "ShowHtml true" << true;
    QTest::newRow("ShowHtml unchanged") << "ShowHtml false" << true;
    QTest::newRow("AutoSize unchanged") << "AutoSize false" << true;
    QTest::newRow("Center unchanged") << "Center true" << false;
    QTest::newRow("Center changed") << "Center false" << true;
    QTest::newRow("Stretch unchanged") << "Stretch false" << false;
    QTest::newRow("Stretch changed") << "Stretch true" << true;
    QTest::newRow("Transparent unchanged") << "Transparent false" << false;
    QTest::newRow("Transparent changed") << "Transparent true" << true;
    // The same address is set in this row and the next. With ShowHtml on the picture has to be
    // reworked; without it the link text is stored and nothing else happens.
    QTest::newRow("htmlstr with ShowHtml") << "htmlstr shown" << true;
    QTest::newRow("htmlstr without ShowHtml") << "htmlstr hidden" << false;
    QTest::newRow("empty htmlstr") << "htmlstr empty" << false;
    QTest::newRow("htmlstrs") << "htmlstrs" << false;
    QTest::newRow("listofimages") << "listofimages" << false;
    QTest::newRow("imagelist") << "imagelist" << false;
    QTest::newRow("OnCursor") << "OnCursor" << false;
    QTest::newRow("OffCursor") << "OffCursor" << false;
    QTest::newRow("IncrementalDisplay") << "IncrementalDisplay" << false;
    QTest::newRow("Fonthtml") << "Fonthtml" << false;
    QTest::newRow("Picture") << "Picture" << true;
}

// Detects a call of PictureChanged from outside by a side effect, the transparency flag it writes
// into the graphic. Example: for "Center changed" the flag is preset to true while the banner's
// own value is false, so finding false afterwards proves the call, and finding true in "Center
// unchanged" proves there was none.
void tst_Banner::settersRunPictureChangedOrOnlyStore()
{
    QFETCH(QString, setter);
    QFETCH(bool, runs);
    QWidget form;
    Tbanner banner(&form);
    TImageList list;
    setPicture(banner, filled(20, 20, Qt::red));
    // Done before the preset below, because SetShowHtml runs PictureChanged itself and would
    // overwrite the flag.
    if (setter == "htmlstr shown")
        banner.SetShowHtml(true);
    const std::string linkBefore = banner.linktext();

    // PictureChanged hands the banner's Transparent to the graphic: preset the opposite of what
    // it would hand on after the setter, and see whether it was handed on.
    const bool transparentAfter = setter == "Transparent true";
    // The Picture row brings its own graphic into the banner, so that one needs the opposite flag
    // too; a preset on the present picture alone would be lost with it.
    TPicture replacement;
    const TBitmap blue(filled(20, 20, Qt::blue));
    replacement.SetGraphic(&blue);
    replacement.Graphic()->SetTransparent(!transparentAfter);
    banner.Picture().Graphic()->SetTransparent(!transparentAfter);

    // The row's text picks the setter. A name that fits no branch ends in QFAIL, so a misspelt row
    // can't pass by doing nothing.
    if (setter == "ShowHtml true")
        banner.SetShowHtml(true);
    else if (setter == "ShowHtml false")
        banner.SetShowHtml(false);
    else if (setter == "AutoSize false")
        banner.SetAutoSize(false);
    else if (setter == "Center true")
        banner.SetCenter(true);
    else if (setter == "Center false")
        banner.SetCenter(false);
    else if (setter == "Stretch false")
        banner.SetStretch(false);
    else if (setter == "Stretch true")
        banner.SetStretch(true);
    else if (setter == "Transparent false")
        banner.SetTransparent(false);
    else if (setter == "Transparent true")
        banner.SetTransparent(true);
    else if (setter == "htmlstr shown" || setter == "htmlstr hidden")
        banner.Sethtmlstr("http://example.com/");
    else if (setter == "htmlstr empty")
        banner.Sethtmlstr("");
    else if (setter == "htmlstrs")
        banner.Sethtmlstrs({"a", "b"});
    else if (setter == "listofimages")
        banner.Setlistofimages({"image2"});
    else if (setter == "imagelist")
        banner.Setimagelist(&list);
    else if (setter == "OnCursor")
        banner.SetOnCursor(crCross);
    else if (setter == "OffCursor")
        banner.SetOffCursor(crCross);
    else if (setter == "IncrementalDisplay")
        banner.SetIncrementalDisplay(true);
    else if (setter == "Fonthtml")
        banner.SetFonthtml(TFont());
    else if (setter == "Picture")
        banner.SetPicture(replacement);
    else
        QFAIL("unknown setter");

    // If PictureChanged ran, the graphic now carries the banner's value; if not, it still carries
    // the preset opposite.
    QCOMPARE(banner.Picture().Graphic()->Transparent(), runs ? transparentAfter : !transparentAfter);
    if (setter == "htmlstr shown" || setter == "htmlstr hidden")
        QCOMPARE(banner.linktext(), std::string("http://example.com/"));
    else
        QCOMPARE(banner.linktext(), linkBefore);
    QCOMPARE(banner.imagecount(), 0); // no setter but sourceimage makes a choice
}

// Setting sourceimage is the way to ask for a new choice, so it must not return early on an equal
// value. The draw returns n - 1, which for two names is index 1 and therefore the green Image4.
void tst_Banner::sourceimageSetterChoosesEvenWhenUnchanged()
{
    BannerForm window;
    Tbanner &banner = *window.banner;
    int draws = 0;
    banner.setRandomDraw([&](int n) {
        ++draws;
        return n - 1;
    });
    banner.Setlistofimages({"image2", "image4"});
    QCOMPARE(draws, 0); // storing the names makes no choice
    banner.Setsourceimage(stlistofimages);
    QCOMPARE(draws, 1);
    banner.Setsourceimage(stlistofimages);
    QCOMPARE(draws, 2);
    QCOMPARE(banner.imageindex(), 1);
    QCOMPARE(banner.Picture().Bitmap()->image().pixelColor(0, 0), QColor(Qt::green));
}

void tst_Banner::fonthtmlCopiesIntoLinkFontAndControlFont()
{
    Tbanner banner;
    TFont font;
    font.SetHeight(-20);
    font.SetColor(Qt::darkGreen);
    font.SetName("DejaVu Sans");
    font.SetStyle(fsBold);
    banner.SetFonthtml(font);
    // Changing the source font after the call shows that the banner holds its own values: the
    // height stays -20.
    font.SetHeight(-5);
    QCOMPARE(banner.Fonthtml().Height(), -20);
    QCOMPARE(banner.Fonthtml().Style(), TFontStyles(fsBold)); // every attribute is copied, the style too
    QCOMPARE(banner.Fonthtml().Name(), std::string("DejaVu Sans"));
    // Fonthtml() is of a type derived from TFont, so the cast makes the two fonts compare as plain
    // TFont objects. It shows that the setter filled the control's own font as well.
    QVERIFY(banner.Font() == static_cast<const TFont &>(banner.Fonthtml()));
}

// The draw column is the index the fake random source returns, and that single index selects both
// the name and the address line. The htmlstr and the text "before" show up when no line is there
// to use.
void tst_Banner::chooseFromOwnersPictures_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("htmlstrs");
    QTest::addColumn<QString>("htmlstr");
    QTest::addColumn<QColor>("picture");
    QTest::addColumn<QString>("linktext");
    const QStringList names {"image2", "image4"};
    const QStringList lines {"http://links", "http://products"};
    QTest::newRow("first picture, its line")
        << 0 << names << lines << "http://home" << QColor(Qt::red) << "http://links";
    QTest::newRow("second picture, its line")
        << 1 << names << lines << "http://home" << QColor(Qt::green) << "http://products";
    // Letters differ from both "Image2" and "Image4" here, so an exact comparison would find no
    // picture.
    QTest::newRow("names ignore case") << 1 << QStringList {"IMAGE2", "iMaGe4"} << lines << "" << QColor(Qt::green)
                                       << "http://products";
    QTest::newRow("fewer lines than pictures")
        << 1 << names << QStringList {"http://links"} << "http://home" << QColor(Qt::green) << "http://home";
    QTest::newRow("empty line") << 0 << names << QStringList {"", "http://products"} << "http://home" << QColor(Qt::red)
                                << "http://home";
    QTest::newRow("no address at all: link text stays")
        << 0 << names << QStringList {} << "" << QColor(Qt::red) << "before";
}

void tst_Banner::chooseFromOwnersPictures()
{
    QFETCH(int, draw);
    QFETCH(QStringList, names);
    QFETCH(QStringList, htmlstrs);
    QFETCH(QString, htmlstr);
    QFETCH(QColor, picture);
    QFETCH(QString, linktext);
    BannerForm window;
    Tbanner &banner = *window.banner;
    // Gives the link text a known value to fall back on. The later Sethtmlstr replaces it in rows
    // with a non-empty htmlstr, and leaves "before" in place in the row without any address.
    banner.Sethtmlstr("before");
    QCOMPARE(banner.linktext(), std::string("before"));
    TStrings list, lines;
    for (const QString &name : names)
        list.push_back(name.toStdString());
    for (const QString &line : htmlstrs)
        lines.push_back(line.toStdString());
    banner.Setlistofimages(list);
    banner.Sethtmlstrs(lines);
    banner.Sethtmlstr(htmlstr.toStdString());
    int drawnFrom = 0;
    // Replaces the banner's draw and notes the bound it is called with. The bound has to be the
    // number of names, since the returned index is used to pick one of them.
    banner.setRandomDraw([&](int n) {
        drawnFrom = n;
        return draw;
    });
    banner.Setsourceimage(stlistofimages);
    QCOMPARE(drawnFrom, 2);
    QCOMPARE(banner.imagecount(), 2);
    QCOMPARE(banner.imageindex(), draw);
    // Checked first because the lines below read pixels through this pointer.
    QVERIFY(banner.Picture().Bitmap());
    QCOMPARE(banner.Picture().Width(), 468);
    QCOMPARE(banner.Picture().Bitmap()->image().pixelColor(10, 10), picture);
    QCOMPARE(QString::fromStdString(banner.linktext()), linktext);
    // A copy: the hidden picture stays as it was when the banner's changes.
    banner.Picture().SetGraphic(nullptr);
    QCOMPARE((draw == 0 ? window.image2 : window.image4)->Picture().Width(), 468);
}

// Names that lead to no picture, each for another reason: nothing is called that, Panel2 is a
// plain widget, Form1 is the owner itself and not one of its components, and an empty name matches
// nothing.
void tst_Banner::chooseWithoutMatchKeepsPictureButTakesDraw_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no such component") << "image3";
    QTest::newRow("not a picture control") << "panel2";
    QTest::newRow("the form itself") << "form1";
    QTest::newRow("empty line") << "";
}

void tst_Banner::chooseWithoutMatchKeepsPictureButTakesDraw()
{
    QFETCH(QString, name);
    BannerForm window;
    Tbanner &banner = *window.banner;
    // Blue at 30 x 30 differs from both hidden pictures in colour and size, so a wrongly taken
    // picture can't go unnoticed.
    setPicture(banner, filled(30, 30, Qt::blue));
    banner.Sethtmlstr("http://home");
    banner.Sethtmlstrs({"http://links", "http://other"});
    banner.Setlistofimages({"image2", name.toStdString()});
    banner.setRandomDraw([](int) { return 1; });
    banner.Setsourceimage(stlistofimages);
    QCOMPARE(banner.imagecount(), 2);
    QCOMPARE(banner.imageindex(), 1);
    QCOMPARE(banner.Picture().Width(), 30);
    QCOMPARE(banner.Picture().Bitmap()->image().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(banner.linktext(), std::string("http://home"));

    // The click on the unchanged picture opens the drawn entry's line.
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    // Brings picturerect up to date before the hover. The banner keeps its initial 105 x 105, so
    // the 30 x 30 picture spans 37 to 67 and the point (52, 52) lies inside it.
    paint(banner);
    QVERIFY(hover(banner, QPoint(banner.width() / 2, banner.height() / 2)));
    QVERIFY(banner.hot());
    QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(banner.width() / 2, banner.height() / 2));
    QCOMPARE(m_shell.requests.size(), std::size_t(1));
    QCOMPARE(m_shell.requests[0].file, std::string("http://other"));
}

// Sources that offer nothing to draw from. An image list may be missing altogether or present
// without images, and both have to come out the same.
void tst_Banner::noChoiceChangesNothing_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("setup");
    QTest::newRow("stnone") << int(stnone) << "";
    QTest::newRow("image list not assigned") << int(stimagelist) << "";
    QTest::newRow("image list without images") << int(stimagelist) << "empty list";
    QTest::newRow("no names") << int(stlistofimages) << "";
}

// Makes a real choice first and then two attempts that have nothing to choose from. The index,
// count, link text and picture must be those of the first choice; resetting them would cut the
// shown picture off from its address.
void tst_Banner::noChoiceChangesNothing()
{
    QFETCH(int, source);
    QFETCH(QString, setup);
    BannerForm window;
    Tbanner &banner = *window.banner;
    // A first choice leaves non-zero state behind.
    banner.Setlistofimages({"image2", "image4"});
    banner.Sethtmlstrs({"http://links", "http://products"});
    banner.setRandomDraw([](int) { return 1; });
    banner.Setsourceimage(stlistofimages);
    QCOMPARE(banner.linktext(), std::string("http://products"));

    TImageList empty(468, 60);
    if (setup == "empty list")
        banner.Setimagelist(&empty);
    // Takes the names away so that the stlistofimages row has no entries either.
    banner.Setlistofimages({});
    int draws = 0;
    banner.setRandomDraw([&](int) {
        ++draws;
        return 0;
    });
    // The setter makes one choice and the explicit call a second, so both ways in are covered
    // before the draws are counted.
    banner.Setsourceimage(static_cast<Tsourcetype>(source));
    banner.ChooseImage();
    QCOMPARE(draws, 0);
    QCOMPARE(banner.imageindex(), 1);
    QCOMPARE(banner.imagecount(), 2);
    QCOMPARE(banner.linktext(), std::string("http://products"));
    QCOMPARE(banner.Picture().Bitmap()->image().pixelColor(0, 0), QColor(Qt::green));
}

// Follows the image list path: the index is drawn from the list's count, the image copied into the
// picture, and the address taken from the line with the same index. Image 1 is 10 x 10 in a 40 x
// 20 list, so its corner (0, 0) is green and (39, 19) is white padding.
void tst_Banner::chooseFromImageList()
{
    QWidget form;
    Tbanner banner(&form);
    TImageList list(40, 20);
    list.Add(TBitmap(filled(40, 20, Qt::red)));
    list.Add(TBitmap(filled(10, 10, Qt::green))); // padded with white to the list's size
    list.Add(TBitmap(filled(40, 20, Qt::blue)));
    banner.Setimagelist(&list);
    banner.Sethtmlstrs({"http://zero", "http://one"});
    banner.Sethtmlstr("http://home");
    int drawnFrom = 0;
    int next = 1;
    // Reads next through a reference, so assigning to it below steers the following choices
    // without installing another function.
    banner.setRandomDraw([&](int n) {
        drawnFrom = n;
        return next;
    });
    banner.Setsourceimage(stimagelist);
    QCOMPARE(drawnFrom, 3);
    QCOMPARE(banner.imagecount(), 3);
    QCOMPARE(banner.imageindex(), 1);
    QCOMPARE(banner.Picture().Width(), 40);
    QCOMPARE(banner.Picture().Height(), 20);
    QCOMPARE(banner.Picture().Bitmap()->image().pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(banner.Picture().Bitmap()->image().pixelColor(39, 19), QColor(Qt::white));
    QCOMPARE(banner.linktext(), std::string("http://one"));

    // Image 2 has no line, as there are two lines with indices 0 and 1, so the link text falls
    // back to htmlstr.
    next = 2;
    banner.ChooseImage();
    QCOMPARE(banner.Picture().Bitmap()->image().pixelColor(5, 5), QColor(Qt::blue));
    QCOMPARE(banner.linktext(), std::string("http://home"));

    // With an image list assigned and the current picture owning a line, htmlstr leaves the link text.
    next = 0;
    banner.ChooseImage();
    banner.Sethtmlstr("http://elsewhere");
    QCOMPARE(banner.linktext(), std::string("http://zero"));
}

// Counts how often the clock is read and shows that its value is the seed. The banner exists
// before the clock is replaced, so the constructor's reading is not part of the count.
void tst_Banner::everyChoiceReseedsFromClock()
{
    BannerForm window;
    Tbanner &banner = *window.banner;
    std::vector<unsigned> times {5, 6, 7, 8};
    std::size_t reads = 0;
    // Hands out 5, 6, 7, 8 in turn and keeps to 8 after that; the min keeps a surplus reading
    // inside the vector.
    setRandomClock([&] { return times[std::min(reads++, times.size() - 1)]; });
    banner.ChooseImage(); // stnone: reseeds all the same
    QCOMPARE(reads, std::size_t(1));
    banner.Setlistofimages({"image2", "image4"});
    banner.Setsourceimage(stlistofimages);
    QCOMPARE(reads, std::size_t(2));
    banner.ChooseImage();
    QCOMPARE(reads, std::size_t(3));

    // The draw after reseeding with a time is the generator's first draw from that seed.
    RandSeed(7);
    // Works out the expected index with the same generator: seeded with 7, the first draw below 2.
    // Going back to reads = 2 then makes the next choice read times[2], which is 7 again.
    const int expected = Random(2);
    reads = 2;
    banner.ChooseImage();
    QCOMPARE(banner.imageindex(), expected);
}

// The index depends on the time alone. Two choices at the same reading must agree even if other
// code has used the shared generator in between, because the reseeding throws away whatever state
// it left.
void tst_Banner::sameMillisecondDrawsSameIndex()
{
    BannerForm window;
    Tbanner &banner = *window.banner;
    // Seven entries so that different seeds have room to differ. Five of the names match no
    // picture, which does not matter because imageindex is set all the same.
    banner.Setlistofimages({"image2", "image4", "x", "y", "z", "w", "v"});
    unsigned now = 0;
    setRandomClock([&] { return now; });
    banner.Setsourceimage(stlistofimages);
    std::set<int> drawn;
    // The loop variable is the clock itself, as the lambda returns it by reference. Steps of 17
    // from 0 to 187 give twelve readings.
    for (now = 0; now < 200; now += 17) {
        banner.ChooseImage();
        const int first = banner.imageindex();
        Random(7); // whatever else draws in between, the next choice reseeds
        banner.ChooseImage();
        QCOMPARE(banner.imageindex(), first);
        drawn.insert(first);
    }
    QVERIFY(drawn.size() > 1); // and other milliseconds draw otherwise
}

void tst_Banner::drawsCoverEveryEntry()
{
    // Reseeded from successive milliseconds, the draws reach every entry, each near its share.
    BannerForm window;
    Tbanner &banner = *window.banner;
    banner.Setlistofimages({"image2", "image4", "a", "b"});
    unsigned now = 0;
    setRandomClock([&] { return now; });
    banner.Setsourceimage(stlistofimages);
    std::vector<int> counts(4, 0);
    // 4000 consecutive readings, each used as a seed for a single draw. Only the first draw after
    // a seed is ever used, so it is the spread of first draws over neighbouring seeds that counts
    // here, not the quality of one long sequence.
    for (now = 36000000; now < 36004000; ++now) {
        banner.ChooseImage();
        // Comes before the index is used, so an out-of-range draw fails the test instead of
        // writing outside counts.
        QVERIFY(banner.imageindex() >= 0 && banner.imageindex() < 4);
        ++counts[static_cast<std::size_t>(banner.imageindex())];
    }
    // An even share is 4000 / 4 = 1000; the limits allow 20 percent either way. The count goes
    // into the message to show how far off a failure was.
    for (int count : counts)
        QVERIFY2(count > 800 && count < 1200, qPrintable(QString::number(count)));
}

// Without an owner there are no components to search. The draw still happens, hence imagecount 1,
// but no picture is found, so the picture stays empty and the link text stays as htmlstr set it.
void tst_Banner::bannerWithoutOwnerChoosesNothing()
{
    Tbanner banner;
    banner.Setlistofimages({"image2"});
    banner.Sethtmlstr("http://home");
    banner.Setsourceimage(stlistofimages);
    QCOMPARE(banner.imagecount(), 1);
    QVERIFY(banner.Picture().Empty());
    QCOMPARE(banner.linktext(), std::string("http://home"));
}

void tst_Banner::sethtmlstrRules_data()
{
    QTest::addColumn<bool>("withImageList");
    QTest::addColumn<QStringList>("htmlstrs");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("linktext");
    QTest::addColumn<QString>("clickOpens");
    const QStringList lines {"http://zero", "http://one"};
    // The text shows the new address, yet the click still opens the line of entry 1, since a line
    // goes before htmlstr.
    QTest::newRow("no image list: replaces the picture's own line") << false << lines << "http://new"
                                                                    << "http://new"
                                                                    << "http://one";
    QTest::newRow("image list and own line: stays") << true << lines << "http://new"
                                                    << "http://one"
                                                    << "http://one";
    QTest::newRow("image list, empty own line: replaces") << true << QStringList {"http://zero", ""} << "http://new"
                                                          << "http://new"
                                                          << "http://new";
    QTest::newRow("image list, no own line: replaces") << true << QStringList {"http://zero"} << "http://new"
                                                       << "http://new"
                                                       << "http://new";
    // An empty htmlstr is stored but not shown. Entry 1 has no line, so the click finds no address
    // at all while the old text stays visible.
    QTest::newRow("empty value: stays") << false << QStringList {"http://zero"} << ""
                                        << "http://old"
                                        << "";
}

void tst_Banner::sethtmlstrRules()
{
    QFETCH(bool, withImageList);
    QFETCH(QStringList, htmlstrs);
    QFETCH(QString, value);
    QFETCH(QString, linktext);
    QFETCH(QString, clickOpens);
    BannerForm window;
    Tbanner &banner = *window.banner;
    TImageList list(468, 60);
    list.Add(TBitmap(filled(468, 60, Qt::red)));
    list.Add(TBitmap(filled(468, 60, Qt::blue)));
    TStrings lines;
    for (const QString &line : htmlstrs)
        lines.push_back(line.toStdString());
    banner.Sethtmlstr("http://old");
    banner.Sethtmlstrs(lines);
    banner.setRandomDraw([](int) { return 1; });
    // Both branches end with entry 1 of two and a picture of 468 x 60. They differ in whether an
    // image list is assigned, which is what Sethtmlstr looks at.
    if (withImageList) {
        banner.Setimagelist(&list);
        banner.Setsourceimage(stimagelist);
    } else {
        banner.Setlistofimages({"image2", "image4"});
        banner.Setsourceimage(stlistofimages);
    }
    QCOMPARE(banner.imageindex(), 1);
    banner.SetShowHtml(true);
    banner.Sethtmlstr(value.toStdString());
    QCOMPARE(QString::fromStdString(banner.linktext()), linktext);
    // The property keeps the given value even where the link text did not take it over; the click
    // depends on the stored value.
    QCOMPARE(banner.htmlstr(), value.toStdString());

    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    paint(banner);
    // In a 105 x 105 banner the picture lies at Left (105 - 468) / 2 = -181 and Top (105 - 60) / 2
    // = 22, so it covers rows 22 to 81 across the full width and (100, 40) is over it.
    QVERIFY(hover(banner, QPoint(100, 40)));
    QVERIFY(banner.hot());
    QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(100, 40));
    if (clickOpens.isEmpty()) {
        QVERIFY(m_shell.requests.empty());
    } else {
        QCOMPARE(m_shell.requests.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(m_shell.requests[0].file), clickOpens);
    }
}

// The text is measured with the font the canvas has at that moment, and the link font is set on
// the canvas afterwards for drawing. So the first paint measures in the default font and the next
// one in the link font. Tests that need the final text box paint twice for this reason.
void tst_Banner::firstPaintMeasuresInDefaultFont()
{
    Tbanner banner;
    banner.resize(421, 87);
    TFont big;
    big.SetHeight(-24);
    big.SetColor(Qt::blue);
    big.SetStyle(fsUnderline);
    banner.SetFonthtml(big);
    banner.SetShowHtml(true);
    banner.Sethtmlstr("http://www.example.com/products");
    setPicture(banner, filled(468, 60, Qt::red));

    // Two separate canvases supply the expected sizes, so the test does not depend on the fonts of
    // the machine it runs on.
    TCanvas defaultCanvas;
    TCanvas linkCanvas;
    linkCanvas.SetFont(big);
    const int defaultWidth = defaultCanvas.TextWidth(banner.linktext());
    const int linkWidth = linkCanvas.TextWidth(banner.linktext());
    // Guards the test itself: if both fonts gave the same width, the checks below could not tell
    // which one was used.
    QVERIFY(linkWidth > defaultWidth);

    paint(banner);
    QCOMPARE(banner.textrect().Width(), defaultWidth);
    QCOMPARE(banner.textrect().Height(), defaultCanvas.TextHeight(banner.linktext()));
    QCOMPARE(banner.textrect().Left, (421 - defaultWidth) / 2);
    paint(banner);
    QCOMPARE(banner.textrect().Width(), linkWidth);
    QCOMPARE(banner.textrect().Height(), linkCanvas.TextHeight(banner.linktext()));
    QVERIFY(banner.Canvas().Font() == static_cast<const TFont &>(banner.Fonthtml()));
}

// The launcher's real sizes, 468 x 60 in 421 x 87: a picture wider than its control, with 14 rows
// left for the text from row 73 down.
void tst_Banner::banner1Geometry()
{
    Tbanner banner;
    banner.SetBounds(4, 4, 421, 87);
    banner.SetShowHtml(true);
    banner.Sethtmlstr("http://www.example.com/");
    // Index 3 paints as (3, 128, 252). Its green value keeps it out of the link-blue count, so the
    // last check counts text pixels alone.
    setPicture(banner, indexed(468, 60, 3));
    const QImage shot = paint(banner);
    QCOMPARE(banner.picturerect(), (TRect {-23, 13, 445, 73}));
    QCOMPARE(banner.textrect().Top, 73);
    QCOMPARE(banner.textrect().Left, (421 - banner.textrect().Width()) / 2);
    QVERIFY(!banner.drawing());
    // The picture covers its rows across the whole control; the link text is drawn below it.
    QCOMPARE(shot.pixelColor(0, 13), QColor(qRgb(3, 128, 252)));
    // Column 420 is the last of the control and row 72 the last of the picture, so together with
    // (0, 13) this checks opposite corners of the visible part.
    QCOMPARE(shot.pixelColor(420, 72), QColor(qRgb(3, 128, 252)));
    QCOMPARE(shot.pixelColor(0, 12), QColor(Qt::magenta));
    QVERIFY(countLinkBlue(shot, banner.textrect().toQRect()) > 0);
}

// The text goes onto the surface first and the picture over it. Only the stretched picture reaches
// the text's place, so only there is the text gone from the result.
void tst_Banner::textIsDrawnBeforePictureAndBackgroundIsLeft_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("textVisible");
    QTest::newRow("stretch: text under the picture") << true << true << false;
    QTest::newRow("left-aligned: text below the picture") << false << false << true;
    QTest::newRow("centred: text below the picture") << false << true << true;
}

void tst_Banner::textIsDrawnBeforePictureAndBackgroundIsLeft()
{
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(bool, textVisible);
    Tbanner banner;
    banner.resize(300, 80);
    banner.SetShowHtml(true);
    banner.SetStretch(stretch);
    banner.SetCenter(center);
    banner.Sethtmlstr("http://www.example.com/");
    setPicture(banner, filled(100, 30, Qt::red));
    // Painted once beforehand so that the second paint measures in the link font; otherwise
    // textrect would not match the canvas measurements taken below.
    paint(banner);
    const QImage shot = paint(banner);
    if (!stretch && !center) {
        const int h = banner.Canvas().TextHeight(banner.linktext());
        const int w = banner.Canvas().TextWidth(banner.linktext());
        // The 100 x 30 picture sits at the origin, so the text starts at x = 0 directly under its
        // bottom edge, y = 30.
        QCOMPARE(banner.textrect(), (TRect {0, 30, w, 30 + h}));
    }
    if (stretch)
        QCOMPARE(banner.textrect(), TRect {});
    QCOMPARE(countLinkBlue(shot, shot.rect()) > 0, textVisible);
    // No background fill: outside the picture and the text the surface stays as it was.
    QCOMPARE(shot.pixelColor(299, 79), stretch ? QColor(Qt::red) : QColor(Qt::magenta));
}

// With ShowHtml on, painting an empty picture puts a bitmap of the control's size into it. The
// rectangles are worked out before that, so the first paint uses 0 x 0 and the second the full 120
// x 50.
void tst_Banner::emptyPictureBecomesBlankWhiteBitmap()
{
    Tbanner banner;
    banner.resize(120, 50);
    banner.SetShowHtml(true);
    banner.Sethtmlstr("http://www.example.com/");
    QVERIFY(banner.Picture().Empty());
    QImage shot = paint(banner);
    QVERIFY(banner.Picture().Bitmap());
    QCOMPARE(banner.Picture().Width(), 120);
    QCOMPARE(banner.Picture().Height(), 50);
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::magenta)); // measured before the bitmap existed
    // 120 / 2 = 60 and 50 / 2 = 25, an empty rectangle in the middle, left from the measurement of
    // the picture without size.
    QCOMPARE(banner.picturerect(), (TRect {60, 25, 60, 25}));
    QVERIFY(!banner.drawing());

    shot = paint(banner);
    QCOMPARE(banner.picturerect(), (TRect {0, 0, 120, 50}));
    QCOMPARE(banner.textrect().Top, 50); // below the visible area
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(119, 49), QColor(Qt::white));
    QCOMPARE(countLinkBlue(shot, shot.rect()), 0);
}

void tst_Banner::nonBitmapPictureFailsOnlyWithShowHtml_data()
{
    QTest::addColumn<bool>("showHtml");
    QTest::newRow("ShowHtml: Must be Bitmap") << true;
    QTest::newRow("no ShowHtml: paints") << false;
}

// An icon can't serve as the bitmap that ShowHtml needs, so the paint gives up before anything is
// drawn and the error ends in a message box. Without ShowHtml the same icon is simply painted.
void tst_Banner::nonBitmapPictureFailsOnlyWithShowHtml()
{
    QFETCH(bool, showHtml);
    Tbanner banner;
    banner.resize(40, 40);
    banner.SetShowHtml(showHtml);
    banner.Sethtmlstr("http://www.example.com/");
    const TIcon icon(filled(40, 40, Qt::red));
    banner.Picture().SetGraphic(&icon);
    const QImage shot = paint(banner);
    // The drawing flag has to be cleared on the failing path too, not just after a completed
    // paint.
    QVERIFY(!banner.drawing());
    if (showHtml) {
        // Waits, because the report is not made during the paint but arrives once events are
        // processed.
        QTRY_COMPARE(m_errors, std::vector<std::string> {"Must be Bitmap."});
        QCOMPARE(shot.pixelColor(20, 20), QColor(Qt::magenta)); // neither the text nor the picture
        QCOMPARE(countLinkBlue(shot, shot.rect()), 0);
        QCOMPARE(banner.textrect(), TRect {});
        QVERIFY(banner.Picture().Icon()); // the picture is left as it is
        // Later paints fail the same way, each reported once the last report is done.
        paint(banner);
        QTRY_COMPARE(m_errors.size(), std::size_t(2));
    } else {
        QCOMPARE(shot.pixelColor(20, 20), QColor(Qt::red));
        // Gives a report that may be queued the chance to arrive; without it the check for no
        // errors could pass too early.
        QCoreApplication::processEvents();
        QVERIFY(m_errors.empty());
    }
}

void tst_Banner::designOutlineOnlyWhileDesigning_data()
{
    QTest::addColumn<bool>("designing");
    QTest::newRow("run time") << false;
    QTest::newRow("designing") << true;
}

// Looks at two opposite corners for the black outline. The 10 x 10 picture is centred at (25, 15)
// to (35, 25), so (30, 20) is picture and (15, 20) is neither picture nor outline.
void tst_Banner::designOutlineOnlyWhileDesigning()
{
    QFETCH(bool, designing);
    Tbanner banner;
    banner.resize(60, 40);
    setPicture(banner, filled(10, 10, Qt::red));
    if (designing)
        banner.SetComponentState(csDesigning);
    const QImage shot = paint(banner);
    QCOMPARE(shot.pixelColor(0, 0) == QColor(Qt::black), designing);
    QCOMPARE(shot.pixelColor(59, 39) == QColor(Qt::black), designing);
    QCOMPARE(shot.pixelColor(30, 20), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(15, 20), QColor(Qt::magenta)); // the dashed outline is not filled
}

void tst_Banner::hoverUsesStrictRectanglesAndCursors_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("hot");
    // Control 200 x 100, picture 100 x 40 centred: (50, 30, 150, 70); text from row 70.
    QTest::newRow("left column of picture") << false << QPoint(50, 50) << false;
    // Left is 50 and the comparison strict, so 51 is the first column that makes the banner hot.
    QTest::newRow("one pixel in") << false << QPoint(51, 50) << true;
    QTest::newRow("top row of picture") << false << QPoint(100, 30) << false;
    QTest::newRow("Right - 1") << false << QPoint(149, 50) << true;
    QTest::newRow("Right") << false << QPoint(150, 50) << false;
    // Row 74 is past the picture's bottom at 70, so here the text rectangle alone makes the banner
    // hot.
    QTest::newRow("over the link text") << false << QPoint(100, 74) << true;
    QTest::newRow("beside everything") << false << QPoint(5, 5) << false;
    QTest::newRow("stretch: picture everywhere inside") << true << QPoint(5, 5) << true;
    // Stretched, the rectangle is (0, 0, 200, 100), and x = 0 is not greater than 0: the outermost
    // column stays cold.
    QTest::newRow("stretch: edge column") << true << QPoint(0, 50) << false;
}

// Moves the pointer to a point and compares the hot flag with both views of the cursor, the
// banner's own number and the shape Qt shows. The two must change together.
void tst_Banner::hoverUsesStrictRectanglesAndCursors()
{
    QFETCH(bool, stretch);
    QFETCH(QPoint, at);
    QFETCH(bool, hot);
    QWidget form;
    form.resize(200, 100);
    Tbanner banner(&form);
    banner.SetBounds(0, 0, 200, 100);
    banner.SetStretch(stretch);
    banner.SetShowHtml(true);
    banner.Sethtmlstr("http://www.example.com/");
    setPicture(banner, filled(100, 40, Qt::red));
    // A cross instead of the default, so that a cursor set by the banner can be told from one that
    // was never touched.
    banner.SetOffCursor(crCross);
    int moves = 0;
    banner.OnMouseMove = [&](Qt::KeyboardModifiers, int, int) { ++moves; };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    paint(banner);
    // Makes sure the row at (100, 74) means something: the text box is centred about x = 100, so a
    // width over 4 puts that x inside it, and it has to start right under the picture at 70.
    if (!stretch)
        QVERIFY(banner.textrect().Right - banner.textrect().Left > 4 && banner.textrect().Top == 70);

    QVERIFY(hover(banner, at));
    QVERIFY(moves >= 2);
    QCOMPARE(banner.hot(), hot);
    QCOMPARE(banner.Cursor(), hot ? crHandPoint : crCross);
    QCOMPARE(banner.cursor().shape(), hot ? Qt::PointingHandCursor : Qt::CrossCursor);

    // OnCursor takes effect at the next move.
    banner.SetOnCursor(crHelp);
    // The setter stores the value and leaves the present cursor alone, so the hand stays until the
    // pointer moves again.
    QCOMPARE(banner.Cursor(), hot ? crHandPoint : crCross);
    QVERIFY(hover(banner, at));
    QCOMPARE(banner.Cursor(), hot ? crHelp : crCross);
}

void tst_Banner::clickOpensAddressOnlyWhileHot_data()
{
    QTest::addColumn<bool>("moveFirst");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("opens"); // empty: nothing
    // The point lies over the picture, but hot is set by pointer moves and not by the click, so
    // nothing opens.
    QTest::newRow("click before any move") << false << QPoint(100, 50) << "";
    QTest::newRow("over the picture") << true << QPoint(100, 50) << "http://products";
    QTest::newRow("over the text") << true << QPoint(100, 74) << "http://products";
    QTest::newRow("beside everything") << true << QPoint(5, 5) << "";
}

void tst_Banner::clickOpensAddressOnlyWhileHot()
{
    QFETCH(bool, moveFirst);
    QFETCH(QPoint, at);
    QFETCH(QString, opens);
    BannerForm window;
    Tbanner &banner = *window.banner;
    banner.SetBounds(0, 0, 200, 100);
    banner.SetShowHtml(true);
    banner.Setlistofimages({"image2", "image4"});
    banner.Sethtmlstrs({"http://links", "http://products"});
    banner.Sethtmlstr("http://home");
    TImageList unused;
    banner.setRandomDraw([](int) { return 1; });
    banner.Setsourceimage(stlistofimages);
    // Swaps in a 100 x 40 picture so that there is space beside it in the 200 x 100 banner; at 468
    // wide, (5, 5) would be the only kind of miss, above it. The banner has its own copy, so it
    // needs the second choice to pick this up.
    BannerForm::setImage(window.image4, filled(100, 40, Qt::green));
    banner.ChooseImage();
    int clicks = 0;
    banner.OnClick = [&] { ++clicks; };
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    paint(banner);
    if (moveFirst) {
        QVERIFY(hover(banner, at));
        // In this table a target exists wherever the pointer is over the banner's picture or text,
        // so an empty opens column also means not hot.
        QCOMPARE(banner.hot(), !opens.isEmpty());
    }
    QTest::mouseClick(&banner, Qt::LeftButton, {}, at);
    QCOMPARE(clicks, 1); // the platform's click event fires whether hot or not
    if (opens.isEmpty()) {
        QVERIFY(m_shell.requests.empty());
        return;
    }
    QCOMPARE(m_shell.requests.size(), std::size_t(1));
    // Compares the whole request: the address as the file, two empty strings and 5, the value of
    // SW_SHOW, which the key and accessibility tests write by name.
    QCOMPARE(m_shell.requests[0], (ShellRequest {opens.toStdString(), "", "", 5}));
    // A click does not use up the hot state, so a second one without a move opens the address
    // again.
    QTest::mouseClick(&banner, Qt::LeftButton, {}, at);
    QCOMPARE(m_shell.requests.size(), std::size_t(2));
}

// The address is looked up at the moment of the click, from the current lines and htmlstr, and not
// remembered from the choice or read from the link text. The three clicks find a changed line,
// then htmlstr behind an empty line, then nothing.
void tst_Banner::clickWorksOutTargetAfresh()
{
    BannerForm window;
    Tbanner &banner = *window.banner;
    banner.SetBounds(0, 0, 200, 100);
    banner.Setlistofimages({"image2", "image4"});
    banner.Sethtmlstrs({"http://links", "http://products"});
    banner.setRandomDraw([](int) { return 0; });
    banner.Setsourceimage(stlistofimages);
    QCOMPARE(banner.linktext(), std::string("http://links"));
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    paint(banner);
    // One hover serves all three clicks. The picture covers rows 20 to 79 of the 200 x 100 banner,
    // so (100, 50) is over it, and setting addresses does not reset hot.
    QVERIFY(hover(banner, QPoint(100, 50)));
    QVERIFY(banner.hot());

    banner.Sethtmlstrs({"http://changed"});
    QCOMPARE(banner.linktext(), std::string("http://links")); // the link text stays
    QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(100, 50));
    banner.Sethtmlstrs({""});
    banner.Sethtmlstr("http://home");
    QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(100, 50));
    banner.Sethtmlstr("");
    QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(100, 50));
    // Three clicks but two requests: the last one found both the line and htmlstr empty.
    QCOMPARE(m_shell.requests.size(), std::size_t(2));
    QCOMPARE(m_shell.requests[0].file, std::string("http://changed"));
    QCOMPARE(m_shell.requests[1].file, std::string("http://home"));
}

// The hint appears under the same conditions as a click opens something: the point is over the
// picture or the text, and an address exists. A null area stands for the text box, whose size
// depends on the fonts and is read from the banner when the row runs.
void tst_Banner::hintShowsTheAddressWhereAClickOpensIt_data()
{
    QTest::addColumn<QStringList>("htmlstrs");
    QTest::addColumn<QString>("htmlstr");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("hint"); // empty: none
    QTest::addColumn<QRect>("area");
    // QRect takes position and size here, so this is the same rectangle as TRect (50, 30, 150,
    // 70).
    const QRect picture(50, 30, 100, 40); // 100 x 40 centred in 200 x 100
    const QStringList entries {"http://links", "http://products"};
    QTest::newRow("over the picture: its entry's address")
        << entries << "http://home" << QPoint(100, 50) << "http://products" << picture;
    QTest::newRow("over the link text") << entries << "http://home" << QPoint(100, 74) << "http://products" << QRect();
    // The ampersand checks that the address reaches the hint unchanged, without being taken for
    // markup or a shortcut mark.
    QTest::newRow("entry without address: htmlstr") << QStringList {"http://links", ""} << "https://home.example/a&b"
                                                    << QPoint(100, 50) << "https://home.example/a&b" << picture;
    QTest::newRow("beside everything: none") << entries << "http://home" << QPoint(5, 5) << "" << QRect();
    QTest::newRow("no address at all: none") << QStringList {} << "" << QPoint(100, 50) << "" << QRect();
}

void tst_Banner::hintShowsTheAddressWhereAClickOpensIt()
{
    QFETCH(QStringList, htmlstrs);
    QFETCH(QString, htmlstr);
    QFETCH(QPoint, at);
    QFETCH(QString, hint);
    QFETCH(QRect, area);
    BannerForm window;
    Tbanner &banner = *window.banner;
    banner.SetBounds(0, 0, 200, 100);
    banner.SetShowHtml(true);
    banner.Setlistofimages({"image2", "image4"});
    TStrings addresses;
    for (const QString &address : htmlstrs)
        addresses.push_back(address.toStdString());
    banner.Sethtmlstrs(addresses);
    banner.Sethtmlstr(htmlstr.toStdString());
    banner.setRandomDraw([](int) { return 1; });
    // Swapped before sourceimage is set, so the one choice made below already takes the 100 x 40
    // picture.
    BannerForm::setImage(window.image4, filled(100, 40, Qt::green));
    banner.Setsourceimage(stlistofimages);
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    paint(banner);

    // HintAt returns the text and writes into given the rectangle the hint belongs to. The
    // rectangle is compared only where there is a hint.
    TRect given;
    QCOMPARE(QString::fromStdString(banner.HintAt(at.x(), at.y(), given)), hint);
    if (!hint.isEmpty())
        QCOMPARE(given.toQRect(), area.isNull() ? banner.textrect().toQRect() : area);
    // Resting the pointer there shows it, as plain text.
    verifyToolTipAt(&banner, at, hint);
    // A failed check inside the helper returns from the helper and not from this function, so the
    // outcome has to be asked for here before going on.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_errors.empty());
}

// The banner counts as opaque when its picture leaves no pixel of it uncovered: not transparent,
// and either stretched or at least as large as the control. 468 x 60 in 421 x 87 fails on height,
// while 500 x 90 covers it.
void tst_Banner::pictureChangedSizesAndDecidesOpaque_data()
{
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<QSize>("picture"); // empty: no picture
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("opaque");
    QTest::newRow("auto size") << true << QSize(468, 60) << false << false << QSize(468, 60) << true;
    // Without a picture there is no size to adopt, so the control keeps its 421 x 87.
    QTest::newRow("auto size, no picture") << true << QSize() << false << false << QSize(421, 87) << false;
    QTest::newRow("picture smaller than control")
        << false << QSize(468, 60) << false << false << QSize(421, 87) << false;
    QTest::newRow("picture covers control") << false << QSize(500, 90) << false << false << QSize(421, 87) << true;
    QTest::newRow("stretched") << false << QSize(10, 10) << true << false << QSize(421, 87) << true;
    QTest::newRow("transparent") << false << QSize(500, 90) << false << true << QSize(421, 87) << false;
}

void tst_Banner::pictureChangedSizesAndDecidesOpaque()
{
    QFETCH(bool, autoSize);
    QFETCH(QSize, picture);
    QFETCH(bool, stretch);
    QFETCH(bool, transparent);
    QFETCH(QSize, size);
    QFETCH(bool, opaque);
    QWidget form;
    Tbanner banner(&form);
    banner.SetBounds(4, 4, 421, 87);
    banner.SetStretch(stretch);
    banner.SetTransparent(transparent);
    // A default QSize is -1 x -1 and therefore not valid, which marks the row without a picture.
    if (picture.isValid())
        setPicture(banner, filled(picture.width(), picture.height(), Qt::red));
    // Set last so that the size adopted is that of the picture already in place. This setter runs
    // PictureChanged even for an unchanged false, so the opaque flag is decided with all settings
    // made.
    banner.SetAutoSize(autoSize);
    QCOMPARE(banner.size(), size);
    QCOMPARE(banner.pos(), QPoint(4, 4));
    QCOMPARE((banner.ControlStyle() & csOpaque) != 0, opaque);
    // The Qt attribute has to follow csOpaque. It tells Qt that the widget paints all its pixels,
    // so a wrong true would leave stale pixels around a small picture.
    QCOMPARE(banner.testAttribute(Qt::WA_OpaquePaintEvent), opaque);
    if (picture.isValid())
        QCOMPARE(banner.Picture().Graphic()->Transparent(), transparent);
    // Grown beyond its picture, the banner no longer covers its area.
    banner.SetAutoSize(false);
    // Qt holds back the resize event of a hidden widget until it is shown. With the form on
    // screen, the resize below reaches the banner at once.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    banner.resize(600, 100);
    // 600 x 100 is larger than any picture in the table, so a banner that was opaque stays so only
    // if its picture stretches along.
    QCOMPARE((banner.ControlStyle() & csOpaque) != 0, opaque && stretch);
    banner.Picture().SetGraphic(nullptr);
    QVERIFY(!(banner.ControlStyle() & csOpaque));
}

// A request to the form needs both a picture with a palette and a visible banner.
void tst_Banner::paletteOfIndexedPictureIsRequested_data()
{
    QTest::addColumn<bool>("indexedPicture");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("requests");
    QTest::newRow("256 colours") << true << true << 1;
    QTest::newRow("true colour") << false << true << 0;
    QTest::newRow("256 colours, banner hidden") << true << false << 0;
}

void tst_Banner::paletteOfIndexedPictureIsRequested()
{
    QFETCH(bool, indexedPicture);
    QFETCH(bool, visible);
    QFETCH(int, requests);
    QWidget form;
    form.resize(200, 100);
    PaletteRequests counter;
    // The requests go to the form and not to the banner, so that is where the counter has to sit.
    form.installEventFilter(&counter);
    Tbanner banner(&form);
    banner.setVisible(visible);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    setPicture(banner, indexedPicture ? indexed(20, 20, 7) : filled(20, 20, Qt::red));
    QCOMPARE(banner.GetPalette(), banner.Picture().Graphic()->Palette());
    QCOMPARE(banner.GetPalette() != 0, indexedPicture);
    // Waits because the request may come through the event queue. For rows expecting 0 this passes
    // at once, and the repeated check after processEvents below is the one that would catch a late
    // request.
    QTRY_COMPARE(counter.count, requests);
    // The modified mark is cleared once the palette has been asked for. A hidden banner asks for
    // nothing, so its mark stays set.
    QCOMPARE(banner.Picture().Graphic()->PaletteModified(), indexedPicture && !visible);
    // Realised once: later changes of the banner ask no more.
    banner.SetShowHtml(true);
    paint(banner);
    QCoreApplication::processEvents();
    QCOMPARE(counter.count, requests);
    banner.Picture().SetGraphic(nullptr);
    QCOMPARE(banner.GetPalette(), HPALETTE(0));
}

void tst_Banner::progressRedrawsOnlyWithIncrementalDisplay_data()
{
    QTest::addColumn<bool>("incremental");
    QTest::addColumn<bool>("redrawNow");
    QTest::addColumn<bool>("paints");
    QTest::newRow("incremental, redraw now") << true << true << true;
    QTest::newRow("incremental, no redraw") << true << false << false;
    QTest::newRow("not incremental") << false << true << false;
}

// Uses the recorded picture rectangle as a trace of painting. It is first brought to the top-left
// position and then made out of date, so a change to the centred values shows that Progress
// painted during the call.
void tst_Banner::progressRedrawsOnlyWithIncrementalDisplay()
{
    QFETCH(bool, incremental);
    QFETCH(bool, redrawNow);
    QFETCH(bool, paints);
    QWidget form;
    form.resize(200, 100);
    Tbanner banner(&form);
    banner.SetBounds(0, 0, 200, 100);
    setPicture(banner, filled(100, 40, Qt::red));
    banner.SetIncrementalDisplay(incremental);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Forget the rectangles of the paints so far, to see whether progress paints.
    banner.SetCenter(false);
    QCOMPARE(banner.IncrementalDisplay(), incremental);
    // Waits until a paint has recorded the top-left rectangle; before that, the old centred one
    // would already equal the value looked for at the end.
    QTRY_COMPARE(banner.picturerect(), (TRect {0, 0, 100, 40}));
    // Asks for a repaint that stays queued, since no events are processed from here to the last
    // check. picturerect therefore keeps (0, 0, 100, 40) unless Progress itself paints.
    banner.SetCenter(true);

    int relayed = 0;
    banner.OnProgress = [&](const void *sender, TProgressStage stage, unsigned char percent, bool redraw,
                            const QRect &rect, const std::string &message) {
        ++relayed;
        // The form serves merely as a recognisable address; the sender must come through
        // unchanged.
        QCOMPARE(sender, static_cast<const void *>(&form));
        QCOMPARE(stage, TProgressStage::psRunning);
        QCOMPARE(percent, static_cast<unsigned char>(50));
        QCOMPARE(redraw, redrawNow);
        QCOMPARE(rect, QRect(0, 0, 100, 20));
        QCOMPARE(message, std::string("half"));
    };
    banner.Picture().Progress(&form, TProgressStage::psRunning, 50, redrawNow, QRect(0, 0, 100, 20), "half");
    // The event is passed on in all three rows: IncrementalDisplay and the redraw argument govern
    // the painting, not the relay.
    QCOMPARE(relayed, 1);
    // Painted at once, before any queued paint could run.
    QCOMPARE(banner.picturerect() == (TRect {50, 30, 150, 70}), paints);
}

void tst_Banner::readsAsALinkNamedByTheAddressItOpens()
{
    BannerForm window;
    Tbanner &banner = *window.banner;
    // The interface belongs to Qt, so it is not deleted here. It is fetched once and used again
    // after the setters, which shows that it reads the banner's current state.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&banner);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Link);
    QVERIFY(iface->text(QAccessible::Name).isEmpty()); // no address yet
    QAccessibleActionInterface *action = iface->actionInterface();
    QVERIFY(action);
    // Pressing with neither a line nor htmlstr set must do nothing, rather than pass an empty file
    // name to the shell.
    action->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(m_shell.requests.empty());

    banner.Sethtmlstr("http://home");
    banner.Sethtmlstrs({"http://links", "http://other"});
    banner.Setlistofimages({"image2", "image4"});
    banner.setRandomDraw([](int) { return 1; });
    banner.Setsourceimage(stlistofimages);
    // The name follows the click target, not htmlstr: entry 1 has its own line, and that is what
    // pressing opens.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("http://other"));
    // Opened without the pointer over it, as assistive technology does.
    QVERIFY(!banner.hot());
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_shell.requests.size(), std::size_t(1));
    QCOMPARE(m_shell.requests[0], (ShellRequest {"http://other", "", "", SW_SHOW}));
}

void tst_Banner::keysOnTheFocusedBannerOpenItsAddress_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    // The key on the number pad carries KeypadModifier. A test for "no modifiers at all" would
    // refuse it, so this one modifier has to be let through while Alt is not.
    QTest::newRow("Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers() << true;
    QTest::newRow("Alt+Return") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    QTest::newRow("a letter") << Qt::Key_A << Qt::KeyboardModifiers() << false;
}

void tst_Banner::keysOnTheFocusedBannerOpenItsAddress()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, opens);
    BannerForm window;
    Tbanner &banner = *window.banner;
    // No entries are chosen, so the target comes from htmlstr alone.
    banner.Sethtmlstr("http://home");
    QCOMPARE(banner.focusPolicy(), Qt::TabFocus); // Tab reaches it; a click does not move the focus
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    banner.setFocus();
    // Focus arrives only after the window system has activated the window, so the test waits
    // before sending the key.
    QTRY_VERIFY(banner.hasFocus());
    QVERIFY(!banner.hot()); // the pointer is elsewhere: the key alone opens it
    QTest::keyClick(&banner, key, modifiers);
    if (opens) {
        QCOMPARE(m_shell.requests.size(), std::size_t(1));
        QCOMPARE(m_shell.requests[0], (ShellRequest {"http://home", "", "", SW_SHOW}));
    } else {
        // Keys that do not count must leave the shell untouched, so that Alt+Return and ordinary
        // letters stay free for other uses.
        QVERIFY(m_shell.requests.empty());
    }
}

// Supplies main with an application object and runs the class. As the class with its Q_OBJECT is
// declared in a .cpp, the moc output has to be included below it, where the class is already
// known.
QTEST_MAIN(tst_Banner)
#include "tst_banner.moc"
