// The About box: the component's settings, the picture's place as a pure function, the dialog
// as ShowAbout shows it (stored layout, picture column, focus, keys, close box, links), and the
// ways the About text loads. ShowAbout's dialog is modal: each test hands a check to
// showAbout(), which runs it once the dialog is up and closes the dialog if the check left it
// open, so that a failing check never leaves the test waiting.

#include "components/About.h"
#include "platform/app/application.h"
#include "platform/controls/bevel.h"
#include "platform/controls/button.h"
#include "platform/controls/buttonrow.h"
#include "platform/controls/image.h"
#include "platform/controls/richedit.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/shell/shell.h"
#include "platform/text/errors.h"
#include "tests/testdisc.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <functional>

// QFETCH reads its columns through QVariant, which needs these types declared as metatypes; the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(AboutImagePlacement)
Q_DECLARE_METATYPE(std::string)

namespace {

// The outcome of one showAbout call, read after it returns. If shown is still false the check
// never ran, so a test has to verify it or its checks would pass by not happening.
struct Showing
{
    bool shown = false;         // the dialog came up
    bool closedByCheck = false; // the check's own action ended it
    QPointer<TAboutfrm> form;   // null once ShowAbout has destroyed it
};

// Runs about.ShowAbout(); once its dialog is up, runs check on it; closes it when the check
// did not. Exceptions of ShowAbout pass to the caller.
Showing showAbout(TAbout &about, const std::function<void(TAboutfrm &)> &check)
{
    // ShowAbout blocks in the dialog's own event loop, so the check can only run from inside that
    // loop. The timer is what gets it there: it starts before the call and fires once the modal
    // loop processes events.
    Showing showing;
    QTimer probe;
    // With an interval of 0 the timer fires on each pass of the event loop, so it polls until the
    // dialog is up instead of guessing a delay.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto *form = qobject_cast<TAboutfrm *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible())
            return;
        // Stopped before the check runs: a check that waits (QTRY_COMPARE and the like) processes
        // events, and a live timer would then start the same check again inside itself.
        probe.stop();
        showing.shown = true;
        // Kept in a QPointer because the check may close the dialog; the lines after it must be
        // able to tell a destroyed form from a hidden one without touching freed memory.
        showing.form = form;
        check(*form);
        // Gone or merely hidden both count as closed by the check.
        showing.closedByCheck = !showing.form || !showing.form->isVisible();
        // A failing QCOMPARE or QVERIFY in the check returns only from the check's lambda, so
        // control still arrives here and the modal loop ends.
        if (!showing.closedByCheck)
            showing.form->reject();
    });
    probe.start();
    about.ShowAbout();
    // Needed when ShowAbout returned without a dialog, since the timer is then still running. If
    // it throws instead, the timer's destructor does the same.
    probe.stop();
    return showing;
}

TStringList lines(std::string_view text)
{
    TStringList list;
    list.SetText(text);
    return list;
}

// The bitmap is destroyed when this returns, so the picture may keep nothing that points at it.
void setBitmap(TPicture &picture, const QImage &image)
{
    const TBitmap bitmap(image);
    picture.SetGraphic(&bitmap);
}

} // namespace

// The suite's tests share one recording shell, installed once for the run, and one list of box
// texts. init empties both before each test and each data row, so a test can compare them with
// exactly what it caused itself.
class tst_About : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithInitialSettings();
    void settersStoreCopiesAndShowNothing();
    void ownerDestroysComponent();

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row that one adds.
    void placement_data();
    void placement();
    void formRects_data();
    void formRects();
    void aboutTextEndsEveryLineWithCrLf_data();
    void aboutTextEndsEveryLineWithCrLf();

    void dialogHasStoredLayout();
    void pictureColumn_data();
    void pictureColumn();
    void focusStartsOnOk();
    void okGrowsToItsCaptionAndTheDialogMirrors_data();
    void okGrowsToItsCaptionAndTheDialogMirrors();
    void closingEndsShowAbout_data();
    void closingEndsShowAbout();
    void linkClicks_data();
    void linkClicks();
    void linkLineOpensFromTheKeyboard_data();
    void linkLineOpensFromTheKeyboard();
    void textLinksOpenAsDocumentLinks_data();
    void textLinksOpenAsDocumentLinks();
    void addressReadsAsALinkThatOpens();
    void textLoads_data();
    void textLoads();
    void unreadableTextFailsWithoutDialog();
    void secondShowingIsFresh();

private:
    // Registered by address in initTestCase, so it has to live as long as anything may ask the
    // shell to open something.
    RecordingShell m_shell;
    std::vector<std::string> m_boxes;
};

void tst_About::initTestCase()
{
    // The application's icon: 32 x 32, red, so the tests can tell it from their pictures.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(filled(32, 32, Qt::red))));
    // The expected rectangles below are worked out for a 32 pixel icon: a column of 42 is 5 + 32 +
    // 5. A style with another large icon size would make them all wrong, so the run stops here
    // with the reason.
    QCOMPARE(QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize), 32);
    // From here on a launch becomes an entry in m_shell.requests.
    setShellBackend(&m_shell);
}

