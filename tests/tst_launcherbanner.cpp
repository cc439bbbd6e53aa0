// banner1 on the launcher window: its stored settings, the two hidden banner pictures, the
// stored picture shown until the window is first shown, a new choice at every showing, and a
// click reaching the shell with the chosen picture's address. A disc's own branding: its
// pictures drawn among with their addresses, its About settings, and the built-in ones where
// its pieces can't be used.

#include "launcher/Unit1.h"

#include "launcher/aboutsettings.h"

#include "platform/app/application.h"
#include "platform/graphics/bitmap.h"
#include "platform/shell/shell.h"
#include "platform/text/bytes.h"
#include "platform/text/random.h"
#include "tests/bannerhover.h"
#include "tests/bannertesting.h"
#include "tests/testdisc.h"

#include <QTest>

namespace {

/// A disc with a one-item catalogue beside a pretended program.
class Disc : public LauncherDisc
{
public:
    // A list tab with a single item is enough for the window to come up without an error box. The
    // constructor writes the catalogue, so a Disc must be made before the TForm1 that reads it.
    // The tests here declare them in that order, which also destroys the form first.
    Disc() { catalogue("0,M,Only\r\n1\r\n2,DESCRIPTION,Item\r\n"); }
};

} // namespace

// The tests build a TForm1 over a Disc and look at banner1 before and after the window is shown.
// The random clock is the state they share: a fixed clock value makes the draw among the pictures
// predictable, so a test that cares about the drawn picture installs its clock before it creates
// the form.
class tst_LauncherBanner : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void storedSettingsAndHiddenPictures();
    void storedPictureUntilFirstShowing();
    void showingChoosesPictureWithItsAddress_data();
    void showingChoosesPictureWithItsAddress();
    void everyShowingChoosesAgain();
    void discBranding_data();
    void discBranding();
};

void tst_LauncherBanner::init()
{
    setRandomClock(nullptr);
}

void tst_LauncherBanner::cleanup()
{
    // The clock set by everyShowingChoosesAgain refers to a counter local to that test. It has to
    // go as soon as the test returns, or the next draw would call into a variable that no longer
    // exists.
    setRandomClock(nullptr);
}

void tst_LauncherBanner::storedSettingsAndHiddenPictures()
{
    Disc disc;
    TForm1 form;
    // Trouble met while the window is built is recorded here as a message box, so an empty list
    // shows that catalogue and pictures loaded before their details are compared.
    QVERIFY(disc.boxes.empty());
    Tbanner *banner = form.banner1;
    QCOMPARE(banner->objectName(), QString("banner1"));
    QCOMPARE(banner->Owner(), &form);
    QCOMPARE(banner->parentWidget(), form.Panel2);
    QCOMPARE(form.Panel2->alignLayout()->alignOf(banner), alClient);
    QVERIFY(banner->ShowHtml());
    QCOMPARE(banner->sourceimage(), stlistofimages);
    QCOMPARE(banner->Fonthtml().Color(), QColor(0, 0, 255));
    QCOMPARE(banner->Fonthtml().Height(), -11);
    QCOMPARE(banner->Fonthtml().Name(), std::string("MS Sans Serif"));
    QCOMPARE(banner->Fonthtml().Charset(), DEFAULT_CHARSET);
    QCOMPARE(banner->Fonthtml().Style(), TFontStyles(fsUnderline));
    QCOMPARE(banner->listofimages(), (TStrings {"image2", "image4"}));
    QCOMPARE(banner->htmlstr(), productsAddress);
    // The addresses run in parallel with listofimages: position 0 belongs to image2 and position 1
    // to image4. A change to the order of one list has to be made in the other too.
    QCOMPARE(banner->htmlstrs(), (TStrings {linksAddress, productsAddress}));
    QVERIFY(banner->Center());
    QVERIFY(!banner->AutoSize() && !banner->Stretch() && !banner->Transparent());

    const QImage links = configuredPicture(AUTORUN_BANNER_LINKS_PICTURE);
    const QImage products = configuredPicture(AUTORUN_BANNER_PRODUCTS_PICTURE);
    QVERIFY(links != products);
    const struct
    {
        TImage *image;
        const char *name;
        const QImage &picture;
    } hidden[] = {{form.Image2, "Image2", links}, {form.Image4, "Image4", products}};
    for (const auto &entry : hidden) {
        QCOMPARE(entry.image->objectName(), QString(entry.name));
        QCOMPARE(entry.image->parentWidget(), form.Panel2);
        QVERIFY(entry.image->isHidden());
        QVERIFY(entry.image->AutoSize());
        QVERIFY(entry.image->Picture().Bitmap());
        QCOMPARE(entry.image->Picture().Bitmap()->image(), entry.picture);
        QCOMPARE(entry.image->size(), entry.picture.size());
    }
    // The shipped pictures: 468 x 60 with a 256-colour palette.
    if (QString(AUTORUN_BANNER_LINKS_PICTURE).endsWith("resources/banner-links.bmp")) {
        // A build may be configured with other pictures of other sizes, so size and palette are
        // compared only when the links path ends in the shipped name. That one path decides for
        // both pictures.
        for (const QImage *picture : {&links, &products}) {
            QCOMPARE(picture->size(), QSize(468, 60));
            QCOMPARE(picture->format(), QImage::Format_Indexed8);
            QCOMPARE(picture->colorCount(), 256);
        }
        QVERIFY(form.Image2->GetPalette() != 0);
    }

    // Aligned to the whole of Panel2 inside its two 2-pixel bevels.
    form.resize(900, 600);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(banner->geometry(), form.Panel2->rect().adjusted(4, 4, -4, -4));
    // Panel2 is stored 95 high; 4 pixels of bevel at the top and 4 at the bottom leave 95 - 8 =
    // 87.
    QCOMPARE(banner->height(), 87);
}

