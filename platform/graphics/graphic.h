#pragma once
// The base of the graphics a picture can hold (bitmaps and icons). A graphic draws itself
// scaled into a rectangle, may be drawn transparent, and may carry a colour table (a palette)
// that the window showing it is asked to realise. Graphics are values: Clone makes a copy.

#include <QRect>
#include <qwindowdefs.h>

#include <cstdint>
#include <memory>

class QPainter;

/// Identity of a graphic's colour table; 0 means none. Windows declares the handle type itself
/// (an opaque pointer); the value is an identity there too, never handed to the system.
#ifndef Q_OS_WIN
using HPALETTE = std::uintptr_t;
#endif

class TGraphic
{
public:
    virtual ~TGraphic() = default;

    virtual std::unique_ptr<TGraphic> Clone() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const = 0;

    /// Draws the graphic scaled into rect, each axis on its own; draws nothing when empty.
    virtual void Draw(QPainter &painter, const QRect &rect) const = 0;

    /// The colour table of an indexed image, 0 for none.
    virtual HPALETTE Palette() const { return 0; }

    virtual bool Transparent() const { return m_transparent; }
    virtual void SetTransparent(bool value) { m_transparent = value; }

    /// Set when the graphic's palette is new to whoever shows it; cleared once realised.
    bool PaletteModified() const { return m_paletteModified; }
    void SetPaletteModified(bool value) { m_paletteModified = value; }

protected:
    TGraphic() = default;
    TGraphic(const TGraphic &) = default;
    TGraphic &operator=(const TGraphic &) = default;

private:
    bool m_transparent = false;
    bool m_paletteModified = false;
};