void tst_About::init()
{
    m_shell.requests.clear();
    m_boxes.clear();
    // Only the text of a box is kept; kind and caption are dropped.
    Application().setBoxRecorder(
        [this](MessageKind, const std::string &, const std::string &text) { m_boxes.push_back(text); });
}

// Runs after each test and row. A dialog left open would be found by the next test's probe in
// place of its own, so the test that left it fails here.
void tst_About::cleanup()
{
    Application().setBoxRecorder({});
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_About::startsWithInitialSettings()
{
    // The owner is declared first so that it is destroyed last. The other way round it would
    // delete its child, which lives on the stack.
    QObject owner;
    TAbout about(&owner);
    QCOMPARE(about.parent(), &owner);
    QCOMPARE(about.CenterImage(), false);
    // The cast turns the small margin type into an int, so that both sides of the comparison have
    // one type and a failure prints a number.
    QCOMPARE(int(about.ImageMargin()), 5);
    QCOMPARE(about.AboutLines().Count(), std::size_t(0));
    QVERIFY(about.SPicture().Empty());
    QCOMPARE(about.SPicture().Width(), 0);
    QCOMPARE(about.htmlstr(), std::string());
}

void tst_About::settersStoreCopiesAndShowNothing()
{
    TAbout about;
    TStringList text = lines("{\\rtf1 one}\r\nsecond");
    TPicture picture;
    setBitmap(picture, filled(7, 3, Qt::green));

    about.setAboutLines(text);
    about.setSPicture(picture);
    about.setCenterImage(true);
    // The largest value the margin's one byte can hold.
    about.setImageMargin(255);
    about.sethtmlstr("http://www.kestrova.example/");

    // Changing what was assigned leaves the component's own copies alone.
    text.SetText("other");
    // Setting another graphic on the source must not show through: the component still has to
    // report 7 x 3, not 1 x 1.
    setBitmap(picture, filled(1, 1, Qt::blue));
    QCOMPARE(about.AboutLines().Count(), std::size_t(2));
    QCOMPARE(about.AboutLines().Strings(1), std::string("second"));
    QCOMPARE(about.SPicture().Width(), 7);
    QCOMPARE(about.SPicture().Height(), 3);
    // Different graphic objects, not just equal sizes: sharing one would let the caller change or
    // destroy the component's picture.
    QVERIFY(about.SPicture().Graphic() != picture.Graphic());
    QCOMPARE(about.CenterImage(), true);
    QCOMPARE(int(about.ImageMargin()), 255);
    QCOMPARE(about.htmlstr(), std::string("http://www.kestrova.example/"));

    // Storing is all a setter does: no dialog, no launch.
    QVERIFY(!QApplication::activeModalWidget());
    // An address was set above, so a setter that opened it would have left a request here.
    QVERIFY(m_shell.requests.empty());
}

void tst_About::ownerDestroysComponent()
{
    // The owner is on the heap so that the test can delete it itself; the QPointer turns null only
    // if that delete took the component along.
    auto *owner = new QObject;
    QPointer<TAbout> about = new TAbout(owner);
    delete owner;
    QVERIFY(about.isNull());
}

// The expected values follow three sums. The left edge is the margin, and the column is the
// picture's width plus the margin twice: 20 + 9 + 9 = 38. The top is the margin too, or, when
// centring, half of the panel's height less the picture's. 211 is what the dialog's 262 leaves
// above the bottom stack of 30 + 5 + 16.
void tst_About::placement_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("centerImage");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<AboutImagePlacement>("expected");

    QTest::newRow("icon at the margin") << QSize(32, 32) << false << 5 << 211 << AboutImagePlacement {5, 5, 42};
    QTest::newRow("icon centred: 89.5 gives 89")
        << QSize(32, 32) << true << 5 << 211 << AboutImagePlacement {5, 89, 42};
    // The half is cut towards zero, not rounded down: (211 - 300) / 2 = -44.5 becomes -44. The row
    // after it has no fraction to cut: (211 - 301) / 2 = -45.
    QTest::newRow("taller than column: -44.5 gives -44")
        << QSize(40, 300) << true << 5 << 211 << AboutImagePlacement {5, -44, 50};
    QTest::newRow("even overhang") << QSize(40, 301) << true << 5 << 211 << AboutImagePlacement {5, -45, 50};
    QTest::newRow("margin 0 touches the edges") << QSize(20, 10) << false << 0 << 211 << AboutImagePlacement {0, 0, 20};
    QTest::newRow("centring ignores the margin")
        << QSize(20, 11) << true << 9 << 211 << AboutImagePlacement {9, 100, 38};
    QTest::newRow("largest margin") << QSize(1, 1) << false << 255 << 211 << AboutImagePlacement {255, 255, 511};
    // An empty picture still leaves a column of the two margins, 5 + 0 + 5, and its top is 211 / 2
    // cut to 105.
    QTest::newRow("no picture") << QSize(0, 0) << true << 5 << 211 << AboutImagePlacement {5, 105, 10};
}

