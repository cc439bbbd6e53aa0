#include "bitmap.h"

#include "errors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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
