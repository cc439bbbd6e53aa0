// Placement by alignment, the panels, the splitter and the form base.
#include "platform/app/application.h"
#include "platform/controls/alignlayout.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/controls/scrollbox.h"
#include "platform/controls/splitter.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <stdexcept>

// Checks where aligned controls end up, both as plain arithmetic and on real widgets. The
// table-driven tests feed rectangles or sizes straight to the placement functions, while the
// others build a small container, change one control and read back the geometry of its neighbours.
// Many of the geometry checks come directly after the change, with no event processing between, so
// they also require the new placement to be immediate. The form tests go through Application(),
// whose box recorder and main form outlive a single statement, so the recorder has to be put back.
// The metatype declarations let vectors of requests and rectangles travel through Qt Test's data
// columns.
Q_DECLARE_METATYPE(std::vector<AlignRequest>)
Q_DECLARE_METATYPE(std::vector<QRect>)

class tst_AlignLayout : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data by name alone, and runs the
    // test once for each row. Renaming one of a pair without the other leaves the test without its
    // rows.
    void alignRects_data();
    void alignRects();
    void showingAControlReplacesItsSiblingsAtOnce();
    void settingAHeightReplacesAtOnce();
    void panelPlacesControlsInsideItsBevels_data();
    void panelPlacesControlsInsideItsBevels();
    void splitterNewSize_data();
    void splitterNewSize();
    void draggingTheSplitterResizesTheControlOnItsLeft();
    void rightToLeftTheSplitterResizesTheControlOnItsRight();
    void formRunsCreateInsideTheGuard();
    void formFiresOnShowEachTimeItIsShown();
    void formBoundsIncludeTheFrame_data();
    void formBoundsIncludeTheFrame();
};

