// The owner-drawn grid: cell geometry, the row count and current-row rules, which events
// fire OnClick and OnDblClick, what is painted and where, the rows' hints, and what a screen
// reader reads.
#include "platform/controls/drawgrid.h"
#include "platform/controls/hint.h"
#include "tests/tooltip.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// Checks a two-column grid on two levels. The geometry is tested as plain arithmetic on a
// GridMetrics value, with no widget; behaviour is tested on a live TDrawGrid that gets synthetic
// keys and mouse events and is read back through Row(), signal spies, grabbed pixels and its
// accessible interface. Functions ending in _data fill a table, and Qt Test runs the function of
// the same name once per table row, which fetches its values by column name. Where the launcher
// layout is used, a row starts every 49 pixels, column 1 starts 49 from column 0's edge, and the
// columns end at 350.
class tst_DrawGrid : public QObject
{
    Q_OBJECT
private slots:
    void rowStatesFollowTheCurrentRow_data();
    void rowStatesFollowTheCurrentRow();
    void cellRect_data();
    void cellRect();
    void rowAndColumnAt_data();
    void rowAndColumnAt();
    void visibleRows_data();
    void visibleRows();
    void rowCountRules_data();
    void rowCountRules();
    void mouseEvents_data();
    void mouseEvents();
    void navigationKeysMoveTheCurrentRowAndClick_data();
    void navigationKeysMoveTheCurrentRowAndClick();
    void doubleClickFiresAnywhereInTheClientArea_data();
    void doubleClickFiresAnywhereInTheClientArea();
    void paintsOnlyVisibleCellsAfterFillingThem();
    void rightToLeftPaintsAndHitsColumnZeroAtTheRightEdge();
    void scrollsToKeepTheCurrentRowInSight();
    void rowHintShowsOverItsRowAsBoundedPlainText_data();
    void rowHintShowsOverItsRowAsBoundedPlainText();
    void exposesRowsAsListItemsReadingTheirText();

private:
    // Builds the geometry by hand, so that the sums can be tested without a window. viewWidth is
    // filled in for right to left, where x is counted from the right edge and a cell's left
    // therefore depends on how wide the viewport is.
    static GridMetrics launcherMetrics(bool rightToLeft = false)
    {
        // Row height 48, column widths 48 and 300, line width 1. A line follows a row or column,
        // so row 2 starts at 2 * 49 = 98, column 1 at 48 + 1 = 49, and the columns with their
        // lines take 49 + 301 = 350 pixels.
        GridMetrics metrics {48, {48, 300}, 1};
        if (rightToLeft) {
            metrics.direction = Qt::RightToLeft;
            metrics.viewWidth = 400;
        }
        return metrics;
    }
};

namespace {

// A grid laid out as the launcher's list: rows 48 high, columns 48 and 300, shown.
struct ShownGrid
{
    // Waits until the window is exposed and asks for the focus, so that a test can send events
    // right after. Column 0 gets its own 48 and column 1 keeps the default 300, which matches
    // launcherMetrics, so pixel positions follow from the same sums.
    ShownGrid(int rows, QSize size = QSize(400, 300))
    {
        grid.setColCount(2);
        grid.setDefaultColWidth(300);
        grid.setColWidth(0, 48);
        grid.setDefaultRowHeight(48);
        grid.setRowCount(rows);
        grid.resize(size);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
    }
    // Mouse events and grabs use the viewport, because a scroll area takes mouse input there and
    // positions count from its corner, inside any frame. Keys go to the grid itself.
    QWidget *viewport() { return grid.viewport(); }
    TDrawGrid grid;
};

} // namespace

