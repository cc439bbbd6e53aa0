#pragma once
// Shared by the banner settings and launcher banner suites: the configured banner addresses
// and pictures, and a clock value that makes the banner's next draw a chosen index.

#include "platform/graphics/bitmap.h"
#include "platform/text/random.h"

#include <QImage>
#include <string>

inline const std::string linksAddress = AUTORUN_BANNER_LINKS_ADDRESS;
inline const std::string productsAddress = AUTORUN_BANNER_PRODUCTS_ADDRESS;

inline QImage configuredPicture(const char *path)
{
    TBitmap bitmap;
    bitmap.LoadFromFile(path);
    return bitmap.image();
}

/// A milliseconds-of-day value whose reseeding makes the generator draw index from 0 to n - 1.
inline unsigned timeDrawing(int index, int n)
{
    for (unsigned ms = 0;; ++ms) {
        RandSeed(ms);
        if (Random(n) == index)
            return ms;
    }
}