// clang-format off
void tst_AlignLayout::alignRects_data()
{
    QTest::addColumn<std::vector<AlignRequest>>("requests");
    QTest::addColumn<std::vector<QRect>>("expected");
    QTest::addColumn<bool>("rightToLeft");
    // This area has to match the rectangle passed in alignRects(), because the expected values are
    // worked out from it: 693 wide, 358 high.
    const QRect area(0, 0, 693, 358);
    // The status bar takes 19 from the bottom, leaving 339 for the rest. The left controls then
    // use 249 + 2 = 251 of the width, so the client gets 693 - 251 = 442. Of each requested
    // rectangle only the size across the aligned edge counts: the 10s are stretched.
    QTest::newRow("window: status bottom, tabs left, splitter, client")
        << std::vector<AlignRequest>{{alBottom, QRect(0, 0, 10, 19)},
                                     {alLeft, QRect(0, 0, 249, 10)},
                                     {alLeft, QRect(0, 0, 2, 10)},
                                     {alClient, QRect()}}
        << std::vector<QRect>{QRect(0, 339, 693, 19), QRect(0, 0, 249, 339), QRect(249, 0, 2, 339),
                              QRect(251, 0, 442, 339)} << false;
    // The tops use 41 + 10 = 51 from above. The bottoms start at 358 - 95 = 263 and then 263 - 5 =
    // 258, which leaves the client 258 - 51 = 207.
    QTest::newRow("tops stack down, bottoms stack up, in the order added")
        << std::vector<AlignRequest>{{alTop, QRect(0, 0, 1, 41)},
                                     {alBottom, QRect(0, 0, 1, 95)},
                                     {alTop, QRect(0, 0, 1, 10)},
                                     {alBottom, QRect(0, 0, 1, 5)},
                                     {alClient, QRect()}}
        << std::vector<QRect>{QRect(0, 0, 693, 41), QRect(0, 263, 693, 95), QRect(0, 41, 693, 10),
                              QRect(0, 258, 693, 5), QRect(0, 51, 693, 207)} << false;
    // Results are listed in the order of the requests, not in the order of placement: the left
    // control is still first although the top one took its 20 pixels before it.
    QTest::newRow("top and bottom come before left whatever the order")
        << std::vector<AlignRequest>{{alLeft, QRect(0, 0, 100, 1)}, {alTop, QRect(0, 0, 1, 20)}}
        << std::vector<QRect>{QRect(0, 20, 100, 338), QRect(0, 0, 693, 20)} << false;
    QTest::newRow("right stacks leftwards")
        << std::vector<AlignRequest>{{alRight, QRect(0, 0, 50, 1)}, {alRight, QRect(0, 0, 30, 1)}, {alClient, QRect()}}
        << std::vector<QRect>{QRect(643, 0, 50, 358), QRect(613, 0, 30, 358), QRect(0, 0, 613, 358)} << false;
    QTest::newRow("unaligned keeps its bounds")
        << std::vector<AlignRequest>{{alNone, QRect(88, 24, 48, 48)}, {alClient, QRect()}}
        << std::vector<QRect>{QRect(88, 24, 48, 48), QRect(0, 0, 693, 358)} << false;
    // The bottom control starts at 358 - 300 = 58 and overlaps the top one. What remains would be
    // 358 - 600 = -242 high, so the client is held at height 0, just below the top control.
    QTest::newRow("client never negative when the sides overflow")
        << std::vector<AlignRequest>{{alTop, QRect(0, 0, 1, 300)}, {alBottom, QRect(0, 0, 1, 300)}, {alClient, QRect()}}
        << std::vector<QRect>{QRect(0, 0, 693, 300), QRect(0, 58, 693, 300), QRect(0, 300, 693, 0)} << false;
    // Left now means the right edge: 693 - 249 = 444, then 444 - 2 = 442 for the splitter, and the
    // client fills 0 to 442.
    QTest::newRow("right to left: the window mirrored, status bar as before")
        << std::vector<AlignRequest>{{alBottom, QRect(0, 0, 10, 19)},
                                     {alLeft, QRect(0, 0, 249, 10)},
                                     {alLeft, QRect(0, 0, 2, 10)},
                                     {alClient, QRect()}}
        << std::vector<QRect>{QRect(0, 339, 693, 19), QRect(444, 0, 249, 339), QRect(442, 0, 2, 339),
                              QRect(0, 0, 442, 339)}
        << true;
    QTest::newRow("right to left: right-aligned stack from the left edge")
        << std::vector<AlignRequest>{{alRight, QRect(0, 0, 50, 1)}, {alRight, QRect(0, 0, 30, 1)}, {alClient, QRect()}}
        << std::vector<QRect>{QRect(0, 0, 50, 358), QRect(50, 0, 30, 358), QRect(80, 0, 613, 358)} << true;
    // Only aligned controls are mirrored. The left one moves to 693 - 100 = 593, while the
    // unaligned one stays at x = 88.
    QTest::newRow("right to left: unaligned keeps its bounds")
        << std::vector<AlignRequest>{{alNone, QRect(88, 24, 48, 48)}, {alLeft, QRect(0, 0, 100, 1)}}
        << std::vector<QRect>{QRect(88, 24, 48, 48), QRect(593, 0, 100, 358)} << true;
}

// clang-format on

void tst_AlignLayout::alignRects()
{
    QFETCH(std::vector<AlignRequest>, requests);
    QFETCH(std::vector<QRect>, expected);
    QFETCH(bool, rightToLeft);
    // The leading :: is needed because the slot has the same name and would otherwise hide the
    // free function.
    QCOMPARE(::alignRects(QRect(0, 0, 693, 358), requests, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight), expected);
}

void tst_AlignLayout::showingAControlReplacesItsSiblingsAtOnce()
{
    QWidget container;
    container.resize(200, 300);
    auto *layout = new TAlignLayout(&container);
    auto *top = new QWidget;
    top->resize(10, 40);
    auto *client = new QWidget;
    layout->addControl(top, alTop);
    layout->addControl(client, alClient);
    layout->realign();
    QCOMPARE(client->geometry(), QRect(0, 40, 200, 260));

    // The container is never shown, so the top control has to count as present until it is hidden
    // explicitly, not only while it is on screen.
    top->hide();
    QCOMPARE(client->geometry(), QRect(0, 0, 200, 300));
    top->show();
    QCOMPARE(client->geometry(), QRect(0, 40, 200, 260));
}

void tst_AlignLayout::settingAHeightReplacesAtOnce()
{
    QWidget container;
    container.resize(200, 300);
    auto *layout = new TAlignLayout(&container);
    auto *client = new QWidget;
    auto *bottom = new QWidget;
    bottom->resize(10, 112);
    layout->addControl(client, alClient);
    layout->addControl(bottom, alBottom);
    layout->realign();
    QCOMPARE(client->height(), 188);

    // The client goes from 300 - 112 = 188 high to 300 - 50 = 250, and the bottom control moves
    // down to y = 250 to stay on the edge.
    SetControlHeight(bottom, 50);
    QCOMPARE(bottom->geometry(), QRect(0, 250, 200, 50));
    QCOMPARE(client->geometry(), QRect(0, 0, 200, 250));
}

