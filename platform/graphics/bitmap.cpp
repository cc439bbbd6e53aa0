#include "platform/graphics/bitmap.h"

#include "platform/text/errors.h"
#include "platform/text/files.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

// Little-endian fields of the file and info headers.
quint32 u32(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 u16(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint16(p[0] | p[1] << 8);
}

// One colour channel described by a bit mask: its value scaled to 0..255, rounded, so that a
// full 5-bit channel gives 255 (not 248).
struct Channel
{
    quint32 mask = 0;
    int shift = 0;
    quint64 max = 0; // the mask shifted down; 0 for an absent channel

    explicit Channel(quint32 m)
        : mask(m)
    {
        if (mask == 0)
            return;
        while (!((mask >> shift) & 1u))
            ++shift;
        max = mask >> shift;
    }

    int value(quint32 pixel, int absent) const
    {
        if (max == 0)
            return absent;
        const quint64 v = (pixel & mask) >> shift;
        return int((v * 255 + max / 2) / max);
    }
};

enum : quint32
{
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitfields = 3,
    BiAlphaBitfields = 6
};

bool isWindowsHeaderSize(quint32 headerSize)
{
    return headerSize == 12 || headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108
        || headerSize == 124;
}

// Compressed pixels: every run and every absolute block must lie inside its row and inside
// the image, and an absolute block's bytes must be in the file. Gives the bytes read up to and
// including the end-of-bitmap mark (or to the end of the file), or -1 when a code leaves the
// image. Data that ends early leaves the rest undefined, as a delta or an end of line does.
qint64 rleDataLength(const QByteArray &bytes, qint64 start, qint64 width, qint64 height, bool fourBit)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 size = bytes.size();
    qint64 pos = start;
    qint64 x = 0;
    qint64 y = 0;
    while (pos + 1 < size) {
        const int count = b[pos];
        const int code = b[pos + 1];
        pos += 2;
        if (count > 0) {
            if (y >= height || x + count > width)
                return -1;
            x += count;
        } else if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of bitmap
            break;
        } else if (code == 2) { // delta
            if (pos + 1 >= size)
                return -1;
            x += b[pos];
            y += b[pos + 1];
            pos += 2;
            if (x > width || y > height)
                return -1;
        } else { // absolute block of `code` pixels, padded to an even number of bytes
            const qint64 dataBytes = fourBit ? (code + 1) / 2 : code;
            if (y >= height || x + code > width || pos + dataBytes > size)
                return -1;
            x += code;
            pos += dataBytes + (dataBytes & 1);
        }
    }
    return std::min(pos, size) - start;
}

// The most pixels compressed data may claim per byte read. A two-byte run describes at most
// 255 pixels, so an encoder that writes every pixel stays under 128 per byte; twice that
// leaves room for the end-of-line and delta codes that skip a picture's background. The rest
// of a claimed picture would be pixels the file does not describe: a file of a kilobyte that
// claims 5792 x 5792 pixels and holds only the end mark would cost a picture of 33 million.
constexpr qint64 kRlePixelsPerByte = 256;
// Pictures up to this many pixels (256 x 256) cost next to nothing whatever their data holds:
// small pictures that are mostly background are accepted as they are.
constexpr qint64 kRleFreePixels = 256 * 256;

