/*
 * Draws an image into a rectangle at the device's own pixel density, picking the shown image, its
 * source or a kept scaled copy of the source.
 */
#include "platform/graphics/graphic.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

QSize ScaledForDevice::deviceSize(const QPainter &painter, const QRect &rect)
{
    // Nothing here scales its painter: the device's ratio is the whole of it.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    return QSize(int(std::lround(rect.width() * ratio)), int(std::lround(rect.height() * ratio)));
}

void ScaledForDevice::draw(
    QPainter &painter, const QRect &rect, const QImage &shown, const QImage &source, Prepare prepare) const
{
    const auto prepared = [prepare](const QImage &image) { return prepare ? prepare(image) : image; };
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QSize pixels = deviceSize(painter, rect);
    // At a ratio of 1.5 a 16 x 16 rect covers 24 x 24 pixels: a 16 x 16 shown image is passed over
    // and a 48 x 48 source is scaled to 24 x 24.
    if (ratio == 1.0 || pixels == shown.size() || pixels.isEmpty()) {
        painter.drawImage(rect, prepared(shown));
        return;
    }
    if (pixels == source.size()) {
        painter.drawImage(rect, prepared(source));
        return;
    }
    // The cache key changes with the source's pixels, so a changed image is scaled afresh. One
    // copy is kept, so drawing at two sizes in turn scales each time.
    if (m_scaled.size() != pixels || m_sourceKey != source.cacheKey() || m_prepared != prepare) {
        m_scaled = prepared(source).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_sourceKey = source.cacheKey();
        m_prepared = prepare;
    }
    painter.drawImage(rect, m_scaled);
}
