#include "platform/graphics/icon.h"

#include "platform/graphics/bitmap.h"

#include "platform/text/errors.h"
#include "platform/text/files.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

TIcon::TIcon(QImage image)
    : m_image(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied))
{}

TIcon TIcon::fromQIcon(const QIcon &icon, int size)
{
    if (icon.isNull() || size <= 0)
        return TIcon();
    // At a ratio of 1: QIcon would otherwise pick the application's ratio and this would shrink it.
    const QSize side(size, size);
    TIcon result(icon.pixmap(side, 1.0).toImage().scaled(side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QImage larger = icon.pixmap(side * TBitmap::kMostDeviceRatio, 1.0).toImage();
    if (larger.width() > size && larger.height() > size)
        result.m_source = larger.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return result;
}

void TIcon::LoadFromFile(const std::string &path)
{
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes))
        throw EFOpenError(path);
    // An icon file starts with a reserved 0 word and type 1.
    if (bytes.size() < 6 || bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 1 || bytes[3] != 0)
        throw EInvalidGraphic();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    reader.setDecideFormatFromContent(false);
    QImage best;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (!image.isNull() && image.width() * image.height() > best.width() * best.height())
            best = image;
    }
    if (best.isNull())
        throw EInvalidGraphic();
    *this = TIcon(best);
}

void TIcon::Draw(QPainter &painter, const QRect &rect) const
{
    if (m_image.isNull() || rect.isEmpty())
        return;
    m_forDevice.draw(painter, rect, m_image, m_source.isNull() ? m_image : m_source);
}
