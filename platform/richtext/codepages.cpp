/*
 * Turns bytes in a numbered code page into UTF-16 text and maps a font's character set number to
 * such a page. Decoding takes one of two paths: pages whose characters can span several bytes go
 * through a QStringDecoder kept by the object, the others through a 256-entry table that gives one
 * character per byte. Tables are built on first use and shared by the objects of a thread, while
 * each object also remembers the table it used last. A page without a decoder falls back to 1252,
 * so decoding reports no failure.
 */
#include "platform/richtext/codepages.h"

#include <QStringDecoder>

namespace {

// Symbol font: the usual Symbol encoding of glyph numbers 0x20..0xFF.
// clang-format off
constexpr char16_t kSymbol[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B,
    0x000C, 0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, 0x0020, 0x0021, 0x2200, 0x0023,
    0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3,
    0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA,
    0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265,
    0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284,
    0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9,
    0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    0xFFFD, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6,
    0x23AB, 0x23AC, 0x23AD, 0xFFFD,
};

// Wingdings: the glyphs documents use as bullets and marks; any other glyph shows as a bullet.
constexpr char16_t kWingdings[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B,
    0x000C, 0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, 0x0020, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x263A, 0x2022, 0x2639, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x25CF, 0x274D, 0x25A0, 0x25A1, 0x25A1, 0x2751, 0x2752, 0x2B27, 0x29EB, 0x25C6, 0x2756, 0x2B25,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x25CB, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x25AA,
    0x25FB, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022,
    0x27A2, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2192, 0x2022, 0x2022, 0x2022,
    0x2022, 0x2022, 0x2022, 0x2022, 0x2794, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x21E6,
    0x21E8, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2022, 0x2717,
    0x2713, 0x2612, 0x2611, 0x2022,
};

// clang-format on

const char *nameOf(int codePage)
{
    // Lists pages whose decoder name can't be left to the patterns makeDecoder builds from the
    // number. A page missing here isn't an error: nullptr just means that only those patterns are
    // tried.
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 852:
        return "IBM852";
    case 855:
        return "IBM855";
    case 857:
        return "IBM857";
    case 860:
        return "IBM860";
    case 861:
        return "IBM861";
    case 862:
        return "IBM862";
    case 863:
        return "IBM863";
    case 864:
        return "IBM864";
    case 865:
        return "IBM865";
    case 866:
        return "IBM866";
    case 869:
        return "IBM869";
    // The Mac pages for Japanese, Chinese and Korean are given the names of general encodings for
    // the same scripts, not Mac-specific ones.
    case 10000:
        return "macintosh";
    case 10001:
        return "Shift_JIS";
    case 10002:
        return "Big5";
    case 10003:
        return "EUC-KR";
    case 10004:
        return "x-mac-arabic";
    case 10005:
        return "x-mac-hebrew";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10008:
        return "GB2312";
    case 10029:
        return "x-mac-centraleurroman";
    case 10081:
        return "x-mac-turkish";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 20932:
        return "EUC-JP";
    case 54936:
        return "GB18030";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

std::unique_ptr<QStringDecoder> makeDecoder(int codePage)
{
    // Candidate names in order of preference; the first one QStringDecoder accepts wins. Which
    // names it knows depends on how Qt was built, so several spellings are offered.
    QList<QByteArray> names;
    if (const char *name = nameOf(codePage))
        names << name;
    // Page 0, the answer for an unknown character set, gets no names at all and so no decoder.
    if (codePage > 0) {
        const QByteArray number = QByteArray::number(codePage);
        // These pages carry the ISO part number as an offset from 28590: 28605 - 28590 = 15 gives
        // ISO-8859-15.
        if (codePage >= 28591 && codePage <= 28606)
            names << "ISO-8859-" + QByteArray::number(codePage - 28590);
        // Page 1251, for example, is tried as windows-1251, then cp1251, then ibm-1251.
        names << "windows-" + number << "cp" + number << "ibm-" + number;
    }
    for (const QByteArray &name : names) {
        // Stateless means that nothing carries over from one decode call to the next, so one
        // decoder can serve unrelated runs of bytes.
        auto decoder = std::make_unique<QStringDecoder>(name.constData(), QStringDecoder::Flag::Stateless);
        if (decoder->isValid())
            return decoder;
    }
    return nullptr;
}

} // namespace

CodePages::CodePages() = default;
CodePages::~CodePages() = default;

int CodePages::forCharset(int charset)
{
    // The numbers are the character set values Windows fonts use. Symbol is not a real code page
    // but a marker that singleByteTable recognises.
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return Symbol;
    // Sets 77 to 89 are the Mac ones. Their pages don't follow the same order, so they can't be
    // computed: 79 gives 10003, 80 gives 10008 and 81 gives 10002.
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 83:
        return 10005;
    case 84:
        return 10004;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 10021;
    case 88:
        return 10029;
    case 89:
        return 10007;
    // The East Asian pages returned from here to 136 must also be listed in isDoubleByte, or
    // decode would take their bytes one at a time.
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // 1 (default), 3 (invalid), unknown numbers: the document's page
    }
}

