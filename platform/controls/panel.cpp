/*
 * Paints a background and up to two nested bevels, and keeps the aligned controls clear of them.
 * Each bevel setter ends in updateMargins, which turns the frame width into layout margins,
 * realigns the controls and repaints, so the drawn frame and the space reserved for it agree.
 */
#include "platform/controls/panel.h"

#include "platform/controls/accessibility.h"
#include "platform/controls/keyboardfocus.h"

#include <QPainter>
#include <QPalette>

TPanel::TPanel(QWidget *parent)
    : QWidget(parent)
    , m_layout(new TAlignLayout(this))
    , m_color(palette().color(QPalette::Button))
{
    installAccessibility();
    setFocusPolicy(Qt::NoFocus);
    updateMargins();
}

void TPanel::setBevelOuter(TBevelCut cut)
{
    m_outer = cut;
    updateMargins();
}

void TPanel::setBevelInner(TBevelCut cut)
{
    m_inner = cut;
    updateMargins();
}

void TPanel::setBevelWidth(int width)
{
    m_bevelWidth = width < 1 ? 1 : width;
    updateMargins();
}

int TPanel::frameWidth() const
{
    // A bevel set to bvNone takes no room: with both bevels on and a width of 2 the frame is 4,
    // with one it is 2.
    return (m_outer != bvNone ? m_bevelWidth : 0) + (m_inner != bvNone ? m_bevelWidth : 0);
}

void TPanel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TPanel::addControl(QWidget *control, TAlign align)
{
    control->setParent(this);
    m_layout->addControl(control, align);
}

void TPanel::updateMargins()
{
    const int f = frameWidth();
    m_layout->setContentsMargins(f, f, f, f);
    m_layout->realign();
    update();
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    QRect r = drawBevel(painter, rect(), m_outer, m_bevelWidth, palette());
    // Starts from the rectangle the outer bevel left over, so the two nest.
    r = drawBevel(painter, r, m_inner, m_bevelWidth, palette());
    if (hasFocus())
        drawFocusMark(painter, *this, r.adjusted(1, 1, -1, -1));
}

void TPanel::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TPanel::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

QRect drawBevel(QPainter &painter, const QRect &rect, TBevelCut cut, int width, const QPalette &palette)
{
    if (cut == bvNone)
        return rect;
    const QColor light = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor topLeft = cut == bvRaised ? light : shadow;
    const QColor bottomRight = cut == bvRaised ? shadow : light;
    QRect r = rect;
    // Each turn draws a ring one pixel wide and shrinks r by it: 10 x 10 at width 2 returns 6 x 6.
    // A rectangle too small for the width ends the loop early.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        // Starts one pixel down so that the top right corner keeps the topLeft colour.
        painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
    return r;
}