void tst_AlignLayout::panelPlacesControlsInsideItsBevels_data()
{
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("frame");
    // Each bevel other than bvNone adds one bevel width to the frame: two bevels of 2 give 4, and
    // a width of 3 with no bevels gives 0.
    QTest::newRow("default: raised outer, 1 pixel") << int(bvRaised) << int(bvNone) << 1 << 1;
    QTest::newRow("lowered outer only") << int(bvLowered) << int(bvNone) << 1 << 1;
    QTest::newRow("raised and lowered, 2 pixels each") << int(bvRaised) << int(bvLowered) << 2 << 4;
    QTest::newRow("no bevels") << int(bvNone) << int(bvNone) << 3 << 0;
}

void tst_AlignLayout::panelPlacesControlsInsideItsBevels()
{
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(int, width);
    QFETCH(int, frame);
    TPanel panel;
    panel.resize(300, 95);
    panel.setBevelOuter(TBevelCut(outer));
    panel.setBevelInner(TBevelCut(inner));
    panel.setBevelWidth(width);
    auto *client = new QWidget;
    panel.addControl(client, alClient);
    panel.alignLayout()->realign();
    QCOMPARE(panel.frameWidth(), frame);
    // The frame is taken off both sides. With a frame of 4 the client is at (4, 4) and measures
    // 292 by 87.
    QCOMPARE(client->geometry(), QRect(frame, frame, 300 - 2 * frame, 95 - 2 * frame));
}

void tst_AlignLayout::splitterNewSize_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("expected");
    // The new size is start + delta, held between the minimum of 30 and the point where the client
    // would keep just 30. For 249 + 500 = 749 the upper limit is 249 + 400 - 30 = 619.
    QTest::newRow("wider") << 249 << 51 << 400 << 300;
    QTest::newRow("narrower") << 249 << -100 << 400 << 149;
    QTest::newRow("stops at 30") << 249 << -240 << 400 << 30;
    QTest::newRow("client keeps 30") << 249 << 500 << 400 << 619;
    QTest::newRow("exactly 30") << 249 << -219 << 400 << 30;
    // Here the upper limit is 20 + 10 - 30 = 0, below the minimum. The minimum wins, so the order
    // in which the two limits are applied matters.
    QTest::newRow("no room: stays at 30") << 20 << 5 << 10 << 30;
}

void tst_AlignLayout::splitterNewSize()
{
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, client);
    QFETCH(int, expected);
    QCOMPARE(TSplitter::newSize(start, delta, client, 30), expected);
}

void tst_AlignLayout::draggingTheSplitterResizesTheControlOnItsLeft()
{
    QWidget window;
    window.resize(600, 300);
    auto *layout = new TAlignLayout(&window);
    auto *left = new QWidget;
    left->resize(249, 10);
    auto *splitter = new TSplitter;
    splitter->resize(2, 10);
    auto *client = new QWidget;
    layout->addControl(left, alLeft);
    layout->addControl(splitter, alLeft);
    layout->addControl(client, alClient);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    layout->realign();
    QCOMPARE(splitter->x(), 249);

    // Positions are relative to the splitter. From 1 to -99 is a move of -100, so 249 becomes 149.
    // The release names the same point as the move and must not count as a further 100 pixels.
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(1, 5));
    QTest::mouseMove(splitter, QPoint(-99, 5));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(-99, 5));
    QCOMPARE(left->width(), 149);
    QCOMPARE(splitter->x(), 149);
    QCOMPARE(client->geometry().left(), 151);

    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(1, 5));
    // A move of -401 would take 149 to -252, so the left control stops at the minimum of 30.
    QTest::mouseMove(splitter, QPoint(-400, 5));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(-400, 5));
    QCOMPARE(left->width(), 30);
}

