#include "platform/graphics/icon.h"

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
    return TIcon(
        icon.pixmap(QSize(size, size)).toImage().scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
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
    painter.drawImage(rect, m_image);
}
