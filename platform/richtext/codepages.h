#pragma once
// Decodes 8-bit text in the Windows code pages that RTF documents name (\ansicpg, \cpg,
// \fcharset): single-byte pages through a 256-entry table built once per page, double-byte
// pages (932, 936, 949, 950, ...) through the system's own converters (ICU's through Qt on
// Linux, Windows' own on Windows: codepages_p.h). The tables are built once per
// thread and shared by every CodePages of that thread. Two pseudo pages stand for the
// symbol fonts, whose bytes are glyph numbers: Symbol (Greek letters, maths) and Wingdings
// (the usual bullets). A number that is no Windows code page decodes as Windows-1252 (the
// reader keeps the document's page for it, as Word does), and so does any page past the first
// MaxPages a document decodes in: a document can't make the reader build more than that many
// tables or converters. Never fails: bytes a page cannot decode become U+FFFD.

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVarLengthArray>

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
    /// True for the number of a code page Windows has for 8-bit text (Symbol included); false
    /// for any other number, also for Unicode's 16- and 32-bit forms.
    static bool isCodePage(int codePage);

    /// The most code pages one CodePages decodes in besides Windows-1252 and the symbol fonts.
    static constexpr int MaxPages = 16;

private:
    using Table = std::array<char16_t, 256>;
    const Table *singleByteTable(int codePage);
    PageDecoder *multiByteDecoder(int codePage);
    bool usable(int codePage);

    QHash<int, std::shared_ptr<PageDecoder>> m_decoders;
    int m_lastPage = -1;
    const Table *m_lastTable = nullptr;
    QVarLengthArray<int, MaxPages> m_pages; // decoded in so far
};
