#pragma once
// A drawing surface with the state the controls set on it: a font, a pen and a brush. A
// control's canvas draws through the painter its control attaches for the duration of a paint;
// without one (outside a paint, or a bitmap's canvas) drawing calls draw nothing, while the font
// and the text measurements still work. Measurements always use the canvas's current font.

#include "platform/graphics/font.h"

#include <QColor>
#include <QRect>

#include <string>

class QPainter;
class TGraphic;

enum class TPenStyle
{
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear
};
enum class TBrushStyle
{
    bsSolid,
    bsClear
};

class TCanvas
{
public:
    TFont &Font() { return m_font; }
    const TFont &Font() const { return m_font; }
    /// Assignment copies the font's attributes.
    void SetFont(const TFont &font) { m_font.Assign(font); }

    TPenStyle PenStyle() const { return m_penStyle; }
    void SetPenStyle(TPenStyle style) { m_penStyle = style; }
    QColor PenColor() const { return m_penColor; }
    void SetPenColor(const QColor &color) { m_penColor = color; }

    TBrushStyle BrushStyle() const { return m_brushStyle; }
    void SetBrushStyle(TBrushStyle style) { m_brushStyle = style; }
    QColor BrushColor() const { return m_brushColor; }
    void SetBrushColor(const QColor &color) { m_brushColor = color; }

    /// Outline with the pen from (left, top) to (right - 1, bottom - 1), inside filled with the brush.
    void Rectangle(int left, int top, int right, int bottom);
    /// The text in the font's colour with its top-left corner at (x, y); with a solid brush
    /// its background is filled first.
    void TextOut(int x, int y, const std::string &text);
    int TextWidth(const std::string &text) const;
    int TextHeight(const std::string &text) const;
    /// The graphic scaled into rect; nothing without a graphic.
    void StretchDraw(const QRect &rect, const TGraphic *graphic);
    /// The graphic at its own size with its top-left corner at (x, y); nothing without a graphic.
    void Draw(int x, int y, const TGraphic *graphic);
    /// Fills rect with the brush colour (unless the brush is clear), then writes text on one
    /// line with its top-left corner at (x, y) in the font, clipped to rect.
    void TextRect(const QRect &rect, int x, int y, const std::string &text);
    /// Whether TextRect(rect, x, y, text) shows the whole text: measured in the font on the part
    /// of the text that TextRect lays out, which must lie between rect's left and right edges.
    bool TextFits(const QRect &rect, int x, const std::string &text) const;
    /// The width of text as TextRect lays it out in rect from rect's left edge: the whole text's
    /// width, or for a text longer than any rectangle shows, the width of the part laid out
    /// (wider than rect). Right-aligned text is laid out from rect's right edge less this.
    int TextRectWidth(const QRect &rect, const std::string &text) const;

    /// The painter that carries out drawing calls; nullptr detaches it.
    void setPainter(QPainter *painter) { m_painter = painter; }
    QPainter *painter() const { return m_painter; }

private:
    void applyPenAndBrush();

    TFont m_font;
    TPenStyle m_penStyle = TPenStyle::psSolid;
    QColor m_penColor = Qt::black;
    TBrushStyle m_brushStyle = TBrushStyle::bsSolid;
    QColor m_brushColor = Qt::white;
    QPainter *m_painter = nullptr;
};
