/*
 * Shows and operates a scrollable list of rows whose cell contents are drawn by OnDrawCell
 * handlers. GridMetrics converts between cells and viewport positions, so painting, hit testing
 * and accessibility agree on where a cell lies. The scroll position lives in the scroll bars
 * alone, and changes of size or count go through updateScrollBars to refit their ranges. Mouse and
 * keyboard navigation meet in moveCurrent, while the event handlers decide whether OnClick
 * follows. Column arithmetic has to go through placed(), which first refreshes the direction and
 * viewport width.
 */
#include "platform/controls/drawgrid.h"

#include "platform/controls/hint.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

QRect GridMetrics::cellRect(int col, int row, int topRow, int xOffset) const
{
    int x = -xOffset;
    // With columns 64 wide, lines of 1 and an offset of 10, column 2 starts at -10 + 65 + 65 =
    // 120. A column out of range gets width 0.
    for (int c = 0; c < col && c < static_cast<int>(colWidths.size()); ++c)
        x += colWidths[static_cast<std::size_t>(c)] + lineWidth;
    const int width
        = col >= 0 && col < static_cast<int>(colWidths.size()) ? colWidths[static_cast<std::size_t>(col)] : 0;
    const QRect cell(x, (row - topRow) * (rowHeight + lineWidth), width, rowHeight);
    // The cell is computed left to right and mirrored last: in a view 300 wide, a cell at 120 that
    // is 64 wide moves to 116 right to left.
    return QStyle::visualRect(direction, QRect(0, cell.top(), viewWidth, rowHeight), cell);
}

int GridMetrics::rowAt(int y, int topRow, int rowCount) const
{
    // Division truncates towards zero, so without this check a y just above the viewport would
    // count as the top row.
    if (y < 0)
        return -1;
    const int row = topRow + y / (rowHeight + lineWidth);
    return row < rowCount ? row : -1;
}

int GridMetrics::colAt(int x, int xOffset) const
{
    // Mirroring the point lets one left to right walk serve both directions; the rightmost pixel,
    // viewWidth - 1, becomes 0.
    if (direction == Qt::RightToLeft)
        x = viewWidth - 1 - x;
    int left = -xOffset;
    if (x < left)
        return -1;
    for (std::size_t c = 0; c < colWidths.size(); ++c) {
        left += colWidths[c] + lineWidth;
        if (x < left)
            return static_cast<int>(c);
    }
    return -1;
}

// Adding one line to the height makes up for the last row's line. With rows of 24 and lines of 1,
// a height of 124 gives 125 / 25 = 5 rows, where 124 / 25 would give 4.
int GridMetrics::fullyVisibleRows(int viewportHeight) const
{
    // The line after the last row need not be visible.
    return std::max(1, (viewportHeight + lineWidth) / (rowHeight + lineWidth));
}

int GridMetrics::visibleRows(int viewportHeight, int topRow, int rowCount) const
{
    if (viewportHeight <= 0)
        return 0;
    const int pitch = rowHeight + lineWidth;
    // Rounds up to count a row that is cut off: with a pitch of 25, a height of 130 gives 154 / 25
    // = 6. The clamp then limits this to the rows left from topRow.
    const int rows = (viewportHeight + pitch - 1) / pitch;
    return std::clamp(rowCount - topRow, 0, rows);
}

int GridMetrics::totalWidth() const
{
    int width = 0;
    for (int w : colWidths)
        width += w + lineWidth;
    return width;
}

TDrawGrid::TDrawGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    installAccessibility();
    m_metrics.colWidths.assign(5, 64);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    viewport()->setAutoFillBackground(false);
    SetFont(m_font);
    updateScrollBars();
}

void TDrawGrid::SetFont(const TFont &font)
{
    m_font = font;
    setFont(font.toQFont());
    viewport()->update();
}

void TDrawGrid::setColCount(int count)
{
    // Added columns take the width of the last existing one.
    const int width = m_metrics.colWidths.empty() ? 64 : m_metrics.colWidths.back();
    m_metrics.colWidths.resize(static_cast<std::size_t>(std::max(1, count)), width);
    updateScrollBars();
}

void TDrawGrid::setDefaultColWidth(int width)
{
    std::fill(m_metrics.colWidths.begin(), m_metrics.colWidths.end(), width);
    updateScrollBars();
}

void TDrawGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    m_metrics.colWidths[static_cast<std::size_t>(col)] = width;
    updateScrollBars();
}