// What Qt's reader would accept but is not a valid bitmap: uncompressed pixel data cut short
// (the reader would make up the rest, so a tiny file could become an image of any size), and
// compressed data that runs outside the image, is stored top-down, or describes far fewer
// pixels than it claims: the work a bitmap can cause is bounded by its size. Headers it can't
// read are left to the reader, which refuses them.
bool pixelDataPlausible(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    if (size < 14 + 12)
        return true;
    const quint32 headerSize = u32(bytes, 14);
    qint64 width;
    qint64 height;
    int bitCount;
    quint32 compression = BiRgb;
    if (headerSize == 12) {
        width = u16(bytes, 18);
        height = u16(bytes, 20);
        bitCount = u16(bytes, 24);
    } else if (headerSize >= 16 && size >= 14 + 16) {
        width = qint32(u32(bytes, 18));
        height = qint32(u32(bytes, 22));
        bitCount = u16(bytes, 28);
        if (headerSize >= 20 && size >= 14 + 20)
            compression = u32(bytes, 30);
    } else {
        return true;
    }
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    if (width <= 0 || height <= 0 || bitCount <= 0)
        return true;
    const qint64 offset = u32(bytes, 10);
    const qint64 dataStart = offset >= 14 + qint64(headerSize) ? offset : 14 + qint64(headerSize);
    if (dataStart > size)
        return false;
    // OS/2 headers number their compressions differently (3 is Huffman there).
    const bool windows = isWindowsHeaderSize(headerSize);
    if (compression == BiRgb || (windows && (compression == BiBitfields || compression == BiAlphaBitfields))) {
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        return (size - dataStart) / stride >= height;
    }
    // Run-length compression has the same numbers in both header families, and the reader
    // decodes it under either.
    if ((compression == BiRle8 && bitCount == 8) || (compression == BiRle4 && bitCount == 4)) {
        if (topDown)
            return false;
        const qint64 length = rleDataLength(bytes, dataStart, width, height, compression == BiRle4);
        return length >= 0 && width * height <= std::max(kRleFreePixels, kRlePixelsPerByte * length);
    }
    return true;
}

// Windows info headers whose 16- and 32-bit pixels are read here: Qt's reader scales
// channels of fewer than 8 bits by shifting (31 gives 248) and loses channels wider than 8.
bool decodesHere(const QByteArray &bytes)
{
    if (bytes.size() < 14 + 40)
        return false;
    const quint32 headerSize = u32(bytes, 14);
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        return false;
    const quint16 bitCount = u16(bytes, 28);
    const quint32 compression = u32(bytes, 30);
    return (bitCount == 16 || bitCount == 32)
        && (compression == BiRgb || compression == BiBitfields || compression == BiAlphaBitfields);
}

QImage decodeBitfields(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    const quint32 headerSize = u32(bytes, 14);
    const qint64 width = qint32(u32(bytes, 18));
    const qint64 rawHeight = qint32(u32(bytes, 22));
    const quint16 planes = u16(bytes, 26);
    const int bitCount = u16(bytes, 28);
    const quint32 compression = u32(bytes, 30);
    const qint64 dataOffset = u32(bytes, 10);
    const qint64 height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (planes != 1 || width <= 0 || height <= 0)
        return QImage();

    quint32 masks[4] = {0, 0, 0, 0};
    if (compression == BiRgb) {
        if (bitCount == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
    } else {
        // The masks are in the header from its 52-byte version on; a 40-byte header is followed by them.
        const int count = headerSize >= 56 || compression == BiAlphaBitfields ? 4 : 3;
        if (14 + 40 + 4 * count > size)
            return QImage();
        for (int i = 0; i < count; ++i)
            masks[i] = u32(bytes, 14 + 40 + 4 * i);
    }
    if (bitCount == 16) {
        for (quint32 &mask : masks)
            mask &= 0xFFFF;
    }

    const qint64 stride = (width * bitCount + 31) / 32 * 4;
    if (dataOffset < 14 + qint64(headerSize) || dataOffset > size || (size - dataOffset) / stride < height)
        return QImage();
    if (width * height * 4 > qint64(QImageReader::allocationLimit()) * 1024 * 1024 || width > INT_MAX / 4)
        return QImage();

    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    QImage image(int(width), int(height), alpha.max ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData()) + dataOffset;
    for (qint64 row = 0; row < height; ++row) {
        // Rows are stored bottom-up unless the height is negative.
        const uchar *in = data + (rawHeight < 0 ? row : height - 1 - row) * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(row)));
        for (qint64 col = 0; col < width; ++col) {
            quint32 pixel;
            if (bitCount == 16) {
                pixel = quint32(in[0] | in[1] << 8);
                in += 2;
            } else {
                pixel = quint32(in[0]) | quint32(in[1]) << 8 | quint32(in[2]) << 16 | quint32(in[3]) << 24;
                in += 4;
            }
            out[col] = qRgba(red.value(pixel, 0), green.value(pixel, 0), blue.value(pixel, 0), alpha.value(pixel, 255));
        }
    }
    return image;
}

} // namespace

