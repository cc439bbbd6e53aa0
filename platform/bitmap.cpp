/*
 * Loads, scales and paints a picture held in one image, m_image; Draw treats a null image as
 * nothing to paint. Loading decodes into a local image and stores it only on success, so a failed
 * load leaves the earlier picture in place.
 */
#include "bitmap.h"

#include "errors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

QImage readWindowsBitmap(const QByteArray &bytes, BitmapError *error)
{
    auto fail = [error] {
        if (error)
            *error = BitmapError::NotBitmap;
        return QImage();
    };
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return fail();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // Keeps the reader to the "bmp" format named above instead of letting it choose a decoder from
    // the content.
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        return fail();
    if (error)
        *error = BitmapError::None;
    return image;
}

void TBitmap::LoadFromFile(const std::string &path)
{
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly))
        throw EFOpenError(path);
    // An empty file passes the open check but has fewer than two bytes, so it ends as
    // EInvalidGraphic, not EFOpenError.
    BitmapError error = BitmapError::None;
    QImage image = readWindowsBitmap(file.readAll(), &error);
    if (error != BitmapError::None)
        throw EInvalidGraphic();
    m_image = std::move(image);
}

void TBitmap::StretchFrom(const TBitmap &source, int width, int height)
{
    if (source.Empty()) {
        // Drawing nothing leaves a new bitmap of that size blank and white.
        QImage blank(width, height, QImage::Format_RGB32);
        blank.fill(Qt::white);
        m_image = std::move(blank);
        return;
    }
    m_image = source.m_image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

TBitmap::TBitmap(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    QImage blank(width, height, QImage::Format_RGB32);
    blank.fill(Qt::white);
    m_image = std::move(blank);
}

HPALETTE TBitmap::Palette() const
{
    if (m_image.isNull() || m_image.colorCount() == 0)
        return 0;
    // The set lowest bit keeps the handle from being 0, which is the answer for an image without a
    // colour table.
    return static_cast<HPALETTE>(m_image.cacheKey()) | 1u;
}

void TBitmap::Draw(QPainter &painter, const QRect &rect) const
{
    if (m_image.isNull() || rect.isEmpty())
        return;
    if (!Transparent()) {
        painter.drawImage(rect, m_image);
        return;
    }
    QImage image = m_image.convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel names the transparent colour: in a 16 by 16 image that is (0, 15). The
    // conversion to 32 bits comes first so that whole pixels can be compared and given an alpha of
    // 0.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        // The non-const scanLine detaches the copy, so m_image keeps its pixels.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    painter.drawImage(rect, image);
}
