/*
 * Builds icons from icon files or from a QIcon and draws them through the shared device scaling. A
 * TIcon holds the image that sets its size and, when taken from a QIcon with larger pictures, a
 * second image that is used only as the source for dense screens. Separately, an icon engine joins
 * a small icon with a larger picture file that it reads on demand.
 */
#include "platform/graphics/icon.h"

#include "platform/graphics/bitmap.h"

#include "platform/text/errors.h"
#include "platform/text/files.h"

#include <QBuffer>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

namespace {

// Answers size queries from the small icon alone, while pixmap requests beyond its largest size
// are served from the larger file.
class LargerPictureEngine : public QIconEngine
{
public:
    LargerPictureEngine(const QIcon &small, const QString &largeFile)
        : m_small(small)
        , m_largeFile(largeFile)
    {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // QIcon asks in device pixels: size is the logical size times scale.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        // actualSize never reports more than the icon has, so asking for 65536 x 65536 yields its
        // largest size.
        const QSize largestSmall = m_small.actualSize(QSize(1 << 16, 1 << 16), mode, state);
        if (size.width() <= largestSmall.width() && size.height() <= largestSmall.height())
            return m_small.pixmap(size, 1.0, mode, state);
        // Read on the first request that needs it and then kept. If it can't be read the image
        // stays null and the small icon is used instead.
        if (m_large.isNull())
            m_large = QImage(m_largeFile);
        if (m_large.isNull())
            return m_small.pixmap(size, 1.0, mode, state);
        // The aspect ratio is kept, so the pixmap can be narrower or lower than size.
        return QPixmap::fromImage(m_large.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, scaledPixmap((QSizeF(rect.size()) * scale).toSize(), mode, state, scale));
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_small.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_small.availableSizes(mode, state);
    }

    QIconEngine *clone() const override { return new LargerPictureEngine(*this); }
    QString key() const override { return QStringLiteral("autorun-larger-picture"); }

private:
    QIcon m_small;
    QString m_largeFile;
    QImage m_large;
};

} // namespace

QIcon iconWithLargerPicture(const QString &smallFile, const QString &largeFile)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new LargerPictureEngine(QIcon(smallFile), largeFile));
}

TIcon::TIcon(QImage image)
    : m_image(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied))
{}

TIcon TIcon::fromQIcon(const QIcon &icon, int size)
{
    if (icon.isNull() || size <= 0)
        return TIcon();
    // At a ratio of 1: QIcon would otherwise pick the application's ratio and this would shrink it.
    const QSize side(size, size);
    // QIcon doesn't enlarge its pictures: asked for 32 from an icon with only 16 x 16, it returns
    // 16 x 16, and the scaling here brings that to the full size.
    TIcon result(icon.pixmap(side, 1.0).toImage().scaled(side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QImage larger = icon.pixmap(side * TBitmap::kMostDeviceRatio, 1.0).toImage();
    // Kept only when larger both ways; otherwise m_source stays null and Draw uses m_image for
    // both roles.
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
    // The buffer reads bytes in place, so bytes must outlive the reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false); // no other image plugin loaded to be asked
    // The largest area wins, and of two equal pictures the first. A picture that fails to decode
    // is skipped.
    QImage best;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (!image.isNull() && image.width() * image.height() > best.width() * best.height())
            best = image;
    }
    // The icon is untouched up to here, so a throw leaves it as it was. The assignment that
    // follows also drops any m_source from an earlier QIcon.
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