// The fields are compared one at a time so that a failure names the one that is off.
void tst_About::placement()
{
    QFETCH(QSize, picture);
    QFETCH(bool, centerImage);
    QFETCH(int, margin);
    QFETCH(int, panelHeight);
    QFETCH(AboutImagePlacement, expected);
    const AboutImagePlacement actual = aboutImagePlacement(picture, centerImage, margin, panelHeight);
    QCOMPARE(actual.left, expected.left);
    QCOMPARE(actual.top, expected.top);
    QCOMPARE(actual.panelWidth, expected.panelWidth);
}

// The stack is laid from the bottom up: 262 - 30 = 232 for the panel, 232 - 5 = 227 for the bevel,
// 227 - 16 = 211 for the link line. The picture column and the text share the 211 above it, 72 and
// 345 - 72 = 273 wide.
void tst_About::formRects_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("panel2Width");
    QTest::addColumn<QList<QRect>>("expected"); // Panel1, Bevel1, Label1, Panel2, RichEdit1
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("stored layout") << QSize(345, 262) << 72
                                   << QList<QRect> {QRect(0, 232, 345, 30), QRect(0, 227, 345, 5),
                                          QRect(0, 211, 345, 16), QRect(0, 0, 72, 211), QRect(72, 0, 273, 211)}
                                   << false;
    QTest::newRow("icon column") << QSize(345, 262) << 42
                                 << QList<QRect> {QRect(0, 232, 345, 30), QRect(0, 227, 345, 5), QRect(0, 211, 345, 16),
                                        QRect(0, 0, 42, 211), QRect(42, 0, 303, 211)}
                                 << false;
    // The column keeps its 400 although the dialog has only 345; the text then starts at the right
    // edge with width 0, never a negative one.
    QTest::newRow("column wider than the dialog")
        << QSize(345, 262) << 400
        << QList<QRect> {QRect(0, 232, 345, 30), QRect(0, 227, 345, 5), QRect(0, 211, 345, 16), QRect(0, 0, 400, 211),
               QRect(345, 0, 0, 211)}
        << false;
    // With a height of 40 the panel starts at 10 and the bevel at 5. The link line would start at
    // 5 - 16 = -11 and is held at 0, which leaves no height for the two areas above.
    QTest::newRow("too low for the stack") << QSize(100, 40) << 10
                                           << QList<QRect> {QRect(0, 10, 100, 30), QRect(0, 5, 100, 5),
                                                  QRect(0, 0, 100, 16), QRect(0, 0, 10, 0), QRect(10, 0, 90, 0)}
                                           << false;
    // Only the upper two areas trade places: the column moves to 345 - 72 = 273 and the text to 0.
    QTest::newRow("right to left: the picture column on the right")
        << QSize(345, 262) << 72
        << QList<QRect> {QRect(0, 232, 345, 30), QRect(0, 227, 345, 5), QRect(0, 211, 345, 16), QRect(273, 0, 72, 211),
               QRect(0, 0, 273, 211)}
        << true;
}

void tst_About::formRects()
{
    QFETCH(QSize, client);
    QFETCH(int, panel2Width);
    QFETCH(QList<QRect>, expected);
    QFETCH(bool, rightToLeft);
    const AboutFormRects r = aboutFormRects(client, panel2Width, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE((QList<QRect> {r.Panel1, r.Bevel1, r.Label1, r.Panel2, r.RichEdit1}), expected);
}

// lines() splits the text and aboutText joins it again, so each row is a round trip. The last line
// gets an end even when the source had none, and "\r\n\r\nx" counts as three lines, two of them
// empty.
void tst_About::aboutTextEndsEveryLineWithCrLf_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("no lines") << QByteArray() << QByteArray();
    QTest::newRow("one line without end") << QByteArray("abc") << QByteArray("abc\r\n");
    QTest::newRow("LF and CR ends become CR LF") << QByteArray("a\nb\rc\r\n") << QByteArray("a\r\nb\r\nc\r\n");
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx") << QByteArray("\r\n\r\nx\r\n");
}

void tst_About::aboutTextEndsEveryLineWithCrLf()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(aboutText(lines(text.toStdString())), expected);
}

