/*
 * Changes case by ASCII range alone, shortens texts at UTF-8 boundaries and converts between byte
 * strings and QString. The functions share no state, and toDisplay falls back to the Windows-1252
 * table when the UTF-8 decoder reports an error.
 */
#include "platform/text/bytes.h"

#include <QStringDecoder>

std::string Trim(std::string_view text)
{
    return std::string(TrimView(text));
}

std::string UpperCase(std::string_view text)
{
    std::string result(text);
    for (char &c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string LowerCase(std::string_view text)
{
    std::string result(text);
    for (char &c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes map to
// their C1 control code points, as Windows itself does.
constexpr char16_t kCp1252High[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

} // namespace

std::string_view headOf(std::string_view bytes, std::size_t limit)
{
    if (bytes.size() <= limit)
        return bytes;
    std::size_t cut = limit;
    // bytes[cut] is the first byte left out; while it is a continuation byte the cut moves back,
    // at most four places, so malformed input can't shrink the text further. With 61 E2 82 AC and
    // limit 3, the cut goes from 3 to 1.
    while (cut > 0 && cut + 4 > limit && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return bytes.substr(0, cut);
}

QString toDisplay(std::string_view bytes)
{
    // Stateless makes a sequence cut short at the end an error instead of being held for a later
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

std::string fromQString(const QString &text)
{
    return text.toStdString();
}
