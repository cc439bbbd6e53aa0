// Pictures: their words, their data decoded within the pixel budget, and grey boxes for
// what cannot be shown.

#include "platform/richtext/rtfreader_p.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>

namespace RtfPrivate {

namespace {

// Reads byte by byte, so neither the data's alignment nor the machine's byte order matters. Too
// little data gives 0, which callers must take as a value.
quint32 le32(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 4 > data.size())
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData() + at);
    // The top byte is widened first: as an int, 0x80 or more shifted by 24 would run into the sign
    // bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<quint32>(p[3]) << 24);
}

quint16 le16(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData() + at);
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

} // namespace

// Records the words in m_picture for decodePicture and finishPicture. Sizes are clamped here so
// that the arithmetic there stays in range, and the last word naming a kind wins.
void Reader::pictureWord(Kw kw, int param)
{
    Picture &p = m_picture;
    switch (kw) {
    case Kw::Pngblip:
        p.kind = PictureKind::Png;
        break;
    case Kw::Jpegblip:
        p.kind = PictureKind::Jpeg;
        break;
    case Kw::Emfblip:
    case Kw::Wmetafile:
    case Kw::Macpict:
    case Kw::Pmmetafile:
        p.kind = PictureKind::Metafile;
        break;
    case Kw::Dibitmap:
        p.kind = PictureKind::Dib;
        break;
    case Kw::Wbitmap:
        p.kind = PictureKind::DeviceBitmap;
        break;
    case Kw::Picw:
        p.width = std::clamp(param, 0, 1 << 20);
        break;
    case Kw::Pich:
        p.height = std::clamp(param, 0, 1 << 20);
        break;
    case Kw::Picwgoal:
        p.goalWidth = std::clamp(param, 0, kMaxTwips);
        break;
    case Kw::Pichgoal:
        p.goalHeight = std::clamp(param, 0, kMaxTwips);
        break;
    case Kw::Picscalex:
        // Zero and negative scales count as 100 percent, and larger ones stop at ten times the
        // size.
        p.scaleX = param > 0 ? std::min(param, 1000) : 100;
        break;
    case Kw::Picscaley:
        p.scaleY = param > 0 ? std::min(param, 1000) : 100;
        break;
    case Kw::Wbmbitspixel:
        p.bitsPerPixel = std::clamp(param, 1, 32);
        break;
    case Kw::Wbmwidthbytes:
        // 0 stands for not given; decodePicture then works the row length out from the width.
        p.widthBytes = std::clamp(param, 0, 1 << 20);
        break;
    default:
        break;
    }
}

// Checks a picture against the limits and books its pixels in one step, so it must be called once
// per image and before the memory is taken. Booked pixels are not given back if decoding fails
// later. Three pictures of 4096 x 4096 fill the document's budget exactly.
bool Reader::reservePixels(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0 || width > RtfLimits::MaxPictureSide || height > RtfLimits::MaxPictureSide)
        return false;
    const qint64 pixels = width * height;
    if (pixels > RtfLimits::MaxPicturePixels || m_pixels + pixels > RtfLimits::MaxDocumentPixels)
        return false;
    m_pixels += pixels;
    return true;
}