void tst_About::dialogHasStoredLayout()
{
    // An owner window elsewhere on the screen: the dialog keeps its own designed place.
    QWidget window;
    // Far enough from (252, 116) that a dialog centred on its owner would miss the expected place.
    window.setGeometry(600, 400, 300, 200);
    TAbout about(&window);
    about.sethtmlstr("http://www.kestrova.example/");

    const Showing showing = showAbout(about, [&](TAboutfrm &form) {
        QCOMPARE(form.objectName(), QString("Aboutfrm"));
        QCOMPARE(form.windowTitle(), QString("About"));
        QCOMPARE(form.parentWidget(), &window);
        QCOMPARE(form.windowModality(), Qt::ApplicationModal);
        QCOMPARE(form.frameGeometry().topLeft(), QPoint(252, 116));
        QCOMPARE(form.size(), QSize(345, 262));
        // Minimum and maximum equal the size, which is what keeps the user from resizing the
        // dialog.
        QCOMPARE(form.minimumSize(), QSize(345, 262));
        QCOMPARE(form.maximumSize(), QSize(345, 262));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

        // The bottom stack and the areas above it.
        QCOMPARE(form.Panel1->geometry(), QRect(0, 232, 345, 30));
        QCOMPARE(form.Bevel1->geometry(), QRect(0, 227, 345, 5));
        QCOMPARE(form.Label1->geometry(), QRect(0, 211, 345, 16));
        // Only the height is checked here: the column's width follows from the picture and is
        // pictureColumn's subject.
        QCOMPARE(form.Panel2->height(), 211);
        QCOMPARE(form.Panel2->pos(), QPoint(0, 0));
        QCOMPARE(form.Bevel1->Shape(), TBevelShape::bsFrame);
        QCOMPARE(form.Bevel1->Style(), TBevelStyle::bsRaised);

        QCOMPARE(form.Button1->parentWidget(), form.Panel1);
        // In Panel1's coordinates: 345 - 65 = 280 puts the button flush with the right edge.
        QCOMPARE(form.Button1->geometry(), QRect(280, 2, 65, 25));
        QCOMPARE(form.Button1->text(), QString("OK"));
        // One button answers both Enter, as the default, and Esc, as the cancel button.
        QVERIFY(form.Button1->isDefault());
        QVERIFY(form.Button1->Cancel());
        QCOMPARE(form.Button1->ModalResult(), 1);
        QCOMPARE(form.Button1->font().family(), QString("Arial"));
        QCOMPARE(form.Button1->font().pixelSize(), 13);

        QCOMPARE(form.Label1Caption(), std::string("http://www.kestrova.example/"));
        QCOMPARE(form.Label1->text(), QString("http://www.kestrova.example/"));
        QVERIFY(form.Label1->alignment().testFlag(Qt::AlignHCenter));
        QCOMPARE(form.Label1->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(form.Label1->font().family(), QString("Arial"));
        QCOMPARE(form.Label1->font().pixelSize(), 13);
        QVERIFY(form.Label1->font().underline());
        QCOMPARE(form.Label1->palette().color(QPalette::WindowText), QColor(Qt::blue));

        QVERIFY(form.RichEdit1->isReadOnly());
        QCOMPARE(form.RichEdit1->frameShape(), QFrame::NoFrame);
        // Without links in the text a click can focus it but Tab passes it by;
        // textLinksOpenAsDocumentLinks expects StrongFocus once there is a link.
        QCOMPARE(form.RichEdit1->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(form.RichEdit1->palette().color(QPalette::Base), form.palette().color(QPalette::Button));
        QVERIFY(form.Image1->AutoSize());
        QCOMPARE(form.Image1->parentWidget(), form.Panel2);
        QCOMPARE(form.font().pixelSize(), 13);
    });
    // Without this the test would pass if the dialog never came up, since none of the checks above
    // would have run.
    QVERIFY(showing.shown);
}

// The same sums as in placement_data, now read from the real widgets. The text gets what the
// column leaves: 345 - 42 = 303 beside the icon, 345 - 92 = 253 with a margin of 30.
void tst_About::pictureColumn_data()
{
    QTest::addColumn<QSize>("picture"); // empty: none, the application's icon shows
    QTest::addColumn<bool>("centerImage");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QRect>("image");
    QTest::addColumn<int>("panelWidth");
    QTest::addColumn<QRect>("text");

    QTest::newRow("icon 5 from top and left")
        << QSize() << false << 5 << QRect(5, 5, 32, 32) << 42 << QRect(42, 0, 303, 211);
    QTest::newRow("icon centred") << QSize() << true << 5 << QRect(5, 89, 32, 32) << 42 << QRect(42, 0, 303, 211);
    QTest::newRow("300 high centred, clipped by the panel")
        << QSize(60, 300) << true << 5 << QRect(5, -44, 60, 300) << 70 << QRect(70, 0, 275, 211);
    QTest::newRow("margin 0 touches the edges")
        << QSize(48, 30) << false << 0 << QRect(0, 0, 48, 30) << 48 << QRect(48, 0, 297, 211);
    QTest::newRow("1 pixel wide picture instead of the icon")
        << QSize(1, 20) << false << 5 << QRect(5, 5, 1, 20) << 11 << QRect(11, 0, 334, 211);
    QTest::newRow("margin 30 with icon") << QSize() << false << 30 << QRect(30, 30, 32, 32) << 92
                                         << QRect(92, 0, 253, 211);
}

void tst_About::pictureColumn()
{
    QFETCH(QSize, picture);
    QFETCH(bool, centerImage);
    QFETCH(int, margin);
    QFETCH(QRect, image);
    QFETCH(int, panelWidth);
    QFETCH(QRect, text);

    TAbout about;
    // Skipped for an empty size, so that the component's picture stays empty and the icon has to
    // step in.
    if (!picture.isEmpty())
        setBitmap(about.SPicture(), filled(picture.width(), picture.height(), Qt::green));
    about.setCenterImage(centerImage);
    about.setImageMargin(static_cast<std::uint8_t>(margin));

    const Showing showing = showAbout(about, [&](TAboutfrm &form) {
        QCOMPARE(form.Image1->geometry(), image);
        QCOMPARE(form.Image1->Center(), centerImage);
        QCOMPARE(form.Panel2->geometry(), QRect(0, 0, panelWidth, 211));
        QCOMPARE(form.RichEdit1->geometry(), text);
        // The column shows the given picture, or the application's (red) icon.
        const TPicture &shown = form.Image1->Picture();
        if (picture.isEmpty()) {
            QVERIFY(shown.Icon());
            // The middle of the 32 x 32 icon, painted red in initTestCase; the test pictures are
            // green, so the colour tells which one is shown.
            QCOMPARE(shown.Icon()->image().pixelColor(16, 16), QColor(Qt::red));
        } else {
            QVERIFY(shown.Bitmap());
            QCOMPARE(shown.Bitmap()->image().pixelColor(0, 0), QColor(Qt::green));
        }
        // The dialog has to show a graphic object of its own, not the one the component keeps for
        // the next showing.
        QVERIFY(shown.Graphic() != about.SPicture().Graphic());
    });
    QVERIFY(showing.shown);
}

// The button has a least width of 65 and grows away from the edge it is anchored to, which is the
// right one normally and the left one in a right-to-left layout.
void tst_About::okGrowsToItsCaptionAndTheDialogMirrors_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("caption");
    QTest::newRow("OK keeps its stored place") << false << "OK";
    QTest::newRow("a longer caption grows leftwards") << false << QString::fromUtf8("Zustimmen und schlie\u00dfen");
    QTest::newRow("right to left: OK at the left edge") << true << "OK";
    QTest::newRow("right to left: a longer caption grows rightwards")
        << true
        << QString::fromUtf8("\u0645\u0648\u0627\u0641\u0642 \u0648\u0625\u063a\u0644\u0627\u0642 "
                             "\u0627\u0644\u0646\u0627\u0641\u0630\u0629");
}

void tst_About::okGrowsToItsCaptionAndTheDialogMirrors()
{
    QFETCH(bool, rightToLeft);
    QFETCH(QString, caption);
    QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The direction belongs to the whole application. The guard puts it back even when a check
    // returns early, so that later tests still find the layout they expect.
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    TAbout about;
    const Showing showing = showAbout(about, [&](TAboutfrm &form) {
        form.Button1->setText(caption);
        // The expected width is measured rather than written down, because it depends on the font
        // in use.
        const int width = std::max(65, buttonCaptionWidth(*form.Button1));
        if (caption != "OK")
            QVERIFY(width > 65);
        // The caption changes while the dialog is already up, so the new geometry may take a pass
        // of the event loop to arrive; hence the waiting comparison. Left to right the right edge
        // stays at 345, right to left the left edge stays at 0.
        QTRY_COMPARE(form.Button1->geometry(), rightToLeft ? QRect(0, 2, width, 25) : QRect(345 - width, 2, width, 25));
        // The picture column and the text change sides; the bottom stack stays.
        QCOMPARE(form.Panel2->geometry(), rightToLeft ? QRect(345 - 42, 0, 42, 211) : QRect(0, 0, 42, 211));
        QCOMPARE(form.RichEdit1->geometry(), rightToLeft ? QRect(0, 0, 303, 211) : QRect(42, 0, 303, 211));
        QCOMPARE(form.Label1->geometry(), QRect(0, 211, 345, 16));
        // Relative to Panel2, so it is the same in both directions: the picture moves with its
        // column.
        QCOMPARE(form.Image1->geometry(), QRect(5, 5, 32, 32));
    });
    QVERIFY(showing.shown);
}

void tst_About::focusStartsOnOk()
{
    TAbout about;
    about.setAboutLines(lines("Some text"));
    const Showing showing = showAbout(about, [&](TAboutfrm &form) {
        // Focus arrives with the window's activation, which can come after the dialog is visible.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.Button1));
        // Tab never lands in a text without links.
        QTest::keyClick(form.Button1, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != form.RichEdit1);
    });
    QVERIFY(showing.shown);
}

// Each row is one way out of the dialog; the checks after ShowAbout are the same for all of them.
void tst_About::closingEndsShowAbout_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("keypad Enter") << "keypad Enter";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("click on OK") << "click";
    QTest::newRow("Space on OK") << "Space";
    QTest::newRow("close box") << "close box";
}

