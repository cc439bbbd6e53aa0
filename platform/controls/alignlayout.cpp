/*
 * Moves and sizes a container's child widgets according to the alignment stored with each. Changes
 * of visibility or direction, setGeometry and realign all lead to place, which collects the
 * current geometry of the aligned widgets that are not hidden, has alignRects work out the
 * rectangles and applies them. Sizes are read back from the widgets themselves, so a new height or
 * width must be set before the placement runs, as SetControlHeight and SetControlWidth do.
 */
#include "platform/controls/alignlayout.h"

#include <QEvent>
#include <QStyle>
#include <QWidget>
#include <algorithm>

// Each pass takes strips off what the earlier ones left. In an area of 100 x 80 at the origin, a
// top control 20 high and a bottom one 10 high leave a middle 50 high from y 20; a left control 30
// wide and a right one 25 wide then leave the client QRect(30, 20, 45, 50).
std::vector<QRect> alignRects(
    const QRect &area, const std::vector<AlignRequest> &requests, Qt::LayoutDirection direction)
{
    std::vector<QRect> result(requests.size());
    int top = area.top();
    // QRect::bottom() is top + height - 1, so the exclusive edge is computed from the height;
    // bottom - top is then exactly the room left.
    int bottom = area.top() + area.height(); // exclusive
    int left = area.left();
    int right = area.left() + area.width(); // exclusive

    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].align == alTop) {
            const int h = requests[i].bounds.height();
            result[i] = QRect(area.left(), top, area.width(), h);
            top += h;
        }
    }
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].align == alBottom) {
            const int h = requests[i].bounds.height();
            bottom -= h;
            result[i] = QRect(area.left(), bottom, area.width(), h);
        }
    }
    // Strips taller than the area leave a height of 0, not a negative one; the strips themselves
    // are not shortened.
    const int middle = std::max(0, bottom - top);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].align == alLeft) {
            const int w = requests[i].bounds.width();
            result[i] = QRect(left, top, w, middle);
            left += w;
        }
    }
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].align == alRight) {
            const int w = requests[i].bounds.width();
            right -= w;
            result[i] = QRect(right, top, w, middle);
        }
    }
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].align == alClient)
            result[i] = QRect(left, top, std::max(0, right - left), middle);
        else if (requests[i].align == alNone)
            result[i] = requests[i].bounds;
    }
    // An unaligned control's bounds are where it is now, already mirrored or not: only the
    // aligned ones turn round.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Right to left in an area 100 wide from x 0, a left control 30 wide worked out at x 0
        // ends up at x 70.
        if (requests[i].align != alNone)
            result[i] = QStyle::visualRect(direction, area, result[i]);
    }
    return result;
}

TAlignLayout::TAlignLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    setSizeConstraint(QLayout::SetNoConstraint);
    if (parent)
        parent->installEventFilter(this); // its layout direction turning round
}

TAlignLayout::~TAlignLayout()
{
    for (const Entry &entry : std::as_const(m_entries))
        delete entry.item;
}

void TAlignLayout::setMarginsProvider(std::function<QMargins(const QRect &)> provider)
{
    m_marginsProvider = std::move(provider);
    invalidate();
}

void TAlignLayout::addControl(QWidget *control, TAlign align)
{
    // Makes the control a child of the container; the filter installed next lets eventFilter see
    // it being shown or hidden.
    addChildWidget(control);
    control->installEventFilter(this);
    m_entries.append(Entry {new QWidgetItem(control), align});
    invalidate();
}

TAlign TAlignLayout::alignOf(const QWidget *control) const
{
    // A control that was never added gives alNone, the same answer as one added without alignment.
    for (const Entry &entry : m_entries) {
        if (entry.item->widget() == control)
            return entry.align;
    }
    return alNone;
}

void TAlignLayout::addLayout(QLayout *layout)
{
    addChildLayout(layout);
    // This entry has no widget, so place leaves it out of the requests and hands it the rectangle
    // at the end.
    m_entries.append(Entry {layout, alNone});
    invalidate();
}

void TAlignLayout::addItem(QLayoutItem *item)
{
    m_entries.append(Entry {item, alNone});
}

int TAlignLayout::count() const
{
    return static_cast<int>(m_entries.size());
}

QLayoutItem *TAlignLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].item : nullptr;
}

QLayoutItem *TAlignLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    // The caller owns the item from here on, as the destructor deletes only what is still in the
    // list.
    return m_entries.takeAt(index).item;
}

QSize TAlignLayout::sizeHint() const
{
    return minimumSize();
}

QSize TAlignLayout::minimumSize() const
{
    // Aligned controls never ask their container to grow: the stored layout decides sizes.
    return QSize(0, 0);
}

void TAlignLayout::setGeometry(const QRect &rect)
{
    place(rect);
}

bool TAlignLayout::eventFilter(QObject *watched, QEvent *event)
{
    // Showing or hiding a control re-places its siblings at once, as the window reads the
    // sizes right after switching views.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        realign();
    else if (event->type() == QEvent::LayoutDirectionChange && watched == parentWidget())
        realign();
    return QLayout::eventFilter(watched, event);
}

void TAlignLayout::place(const QRect &rect)
{
    // The margins must be set before contentsRect is read below, which subtracts them from the
    // geometry just stored.
    if (m_marginsProvider)
        setContentsMargins(m_marginsProvider(rect));
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    std::vector<AlignRequest> requests;
    std::vector<QWidget *> widgets;
    for (const Entry &entry : std::as_const(m_entries)) {
        QWidget *w = entry.item->widget();
        // isHidden is true only for a widget hidden itself, so controls are also placed while
        // their container is not yet on show.
        if (!w || w->isHidden() || entry.align == alNone)
            continue;
        requests.push_back(AlignRequest {entry.align, w->geometry()});
        widgets.push_back(w);
    }
    const std::vector<QRect> rects
        = alignRects(area, requests, parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight);
    // widgets and rects run in parallel: both skip the same entries, so index i means the same
    // control in each.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (widgets[i]->geometry() != rects[i])
            widgets[i]->setGeometry(rects[i]);
    }
    for (const Entry &entry : std::as_const(m_entries)) {
        if (QLayout *nested = entry.item->layout())
            nested->setGeometry(rect);
    }
}

void TAlignLayout::realign()
{
    QWidget *container = parentWidget();
    if (!container)
        return;
    place(container->rect());
    // Runs after place, so that each inner container already has its new size when its own
    // controls are placed.
    for (const Entry &entry : std::as_const(m_entries)) {
        QWidget *w = entry.item->widget();
        if (!w || w->isHidden())
            continue;
        if (auto *inner = qobject_cast<TAlignLayout *>(w->layout()))
            inner->realign();
    }
}

namespace {

void realignParent(QWidget *control)
{
    if (QWidget *parent = control->parentWidget()) {
        if (auto *layout = qobject_cast<TAlignLayout *>(parent->layout()))
            layout->realign();
    }
}

} // namespace

void SetControlHeight(QWidget *control, int height)
{
    // The resize comes first because the placement reads the height from the control. A left,
    // right or client control gets its height from the container again.
    control->resize(control->width(), height);
    realignParent(control);
}

void SetControlWidth(QWidget *control, int width)
{
    control->resize(width, control->height());
    realignParent(control);
}
