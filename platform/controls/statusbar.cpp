/*
 * Paints a plain strip with a line along its top and keeps a size grip in a bottom corner, placed
 * again on each resize and change of layout direction.
 */
#include "platform/controls/statusbar.h"

#include <QEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QStyle>

TStatusBar::TStatusBar(QWidget *parent)
    : QWidget(parent)
    , m_grip(new QSizeGrip(this))
{
    setFocusPolicy(Qt::NoFocus);
}

void TStatusBar::placeGrip()
{
    // In the corner the window is resized from: bottom-right, bottom-left right to left.
    const QSize grip = m_grip->sizeHint().boundedTo(QSize(height(), height()));
    // Worked out left to right, then mirrored by visualRect: in a bar 400 wide, a grip 16 wide
    // goes from x 384 to x 0.
    const QRect corner(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
    m_grip->setGeometry(QStyle::visualRect(layoutDirection(), rect(), corner));
}

void TStatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeGrip();
}

void TStatusBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeGrip();
}

void TStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width() - 1, 0);
}
