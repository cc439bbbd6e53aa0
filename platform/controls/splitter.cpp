/*
 * Turns a left-button drag into a new width for the left-aligned control touching the splitter.
 * The press picks that control and records its width, the client control's width and the mouse
 * position. Each move works from those starting values, so rounding or clamping never accumulates;
 * the release forgets the control.
 */
#include "platform/controls/splitter.h"

#include "platform/controls/alignlayout.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TSplitter::TSplitter(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setFocusPolicy(Qt::NoFocus);
}

int TSplitter::newSize(int startWidth, int delta, int clientWidth, int minSize)
{
    // Widening takes from the client control: widths 200 and 300 with minimum 30 allow at most
    // 470. The max keeps clamp's upper bound from falling below its lower one.
    const int maximum = std::max(minSize, startWidth + clientWidth - minSize);
    return std::clamp(startWidth + delta, minSize, maximum);
}

void TSplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !parentWidget())
        return;
    auto *layout = qobject_cast<TAlignLayout *>(parentWidget()->layout());
    m_control = nullptr;
    m_clientWidth = 0;
    // The control it resizes is on its leading side: left of it, or right of it right to left.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    for (QWidget *sibling : parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (sibling == this || sibling->isHidden() || !layout)
            continue;
        const TAlign align = layout->alignOf(sibling);
        // QRect's right() is the last pixel inside: a control 200 wide at x 0 has right() 199 and
        // touches a splitter at x 200.
        const bool adjacent
            = mirrored ? sibling->geometry().left() == geometry().right() + 1 : sibling->geometry().right() + 1 == x();
        if (align == alLeft && adjacent)
            m_control = sibling;
        else if (align == alClient)
            m_clientWidth = sibling->width();
    }
    if (!m_control)
        return;
    // Global, so the reference point holds even when the splitter moves during the drag.
    m_startX = event->globalPosition().toPoint().x();
    m_startWidth = m_control->width();
}

void TSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_control || !(event->buttons() & Qt::LeftButton))
        return;
    const int moved = event->globalPosition().toPoint().x() - m_startX;
    const int delta = layoutDirection() == Qt::RightToLeft ? -moved : moved;
    SetControlWidth(m_control, newSize(m_startWidth, delta, m_clientWidth, m_minSize));
}

void TSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_control = nullptr;
}

void TSplitter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
}