void tst_AlignLayout::rightToLeftTheSplitterResizesTheControlOnItsRight()
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(600, 300);
    auto *layout = new TAlignLayout(&window);
    auto *leading = new QWidget;
    leading->resize(249, 10);
    auto *splitter = new TSplitter;
    splitter->resize(2, 10);
    auto *client = new QWidget;
    layout->addControl(leading, alLeft);
    layout->addControl(splitter, alLeft);
    layout->addControl(client, alClient);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Mirrored in a width of 600: the leading control starts at 600 - 249 = 351, the splitter at
    // 349, and the client has the 349 pixels left of it.
    QCOMPARE(leading->geometry(), QRect(351, 0, 249, 300));
    QCOMPARE(splitter->x(), 349);
    QCOMPARE(client->geometry(), QRect(0, 0, 349, 300));

    // Dragged leftwards, into the client, the control on the right grows.
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(1, 5));
    // The sign of the drag is reversed here: -100 widens the leading control from 249 to 349, and
    // its left edge moves to 600 - 349 = 251.
    QTest::mouseMove(splitter, QPoint(-99, 5));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(-99, 5));
    QCOMPARE(leading->geometry(), QRect(251, 0, 349, 300));
    QCOMPARE(splitter->x(), 249);
    QCOMPARE(client->width(), 249);
}

void tst_AlignLayout::formRunsCreateInsideTheGuard()
{
    struct Form : TForm
    {
        int reached = 0;
        Form()
        {
            // The throw ends the callback before the second assignment, so reached stays 1. The
            // exception must not leave Create, or the form's constructor would fail and the test
            // with it.
            Create([this] {
                reached = 1;
                throw std::runtime_error("Cannot open file /x");
                reached = 2;
            });
        }
    };
    std::vector<std::string> texts;
    Application().setBoxRecorder([&](MessageKind kind, const std::string &, const std::string &text) {
        // A failing QCOMPARE returns from this lambda only, not from the test. The text is then
        // not recorded, and the comparison of texts below fails too.
        QCOMPARE(kind, MessageKind::Error);
        texts.push_back(text);
    });
    Form form;
    // The recorder holds a reference to the local texts, so it has to be removed before this
    // function returns.
    Application().setBoxRecorder(nullptr);
    QCOMPARE(form.reached, 1);
    // The reported text is the exception's message with a full stop added.
    QCOMPARE(texts, std::vector<std::string> {"Cannot open file /x."});
    // The form becomes the main form even though its creation callback threw.
    QCOMPARE(Application().MainForm(), &form);
}

void tst_AlignLayout::formFiresOnShowEachTimeItIsShown()
{
    TForm form;
    form.setBounds(93, 111, 693, 385);
    // The spy has to be connected before the first Show(), or that signal would be missed.
    QSignalSpy shown(&form, &TForm::OnShow);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(shown.count(), 1);
    form.hide();
    form.Show();
    // Read without waiting, so OnShow has to fire during Show() itself.
    QCOMPARE(shown.count(), 2);
}

void tst_AlignLayout::formBoundsIncludeTheFrame_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("shown as it is") << int(wsNormal);
    QTest::newRow("maximised, then restored") << int(wsMaximized);
}

void tst_AlignLayout::formBoundsIncludeTheFrame()
{
    QFETCH(int, state);
    const QRect bounds(93, 111, 693, 385);
    TForm form;
    form.setBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    // The offscreen platform draws a frame, so outer bounds differ from the client area's.
    QVERIFY(form.windowHandle());
    // The margins come from the native window, which therefore has to exist before the form is
    // first shown.
    const QMargins frame = form.windowHandle()->frameMargins();
    // With an empty frame the outer and inner bounds would be equal, and the checks below could
    // not tell them apart.
    QVERIFY(!frame.isNull());
    QCOMPARE(form.restoredBounds(), bounds);
    // Known before the window shows: a window is laid out while it is being created.
    QCOMPARE(form.frameGeometry(), bounds);
    QCOMPARE(form.geometry(), bounds.marginsRemoved(frame));

    form.setWindowStateTo(TWindowState(state));
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (state == wsMaximized) {
        QVERIFY(form.isMaximized());
        // Proves that the window really left its bounds, so that finding them again after
        // showNormal() means they were restored.
        QVERIFY(form.frameGeometry() != bounds);
        form.showNormal();
    }
    // Retries for a while, since a window system may apply a change of state only after events
    // have been processed.
    QTRY_COMPARE(form.frameGeometry(), bounds);
    QCOMPARE(form.size(), bounds.marginsRemoved(frame).size());
}

QTEST_MAIN(tst_AlignLayout)
#include "tst_alignlayout.moc"