// Gives a null image with failed set when the picture can't be shown. PNG, JPEG and DIB data go
// through QImageReader; device bitmaps are unpacked here by hand.
QImage Reader::decodePicture(bool &failed)
{
    // Set first so that each early return reports a failure; only the two successful ends clear
    // it.
    failed = true;
    Picture &p = m_picture;
    QByteArray data = p.data;
    const char *format = nullptr;
    switch (p.kind) {
    case PictureKind::Png:
        format = "png";
        break;
    case PictureKind::Jpeg:
        format = "jpeg";
        break;
    case PictureKind::Dib: {
        // A DIB is a bitmap file without its 14-byte file header: put one in front.
        const quint32 headerSize = le32(data, 0);
        // Data under four bytes reads as a header size of 0 and ends here too. The bounds also
        // keep the offset computed below small.
        if (headerSize < 12 || headerSize > 1024 || headerSize >= static_cast<quint32>(data.size()))
            return QImage();
        // The 12-byte header has its bit count at byte 10, longer ones at byte 14. Compression and
        // colour count exist only from 40 bytes on.
        const int bits = headerSize == 12 ? le16(data, 10) : le16(data, 14);
        const quint32 compression = headerSize >= 40 ? le32(data, 16) : 0;
        quint32 colors = headerSize >= 40 ? le32(data, 32) : 0;
        // A colour count of 0 means a full palette at these depths: 16 entries for 4 bits, 256 for
        // 8.
        if (colors == 0 && bits <= 8)
            colors = 1u << bits;
        colors = std::min<quint32>(colors, 256);
        quint32 masks = 0;
        // With a 40-byte header the colour masks, three or four of 4 bytes each, stand between
        // header and palette; longer headers hold them inside.
        if (headerSize == 40 && (compression == 3 || compression == 6))
            masks = compression == 3 ? 12 : 16;
        // Where the pixels begin in the file: a 40-byte header with 256 colours gives 14 + 40 + 0
        // + 1024 = 1078. Palette entries take 3 bytes after a 12-byte header, else 4.
        const quint32 offset = 14 + headerSize + masks + colors * (headerSize == 12 ? 3 : 4);
        QByteArray file("BM");
        // File size, reserved field and pixel offset, written low byte first; with "BM" they make
        // the 14 bytes.
        const quint32 fields[3] = {static_cast<quint32>(14 + data.size()), 0, offset};
        for (quint32 v : fields) {
            for (int b = 0; b < 4; ++b)
                file.append(static_cast<char>((v >> (8 * b)) & 0xFF));
        }
        data = file + data;
        format = "bmp";
        break;
    }
    case PictureKind::DeviceBitmap: {
        const int width = p.width;
        const int height = p.height;
        const int bits = p.bitsPerPixel;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
            return QImage();
        // Without a given length, rows are padded to 16 bits: 10 pixels of 1 bit take 2 bytes, 3
        // pixels of 24 bits take 10.
        const qint64 stride = p.widthBytes > 0 ? p.widthBytes : ((static_cast<qint64>(width) * bits + 15) / 16) * 2;
        // The pixel loop has no bounds checks of its own and relies on this: each row holds its
        // pixels, and the data holds all rows.
        if (stride * 8 < static_cast<qint64>(width) * bits || stride * height > data.size())
            return QImage();
        // Comes after the checks on the data, so a broken bitmap takes nothing from the budget. A
        // width or height of 0 ends here.
        if (!reservePixels(width, height))
            return QImage();
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return QImage();
        const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
        for (int y = 0; y < height; ++y) {
            const unsigned char *line = bytes + stride * y;
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                switch (bits) {
                case 1:
                    // The leftmost pixel is the highest bit of its byte; a set bit is white.
                    out[x] = (line[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                    break;
                case 4: {
                    // Even pixels are in the high half of the byte. Times 17 spreads 0 to 15
                    // evenly over 0 to 255.
                    const int v = ((line[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F) * 17;
                    out[x] = qRgb(v, v, v);
                    break;
                }
                case 8:
                    out[x] = qRgb(line[x], line[x], line[x]);
                    break;
                case 24:
                    // Pixels are stored blue, green, red; with 32 bits the fourth byte is ignored.
                    out[x] = qRgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
                    break;
                default:
                    out[x] = qRgb(line[4 * x + 2], line[4 * x + 1], line[4 * x]);
                    break;
                }
            }
        }
        failed = false;
        return image;
    }
    default:
        return QImage();
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The kind the control word named decides the decoder, not the look of the data.
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false); // no other image plugin loaded to be asked
    // The size is asked for before read(), so a picture beyond the limits is refused before its
    // pixels are decoded.
    const QSize size = reader.size();
    if (!size.isValid() || !reservePixels(size.width(), size.height()))
        return QImage();
    QImage image = reader.read();
    // The budget was booked for the announced size, so an image of any other size is refused.
    if (image.isNull() || image.width() != size.width() || image.height() != size.height())
        return QImage();
    failed = false;
    return image;
}

// A grey box standing for a picture we cannot draw; one image per size.
QString Reader::placeholder(int width, int height)
{
    // Width in the upper half, height in the lower; finishPicture passes both as 1 to 4000, so no
    // two sizes share a key.
    const quint64 key = (static_cast<quint64>(width) << 32) | static_cast<quint32>(height);
    const auto it = m_placeholders.constFind(key);
    if (it != m_placeholders.constEnd())
        return *it;
    QImage image;
    // Over 1024 x 1024 pixels, or with the budget spent, the box is a single pixel without a
    // border, and that pixel is not booked. 1200 x 900 is already too large.
    if (static_cast<qint64>(width) * height <= 1024 * 1024 && reservePixels(width, height)) {
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(qRgb(0xE8, 0xE8, 0xE8));
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, 0, qRgb(0x80, 0x80, 0x80));
            image.setPixel(x, height - 1, qRgb(0x80, 0x80, 0x80));
        }
        for (int y = 0; y < height; ++y) {
            image.setPixel(0, y, qRgb(0x80, 0x80, 0x80));
            image.setPixel(width - 1, y, qRgb(0x80, 0x80, 0x80));
        }
    } else {
        image = QImage(1, 1, QImage::Format_RGB32); // scaled up by the layout
        image.fill(qRgb(0xE8, 0xE8, 0xE8));
    }
    const QString name = QStringLiteral("rtfpicture:placeholder-%1x%2").arg(width).arg(height);
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    m_placeholders.insert(key, name);
    return name;
}

// Puts the finished picture into the text, or without a document only adds its height. Both ways
// add the same estimate, so the height limit does not depend on whether pictures are decoded.
void Reader::finishPicture(bool shown)
{
    if (!shown || state().chars.hidden)
        return;
    const Picture &p = m_picture;
    if (p.kind == PictureKind::None || m_stopped)
        return;
    // Its height as far as known without decoding it, the same with a document or without.
    double known = p.goalHeight > 0 ? p.goalHeight / kTwipsPerPixel : p.height > 0 ? p.height : 32;
    // Metafile heights are in hundredths of a millimetre: 2540 is one inch, or 96 pixels.
    if (p.kind == PictureKind::Metafile && p.goalHeight <= 0 && p.height > 0)
        known = p.height * 96.0 / 2540.0;
    known = std::clamp(known * p.scaleY / 100.0, 1.0, 4000.0);
    if (!building()) {
        // A picture is no text, but its paragraph is there, and the text before it counts first.
        bodyPrepare();
        flushText();
        heightTarget() += known;
        return;
    }
    bool failed = true;
    const QImage image = p.kind == PictureKind::Metafile ? QImage() : decodePicture(failed);
    // A metafile gets its grey box as a matter of course, so it is not reported as a problem.
    if (failed && p.kind != PictureKind::Metafile)
        note(RtfError::BadPicture, m_pos);

    double width = 0;
    double height = 0;
    // The goal size counts only when both sides are given; next come the image's own pixels, then
    // the declared size, then 32 x 32.
    if (p.goalWidth > 0 && p.goalHeight > 0) {
        width = p.goalWidth / kTwipsPerPixel;
        height = p.goalHeight / kTwipsPerPixel;
    } else if (!image.isNull()) {
        width = image.width();
        height = image.height();
    } else if (p.width > 0 && p.height > 0) {
        // metafile extents are in hundredths of a millimetre
        const bool metric = p.kind == PictureKind::Metafile;
        width = metric ? p.width * 96.0 / 2540.0 : p.width;
        height = metric ? p.height * 96.0 / 2540.0 : p.height;
    } else {
        width = height = 32;
    }
    // A goal of 1440 twips is 96 pixels, at 50 percent 48. The lower bound keeps the placeholder
    // from getting a side of 0.
    width = std::clamp(width * p.scaleX / 100.0, 1.0, 4000.0);
    height = std::clamp(height * p.scaleY / 100.0, 1.0, 4000.0);

    QString name;
    if (image.isNull()) {
        name = placeholder(static_cast<int>(width + 0.5), static_cast<int>(height + 0.5));
    } else {
        // Names must be unique in the document, since the image format finds its picture by name
        // alone.
        name = QStringLiteral("rtfpicture:%1").arg(++m_pictureCount);
        m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    }

    // The picture's group has ended: it takes the formatting and paragraph around it.
    bodyPrepare();
    // Text still waiting belongs before the picture, so it has to be written before the cursor
    // inserts the image.
    flushText();
    heightTarget() += known;
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    // Inside a hyperlink field's result the picture itself becomes the link.
    if (!state().chars.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(state().chars.href);
    }
    m_cursor.insertImage(format);
}

} // namespace RtfPrivate