// The form is created but not shown, so what is seen here is the state the constructor leaves: no
// pictures counted yet, and the products picture with its address.
void tst_LauncherBanner::storedPictureUntilFirstShowing()
{
    Disc disc;
    TForm1 form;
    Tbanner *banner = form.banner1;
    QCOMPARE(banner->imagecount(), 0); // no choice yet
    QCOMPARE(banner->linktext(), productsAddress);
    QVERIFY(banner->Picture().Bitmap());
    QCOMPARE(banner->Picture().Bitmap()->image(), configuredPicture(AUTORUN_BANNER_PRODUCTS_PICTURE));
    // Compares two yes-or-no answers: a palette is there exactly when the picture has a colour
    // table. colorCount() is 0 for a picture without one, so the line holds for true-colour
    // pictures as well.
    QCOMPARE(banner->GetPalette() != 0, banner->Picture().Bitmap()->image().colorCount() > 0);
}

void tst_LauncherBanner::showingChoosesPictureWithItsAddress_data()
{
    QTest::addColumn<int>("drawn");
    QTest::newRow("links picture") << 0;
    QTest::newRow("products picture") << 1;
}

void tst_LauncherBanner::showingChoosesPictureWithItsAddress()
{
    QFETCH(int, drawn);
    // timeDrawing gives a clock value with which the draw among 2 pictures comes out as the wanted
    // index. The draw is made at the showing, but the clock is set before the form exists so that
    // creation runs on it too.
    const unsigned now = timeDrawing(drawn, 2);
    setRandomClock([now] { return now; });
    Disc disc;
    TForm1 form;
    Tbanner *banner = form.banner1;
    form.resize(900, 600);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(banner->imagecount(), 2);
    QCOMPARE(banner->imageindex(), drawn);
    const std::string address = drawn == 0 ? linksAddress : productsAddress;
    QCOMPARE(banner->linktext(), address);
    QCOMPARE(banner->Picture().Bitmap()->image(),
        configuredPicture(drawn == 0 ? AUTORUN_BANNER_LINKS_PICTURE : AUTORUN_BANNER_PRODUCTS_PICTURE));

    QTRY_VERIFY(banner->textrect().Bottom > banner->textrect().Top); // painted with its link text
    QCOMPARE(banner->textrect().Top, banner->picturerect().Bottom);
    QVERIFY(hover(*banner, QPoint(banner->width() / 2, banner->height() / 2)));
    QVERIFY(banner->hot());
    QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(banner->width() / 2, banner->height() / 2));
    QCOMPARE(disc.shell.requests.size(), std::size_t(1));
    QCOMPARE(disc.shell.requests[0], (ShellRequest {address, "", "", 5}));
    QVERIFY(disc.boxes.empty());
}

void tst_LauncherBanner::everyShowingChoosesAgain()
{
    // Counts how often the clock is read. The fixed value 1000 would draw the same picture again
    // and again, so the count, not the picture, shows that a new choice was made.
    int reseeds = 0;
    setRandomClock([&] {
        ++reseeds;
        return 1000u;
    });
    Disc disc;
    TForm1 form;
    // Creation may read the clock itself, so the showings are counted from here: one more read
    // after the first, two after the second.
    const int afterCreation = reseeds;
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(reseeds, afterCreation + 1);
    form.hide();
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(reseeds, afterCreation + 2);
    QCOMPARE(form.banner1->imagecount(), 2);
}

