/*
 * Keeps images of one size, fitting each bitmap to that size as it is added and handing images
 * back by index.
 */
#include "platform/graphics/imagelist.h"

#include <QPainter>

#include <algorithm>

// Sizes below 1 become 1, so Add can always create an image to paint on.
TImageList::TImageList(int width, int height)
    : m_width(std::max(width, 1))
    , m_height(std::max(height, 1))
{}

int TImageList::Add(const TBitmap &bitmap)
{
    const QImage &source = bitmap.image();
    if (source.width() == m_width && source.height() == m_height) {
        m_images.push_back(source);
    } else {
        QImage image(m_width, m_height, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (!source.isNull()) {
            // This scope ends the painter before the image is moved into the list.
            QPainter painter(&image);
            painter.drawImage(0, 0, source);
        }
        m_images.push_back(std::move(image));
    }
    return Count() - 1;
}

void TImageList::GetBitmap(int index, TBitmap &bitmap) const
{
    if (index < 0 || index >= Count()) {
        bitmap = TBitmap(m_width, m_height);
        return;
    }
    bitmap.setImage(m_images[static_cast<std::size_t>(index)]);
}