// Left is the sum of the widths and lines before the column, less xOffset; top is (row - topRow) *
// 49. Right to left mirrors this within the viewport: left = 400 - x - width, x being the
// left-to-right position.
void tst_DrawGrid::cellRect_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<int>("xOffset");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("rightToLeft"); // in a viewport 400 wide
    QTest::newRow("first cell") << 0 << 0 << 0 << 0 << QRect(0, 0, 48, 48) << false;
    QTest::newRow("column 1 begins 49 right") << 1 << 0 << 0 << 0 << QRect(49, 0, 300, 48) << false;
    QTest::newRow("rows every 49") << 0 << 2 << 0 << 0 << QRect(0, 98, 48, 48) << false;
    // x = 49 - 10 = 39 and y = (3 - 1) * 49 = 98.
    QTest::newRow("scrolled down and right") << 1 << 3 << 1 << 10 << QRect(39, 98, 300, 48) << false;
    // A row scrolled off the top still has a rectangle, at (0 - 2) * 49 = -98: the geometry does
    // not clip.
    QTest::newRow("above the top row") << 0 << 0 << 2 << 0 << QRect(0, -98, 48, 48) << false;
    QTest::newRow("right to left: first cell at the right edge") << 0 << 0 << 0 << 0 << QRect(352, 0, 48, 48) << true;
    QTest::newRow("right to left: column 1 left of it") << 1 << 0 << 0 << 0 << QRect(51, 0, 300, 48) << true;
    // The scrolled cell from above, mirrored: its x of 39 gives 400 - 39 - 300 = 61. An offset of
    // 10 thus moves the cell from 51 to the right, not to the left.
    QTest::newRow("right to left: scrolled down and along") << 1 << 3 << 1 << 10 << QRect(61, 98, 300, 48) << true;
}

void tst_DrawGrid::cellRect()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, topRow);
    QFETCH(int, xOffset);
    QFETCH(QRect, expected);
    QFETCH(bool, rightToLeft);
    QCOMPARE(launcherMetrics(rightToLeft).cellRect(col, row, topRow, xOffset), expected);
}

// The inverse of cellRect, except that a line counts as part of the cell before it and a position
// outside the cells gives -1. Row and column are found independently: below the last row the
// column is still 0, and beside the columns the row is still 0.
void tst_DrawGrid::rowAndColumnAt_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("rightToLeft"); // in a viewport 400 wide
    QTest::newRow("first pixel") << QPoint(0, 0) << 0 << 3 << 0 << 0 << false;
    QTest::newRow("last pixel of row 0") << QPoint(47, 47) << 0 << 3 << 0 << 0 << false;
    QTest::newRow("line under row 0 belongs to it") << QPoint(48, 48) << 0 << 3 << 0 << 0 << false;
    QTest::newRow("row 1 starts at 49") << QPoint(49, 49) << 0 << 3 << 1 << 1 << false;
    // Column 1 covers 49 to 348 and its line is pixel 349, so 350 is the first one outside the
    // columns.
    QTest::newRow("last column's last pixel") << QPoint(348, 10) << 0 << 3 << 0 << 1 << false;
    QTest::newRow("beside the columns") << QPoint(350, 10) << 0 << 3 << 0 << -1 << false;
    // Three rows with their lines take 3 * 49 = 147 pixels, 0 to 146.
    QTest::newRow("below the last row") << QPoint(10, 147) << 0 << 3 << -1 << 0 << false;
    QTest::newRow("scrolled") << QPoint(10, 10) << 5 << 10 << 5 << 0 << false;
    // A negative y needs care: integer division truncates toward zero, so a bare -1 / 49 would
    // give row 0.
    QTest::newRow("above") << QPoint(10, -1) << 0 << 3 << -1 << 0 << false;
    // Mirroring turns x into 399 - x: 399 becomes 0, 351 becomes 48 (the line after column 0), 350
    // becomes 49 (column 1), 51 becomes 348, and 49 becomes 350, which is past the columns.
    QTest::newRow("right to left: rightmost pixel is column 0") << QPoint(399, 10) << 0 << 3 << 0 << 0 << true;
    QTest::newRow("right to left: line left of column 0 belongs to it") << QPoint(351, 10) << 0 << 3 << 0 << 0 << true;
    QTest::newRow("right to left: column 1 left of the line") << QPoint(350, 10) << 0 << 3 << 0 << 1 << true;
    QTest::newRow("right to left: column 1's leftmost pixel") << QPoint(51, 10) << 0 << 3 << 0 << 1 << true;
    QTest::newRow("right to left: beside the columns") << QPoint(49, 10) << 0 << 3 << 0 << -1 << true;
}

