#pragma once
// Decodes 8-bit text in the Windows code pages that RTF documents name (\ansicpg, \cpg,
// \fcharset): single-byte pages through a 256-entry table built once per page, double-byte
// pages (932, 936, 949, 950, ...) through the system's own converters (ICU's through Qt on
// Linux, Windows' own on Windows: codepages_p.h). The tables are built once per
// thread and shared by every CodePages of that thread. Two pseudo pages stand for the
// symbol fonts, whose bytes are glyph numbers: Symbol (Greek letters, maths) and Wingdings
// (the usual bullets). An unknown page decodes as Windows-1252. Never fails: bytes a page
// cannot decode become U+FFFD.

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <array>
#include <memory>

class PageDecoder;

class CodePages
{
public:
    static constexpr int Symbol = 42;     // Windows' own number for the symbol "code page"
    static constexpr int Wingdings = -42; // ours: Wingdings glyph numbers

    CodePages();
    ~CodePages();
    CodePages(const CodePages &) = delete;
    CodePages &operator=(const CodePages &) = delete;

    /// Appends the bytes decoded in the given code page to out.
    void decode(QByteArrayView bytes, int codePage, QString &out);

    /// The code page of an RTF \fcharset number; 0 when the charset means "the document's".
    static int forCharset(int charset);
    /// True for pages whose characters take one or two bytes.
    static bool isDoubleByte(int codePage);

private:
    using Table = std::array<char16_t, 256>;
    const Table *singleByteTable(int codePage);
    PageDecoder *multiByteDecoder(int codePage);

    QHash<int, std::shared_ptr<PageDecoder>> m_decoders;
    int m_lastPage = -1;
    const Table *m_lastTable = nullptr;
};
