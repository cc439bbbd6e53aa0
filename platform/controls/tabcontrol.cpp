#include "platform/controls/tabcontrol.h"

#include "platform/controls/keyboardfocus.h"
#include "platform/text/bytes.h"

#include <QAccessibleEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <algorithm>

namespace {
constexpr int kStripMargin = 2; // left of the first tab and right of the last
constexpr int kTextPadding = 8; // each side of a caption
constexpr int kFrame = 2;       // frame of the client area

/// A tab selected by Ctrl+Tab while the keyboard focus stays in a control of the client area:
/// assistive technology hears a focus event for the tab, so a screen reader says which tab the
/// control now shows (a screen reader speaks focus events, not selections elsewhere). The
/// control's next focus event (its next item) brings the screen reader back to it; one sent now
/// would make the screen reader skip the tab's as stale.
void announceTab(TTabControl *tabs)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent tab(tabs, QAccessible::Focus);
    tab.setChild(tabs->TabIndex());
    QAccessible::updateAccessibility(&tab);
}
} // namespace

void TTabControl::TTabs::Add(const std::string &caption)
{
    m_captions.push_back(caption);
    if (m_owner.m_tabIndex < 0)
        m_owner.m_tabIndex = 0;
    if (m_updating == 0)
        m_owner.tabsChanged();
}

void TTabControl::TTabs::EndUpdate()
{
    if (m_updating > 0 && --m_updating == 0)
        m_owner.tabsChanged();
}

TTabControl::TTabControl(QWidget *parent)
    : QWidget(parent)
    , m_tabs(*this)
    , m_layout(new TAlignLayout(this))
{
    installAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    m_layout->setMarginsProvider([this](const QRect &rect) { return clientMargins(rect); });
}

void TTabControl::setTabIndex(int index)
{
    if (index < 0 || index >= m_tabs.Count() || index == m_tabIndex)
        return;
    m_tabIndex = index;
    tabsChanged();
}

void TTabControl::setMultiLine(bool multiLine)
{
    m_multiLine = multiLine;
    tabsChanged();
}

void TTabControl::addControl(QWidget *control, TAlign align)
{
    control->setParent(this);
    m_layout->addControl(control, align);
}

QSize TTabControl::tabSize(const QString &caption) const
{
    // As the style sizes a tab of a tab bar, so that it draws the caption whole.
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = caption;
    const QSize contents(
        fontMetrics().horizontalAdvance(caption) + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
        fontMetrics().height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
    const QSize size = style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
    return QSize(std::max(size.width(), fontMetrics().horizontalAdvance(caption) + 2 * kTextPadding),
        std::max(size.height(), fontMetrics().height() + 8));
}

int TTabControl::rowHeight() const
{
    return tabSize(QString()).height();
}

const std::vector<int> &TTabControl::tabWidths() const
{
    // Captions are only ever appended: measure the ones not measured yet.
    for (std::size_t i = m_tabWidths.size(); i < m_tabs.m_captions.size(); ++i)
        m_tabWidths.push_back(tabSize(toDisplay(m_tabs.m_captions[i])).width());
    return m_tabWidths;
}

std::vector<QRect> TTabControl::layoutTabs(const std::vector<int> &widths, int width, int rowHeight, bool multiLine,
    int selected, Qt::LayoutDirection direction)
{
    std::vector<QRect> rects(widths.size());
    const int right = width - kStripMargin;
    std::vector<std::pair<std::size_t, std::size_t>> rows; // [first, last) of each row
    int x = kStripMargin;
    std::size_t rowStart = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (multiLine && i > rowStart && x + widths[i] > right) {
            rows.emplace_back(rowStart, i);
            rowStart = i;
            x = kStripMargin;
        }
        rects[i] = QRect(x, 0, widths[i], rowHeight);
        x += widths[i];
    }
    if (rowStart < widths.size())
        rows.emplace_back(rowStart, widths.size());

    const bool justify = rows.size() > 1;
    std::size_t selectedRow = rows.size() - 1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (selected >= 0 && static_cast<std::size_t>(selected) >= rows[r].first
            && static_cast<std::size_t>(selected) < rows[r].second)
            selectedRow = r;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto [first, last] = rows[r];
        // Row r is shown at line (r - selectedRow - 1) mod rows, so the selected row comes last.
        const std::size_t line = (r + rows.size() - selectedRow - 1) % rows.size();
        const int used = rects[last - 1].right() + 1 - kStripMargin;
        const int extra = justify ? std::max(0, right - kStripMargin - used) : 0;
        const int count = static_cast<int>(last - first);
        int shift = 0;
        for (std::size_t i = first; i < last; ++i) {
            const int index = static_cast<int>(i - first);
            const int share = extra / count + (index < extra % count ? 1 : 0);
            rects[i]
                = QRect(rects[i].x() + shift, static_cast<int>(line) * rowHeight, rects[i].width() + share, rowHeight);
            shift += share;
        }
    }
    const QRect strip(0, 0, width, rowHeight);
    for (QRect &r : rects)
        r = QStyle::visualRect(direction, strip, r);
    return rects;
}

int TTabControl::doLayout(const QRect &rect, bool testOnly) const
{
    std::vector<QRect> rects
        = layoutTabs(tabWidths(), rect.width(), rowHeight(), m_multiLine, m_tabIndex, layoutDirection());
    int height = 0;
    for (QRect &r : rects) {
        r.translate(rect.topLeft() + QPoint(0, kStripMargin));
        height = std::max(height, r.bottom() + 1 - rect.top());
    }
    if (!testOnly)
        m_tabRects = std::move(rects);
    return height;
}