void tst_About::closingEndsShowAbout()
{
    QFETCH(QString, how);
    TAbout about;
    about.sethtmlstr("http://www.kestrova.example/");
    const Showing showing = showAbout(about, [&](TAboutfrm &form) {
        // The keys below go to whatever has the focus, so it has to have arrived first; until then
        // focusWidget() may be null.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.Button1));
        if (how == "Enter") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (how == "keypad Enter") {
            // The keypad's key has a code of its own in Qt, so the Return row does not cover it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        } else if (how == "Esc") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (how == "click") {
            QTest::mouseClick(form.Button1, Qt::LeftButton);
        } else if (how == "Space") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        } else {
            // What the window system sends when the close box is clicked.
            QCloseEvent close;
            // Sent to the native window's object instead of the form, so that the event takes the
            // same way as a real one from the window system.
            QApplication::sendEvent(form.windowHandle(), &close);
        }
        // The form can still be used here: this check runs inside ShowAbout's event loop, and
        // ShowAbout cannot return before the check does.
        QTRY_VERIFY(!form.isVisible());
    });
    QVERIFY(showing.shown);
    // Tells the action under test from the probe's own reject(), which would have closed the
    // dialog anyway.
    QVERIFY(showing.closedByCheck);
    QVERIFY(showing.form.isNull()); // destroyed once closed
    // A link address was set, so an Enter or Space that went to the link instead of OK would show
    // up as a request.
    QVERIFY(m_shell.requests.empty());
    QVERIFY(m_boxes.empty());
}