void tst_DrawGrid::rowAndColumnAt()
{
    QFETCH(QPoint, pos);
    QFETCH(int, topRow);
    QFETCH(int, rowCount);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, rightToLeft);
    QCOMPARE(launcherMetrics(rightToLeft).rowAt(pos.y(), topRow, rowCount), row);
    QCOMPARE(launcherMetrics(rightToLeft).colAt(pos.x(), 0), col);
}

// full counts rows that fit whole, visible counts rows of which some part shows. The line under
// the last row may be cut off and the row is still whole, so n whole rows need n * 49 - 1 pixels.
void tst_DrawGrid::visibleRows_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("full");
    QTest::addColumn<int>("visible");
    QTest::newRow("two whole rows need 97") << 97 << 0 << 100 << 2 << 2;
    // (96 + 1) / 49 = 1 whole row. The second row starts at 49 and shows 47 of its 48 pixels, so
    // it counts as visible but not as full.
    QTest::newRow("96 shows part of the second") << 96 << 0 << 100 << 1 << 2;
    // full depends on the height alone: (500 + 1) / 49 = 10, although there are 3 rows. visible is
    // capped by the rows left from topRow, 3 here and 100 - 98 = 2 in the next case.
    QTest::newRow("fewer rows than room") << 500 << 0 << 3 << 10 << 3;
    QTest::newRow("scrolled near the end") << 500 << 98 << 100 << 10 << 2;
    // full has a floor of 1 even where no row fits, so a page step taken from it still moves;
    // visible may drop to 0.
    QTest::newRow("tiny viewport") << 10 << 0 << 100 << 1 << 1;
    QTest::newRow("no viewport") << 0 << 0 << 100 << 1 << 0;
}

void tst_DrawGrid::visibleRows()
{
    QFETCH(int, height);
    QFETCH(int, topRow);
    QFETCH(int, rowCount);
    QFETCH(int, full);
    QFETCH(int, visible);
    QCOMPARE(launcherMetrics().fullyVisibleRows(height), full);
    QCOMPARE(launcherMetrics().visibleRows(height, topRow, rowCount), visible);
}

// clang-format off
void tst_DrawGrid::rowCountRules_data()
{
    // downs is how many Down presses move the current row away from 0 first; counts are the values
    // then set one after the other.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("current");
    // The count has a floor of 1, which leaves row 0 to be the current one.
    QTest::newRow("zero gives one row") << 14 << 0 << QList<int>{0} << 1 << 0;
    QTest::newRow("negative gives one row") << 14 << 0 << QList<int>{-5} << 1 << 0;
    // Row 5 does not exist in a grid of 3, so the current row becomes 3 - 1 = 2. A count of 5 has
    // rows 0 to 4 and moves it to 4; a count of 6 still has row 5.
    QTest::newRow("not above the current row moves it to the last") << 14 << 5 << QList<int>{3} << 3 << 2;
    QTest::newRow("equal to the current row moves it") << 14 << 5 << QList<int>{5} << 5 << 4;
    QTest::newRow("above the current row keeps it") << 14 << 5 << QList<int>{6} << 6 << 5;
    // Setting 0 is not a neutral step: it pulls the current row from 7 to 0, and the later 10 does
    // not bring 7 back. Clearing and refilling a list this way loses the position.
    QTest::newRow("zero then the count leaves row 0") << 14 << 7 << QList<int>{0, 10} << 10 << 0;
}
// clang-format on

void tst_DrawGrid::rowCountRules()
{
    QFETCH(int, rows);
    QFETCH(int, downs);
    QFETCH(QList<int>, counts);
    QFETCH(int, rowCount);
    QFETCH(int, current);
    ShownGrid shown(rows);
    QCOMPARE(shown.grid.Row(), 0);
    // Down stops at the last row, so downs must be less than rows for the check after the loop to
    // hold.
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(&shown.grid, Qt::Key_Down);
    QCOMPARE(shown.grid.Row(), downs);
    for (int count : counts)
        shown.grid.setRowCount(count);
    QCOMPARE(shown.grid.RowCount(), rowCount);
    QCOMPARE(shown.grid.Row(), current);
}

