#pragma once
// A grid whose cells its owner paints. Rows have one height and each column its own width;
// cells are separated by lines GridLineWidth pixels wide in the grid's own (window) colour, so
// row r begins r * (row height + line) below the first visible row. There are no fixed rows or
// columns. RowCount never drops below 1; setting it to a value not above the current row moves
// the current row to the new last row. The current row is selected as a whole row and framed by
// a dotted focus rectangle while the grid has the keyboard focus. Right to left the columns are
// mirrored (column 0 at the right edge); what the owner draws in a cell is not.
//
// Painting: for each visible cell the grid fills the cell with the window colour (the
// highlight colour for the current row), sets the canvas font (highlight text colour for the
// current row), clips to the cell and emits OnDrawCell(col, row, rect) while Canvas() draws
// into the cell. Cells out of sight are not painted.
//
// Events: OnClick when the left button is released after a press on a cell, and when a
// navigation key (arrows, Page Up/Down, Home, End) moves the current row to another row;
// OnDblClick on a double-click of the left button anywhere in the client area. A press below
// the rows or beside the columns changes nothing and fires nothing.
//
// The vertical scroll bar scrolls by rows (its value is the top row), the horizontal one by
// pixels; each appears when needed. A row's hint, when its owner gives one, shows while the
// pointer rests on the row.

#include "platform/controls/accessibility.h"
#include "platform/graphics/canvas.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <functional>
#include <vector>

/// The grid's geometry: the pure arithmetic that painting and hit testing use.
struct GridMetrics
{
    int rowHeight = 24;
    std::vector<int> colWidths;
    int lineWidth = 1;
    /// Right to left the columns run from the viewport's right edge (column 0 rightmost) and
    /// the scroll position moves them rightwards; viewWidth is the viewport's width.
    Qt::LayoutDirection direction = Qt::LeftToRight;
    int viewWidth = 0;

    /// The rectangle of a cell in viewport coordinates, with topRow the first visible row and
    /// xOffset the horizontal scroll position. Lines are not part of the cell.
    QRect cellRect(int col, int row, int topRow, int xOffset) const;
    /// The row at viewport y, or -1 when y is above the rows or at or below row rowCount.
    int rowAt(int y, int topRow, int rowCount) const;
    /// The column at viewport x, or -1 beside the columns (in a line counts as the cell before
    /// it in the columns' order).
    int colAt(int x, int xOffset) const;
    /// Rows that fit wholly into a viewport of the given height (at least 1).
    int fullyVisibleRows(int viewportHeight) const;
    /// Rows that are at least partly visible from topRow in a viewport of the given height.
    int visibleRows(int viewportHeight, int topRow, int rowCount) const;
    /// Width of all columns with their lines.
    int totalWidth() const;
};

class TDrawGrid : public QAbstractScrollArea, public AccessibleItems
{
    Q_OBJECT
public:
    explicit TDrawGrid(QWidget *parent = nullptr);

    void setColCount(int count);
    int ColCount() const { return static_cast<int>(m_metrics.colWidths.size()); }
    void setDefaultColWidth(int width);
    void setColWidth(int col, int width);
    int ColWidth(int col) const;
    void setDefaultRowHeight(int height);
    int DefaultRowHeight() const { return m_metrics.rowHeight; }
    int GridLineWidth() const { return m_metrics.lineWidth; }

    void setRowCount(int count);
    int RowCount() const { return m_rowCount; }
    /// The current row, counted from 0.
    int Row() const { return m_row; }
    int TopRow() const;
    /// Scrolls so that row is the first visible row (as far as the rows reach).
    void setTopRow(int row);

    /// The grid's font: the canvas font of every cell (in the highlight text colour for the
    /// current row).
    void SetFont(const TFont &font);
    const TFont &Font() const { return m_font; }

    const GridMetrics &metrics() const { return m_metrics; }
    /// A cell's rectangle in viewport coordinates at the current scroll position.
    QRect CellRect(int col, int row) const;

    /// The canvas that OnDrawCell handlers draw on; attached to the grid only while painting.
    TCanvas &Canvas() { return m_canvas; }
    /// The text that assistive technology reads for a row (the owner knows what it shows).
    void setRowTextProvider(std::function<QString(int row)> provider) { m_rowText = std::move(provider); }
    /// The hint shown over a row (empty for none); the owner knows what the row shows of its text.
    void setRowHintProvider(std::function<QString(int row)> provider) { m_rowHint = std::move(provider); }

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    QAccessible::Role accessibleItemRole() const override { return QAccessible::ListItem; }
    int accessibleItemCount() const override { return m_rowCount; }
    QString accessibleItemText(int index) const override;
    QRect accessibleItemRect(int index) const override;
    bool accessibleItemSelected(int index) const override { return index == m_row; }

signals:
    void OnClick();
    void OnDblClick();
    void OnDrawCell(int col, int row, const QRect &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    void updateScrollBars();
    void moveCurrent(int row);
    void makeVisible(int row);
    /// The metrics with the grid's direction and its viewport's width as they are now.
    const GridMetrics &placed() const;

    mutable GridMetrics m_metrics;
    int m_rowCount = 5;
    int m_row = 0;
    bool m_pressedOnRow = false;
    TCanvas m_canvas;
    TFont m_font;
    std::function<QString(int)> m_rowText;
    std::function<QString(int)> m_rowHint;
};