int TDrawGrid::ColWidth(int col) const
{
    return col >= 0 && col < ColCount() ? m_metrics.colWidths[static_cast<std::size_t>(col)] : 0;
}

void TDrawGrid::setDefaultRowHeight(int height)
{
    // A height of at least 1 keeps the row pitch, which the row arithmetic divides by, above zero.
    m_metrics.rowHeight = std::max(1, height);
    updateScrollBars();
}

void TDrawGrid::setRowCount(int count)
{
    // At least one row must exist, as moveCurrent clamps to the range 0 to m_rowCount - 1. Pulling
    // the current row back here emits no OnClick.
    m_rowCount = std::max(1, count);
    if (m_row >= m_rowCount)
        m_row = m_rowCount - 1;
    updateScrollBars();
    viewport()->update();
    // The owner sets the row count when it shows other items: the rows read anew.
    notifyAccessibleItemsChanged(this);
}

const GridMetrics &TDrawGrid::placed() const
{
    // Updates the mutable metrics in place, so the returned reference is the grid's own state.
    // Code that needs only rows may use m_metrics directly, since rows depend on neither value.
    m_metrics.direction = layoutDirection();
    m_metrics.viewWidth = viewport()->width();
    return m_metrics;
}

int TDrawGrid::TopRow() const
{
    return verticalScrollBar()->value();
}

void TDrawGrid::setTopRow(int row)
{
    // The scroll bar limits the value to its range, so a row past the last page shows the last
    // page.
    verticalScrollBar()->setValue(row);
}

QRect TDrawGrid::CellRect(int col, int row) const
{
    return placed().cellRect(col, row, TopRow(), horizontalScrollBar()->value());
}

QString TDrawGrid::accessibleItemText(int index) const
{
    return m_rowText ? m_rowText(index) : QString();
}

QRect TDrawGrid::accessibleItemRect(int index) const
{
    const int top = TopRow();
    if (index < top || index >= top + m_metrics.visibleRows(viewport()->height(), top, m_rowCount))
        return QRect();
    const QRect first = CellRect(0, index);
    const QRect last = CellRect(ColCount() - 1, index);
    // Moves the rectangle from viewport to grid coordinates and cuts off what is scrolled out of
    // sight.
    return first.united(last).translated(viewport()->pos()).intersected(viewport()->geometry());
}

void TDrawGrid::updateScrollBars()
{
    const int pageRows = m_metrics.fullyVisibleRows(viewport()->height());
    // The last top row is the one that fills the final page: 20 rows with 5 to a page give 0 to
    // 15. Narrowing the range also pulls back a scroll position that lies beyond it.
    verticalScrollBar()->setRange(0, std::max(0, m_rowCount - pageRows));
    verticalScrollBar()->setPageStep(pageRows);
    verticalScrollBar()->setSingleStep(1);
    const int overflow = m_metrics.totalWidth() - viewport()->width();
    horizontalScrollBar()->setRange(0, std::max(0, overflow));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    horizontalScrollBar()->setSingleStep(m_metrics.rowHeight / 2 + 1);
    viewport()->update();
}

void TDrawGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TDrawGrid::scrollContentsBy(int, int)
{
    // Cells are placed from the scroll bar values at paint time, so a repaint is all that
    // scrolling needs.
    viewport()->update();
}

bool TDrawGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int row = m_metrics.rowAt(help->pos().y(), TopRow(), m_rowCount);
        const int col = placed().colAt(help->pos().x(), horizontalScrollBar()->value());
        QString hint;
        QRect area;
        if (row >= 0 && col >= 0 && m_rowHint) {
            hint = m_rowHint(row);
            area = CellRect(0, row).united(CellRect(ColCount() - 1, row));
        }
        // Also called with an empty hint and area when the pointer is beside the cells or no
        // provider is set.
        ShowHint(viewport(), help->globalPos(), hint, area);
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TDrawGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QColor window = palette().color(QPalette::Base);
    painter.fillRect(event->rect(), window);

    const int top = TopRow();
    const int xOffset = horizontalScrollBar()->value();
    const int rows = m_metrics.visibleRows(viewport()->height(), top, m_rowCount);
    const QRect dirty = event->rect();
    m_canvas.setPainter(&painter);
    for (int row = top; row < top + rows; ++row) {
        const bool current = row == m_row;
        for (int col = 0; col < ColCount(); ++col) {
            const QRect cell = placed().cellRect(col, row, top, xOffset);
            if (!cell.intersects(dirty))
                continue;
            // Save and restore confine the clip, and painter settings a handler changes, to this
            // cell.
            painter.save();
            painter.setClipRect(cell);
            const QColor fill = current ? palette().color(QPalette::Highlight) : window;
            painter.fillRect(cell, fill);
            // Set again for each cell, so the current row's highlight colour does not carry over
            // to the next.
            m_canvas.SetFont(m_font);
            if (current)
                m_canvas.Font().SetColor(palette().color(QPalette::HighlightedText));
            m_canvas.SetBrushColor(fill);
            m_canvas.SetBrushStyle(TBrushStyle::bsSolid);
            emit OnDrawCell(col, row, cell);
            painter.restore();
        }
    }
    // The painter is local to this call, so the canvas must let go of it before the function
    // returns.
    m_canvas.setPainter(nullptr);

    if (hasFocus() && m_row >= top && m_row < top + rows) {
        const QRect first = placed().cellRect(0, m_row, top, xOffset);
        const QRect last = placed().cellRect(ColCount() - 1, m_row, top, xOffset);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = first.united(last);
        focus.backgroundColor = palette().color(QPalette::Highlight);
        QPen pen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A 1 pixel pen draws one pixel beyond the rectangle's width and height, so it is shrunk
        // to stay within the row.
        painter.drawRect(focus.rect.adjusted(0, 0, -1, -1));
    }
}