// The rows end at 3 * 49 = 147 and the columns at 350, so a grid of 420 by 320 leaves blank area
// below and beside the cells to press on.
void tst_DrawGrid::mouseEvents_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("current");
    QTest::newRow("press and release on a row") << Qt::LeftButton << QPoint(60, 60) << QPoint(60, 60) << 1 << 1;
    // A press on the row that is already current clicks again, unlike a key that moves nothing.
    QTest::newRow("the current row again") << Qt::LeftButton << QPoint(10, 10) << QPoint(10, 10) << 1 << 0;
    // 110 / 49 = 2, so the press picks row 2. The release lies beyond rows and columns and the
    // click still counts: the place of the press decides.
    QTest::newRow("released elsewhere still clicks") << Qt::LeftButton << QPoint(10, 110) << QPoint(390, 290) << 1 << 2;
    QTest::newRow("below the rows") << Qt::LeftButton << QPoint(10, 200) << QPoint(10, 200) << 0 << 0;
    QTest::newRow("beside the columns") << Qt::LeftButton << QPoint(360, 10) << QPoint(360, 10) << 0 << 0;
    QTest::newRow("right button on a row") << Qt::RightButton << QPoint(60, 60) << QPoint(60, 60) << 0 << 0;
}

void tst_DrawGrid::mouseEvents()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(int, clicks);
    QFETCH(int, current);
    ShownGrid shown(3, QSize(420, 320));
    QSignalSpy clicked(&shown.grid, &TDrawGrid::OnClick);
    QSignalSpy doubleClicked(&shown.grid, &TDrawGrid::OnDblClick);
    QTest::mousePress(shown.viewport(), button, {}, press);
    QTest::mouseRelease(shown.viewport(), button, {}, release);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(shown.grid.Row(), current);
    QCOMPARE(doubleClicked.count(), 0);
}

// A key fires OnClick when it changes the current row and is silent otherwise, hence 0 clicks at
// either end. Twenty rows make 19 the last.
void tst_DrawGrid::navigationKeysMoveTheCurrentRowAndClick_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Down") << 0 << int(Qt::Key_Down) << 1 << 1;
    QTest::newRow("Up") << 3 << int(Qt::Key_Up) << 2 << 1;
    QTest::newRow("Up at the first row") << 0 << int(Qt::Key_Up) << 0 << 0;
    QTest::newRow("Down at the last row") << 19 << int(Qt::Key_Down) << 19 << 0;
    QTest::newRow("End") << 0 << int(Qt::Key_End) << 19 << 1;
    QTest::newRow("Home") << 7 << int(Qt::Key_Home) << 0 << 1;
    QTest::newRow("Home at the first row") << 0 << int(Qt::Key_Home) << 0 << 0;
    // At a height of 204, (204 + 1) / 49 = 4 whole rows, so row 0 goes to row 4. Four rows need
    // 195 pixels, so a thin frame does not change the step.
    QTest::newRow("Page Down by the rows in sight") << 0 << int(Qt::Key_PageDown) << 4 << 1;
    // 2 - 4 is clamped to 0. The row has changed all the same, so there is one click.
    QTest::newRow("Page Up stops at the first row") << 2 << int(Qt::Key_PageUp) << 0 << 1;
    QTest::newRow("another key") << 2 << int(Qt::Key_A) << 2 << 0;
}

void tst_DrawGrid::navigationKeysMoveTheCurrentRowAndClick()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, current);
    QFETCH(int, clicks);
    ShownGrid shown(20, QSize(420, 204));
    for (int i = 0; i < start; ++i)
        QTest::keyClick(&shown.grid, Qt::Key_Down);
    // Attached after the moves to the starting row, because those fire OnClick too.
    QSignalSpy clicked(&shown.grid, &TDrawGrid::OnClick);
    QTest::keyClick(&shown.grid, Qt::Key(key));
    QCOMPARE(shown.grid.Row(), current);
    QCOMPARE(clicked.count(), clicks);
}

