#pragma once
// A font as the controls are configured with it: name, height in pixels (negative: the height
// of the characters without internal leading, as stored settings give it), colour, style and
// character set. A new font is the platform's default font: 8-point "MS Sans Serif" (height
// -11 at 96 pixels per inch), black, no style. On screen the name is looked up by the
// system's font matching, which substitutes an installed face for one that is missing.

#include <QColor>
#include <QFont>

#include <string>

enum TFontStyle : unsigned
{
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using TFontStyles = unsigned; // a set of TFontStyle bits

constexpr int DEFAULT_CHARSET = 1;

class TFont
{
public:
    std::string Name() const { return m_name; }
    void SetName(const std::string &name) { m_name = name; }

    int Height() const { return m_height; }
    void SetHeight(int height) { m_height = height; }

    /// Size in points, from and to the height at 96 pixels per inch.
    int Size() const;
    void SetSize(int points);

    QColor Color() const { return m_color; }
    void SetColor(const QColor &color) { m_color = color; }

    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style) { m_style = style; }

    int Charset() const { return m_charset; }
    void SetCharset(int charset) { m_charset = charset; }

    /// Copies every attribute of source.
    void Assign(const TFont &source) { *this = source; }

    /// The font for drawing and measuring on screen.
    QFont toQFont() const;

    bool operator==(const TFont &) const = default;

private:
    std::string m_name = "MS Sans Serif";
    int m_height = -11;
    QColor m_color = Qt::black;
    TFontStyles m_style = 0;
    int m_charset = DEFAULT_CHARSET;
};