void TDrawGrid::makeVisible(int row)
{
    const int top = TopRow();
    const int page = m_metrics.fullyVisibleRows(viewport()->height());
    // Scrolls no further than needed. With top 0 and a page of 5, row 7 sets the top to 3 and
    // becomes the last full row; a row already in full view scrolls nothing.
    if (row < top)
        setTopRow(row);
    else if (row >= top + page)
        setTopRow(row - page + 1);
}

void TDrawGrid::moveCurrent(int row)
{
    // Callers may pass targets out of range, such as -1 from Up on the first row.
    row = std::clamp(row, 0, m_rowCount - 1);
    // Comes before the comparison so that selecting the current row again brings it back into view
    // after scrolling.
    makeVisible(row);
    if (row == m_row)
        return;
    const int previous = m_row;
    m_row = row;
    viewport()->update();
    notifyAccessibleCurrentItem(this, previous, m_row);
}

void TDrawGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressedOnRow = false;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int row = m_metrics.rowAt(pos.y(), TopRow(), m_rowCount);
    const int col = placed().colAt(pos.x(), horizontalScrollBar()->value());
    if (row < 0 || col < 0)
        return;
    // Arms both dragging and the OnClick on release; presses that miss the cells leave it off.
    m_pressedOnRow = true;
    moveCurrent(row);
}

void TDrawGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging with the button down moves the selection along, as far as the rows reach.
    if (!m_pressedOnRow || !(event->buttons() & Qt::LeftButton))
        return;
    const int y = event->position().toPoint().y();
    if (y < 0) {
        // Above the viewport the selection climbs one row beyond the top per move event, until
        // moveCurrent stops it at row 0.
        moveCurrent(TopRow() - 1);
        return;
    }
    const int row = m_metrics.rowAt(y, TopRow(), m_rowCount);
    // Below the last row rowAt gives -1, which here means the last row.
    moveCurrent(row < 0 ? m_rowCount - 1 : row);
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressedOnRow)
        return;
    // A drag over several rows thus ends in a single OnClick, sent even if the current row did not
    // change.
    m_pressedOnRow = false;
    emit OnClick();
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second release of a double-click follows this event; clearing the flag keeps it from
    // emitting another OnClick.
    m_pressedOnRow = false;
    if (event->button() == Qt::LeftButton)
        emit OnDblClick();
}

void TDrawGrid::keyPressEvent(QKeyEvent *event)
{
    const int page = m_metrics.fullyVisibleRows(viewport()->height());
    int target = m_row;
    switch (event->key()) {
    case Qt::Key_Up:
        target = m_row - 1;
        break;
    case Qt::Key_Down:
        target = m_row + 1;
        break;
    case Qt::Key_PageUp:
        target = m_row - page;
        break;
    case Qt::Key_PageDown:
        target = m_row + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = m_rowCount - 1;
        break;
    default:
        // Other keys go to the base class and skip the accept below.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    const int before = m_row;
    moveCurrent(target);
    // Compares the rows after clamping, so Down on the last row emits nothing.
    if (m_row != before)
        emit OnClick();
}

void TDrawGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The dotted frame depends on focus, so it has to be redrawn on gaining focus and on losing
    // it.
    viewport()->update();
    notifyAccessibleFocusIn(this);
}

void TDrawGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