// Unlike a click, a double click needs no cell under it: y = 250 is below the rows' end at 147,
// and x = 380 is right of the columns' end at 350.
void tst_DrawGrid::doubleClickFiresAnywhereInTheClientArea_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("on a row") << QPoint(60, 60);
    QTest::newRow("below the rows") << QPoint(10, 250);
    QTest::newRow("beside the columns") << QPoint(380, 10);
}

void tst_DrawGrid::doubleClickFiresAnywhereInTheClientArea()
{
    QFETCH(QPoint, pos);
    ShownGrid shown(3, QSize(420, 320));
    QSignalSpy doubleClicked(&shown.grid, &TDrawGrid::OnDblClick);
    QTest::mouseDClick(shown.viewport(), Qt::LeftButton, {}, pos);
    QCOMPARE(doubleClicked.count(), 1);
    // The count must stay at 1: the right button adds nothing.
    QTest::mouseDClick(shown.viewport(), Qt::RightButton, {}, pos);
    QCOMPARE(doubleClicked.count(), 1);
}

// Compares what the handler is given during one paint with the geometry. With 10000 rows, painting
// outside the viewport would show up as extra calls.
void tst_DrawGrid::paintsOnlyVisibleCellsAfterFillingThem()
{
    ShownGrid shown(10000, QSize(420, 320));
    struct Call
    {
        int col;
        int row;
        QRect rect;
        QColor fill;
    };
    std::vector<Call> calls;
    QImage frame;
    // No events run between this connection and the grab, so calls holds just the paint that the
    // grab itself causes.
    connect(&shown.grid, &TDrawGrid::OnDrawCell, &shown.grid, [&](int col, int row, const QRect &rect) {
        // What the grid filled the cell with, seen through the canvas's brush.
        calls.push_back({col, row, rect, shown.grid.Canvas().BrushColor()});
        if (col == 1 && row == 1)
            shown.grid.Canvas().TextRect(rect, rect.left() + 10, rect.top() + 10, "Row one");
    });
    frame = shown.viewport()->grab().toImage();
    // At a height near 320 this is 7: six whole rows take 6 * 49 = 294 pixels and a seventh shows
    // in part. Two columns then make 14 calls.
    const int rows = shown.grid.metrics().visibleRows(shown.viewport()->height(), 0, 10000);
    QVERIFY(rows > 0 && rows < 10);
    QCOMPARE(int(calls.size()), 2 * rows);
    for (const Call &call : calls) {
        QCOMPARE(call.rect, shown.grid.CellRect(call.col, call.row));
        // The brush was read inside the handler, so a match proves that the fill came before
        // OnDrawCell. Row 0 is current here, hence the highlight.
        const QColor expected = shown.grid.palette().color(call.row == 0 ? QPalette::Highlight : QPalette::Base);
        QCOMPARE(call.fill, expected);
    }
    // The current row is filled with the highlight, the line below it keeps the window colour.
    const qreal ratio = frame.devicePixelRatio();
    // On a scaled screen the image has more pixels than the widget has units: at a ratio of 2,
    // position (200, 20) is read at (400, 40).
    auto pixel = [&](int x, int y) { return QColor(frame.pixel(int(x * ratio), int(y * ratio))); };
    QCOMPARE(pixel(200, 20), shown.grid.palette().color(QPalette::Highlight));
    QCOMPARE(pixel(200, 48), shown.grid.palette().color(QPalette::Base));
    // Row 1 starts at 49 and x = 5 lies in column 0, clear of the text the handler drew in column
    // 1.
    QCOMPARE(pixel(5, 60), shown.grid.palette().color(QPalette::Base));
}

