#pragma once
// An icon: a picture with its own transparency (an alpha channel), always drawn transparent.
// Icons are loaded from Windows icon files or taken from a QIcon at a given size; one taken from
// a QIcon keeps the icon's larger pictures too, to draw from on a screen of another density.

#include "platform/graphics/graphic.h"

#include <QIcon>
#include <QImage>

#include <string>

/// A QIcon of the picture in smallFile (an icon file, its sizes as they are) whose larger
/// picture, largeFile, is read only once the icon is asked for more pixels than the small one
/// has (a dense screen, a larger icon): the small sizes are all it offers as available, so that
/// the window system, handed the window's icon when a window is created, gets only those.
QIcon iconWithLargerPicture(const QString &smallFile, const QString &largeFile);

class TIcon : public TGraphic
{
public:
    TIcon() = default;
    explicit TIcon(QImage image);
    /// The icon's picture at size x size pixels (the nearest size it has, scaled), with its
    /// picture for screens of up to TBitmap::kMostDeviceRatio times the density.
    static TIcon fromQIcon(const QIcon &icon, int size);

    /// Reads a Windows icon file (the largest picture in it). Throws EFOpenError when the file
    /// can't be opened and EInvalidGraphic when it is not an icon; on failure the icon keeps
    /// what it held.
    void LoadFromFile(const std::string &path);

    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    bool Empty() const override { return m_image.isNull(); }
    const QImage &image() const { return m_image; }

    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TIcon>(*this); }
    void Draw(QPainter &painter, const QRect &rect) const override;
    bool Transparent() const override { return true; }
    void SetTransparent(bool) override {}

private:
    QImage m_image;
    QImage m_source;
    ScaledForDevice m_forDevice;
};
