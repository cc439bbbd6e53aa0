// The stored banner settings of the launcher window: the build-time pictures and addresses,
// the settings applied to banner1 in order, the hidden pictures, the stored picture until the
// first choice, and a choice on the window's pictures opening the chosen picture's address.

#include "launcher/bannersettings.h"

#include "components/banner.h"
#include "platform/app/application.h"
#include "platform/controls/image.h"
#include "platform/shell/shell.h"
#include "platform/text/random.h"
#include "tests/bannerhover.h"
#include "tests/bannertesting.h"

#include <QTest>

namespace {

/// The window's banner strip in small: a form owning the panel, the hidden pictures and banner1.
struct Window
{
    // Declared first because the initialisers below take its address as parent. The other widgets
    // are its descendants, so Qt deletes them with it and the raw pointers need no delete.
    QWidget form;
    QWidget *Panel2 = new QWidget(&form);
    Tbanner *banner1 = new Tbanner(&form);
    TImage *Image2 = new TImage(Panel2);
    TImage *Image4 = new TImage(Panel2);

    Window()
    {
        form.resize(600, 120);
        Panel2->setGeometry(0, 0, 430, 95);
        banner1->setObjectName("banner1");
        Image2->setObjectName("Image2");
        Image4->setObjectName("Image4");
        // An explicit hide() outlasts form.show(), so the two pictures stay invisible when the
        // form appears and serve only as sources for the banner.
        for (TImage *image : {Image2, Image4}) {
            image->SetAutoSize(true);
            image->hide();
        }
        setStoredBannerPictures(*Image2, *Image4);
    }
};

} // namespace

// QtTest runs init() and cleanup() around each test and each data row, so no recorded request or
// fixed clock carries over from one to the next.
class tst_BannerSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buildSettingsAreCompiledIn();
    void settingsAppliedInOrder();
    void storedPictureUntilFirstChoice();
    void choiceShowsPictureWithItsAddress_data();
    void choiceShowsPictureWithItsAddress();

private:
    // Registered by address in init() and shared by the tests, which is why it is a member and why
    // its requests are cleared each time.
    RecordingShell m_shell;
};

void tst_BannerSettings::init()
{
    m_shell.requests.clear();
    setShellBackend(&m_shell);
    setRandomClock(nullptr);
}

void tst_BannerSettings::cleanup()
{
    setShellBackend(nullptr);
    setRandomClock(nullptr);
}

void tst_BannerSettings::buildSettingsAreCompiledIn()
{
    QCOMPARE(storedBannerLinksAddress(), linksAddress);
    QCOMPARE(storedBannerProductsAddress(), productsAddress);
    const QImage links = configuredPicture(AUTORUN_BANNER_LINKS_PICTURE);
    const QImage products = configuredPicture(AUTORUN_BANNER_PRODUCTS_PICTURE);
    QCOMPARE(storedBannerLinksPicture().image(), links);
    QCOMPARE(storedBannerProductsPicture().image(), products);
    // The two must differ, or the comparisons in the other tests could not tell which picture was
    // applied.
    QVERIFY(links != products);
    // The pictures are chosen at build time, so size and palette are checked only when the shipped
    // file is configured.
    if (QString(AUTORUN_BANNER_LINKS_PICTURE).endsWith("resources/banner-links.bmp")) {
        // The shipped pictures: 468 x 60 with a 256-colour palette.
        for (const QImage *picture : {&links, &products}) {
            QCOMPARE(picture->size(), QSize(468, 60));
            QCOMPARE(picture->format(), QImage::Format_Indexed8);
            QCOMPARE(picture->colorCount(), 256);
        }
    }
}

