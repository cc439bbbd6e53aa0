#pragma once
// The base of the graphics a picture can hold (bitmaps and icons). A graphic draws itself
// scaled into a rectangle, may be drawn transparent, and may carry a colour table (a palette)
// that the window showing it is asked to realise. Graphics are values: Clone makes a copy.
// A graphic's size is in device-independent pixels; on a screen of another density (a device
// pixel ratio other than 1) it is drawn from the pixels it was made from (ScaledForDevice).

#include <QImage>
#include <QRect>
#include <QSize>
#include <qwindowdefs.h>

#include <cstdint>
#include <memory>

class QPainter;

/// Identity of a graphic's colour table; 0 means none. Windows declares the handle type itself
/// (an opaque pointer); the value is an identity there too, never handed to the system.
#ifndef Q_OS_WIN
using HPALETTE = std::uintptr_t;
#endif

/// The pixels a graphic draws into a rectangle on the painter's device. Where the rectangle
/// covers as many device pixels as the shown image has (a ratio of 1, drawn at its size), or the
/// device's ratio is 1, that is the shown image itself, drawn as before. Otherwise it is source,
/// the pixels the graphic was made from (a copy shrunk for a ratio of 1 is never scaled again),
/// scaled once, smoothly, to the rectangle's device pixels; the latest such copy is kept.
class ScaledForDevice
{
public:
    /// What a graphic does to its pixels before they are drawn (or scaled), such as leaving a
    /// colour out; nullptr for nothing.
    using Prepare = QImage (*)(const QImage &);

    /// Draws into rect; shown and source must not be null.
    void draw(QPainter &painter, const QRect &rect, const QImage &shown, const QImage &source,
        Prepare prepare = nullptr) const;
    /// The size in device pixels of rect on painter's device.
    static QSize deviceSize(const QPainter &painter, const QRect &rect);

private:
    mutable QImage m_scaled;
    mutable qint64 m_sourceKey = 0;
    mutable Prepare m_prepared = nullptr;
};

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