// clicks counts separate clicks, and doubleClick adds one double click after them. A double click
// is two presses yet must open the address once; the empty address is given both kinds and must
// open nothing.
void tst_About::linkClicks_data()
{
    QTest::addColumn<std::string>("address");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("launches");
    QTest::newRow("two clicks open twice")
        << std::string("http://www.kestrova.example/about?a=1&b=2") << 2 << false << 2;
    QTest::newRow("one click") << std::string("https://kestrova.example/") << 1 << false << 1;
    QTest::newRow("double click opens once") << std::string("https://kestrova.example/") << 0 << true << 1;
    QTest::newRow("empty address does nothing") << std::string() << 2 << true << 0;
}

void tst_About::linkClicks()
{
    QFETCH(std::string, address);
    QFETCH(int, clicks);
    QFETCH(bool, doubleClick);
    QFETCH(int, launches);

    QWidget window;
    Application().setMainForm(&window);
    TAbout about(&window);
    about.sethtmlstr(address);
    const Showing showing = showAbout(about, [&](TAboutfrm &form) {
        const QPoint middle = form.Label1->rect().center();
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(form.Label1, Qt::LeftButton, {}, middle);
        if (doubleClick) // through the window, which turns the second press into a double click
            QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, form.Label1->mapTo(&form, middle));
        // Neither the right button nor a press that leaves the link before release opens it.
        QTest::mouseClick(form.Label1, Qt::RightButton, {}, middle);
        QTest::mousePress(form.Label1, Qt::LeftButton, {}, middle);
        // A y of -5 lies above the label, so the button is let go outside the link.
        QTest::mouseRelease(form.Label1, Qt::LeftButton, {}, QPoint(middle.x(), -5));
        QVERIFY(form.isVisible());
    });
    // Reset before the checks: a failing QVERIFY leaves the function at once, and the application
    // would go on with a main form that no longer exists.
    Application().setMainForm(nullptr);
    QVERIFY(showing.shown);
    QVERIFY(!showing.closedByCheck);
    const ShellRequest expected {address, std::string(), std::string(), 5};
    QCOMPARE(int(m_shell.requests.size()), launches);
    // The requests are compared whole, so an address changed on the way, such as an "&" lost from
    // the query, fails as well. With no launches expected the count above has already settled it.
    for (const ShellRequest &request : m_shell.requests)
        QVERIFY(request == expected);
}

// Return is the telling row: OK is the default button and would take the key if the focused link
// let it through.
void tst_About::linkLineOpensFromTheKeyboard_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("launches");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Return opens the link, not OK") << Qt::Key_Return << 1 << false;
    QTest::newRow("Space") << Qt::Key_Space << 1 << false;
    QTest::newRow("Escape still closes") << Qt::Key_Escape << 0 << true;
}

void tst_About::linkLineOpensFromTheKeyboard()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, launches);
    QFETCH(bool, closes);
    QWidget window;
    Application().setMainForm(&window);
    TAbout about(&window);
    about.setAboutLines(lines("Some text"));
    about.sethtmlstr("https://kestrova.example/");
    // Carries the dialog's state out of the check, because showAbout closes the dialog before
    // returning and it can no longer be asked afterwards.
    bool open = false;
    const Showing showing = showAbout(about, [&](TAboutfrm &form) {
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.Button1));
        // Tab from OK: the link line (the text holds no link), then OK again.
        QTest::keyClick(form.Button1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.Label1));
        QTest::keyClick(form.Label1, key);
        open = form.isVisible();
        // After Escape the dialog is closed and the tab order has nothing left to show.
        if (open) {
            QTest::keyClick(form.Label1, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.Button1));
        }
    });
    Application().setMainForm(nullptr);
    QVERIFY(showing.shown);
    QCOMPARE(!open, closes);
    QCOMPARE(int(m_shell.requests.size()), launches);
    if (launches)
        QCOMPARE(m_shell.requests[0], (ShellRequest {"https://kestrova.example/", "", "", 5}));
}

