#pragma once
// A row of buttons at their stored places that grow to their captions. Each button takes at
// least its stored size and as much width as its caption and glyph need; the row keeps the
// buttons' order and the stored gaps between them, and hangs from one edge of its container: the
// leading edge (the first button keeps its stored distance from it and the row grows away from
// it) or the trailing edge (the last button keeps its stored end and the row grows back). Right
// to left (the container's layout direction) the row is mirrored within the container.
//
// TButtonRow is a layout nested in its container's alignment layout: it places the buttons
// whenever the container is placed, so again whenever a caption, a glyph, the font or the style
// changes (each of them asks the container for a new layout) and when the direction turns. It
// owns its layout items, never the buttons.

#include <QLayout>
#include <QList>
#include <QRect>
#include <vector>

class QAbstractButton;

enum class RowAnchor
{
    Leading,
    Trailing
};

/// The buttons' rectangles in a container barWidth pixels wide, from their stored rectangles
/// (left to right coordinates, in row order) and the widths their captions need; pure.
std::vector<QRect> buttonRowRects(const std::vector<QRect> &stored, const std::vector<int> &needed,
    Qt::LayoutDirection direction, int barWidth, RowAnchor anchor);

/// The width a push button needs to show its glyph and its whole caption, as the style draws
/// them: the glyph, 4 pixels, the caption (mnemonic marks not counted) and the frame each side.
int buttonCaptionWidth(const QAbstractButton &button);

class TButtonRow : public QLayout
{
    Q_OBJECT
public:
    explicit TButtonRow(RowAnchor anchor = RowAnchor::Leading);
    ~TButtonRow() override;

    /// Adds a button (a child of the container) with its stored rectangle; rows run in the order added.
    void addButton(QAbstractButton *button, const QRect &stored);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    RowAnchor m_anchor;
    QList<QLayoutItem *> m_items;
    std::vector<QRect> m_stored;
};
