#pragma once
// A list of same-sized images (16 x 16 unless given). Each added bitmap becomes one image of
// the list's size, drawn at its top-left (a larger one is cut, a smaller one padded with white;
// one of exactly the list's size is kept as it is, palette and all).

#include "platform/graphics/bitmap.h"

#include <vector>

class TImageList
{
public:
    explicit TImageList(int width = 16, int height = 16);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// 0 while the list holds no images.
    int Count() const { return static_cast<int>(m_images.size()); }

    /// Adds bitmap as the next image; returns its index.
    int Add(const TBitmap &bitmap);
    void Clear() { m_images.clear(); }

    /// bitmap takes the list's image size and shows image index at its top-left; for an index
    /// outside the list it is left blank and white.
    void GetBitmap(int index, TBitmap &bitmap) const;

private:
    int m_width;
    int m_height;
    std::vector<QImage> m_images;
};