// Web and mail addresses pass unchanged, while a relative link is looked up below the program's
// folder. "Docs\Licence.TXT" has to find docs/licence.txt, so backslashes count as separators and
// the letters' case is ignored.
void tst_About::textLinksOpenAsDocumentLinks_data()
{
    QTest::addColumn<QByteArray>("href");
    QTest::addColumn<bool>("keyboard"); // Tab into the text, Ctrl+Down, Enter; otherwise a click
    QTest::addColumn<QString>("opens"); // "@" stands for the program's folder; empty: nothing
    QTest::newRow("web address, click") << QByteArray("https://kestrova.example/news") << false
                                        << "https://kestrova.example/news";
    QTest::newRow("web address, keyboard")
        << QByteArray("http://kestrova.example/") << true << "http://kestrova.example/";
    QTest::newRow("mail address, click") << QByteArray("mailto:help@kestrova.example") << false
                                         << "mailto:help@kestrova.example";
    QTest::newRow("relative link in the program's folder, click")
        << QByteArray("Docs\\Licence.TXT") << false << "@docs/licence.txt";
    QTest::newRow("relative link, keyboard") << QByteArray("docs/licence.txt") << true << "@docs/licence.txt";
    QTest::newRow("file scheme opens nothing") << QByteArray("file:///etc/passwd") << false << "";
}

void tst_About::textLinksOpenAsDocumentLinks()
{
    QFETCH(QByteArray, href);
    QFETCH(bool, keyboard);
    QFETCH(QString, opens);

    TestDisc disc;
    disc.write("docs/licence.txt", "x");
    // Relative links start from the program's folder, so the program is pretended to stand in the
    // disc that holds docs/licence.txt.
    Application().setExeName(disc.basepath() + "autorun");
    QWidget window;
    Application().setMainForm(&window);
    TAbout about(&window);
    QByteArray field = href;
    // One backslash becomes four: reading the RTF halves them to two, and reading the field halves
    // those to the single one meant. A href with forward slashes passes through as it is.
    field.replace("\\", "\\\\\\\\"); // a backslash of the link: doubled in the field, escaped in RTF
    about.setAboutLines(
        lines(("{\\rtf1\\ansi Read {\\field{\\*\\fldinst HYPERLINK \"" + field + "\"}{\\fldrslt this}} now.\\par}")
                  .toStdString()));
    const Showing showing = showAbout(about, [&](TAboutfrm &form) {
        TRichEdit &text = *form.RichEdit1;
        QCOMPARE(text.focusPolicy(), Qt::StrongFocus); // a text with links is a tab stop
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.Button1));
        if (keyboard) {
            QTest::keyClick(form.Button1, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&text));
            QTest::keyClick(&text, Qt::Key_Down, Qt::ControlModifier);
            QTest::keyClick(&text, Qt::Key_Return);
        } else {
            // find() returns the word selected. One place past its start lies between "t" and "h",
            // so the click lands inside the link and not on its edge.
            QTextCursor cursor = text.document()->find(QStringLiteral("this"));
            cursor.setPosition(cursor.selectionStart() + 1);
            QTest::mouseClick(text.viewport(), Qt::LeftButton, {}, text.cursorRect(cursor).center());
        }
        QVERIFY(form.isVisible()); // the dialog stays open
    });
    // Both are put back before the first check that could leave the function, since the window and
    // the disc's folder end with this test.
    Application().setMainForm(nullptr);
    Application().setExeName({});
    QVERIFY(showing.shown);
    QVERIFY(!showing.closedByCheck);
    QVERIFY(m_boxes.empty());
    if (opens.isEmpty()) {
        QVERIFY(m_shell.requests.empty());
        return;
    }
    // basepath() ends with a "/", so "@docs/licence.txt" only needs its "@" cut off before the two
    // are joined.
    const std::string file = opens.startsWith('@') ? disc.basepath() + opens.mid(1).toStdString() : opens.toStdString();
    QCOMPARE(m_shell.requests.size(), std::size_t(1));
    QCOMPARE(m_shell.requests[0], (ShellRequest {file, "", "", 5}));
}

// The text is taken as RTF only when the mark stands at its very start; anywhere else its braces
// and backslashes are shown as they are.
void tst_About::textLoads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("RTF") << QByteArray("{\\rtf1\\ansi\r\n{\\b Kestrova:}\\par\r\nVersion 1.0\\par}")
                         << "Kestrova:\nVersion 1.0";
    QTest::newRow("plain text") << QByteArray("Kestrova:\r\nVersion 1.0") << "Kestrova:\nVersion 1.0";
    QTest::newRow("RTF mark not at the start is plain text") << QByteArray("x{\\rtf1 y}") << "x{\\rtf1 y}";
    QTest::newRow("no lines") << QByteArray() << "";
}