void tst_BannerSettings::settingsAppliedInOrder()
{
    Window window;
    Tbanner &banner = *window.banner1;
    int aligned = 0;
    // The callback runs in the middle of the call, so it can observe the half-applied state. A
    // failing QCOMPARE in it leaves only the lambda, not the test.
    setStoredBannerSettings(banner, [&] {
        ++aligned;
        // Placed after the names, before the addresses and the picture.
        QCOMPARE(banner.listofimages(), (TStrings {"image2", "image4"}));
        QVERIFY(banner.htmlstr().empty());
        QVERIFY(banner.Picture().Empty());
        // A 4-pixel margin inside Panel2: 430 - 2 * 4 = 422 wide and 95 - 2 * 4 = 87 high. The
        // banner is still a child of the form here.
        QCOMPARE(banner.geometry(), QRect(4, 4, 422, 87));
        banner.setParent(window.Panel2);
    });
    // Without this count the test would also pass if the callback, and the checks in it, never
    // ran.
    QCOMPARE(aligned, 1);
    QVERIFY(banner.ShowHtml());
    QCOMPARE(banner.sourceimage(), stlistofimages);
    QCOMPARE(banner.Fonthtml().Color(), QColor(0, 0, 255));
    QCOMPARE(banner.Fonthtml().Height(), -11);
    QCOMPARE(banner.Fonthtml().Name(), std::string("MS Sans Serif"));
    QCOMPARE(banner.Fonthtml().Charset(), DEFAULT_CHARSET);
    QCOMPARE(banner.Fonthtml().Style(), TFontStyles(fsUnderline));
    QCOMPARE(banner.htmlstr(), productsAddress);
    QCOMPARE(banner.htmlstrs(), (TStrings {linksAddress, productsAddress}));
    QVERIFY(banner.Center());
    QVERIFY(!banner.AutoSize() && !banner.Stretch() && !banner.Transparent());

    QCOMPARE(window.Image2->Picture().Bitmap()->image(), configuredPicture(AUTORUN_BANNER_LINKS_PICTURE));
    QCOMPARE(window.Image4->Picture().Bitmap()->image(), configuredPicture(AUTORUN_BANNER_PRODUCTS_PICTURE));
    // Follows from SetAutoSize(true) in Window: the hidden image takes the size of its picture.
    QCOMPARE(window.Image2->size(), window.Image2->Picture().Bitmap()->image().size());
}

void tst_BannerSettings::storedPictureUntilFirstChoice()
{
    Window window;
    Tbanner &banner = *window.banner1;
    // An empty callback is accepted; the banner then simply stays a child of the form.
    setStoredBannerSettings(banner, {});
    QCOMPARE(banner.imagecount(), 0); // applying sourceimage found no names yet
    QCOMPARE(banner.linktext(), productsAddress);
    QCOMPARE(banner.Picture().Bitmap()->image(), configuredPicture(AUTORUN_BANNER_PRODUCTS_PICTURE));
}

void tst_BannerSettings::choiceShowsPictureWithItsAddress_data()
{
    // The index to be drawn, in the order shared by the names and the addresses: 0 is Image2 with
    // the links address, 1 is Image4 with the products address.
    QTest::addColumn<int>("drawn");
    QTest::newRow("links picture") << 0;
    QTest::newRow("products picture") << 1;
}

void tst_BannerSettings::choiceShowsPictureWithItsAddress()
{
    QFETCH(int, drawn);
    // A clock value for which a draw out of 2 yields the wanted index. The clock has to be fixed
    // before ChooseImage() to make the choice repeatable.
    const unsigned now = timeDrawing(drawn, 2);
    setRandomClock([now] { return now; });
    Window window;
    Tbanner &banner = *window.banner1;
    setStoredBannerSettings(banner, [&] { banner.setParent(window.Panel2); });
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    banner.ChooseImage(); // what the window's show handler does
    QCOMPARE(banner.imagecount(), 2);
    QCOMPARE(banner.imageindex(), drawn);
    const std::string address = drawn == 0 ? linksAddress : productsAddress;
    QCOMPARE(banner.linktext(), address);
    QCOMPARE(banner.Picture().Bitmap()->image(),
        configuredPicture(drawn == 0 ? AUTORUN_BANNER_LINKS_PICTURE : AUTORUN_BANNER_PRODUCTS_PICTURE));

    // The text rectangle is filled in by painting, which happens asynchronously after the choice,
    // so poll for it before checking the layout.
    QTRY_VERIFY(banner.textrect().Bottom > banner.textrect().Top); // painted with its link text
    // The 468 x 60 picture centred in 422 x 87: left (422 - 468) / 2 = -23, top (87 - 60) / 2 = 13
    // rounded down, right -23 + 468 = 445, bottom 13 + 60 = 73. The link text starts right below,
    // at 73.
    QCOMPARE(banner.picturerect(), (TRect {-23, 13, 445, 73}));
    QCOMPARE(banner.textrect().Top, 73);
    // The point (200, 40) lies inside the picture and above the text, so the picture itself has to
    // react as a link.
    QVERIFY(hover(banner, QPoint(200, 40)));
    QVERIFY(banner.hot());
    QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(200, 40));
    QCOMPARE(m_shell.requests.size(), std::size_t(1));
    QCOMPARE(m_shell.requests[0], (ShellRequest {address, "", "", 5}));
}

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_BannerSettings)
#include "tst_bannersettings.moc"