bool CodePages::isDoubleByte(int codePage)
{
    // Covers every page here that needs more than one byte for some characters, not just two:
    // UTF-8 and GB18030 use up to four. A page left out goes to the 256-entry table, which can't
    // join bytes into a character.
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 10001:
    case 10002:
    case 10003:
    case 10008:
    case 20932:
    case 54936:
    case 65001:
        return true;
    default:
        return false;
    }
}

const CodePages::Table *CodePages::singleByteTable(int codePage)
{
    // Successive runs of text mostly share a page, so this skips the hash lookup for them.
    if (codePage == m_lastPage)
        return m_lastTable;
    // One map for each thread, so no locking is needed. Entries are never removed and the tables
    // sit behind shared_ptr, so a table stays in place when the map grows. Since m_lastTable
    // points into the map of the calling thread, an object must be used on one thread only.
    thread_local QHash<int, std::shared_ptr<Table>> tables;
    auto it = tables.find(codePage);
    if (it == tables.end()) {
        auto table = std::make_shared<Table>();
        if (codePage == Symbol || codePage == Wingdings) {
            const char16_t *source = codePage == Symbol ? kSymbol : kWingdings;
            std::copy(source, source + 256, table->begin());
        } else {
            std::unique_ptr<QStringDecoder> decoder = makeDecoder(codePage);
            // The substitute is stored under the page that was asked for, so the failed search for
            // a decoder isn't repeated on this thread.
            if (!decoder)
                decoder = makeDecoder(1252);
            // Each byte value is decoded alone, which is valid only because these pages use one
            // byte per character.
            for (int b = 0; b < 256; ++b) {
                const char byte = static_cast<char>(b);
                // Anything but exactly one UTF-16 unit is replaced: a byte below 0x80 by itself, a
                // higher one by U+FFFD. Without any decoder, 0x41 thus becomes U+0041 and 0x90
                // becomes U+FFFD, and the table is still complete.
                const QString one = decoder ? decoder->decode(QByteArrayView(&byte, 1)) : QString();
                (*table)[b] = one.size() == 1 ? one.at(0).unicode() : (b < 0x80 ? char16_t(b) : u'\uFFFD');
            }
        }
        it = tables.insert(codePage, table);
    }
    m_lastPage = codePage;
    m_lastTable = it->get();
    return m_lastTable;
}

QStringDecoder *CodePages::multiByteDecoder(int codePage)
{
    // A null decoder is stored as well, so an unsupported page is searched for once per object.
    // The object keeps ownership; callers must not delete the result.
    auto it = m_decoders.find(codePage);
    if (it == m_decoders.end())
        it = m_decoders.insert(codePage, std::shared_ptr<QStringDecoder>(makeDecoder(codePage)));
    return it->get();
}

void CodePages::decode(QByteArrayView bytes, int codePage, QString &out)
{
    if (isDoubleByte(codePage)) {
        // Bytes below 0x80 are appended unchanged in all these pages, which spares plain text the
        // decoder. One higher byte sends the whole run to it.
        bool ascii = true;
        for (char c : bytes)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) {
            out += QLatin1StringView(bytes.data(), bytes.size());
            return;
        }
        // The decoder keeps no state, so bytes must hold whole characters. In Shift_JIS, 0x82 0xA0
        // is one character and has to arrive in a single call.
        if (QStringDecoder *decoder = multiByteDecoder(codePage)) {
            out += decoder->decode(bytes);
            return;
        }
        // With no decoder the run is read as 1252, one character per byte, rather than dropped.
        codePage = 1252;
    }
    const Table &table = *singleByteTable(codePage);
    // Text is appended, and one byte gives exactly one QChar, so the final length is known: 3
    // bytes added to a string of 5 make 8.
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    // Taken after the resize, which may move the string's storage.
    QChar *dst = out.data() + start;
    for (char c : bytes)
        *dst++ = QChar(table[static_cast<unsigned char>(c)]);
}