void tst_LauncherBanner::discBranding_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QStringList>("addresses"); // the disc's, in order; empty: the built-in banner
    QTest::addColumn<QString>("aboutUrl");      // empty: the built-in About address
    QTest::addColumn<bool>("discText");         // the disc's About text
    QTest::addColumn<bool>("aboutPicture");     // the disc's About picture

    const QByteArray three = "banner = red.bmp https://example.com/red\n"
                             "banner = blue.bmp https://example.com/blue\n"
                             "banner = green.bmp mailto:green@example.com\n";
    const QStringList threeAddresses {
        "https://example.com/red", "https://example.com/blue", "mailto:green@example.com"};
    const QByteArray about
        = "about-text = about.txt\nabout-url = https://example.com/about\nabout-picture = logo.bmp\n";
    QTest::newRow("three pictures, the third drawn")
        << three + about << 2 << threeAddresses << "https://example.com/about" << true << true;
    QTest::newRow("three pictures, the first drawn") << three << 0 << threeAddresses << "" << false << false;
    QTest::newRow("one picture") << QByteArray("banner = red.bmp https://example.com/red\n") << 0
                                 << QStringList {"https://example.com/red"} << "" << false << false;
    // The three banner lines fail for different reasons: no such file, an address with the file
    // scheme, and a text file named as the picture. With none left the built-in pair is used,
    // while the valid about-url still counts, so the pieces are judged one by one.
    QTest::newRow("no picture usable: the built-in banner")
        << QByteArray("banner = missing.bmp https://example.com/\nbanner = red.bmp file:///etc/passwd\n"
                      "banner = about.txt https://example.com/\nabout-url = https://example.com/about\n")
        << 1 << QStringList {} << "https://example.com/about" << false << false;
    QTest::newRow("About pieces damaged: the built-in About box")
        << QByteArray("about-text = missing.rtf\nabout-url = setup.exe\nabout-picture = about.txt\n") << 0
        << QStringList {} << "" << false << false;
}

void tst_LauncherBanner::discBranding()
{
    QFETCH(QByteArray, index);
    QFETCH(int, drawn);
    QFETCH(QStringList, addresses);
    QFETCH(QString, aboutUrl);
    QFETCH(bool, discText);
    QFETCH(bool, aboutPicture);
    const bool builtIn = addresses.isEmpty();
    const int count = builtIn ? 2 : int(addresses.size());
    const unsigned now = timeDrawing(drawn, count);
    setRandomClock([now] { return now; });
    Disc disc;
    disc.write("autorun-branding/branding.txt", index);
    const QColor colours[] = {Qt::red, Qt::blue, Qt::green};
    const char *names[] = {"red.bmp", "blue.bmp", "green.bmp"};
    // The widths come out as 300, 310 and 320 and the colours differ too, so both the size and a
    // single pixel tell which picture is shown.
    for (int i = 0; i < 3; ++i)
        disc.bitmap(QString("autorun-branding/") + names[i], QSize(300 + 10 * i, 60), colours[i]);
    disc.bitmap("autorun-branding/logo.bmp", QSize(40, 30), Qt::yellow);
    disc.write("autorun-branding/about.txt", "Our own disc\r\n");
    TForm1 form;
    Tbanner *banner = form.banner1;
    QVERIFY(disc.boxes.empty());

    TStrings expected;
    for (const QString &address : addresses)
        expected.push_back(address.toStdString());
    if (builtIn) {
        QCOMPARE(banner->listofimages(), (TStrings {"image2", "image4"}));
        QCOMPARE(banner->htmlstrs(), (TStrings {linksAddress, productsAddress}));
        QCOMPARE(banner->htmlstr(), productsAddress);
    } else {
        QCOMPARE(banner->listofimages(), bannerImageNames(expected.size()));
        QCOMPARE(banner->htmlstrs(), expected);
        QCOMPARE(banner->htmlstr(), expected.back()); // with the last picture until the first showing
        // Three pictures give 300 + 10 * 2 = 320, the green one; a single picture gives 300, the
        // red one.
        QCOMPARE(banner->Picture().Width(), 300 + 10 * (count - 1));
    }

    form.resize(900, 600);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(banner->imagecount(), count);
    QCOMPARE(banner->imageindex(), drawn);
    const std::string address = builtIn ? (drawn == 0 ? linksAddress : productsAddress) : expected[drawn];
    QCOMPARE(banner->linktext(), address);
    if (builtIn)
        QCOMPARE(banner->Picture().Bitmap()->image(),
            configuredPicture(drawn == 0 ? AUTORUN_BANNER_LINKS_PICTURE : AUTORUN_BANNER_PRODUCTS_PICTURE));
    else
        QCOMPARE(banner->Picture().Bitmap()->image().pixelColor(0, 0), colours[drawn]);
    QTRY_VERIFY(banner->textrect().Bottom > banner->textrect().Top);
    QVERIFY(hover(*banner, QPoint(banner->width() / 2, banner->height() / 2)));
    QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(banner->width() / 2, banner->height() / 2));
    QCOMPARE(disc.shell.requests.size(), std::size_t(1));
    QCOMPARE(disc.shell.requests[0], (ShellRequest {address, "", "", 5}));

    QCOMPARE(form.About1->htmlstr(), aboutUrl.isEmpty() ? storedAboutAddress() : aboutUrl.toStdString());
    // The condition is compared with discText instead of being verified, so a row also fails when
    // the disc's text turns up where it was not expected.
    QCOMPARE(
        form.About1->AboutLines().Count() == 1 && form.About1->AboutLines().Strings(0) == "Our own disc", discText);
    if (!discText)
        QCOMPARE(aboutText(form.About1->AboutLines()), aboutText(storedAboutLines()));
    QCOMPARE(form.About1->SPicture().Width(), aboutPicture ? 40 : 0);
    // Unusable branding is passed over in silence: even the rows with damaged pieces bring up no
    // message box.
    QVERIFY(disc.boxes.empty());
}

QTEST_MAIN(tst_LauncherBanner)
#include "tst_launcherbanner.moc"
