/*
 * Works out a bevel as a list of coloured lines and paints them in list order. The order matters,
 * since a later line covers the pixels it shares with an earlier one. The setters only store the
 * value and schedule a repaint, and the lines are computed afresh from the current size at each
 * paint.
 */
#include "platform/controls/bevel.h"

#include <QPainter>

namespace {

// Light lines on the left and top edges of r, dark ones on the right and bottom edges.
void addRectangle(
    std::vector<BevelLine> &lines, const QRect &r, QPalette::ColorRole topLeft, QPalette::ColorRole bottomRight)
{
    lines.push_back({r.bottomLeft(), r.topLeft(), topLeft});
    lines.push_back({r.topLeft(), r.topRight(), topLeft});
    // The right and bottom lines come last, so the top-right and bottom-left corner pixels take
    // the bottomRight colour.
    lines.push_back({r.topRight(), r.bottomRight(), bottomRight});
    lines.push_back({r.bottomRight(), r.bottomLeft(), bottomRight});
}

} // namespace

std::vector<BevelLine> bevelLines(TBevelShape shape, TBevelStyle style, QSize size)
{
    std::vector<BevelLine> lines;
    if (size.width() < 2 || size.height() < 2)
        return lines;
    const bool raised = style == TBevelStyle::bsRaised;
    const QPalette::ColorRole first = raised ? QPalette::Light : QPalette::Dark;
    const QPalette::ColorRole second = raised ? QPalette::Dark : QPalette::Light;
    // Both ends of a line are drawn, so a width of 10 has its last column at 9.
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    switch (shape) {
    case TBevelShape::bsBox:
        addRectangle(lines, QRect(QPoint(0, 0), QPoint(right, bottom)), first, second);
        break;
    case TBevelShape::bsFrame:
        // The inner rectangle first, so that the outer one is drawn over it where they meet.
        addRectangle(lines, QRect(QPoint(1, 1), QPoint(right, bottom)), second, second);
        // For 10 x 6 the inner rectangle spans (1,1) to (9,5) and this one (0,0) to (8,4), which
        // keeps both inside the widget.
        addRectangle(lines, QRect(QPoint(0, 0), QPoint(right - 1, bottom - 1)), first, first);
        break;
    }
    return lines;
}

TBevel::TBevel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TBevel::setShape(TBevelShape shape)
{
    m_shape = shape;
    update();
}

void TBevel::setStyle(TBevelStyle style)
{
    m_style = style;
    update();
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const BevelLine &line : bevelLines(m_shape, m_style, size())) {
        painter.setPen(QPen(palette().color(line.role), 1));
        painter.drawLine(line.from, line.to);
    }
}
