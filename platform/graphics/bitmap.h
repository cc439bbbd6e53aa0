#pragma once
// Windows bitmaps as the program uses them: a QImage underneath, loaded only from files in
// the Windows bitmap format (the "BM" signature, read by Qt's BMP reader with the format
// forced, never guessed from content). 256-colour bitmaps keep their palette.

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"

#include <QByteArray>
#include <QImage>
#include <string>

enum class BitmapError
{
    None,
    NotBitmap, // no "BM" signature, or the BMP reader refused the data
};

/// Decodes the bytes of a Windows bitmap file. On failure the image is null and the error says why.
QImage readWindowsBitmap(const QByteArray &bytes, BitmapError *error = nullptr);

/// A bitmap owned by whoever holds it. An empty bitmap has width and height 0.
/// Drawn transparent, the colour of its bottom-left pixel is left out. A bitmap stretched from
/// another keeps that one's pixels too: on a screen of another density it is drawn from them.
class TBitmap : public TGraphic
{
public:
    TBitmap() = default;
    explicit TBitmap(QImage image)
        : m_image(std::move(image))
    {}
    /// A new bitmap of that size, blank and white.
    TBitmap(int width, int height);
    TBitmap(const TBitmap &) = default;
    TBitmap &operator=(const TBitmap &) = default;

    /// Reads a Windows bitmap file. Throws EFOpenError ("Cannot open file %s", path as given)
    /// when the file can't be opened (missing, a folder, a device or pipe, unreadable) and
    /// EInvalidGraphic when it is not a bitmap. On failure the bitmap keeps what it held.
    void LoadFromFile(const std::string &path);

    /// An exact copy: same size, same pixels, same palette (and the pixels it was stretched from).
    void Assign(const TBitmap &source)
    {
        m_image = source.m_image;
        m_source = source.m_source;
    }

    /// Makes this bitmap width x height and covers its whole area with source drawn scaled;
    /// each axis is scaled on its own, so the aspect ratio is not kept. The bitmap keeps the
    /// source's own pixels (those it was stretched from, if it was) to draw from on a screen of
    /// another density, shrunk to kMostDeviceRatio times width x height when they are larger.
    void StretchFrom(const TBitmap &source, int width, int height);
    /// The densest screen a stretched bitmap keeps its source's detail for (288 dots per inch).
    static constexpr int kMostDeviceRatio = 3;

    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    bool Empty() const override { return m_image.isNull(); }
    const QImage &image() const { return m_image; }
    void setImage(QImage image)
    {
        m_image = std::move(image);
        m_source = QImage();
    }
    /// The pixels the bitmap was stretched from; null when it was not.
    const QImage &sourceImage() const { return m_source; }

    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TBitmap>(*this); }
    void Draw(QPainter &painter, const QRect &rect) const override;
    /// Non-zero for an indexed image with a colour table; it changes when the image does.
    HPALETTE Palette() const override;

    /// The bitmap's own canvas: it carries a font and measures text; it draws nothing into the
    /// bitmap (nothing in the system draws into bitmaps).
    TCanvas &Canvas() { return m_canvas; }

private:
    QImage m_image;
    QImage m_source;
    ScaledForDevice m_forDevice;
    TCanvas m_canvas;
};