void tst_About::textLoads()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);
    TAbout about;
    about.setAboutLines(lines(text.toStdString()));
    const Showing showing = showAbout(about, [&](TAboutfrm &form) {
        // Trimmed because each line is given an end before loading, so that the shown text may
        // close with an empty line.
        QCOMPARE(form.RichEdit1->toPlainText().trimmed(), shown);
        // What a screen reader speaks as the dialog opens.
        QCOMPARE(QAccessible::queryAccessibleInterface(&form)->text(QAccessible::Description).trimmed(), shown);
    });
    QVERIFY(showing.shown);
    QVERIFY(m_boxes.empty());
}

void tst_About::unreadableTextFailsWithoutDialog()
{
    QWidget window;
    TAbout about(&window);
    about.AboutLines().Add("plain text");
    // The length is given because a constructor from a plain literal would stop at the NUL, after
    // 11 of the 17 bytes.
    about.AboutLines().Add(std::string("with a NUL \0 byte", 17));

    bool shown = false;
    // The exception leaves through showAbout, whose local timer goes with it, so the probe cannot
    // fire later and find another test's dialog.
    QVERIFY_THROWS_EXCEPTION(EStreamError, showAbout(about, [&](TAboutfrm &) { shown = true; }));
    QVERIFY(!shown);
    // The form is created as a child of the window, so one that outlived the exception would be
    // found here.
    QVERIFY(window.findChildren<TAboutfrm *>().isEmpty()); // the dialog was destroyed
    try {
        // Called directly this time, as no dialog is expected and the message is what counts.
        about.ShowAbout();
        QFAIL("no error");
    } catch (const Exception &error) {
        QCOMPARE(error.Message(), std::string("Failed to Load Stream"));
    }

    // In an event handler the error reaches the error box, and the program goes on.
    Application().guard([&] { about.ShowAbout(); });
    // The exception's message has no full stop; the box's text has one, so it is added on the way
    // through guard.
    QCOMPARE(m_boxes, std::vector<std::string> {"Failed to Load Stream."});
    QVERIFY(window.findChildren<TAboutfrm *>().isEmpty());
}

void tst_About::secondShowingIsFresh()
{
    TAbout about;
    std::string text;
    // Two hundred lines cannot fit in the 211 pixels of the text area, which gives the scroll bar
    // something to move over.
    for (int i = 0; i < 200; ++i)
        text += "Line " + std::to_string(i) + "\r\n";
    about.setAboutLines(lines(text));

    QPoint firstPlace;
    Showing first = showAbout(about, [&](TAboutfrm &form) {
        firstPlace = form.frameGeometry().topLeft();
        QScrollBar *bar = form.RichEdit1->verticalScrollBar();
        // The range is known only once the text is laid out, which can come after the dialog is
        // visible; before that setValue(maximum()) would do nothing.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
    QVERIFY(first.shown);
    QVERIFY(first.closedByCheck);

    const Showing second = showAbout(about, [&](TAboutfrm &form) {
        QCOMPARE(form.frameGeometry().topLeft(), firstPlace);
        // The first showing was left scrolled to the end, so a 0 here means that nothing of its
        // form was carried over.
        QCOMPARE(form.RichEdit1->verticalScrollBar()->value(), 0);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.Button1));
        QTest::keyClick(form.Button1, Qt::Key_Escape);
    });
    QVERIFY(second.shown);
    QVERIFY(second.closedByCheck);
    // Comparing the two places alone would also hold if both were wrong in the same way.
    QCOMPARE(firstPlace, QPoint(252, 116));
}

// Goes through the accessibility interface, as a screen reader does: the line has to name itself,
// call itself a link and offer a press that opens the address without mouse or keyboard.
void tst_About::addressReadsAsALinkThatOpens()
{
    QWidget window;
    Application().setMainForm(&window);
    TAbout about(&window);
    about.sethtmlstr("https://kestrova.example/");
    const Showing showing = showAbout(about, [&](TAboutfrm &form) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(form.Label1);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Link);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("https://kestrova.example/"));
        QVERIFY(iface->actionInterface());
        // The action may launch at once or later in the event loop; the request is therefore
        // counted only after ShowAbout has returned.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    });
    Application().setMainForm(nullptr);
    QVERIFY(showing.shown);
    QCOMPARE(m_shell.requests.size(), std::size_t(1));
    QVERIFY((m_shell.requests[0] == ShellRequest {"https://kestrova.example/", std::string(), std::string(), 5}));
}

// With Qt Widgets in use the macro's main creates a QApplication, which these windows need. The
// include after it brings in the meta-object code of a Q_OBJECT class declared in a source file;
// without it the suite does not link.
QTEST_MAIN(tst_About)
#include "tst_about.moc"
