/*
 * Converts a font's pixel height to and from points and builds the QFont that text is drawn and
 * measured with.
 */
#include "platform/graphics/font.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr int pixelsPerInch = 96;
}

int TFont::Size() const
{
    return static_cast<int>(std::lround(-m_height * 72.0 / pixelsPerInch));
}

void TFont::SetSize(int points)
{
    // 8 points give 8 * 96 / 72 = 10.67, stored as -11; Size() turns -11 into 8.25 and rounds it
    // to 8.
    m_height = -static_cast<int>(std::lround(points * double(pixelsPerInch) / 72.0));
}

QFont TFont::toQFont() const
{
    QFont font(QString::fromStdString(m_name));
    // A positive height includes the internal leading; the em size is a little smaller.
    const int pixels = m_height < 0 ? -m_height : m_height * 4 / 5;
    // QFont takes only pixel sizes above 0, so a height of 0 becomes 1.
    font.setPixelSize(pixels > 0 ? pixels : 1);
    font.setBold(m_style & fsBold);
    font.setItalic(m_style & fsItalic);
    font.setUnderline(m_style & fsUnderline);
    font.setStrikeOut(m_style & fsStrikeOut);
    return font;
}