// Painting and hit testing must mirror alike, or clicks would land on other cells than the ones
// seen. Positions are taken from the viewport's real width, which a frame can make smaller than
// 500.
void tst_DrawGrid::rightToLeftPaintsAndHitsColumnZeroAtTheRightEdge()
{
    TDrawGrid grid;
    grid.setLayoutDirection(Qt::RightToLeft);
    grid.setColCount(2);
    grid.setDefaultColWidth(300);
    grid.setColWidth(0, 48);
    grid.setDefaultRowHeight(48);
    grid.setRowCount(3);
    grid.resize(500, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    std::vector<std::pair<int, QRect>> cells; // row 0's cells as painted
    connect(&grid, &TDrawGrid::OnDrawCell, &grid, [&](int col, int row, const QRect &rect) {
        if (row == 0)
            cells.emplace_back(col, rect);
    });
    const QImage frame = grid.viewport()->grab().toImage();
    const int width = grid.viewport()->width();
    QCOMPARE(int(cells.size()), 2);
    // Column 0 is still painted first, though it lies on the right. Column 1 follows after 48 + 1
    // pixels, so its left is width - 49 - 300 = width - 349.
    QCOMPARE(cells[0], std::make_pair(0, QRect(width - 48, 0, 48, 48)));
    QCOMPARE(cells[1], std::make_pair(1, QRect(width - 349, 0, 300, 48)));
    // The selection fills the row from the right edge; beyond the columns, the window colour.
    const qreal ratio = frame.devicePixelRatio();
    auto pixel = [&](int x, int y) { return QColor(frame.pixel(int(x * ratio), int(y * ratio))); };
    QCOMPARE(pixel(width - 5, 20), grid.palette().color(QPalette::Highlight));
    // The columns and lines end 350 from the right edge, so 360 is in the blank area.
    QCOMPARE(pixel(width - 360, 20), grid.palette().color(QPalette::Base));

    QSignalSpy clicked(&grid, &TDrawGrid::OnClick);
    // y = 69 is in row 1, which starts at 49. The second press is level with row 2 (118 / 49 = 2)
    // but beside the columns, so it neither moves the current row nor clicks.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(width - 5, 49 + 20));
    QCOMPARE(grid.Row(), 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(width - 360, 2 * 49 + 20));
    QCOMPARE(grid.Row(), 1);
    QCOMPARE(clicked.count(), 1);
}

void tst_DrawGrid::scrollsToKeepTheCurrentRowInSight()
{
    ShownGrid shown(100, QSize(420, 320));
    QTest::keyClick(&shown.grid, Qt::Key_End);
    QCOMPARE(shown.grid.Row(), 99);
    // Whole rows count here, as the current row must not be cut off. With six of them, End puts
    // row 94 on top and shows 94 to 99; the same 94 is the end of the scroll bar's range.
    const int page = shown.grid.metrics().fullyVisibleRows(shown.viewport()->height());
    QCOMPARE(shown.grid.TopRow(), 100 - page);
    QCOMPARE(shown.grid.verticalScrollBar()->maximum(), 100 - page);
    QTest::keyClick(&shown.grid, Qt::Key_Home);
    QCOMPARE(shown.grid.TopRow(), 0);
    QVERIFY(shown.grid.horizontalScrollBar()->maximum() == 0);
    // The columns take 350 pixels, which fit in 420 but not in 200, so a range to scroll along
    // appears.
    shown.grid.resize(200, 320);
    QVERIFY(shown.grid.horizontalScrollBar()->maximum() > 0);
}

void tst_DrawGrid::rowHintShowsOverItsRowAsBoundedPlainText_data()
{
    QTest::addColumn<QString>("hint"); // what the owner gives for row 0
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("shown"); // empty: no hint
    const QString endless = QString(HintMaxLength + 500, QLatin1Char('x'));
    QTest::newRow("on the picture column") << "Whole text" << QPoint(20, 20) << "Whole text";
    QTest::newRow("on the text column") << "Whole text" << QPoint(200, 40) << "Whole text";
    // A tool tip that took this for rich text would show a bold x; the tags and the ampersand must
    // come out as typed.
    QTest::newRow("markup as written") << "<b>x</b> & y" << QPoint(200, 20) << "<b>x</b> & y";
    // The dots follow the cut, so the shown text is three characters longer than HintMaxLength.
    QTest::newRow("endless text cut") << endless << QPoint(200, 20) << endless.left(HintMaxLength) + "...";
    // y = 69 is in row 1, for which the provider returns an empty string.
    QTest::newRow("row without hint") << "Whole text" << QPoint(200, 49 + 20) << "";
    QTest::newRow("below the rows") << "Whole text" << QPoint(200, 2 * 49 + 20) << "";
    QTest::newRow("beside the columns") << "Whole text" << QPoint(360, 20) << "";
}

void tst_DrawGrid::rowHintShowsOverItsRowAsBoundedPlainText()
{
    QFETCH(QString, hint);
    QFETCH(QPoint, at);
    QFETCH(QString, shown);
    ShownGrid shownGrid(2);
    TDrawGrid &grid = shownGrid.grid;
    // The lambda refers to hint, which is declared before shownGrid and so outlives the grid that
    // calls it.
    grid.setRowHintProvider([&](int row) { return row == 0 ? hint : QString(); });
    verifyToolTipAt(grid.viewport(), at, shown);
}

// Works on a grid that is not shown. Row 0 is current from the start and thus the selected child;
// index 3 is past the last row and must give null.
void tst_DrawGrid::exposesRowsAsListItemsReadingTheirText()
{
    TDrawGrid grid;
    grid.setRowCount(3);
    grid.setRowTextProvider([](int row) { return QStringLiteral("Item %1").arg(row); });
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(iface->childCount(), 3);
    QCOMPARE(iface->child(2)->role(), QAccessible::ListItem);
    QCOMPARE(iface->child(2)->text(QAccessible::Name), QStringLiteral("Item 2"));
    QVERIFY(iface->child(0)->state().selected);
    QVERIFY(!iface->child(1)->state().selected);
    QVERIFY(!iface->child(3));
}

// The events that announce a move reach assistive technology only through a platform bridge,
// which the offscreen platform lacks: e2e_accessibility hears them over the accessibility bus.
void tst_DrawGrid::rowStatesFollowTheCurrentRow_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row"); // the current row after the key, from row 1
    QTest::newRow("Down with the focus") << true << int(Qt::Key_Down) << 2;
    QTest::newRow("End with the focus") << true << int(Qt::Key_End) << 4;
    // The key is sent straight to the grid, so the row moves although another widget has the
    // focus.
    QTest::newRow("Up without the focus") << false << int(Qt::Key_Up) << 0;
    QTest::newRow("Left moves nothing") << true << int(Qt::Key_Left) << 1;
}

