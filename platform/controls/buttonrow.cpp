/*
 * Places a row of buttons from two lists kept in step: the layout items and the rectangles stored
 * when they were added. When the container lays itself out, setGeometry measures each caption, has
 * buttonRowRects compute places relative to the row, and moves the widgets there. The stored
 * rectangles are not overwritten by a layout pass, so a row widened for a long caption shrinks
 * back once the caption is short again.
 */
#include "platform/controls/buttonrow.h"

#include <QAbstractButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

std::vector<QRect> buttonRowRects(const std::vector<QRect> &stored, const std::vector<int> &needed,
    Qt::LayoutDirection direction, int barWidth, RowAnchor anchor)
{
    const std::size_t n = stored.size();
    std::vector<int> widths(n);
    // A button without an entry in needed keeps its stored width.
    for (std::size_t i = 0; i < n; ++i)
        widths[i] = std::max(stored[i].width(), i < needed.size() ? needed[i] : 0);

    std::vector<QRect> rects(n);
    if (anchor == RowAnchor::Leading) {
        int left = n > 0 ? stored[0].left() : 0;
        for (std::size_t i = 0; i < n; ++i) {
            // The gap comes from the stored places, not the grown ones. Stored at 10 and 91, both
            // 75 wide, the gap is 6; if the first needs 100, it ends at 110 and the second starts
            // at 116.
            if (i > 0)
                left += stored[i].left() - (stored[i - 1].left() + stored[i - 1].width());
            rects[i] = QRect(left, stored[i].top(), widths[i], stored[i].height());
            left += widths[i];
        }
    } else {
        // The end is left + width, one past the last pixel, because QRect::right() would be one
        // less. Walking backwards, a grown row can reach a negative left.
        int end = n > 0 ? stored[n - 1].left() + stored[n - 1].width() : 0;
        for (std::size_t i = n; i-- > 0;) {
            if (i + 1 < n)
                end -= stored[i + 1].left() - (stored[i].left() + stored[i].width());
            rects[i] = QRect(end - widths[i], stored[i].top(), widths[i], stored[i].height());
            end -= widths[i];
        }
    }
    // Only the horizontal extent matters for mirroring, so a height of 1 is enough. In a bar of
    // 200, a button at 10 that is 75 wide moves to 115 right to left.
    const QRect bar(0, 0, std::max(0, barWidth), 1);
    for (QRect &r : rects)
        r = QStyle::visualRect(direction, bar, r);
    return rects;
}

int buttonCaptionWidth(const QAbstractButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    const QString text = button.text();
    int width = text.isEmpty() ? 0 : button.fontMetrics().size(Qt::TextShowMnemonic, text).width();
    // The style draws the glyph and the caption side by side, 4 pixels apart, centred inside
    // the button's frame (QCommonStyle's push button label, as QPushButton::sizeHint counts it).
    if (!button.icon().isNull())
        width += button.iconSize().width() + (text.isEmpty() ? 0 : 4);
    // The label is drawn inside the frame; the style's extra margin (QPushButton::sizeHint's
    // comfort) is not needed to show it whole, and the stored sizes were made without it.
    return width + 2 * button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
}

TButtonRow::TButtonRow(RowAnchor anchor)
    : m_anchor(anchor)
{
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(QLayout::SetNoConstraint);
}

TButtonRow::~TButtonRow()
{
    qDeleteAll(m_items);
}

void TButtonRow::addButton(QAbstractButton *button, const QRect &stored)
{
    addChildWidget(button);
    // The geometry must be set before addItem, which reads it back from the widget as the stored
    // rectangle.
    button->setGeometry(stored);
    addItem(new QWidgetItem(button));
}

void TButtonRow::addItem(QLayoutItem *item)
{
    m_items.append(item);
    m_stored.push_back(item->widget() ? item->widget()->geometry() : item->geometry());
    invalidate();
}

int TButtonRow::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem *TButtonRow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *TButtonRow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // Both lists drop the same index, or later buttons would be laid out with a neighbour's
    // rectangle. The caller takes over the item.
    m_stored.erase(m_stored.begin() + index);
    return m_items.takeAt(index);
}

QSize TButtonRow::sizeHint() const
{
    return minimumSize();
}

QSize TButtonRow::minimumSize() const
{
    // The buttons never ask their container to grow: the stored layout decides its size.
    return QSize(0, 0);
}

void TButtonRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    std::vector<int> needed;
    for (QLayoutItem *item : std::as_const(m_items)) {
        const auto *button = qobject_cast<const QAbstractButton *>(item->widget());
        // An item that is not a button needs 0, so it keeps its stored width.
        needed.push_back(button ? buttonCaptionWidth(*button) : 0);
    }
    const QWidget *container = parentWidget();
    const Qt::LayoutDirection direction = container ? container->layoutDirection() : Qt::LeftToRight;
    const std::vector<QRect> rects = buttonRowRects(m_stored, needed, direction, rect.width(), m_anchor);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        QWidget *w = m_items[i]->widget();
        const QRect place = rects[static_cast<std::size_t>(i)].translated(rect.topLeft());
        if (w && w->geometry() != place)
            w->setGeometry(place);
    }
}