QImage readWindowsBitmap(const QByteArray &bytes, BitmapError *error)
{
    auto fail = [error] {
        if (error)
            *error = BitmapError::NotBitmap;
        return QImage();
    };
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M' || !pixelDataPlausible(bytes))
        return fail();
    if (decodesHere(bytes)) {
        QImage image = decodeBitfields(bytes);
        if (image.isNull())
            return fail();
        if (error)
            *error = BitmapError::None;
        return image;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false); // no other image plugin loaded to be asked
    // Run-length data need not describe every pixel (end of line, end of bitmap, jumps), and Qt
    // leaves the pixels it skips as the allocation had them: they start as the palette's first
    // colour, in a picture Qt reads into (it keeps one of the size and format it would make).
    QImage image;
    const quint32 headerSize = u32(bytes, 14);
    if (bytes.size() >= 14 + 20 && headerSize >= 20 && headerSize != 12
        && (u32(bytes, 30) == BiRle8 || u32(bytes, 30) == BiRle4)) {
        const qint64 width = qint32(u32(bytes, 18));
        const qint64 height = qAbs(qint64(qint32(u32(bytes, 22))));
        if (width > 0 && height > 0 && width * height <= qint64(QImageReader::allocationLimit()) * 1024 * 1024) {
            image = QImage(int(width), int(height), QImage::Format_Indexed8);
            image.fill(0);
        }
    }
    if (!reader.read(&image) || image.isNull())
        return fail();
    if (error)
        *error = BitmapError::None;
    return image;
}

void TBitmap::LoadFromFile(const std::string &path)
{
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes))
        throw EFOpenError(path);
    BitmapError error = BitmapError::None;
    QImage image = readWindowsBitmap(bytes, &error);
    if (error != BitmapError::None)
        throw EInvalidGraphic();
    setImage(std::move(image));
}

void TBitmap::StretchFrom(const TBitmap &source, int width, int height)
{
    if (source.Empty()) {
        // Drawing nothing leaves a new bitmap of that size blank and white.
        QImage blank(width, height, QImage::Format_RGB32);
        blank.fill(Qt::white);
        setImage(std::move(blank));
        return;
    }
    const QImage &original = source.m_source.isNull() ? source.m_image : source.m_source;
    m_image = source.m_image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A large source is kept at the size the densest screen draws (a list of items would
    // otherwise hold every full-size picture): its detail is lost to no screen.
    const QSize kept = QSize(width, height) * kMostDeviceRatio;
    if (original.width() <= kept.width() && original.height() <= kept.height())
        m_source = original;
    else
        m_source = original.scaled(std::min(original.width(), kept.width()), std::min(original.height(), kept.height()),
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
    return HPALETTE(static_cast<std::uintptr_t>(m_image.cacheKey()) | 1u);
}

namespace {

// The bitmap's pixels with the colour of its bottom-left pixel left out.
QImage withoutKeyColour(const QImage &pixels)
{
    QImage image = pixels.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

} // namespace

void TBitmap::Draw(QPainter &painter, const QRect &rect) const
{
    if (m_image.isNull() || rect.isEmpty())
        return;
    m_forDevice.draw(
        painter, rect, m_image, m_source.isNull() ? m_image : m_source, Transparent() ? withoutKeyColour : nullptr);
}