void tst_DrawGrid::rowStatesFollowTheCurrentRow()
{
    QFETCH(bool, focused);
    QFETCH(int, key);
    QFETCH(int, row);
    QWidget window;
    // window owns the grid and deletes it. other is on the stack and declared after window, so it
    // is destroyed first and detaches itself before window deletes its children.
    auto *grid = new TDrawGrid(&window);
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    grid->setGeometry(0, 0, 200, 300);
    grid->setRowCount(5);
    grid->setRowTextProvider([](int r) { return QStringLiteral("Item %1").arg(r); });
    // Starts from row 1, so that both Up and Down have a row to go to.
    QTest::keyClick(grid, Qt::Key_Down);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *focus = focused ? static_cast<QWidget *>(grid) : &other;
    focus->setFocus();
    // Focus may arrive only once events are processed, so this waits instead of checking once.
    QTRY_VERIFY(focus->hasFocus());

    // Fetched before the key and read after it, so the interface must report the grid's present
    // state, not a snapshot.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid);
    QTest::keyClick(grid, Qt::Key(key));
    QCOMPARE(grid->Row(), row);
    QStringList selected;
    QStringList focusedRows;
    for (int i = 0; i < iface->childCount(); ++i) {
        if (iface->child(i)->state().selected)
            selected << iface->child(i)->text(QAccessible::Name);
        if (iface->child(i)->state().focused)
            focusedRows << iface->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(selected, QStringList {QStringLiteral("Item %1").arg(row)});
    // The selected state follows the current row in either case; the focused state is on that row
    // just when the grid has the focus.
    QCOMPARE(focusedRows, focused ? selected : QStringList());
    // This compares addresses, so child() must hand out the same interface when asked for a row
    // again. focusChild() gives the current row even while the focus is elsewhere.
    QCOMPARE(iface->focusChild(), iface->child(row));
}

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included after
// it for the test to link.
QTEST_MAIN(tst_DrawGrid)
#include "tst_drawgrid.moc"
