/*
 * Draws shapes, text and graphics through a QPainter, and measures text with the canvas's own
 * font. Without a painter the drawing methods do nothing, while the measuring ones still work, as
 * they need only the font. Pen, brush and font are kept here and put on the painter at each
 * drawing call that uses them.
 */
#include "platform/graphics/canvas.h"

#include "platform/graphics/graphic.h"
#include "platform/text/bytes.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <string_view>

void TCanvas::applyPenAndBrush()
{
    // Indexed by the value of m_penStyle, so the order must match that enum's.
    static constexpr Qt::PenStyle penStyles[]
        = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    QPen pen(m_penColor);
    pen.setStyle(penStyles[static_cast<int>(m_penStyle)]);
    m_painter->setPen(pen);
    m_painter->setBrush(m_brushStyle == TBrushStyle::bsClear ? QBrush(Qt::NoBrush) : QBrush(m_brushColor));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_painter || right <= left || bottom <= top)
        return;
    applyPenAndBrush();
    // Right and bottom are exclusive: a one-pixel outline reaches one pixel past the size given to
    // drawRect, so 0 to 10 is passed as 9 and covers pixels 0 to 9.
    m_painter->drawRect(left, top, right - left - 1, bottom - top - 1);
}

void TCanvas::TextOut(int x, int y, const std::string &text)
{
    if (!m_painter)
        return;
    const QFont font = m_font.toQFont();
    const QFontMetrics metrics(font);
    const QString shown = toDisplay(text);
    if (m_brushStyle == TBrushStyle::bsSolid)
        m_painter->fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()), m_brushColor);
    m_painter->setFont(font);
    m_painter->setPen(m_font.Color());
    m_painter->drawText(x, y + metrics.ascent(), shown);
}

int TCanvas::TextWidth(const std::string &text) const
{
    return QFontMetrics(m_font.toQFont()).horizontalAdvance(toDisplay(text));
}

int TCanvas::TextHeight(const std::string &) const
{
    return QFontMetrics(m_font.toQFont()).height();
}

void TCanvas::StretchDraw(const QRect &rect, const TGraphic *graphic)
{
    if (!m_painter || !graphic)
        return;
    graphic->Draw(*m_painter, rect);
}

void TCanvas::Draw(int x, int y, const TGraphic *graphic)
{
    if (!m_painter || !graphic || graphic->Empty())
        return;
    graphic->Draw(*m_painter, QRect(x, y, graphic->Width(), graphic->Height()));
}

namespace {

// The part of text that TextRect lays out: only what fits in the rectangle shows, a pixel or
// more per character of up to 4 bytes.
std::string_view laidOutPart(const QRect &rect, int x, const std::string &text)
{
    // For a rectangle with left 0 and width 100 and x 2, right() is 99, giving 4 * (97 + 64) = 644
    // bytes. The max keeps an x past the right edge from wrapping to a huge unsigned number.
    const std::size_t room = 4 * (static_cast<std::size_t>(std::max(rect.right() - x, 0)) + 64);
    return headOf(text, room);
}

} // namespace

void TCanvas::TextRect(const QRect &rect, int x, int y, const std::string &text)
{
    if (!m_painter)
        return;
    if (m_brushStyle == TBrushStyle::bsSolid)
        m_painter->fillRect(rect, m_brushColor);
    const QFont font = m_font.toQFont();
    const QFontMetrics metrics(font);
    // Save and restore keep the clip, font and pen set here from affecting later drawing.
    m_painter->save();
    m_painter->setClipRect(rect, Qt::IntersectClip);
    m_painter->setFont(font);
    m_painter->setPen(m_font.Color());
    m_painter->drawText(x, y + metrics.ascent(), toDisplay(laidOutPart(rect, x, text)));
    m_painter->restore();
}

bool TCanvas::TextFits(const QRect &rect, int x, const std::string &text) const
{
    const std::string_view part = laidOutPart(rect, x, text);
    // Text that had to be cut counts as too wide without being measured.
    if (part.size() < text.size())
        return false;
    const int width = QFontMetrics(m_font.toQFont()).horizontalAdvance(toDisplay(part));
    // Uses left + width, as QRect::right() is one less: text ending exactly at the edge fits.
    return x >= rect.left() && x + width <= rect.left() + rect.width();
}

int TCanvas::TextRectWidth(const QRect &rect, const std::string &text) const
{
    // For text that is cut, this is the width of the laid-out part only.
    return QFontMetrics(m_font.toQFont()).horizontalAdvance(toDisplay(laidOutPart(rect, rect.left(), text)));
}