QMargins TTabControl::clientMargins(const QRect &rect) const
{
    const int strip = m_tabs.Count() > 0 ? doLayout(QRect(0, 0, rect.width(), rect.height()), true) : 0;
    return QMargins(kFrame, strip + kFrame, kFrame, kFrame);
}

void TTabControl::tabsChanged()
{
    m_stripHeight = m_tabs.Count() > 0 ? doLayout(rect(), false) : 0;
    if (m_tabs.Count() == 0)
        m_tabRects.clear();
    m_layout->realign();
    update();
}

QRect TTabControl::tabRect(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_tabRects.size()))
        return QRect();
    return m_tabRects[static_cast<std::size_t>(index)];
}

int TTabControl::tabAt(const QPoint &pos) const
{
    for (std::size_t i = 0; i < m_tabRects.size(); ++i) {
        if (m_tabRects[i].contains(pos))
            return static_cast<int>(i);
    }
    return -1;
}

QRect TTabControl::clientArea() const
{
    return rect().marginsRemoved(clientMargins(rect()));
}

QString TTabControl::accessibleItemText(int index) const
{
    return toDisplay(m_tabs[index]);
}

void TTabControl::selectByUser(int index)
{
    if (index < 0 || index >= m_tabs.Count() || index == m_tabIndex)
        return;
    const int previous = m_tabIndex;
    m_tabIndex = index;
    tabsChanged();
    notifyAccessibleCurrentItem(this, previous, index);
    emit OnChange();
}

void TTabControl::selectNextTab(bool forward)
{
    const int count = m_tabs.Count();
    if (count < 2)
        return;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const bool fromInside = focus && focus != this && isAncestorOf(focus);
    {
        const QScopedValueRollback selecting(m_selectingNext, true);
        selectByUser((m_tabIndex + (forward ? 1 : count - 1)) % count);
    }
    if (fromInside && focus && focus->hasFocus())
        announceTab(this);
}

bool TTabControl::focusNextPrevChild(bool next)
{
    // A control of the client area hidden with the focus passes the focus on through here:
    // after Ctrl+Tab it stays with the tabs instead of going on round the window.
    if (m_selectingNext) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void TTabControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    notifyAccessibleFocusIn(this);
}

void TTabControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    tabsChanged();
}

void TTabControl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_tabWidths.clear();
        tabsChanged();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        tabsChanged();
    }
    QWidget::changeEvent(event);
}

void TTabControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    selectByUser(tabAt(event->position().toPoint()));
}

void TTabControl::mouseMoveEvent(QMouseEvent *event)
{
    const int hot = m_hotTrack ? tabAt(event->position().toPoint()) : -1;
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
}

void TTabControl::leaveEvent(QEvent *event)
{
    if (m_hot != -1) {
        m_hot = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

void TTabControl::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Tab also comes here from a control of the client area: a key a control leaves unused
    // goes on to its parent. Shift+Tab arrives as Backtab from some keyboards.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && (modifiers & Qt::ControlModifier)
        && !(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
        selectNextTab(event->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        event->accept();
        return;
    }
    if (m_tabs.Count() == 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The arrows go the way the tabs run: right to left, Left goes on to the next tab.
    const int forward = layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
    const int back = forward == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    const int key = event->key();
    if (key == back || key == Qt::Key_Up) {
        selectByUser(m_tabIndex - 1);
        event->accept();
        return;
    }
    if (key == forward || key == Qt::Key_Down) {
        selectByUser(m_tabIndex + 1);
        event->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Home:
        selectByUser(0);
        break;
    case Qt::Key_End:
        selectByUser(m_tabs.Count() - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TTabControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = QRect(0, m_stripHeight, width(), height() - m_stripHeight);
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = kFrame;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);

    // The selected tab is drawn last so that it overlaps its neighbours and joins the frame.
    std::vector<int> order;
    for (int i = 0; i < m_tabs.Count(); ++i) {
        if (i != m_tabIndex)
            order.push_back(i);
    }
    if (m_tabIndex >= 0)
        order.push_back(m_tabIndex);
    for (int i : order) {
        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.rect = tabRect(i);
        tab.text = toDisplay(m_tabs[i]);
        tab.shape = QTabBar::RoundedNorth;
        tab.position = m_tabs.Count() == 1 ? QStyleOptionTab::OnlyOneTab
            : i == 0                       ? QStyleOptionTab::Beginning
            : i == m_tabs.Count() - 1      ? QStyleOptionTab::End
                                           : QStyleOptionTab::Middle;
        tab.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
        if (i == m_tabIndex) {
            tab.state |= QStyle::State_Selected;
            if (hasFocus())
                tab.state |= QStyle::State_HasFocus;
        }
        if (i == m_hot) {
            tab.state |= QStyle::State_MouseOver;
            tab.palette.setColor(QPalette::WindowText, palette().color(QPalette::Link));
            tab.palette.setColor(QPalette::ButtonText, palette().color(QPalette::Link));
        }
        style()->drawControl(QStyle::CE_TabBarTab, &tab, &painter, this);
        if (i == m_tabIndex && hasFocus())
            drawFocusMark(painter, *this, tab.rect.adjusted(3, 3, -3, -3));
    }
}
