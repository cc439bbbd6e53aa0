#include "platform/controls/statusbar.h"

#include <QPainter>
#include <QSizeGrip>

TStatusBar::TStatusBar(QWidget *parent)
    : QWidget(parent)
    , m_grip(new QSizeGrip(this))
{
    setFocusPolicy(Qt::NoFocus);
}

void TStatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize grip = m_grip->sizeHint().boundedTo(QSize(height(), height()));
    m_grip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
}

void TStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width() - 1, 0);
}
