/*
 * Builds RTF and plain-text byte strings from a few counts, so that one small part, repeated,
 * grows into a document that is costly to lay out. The RTF builders hand their body to rtf for the
 * header and closing brace, except fontTable, whose own font list takes the place of that header.
 * Nothing is shared or kept between calls, so the same arguments give the same bytes. Calling all
 * builds the whole set in memory at once.
 */
#pragma once
// Documents a hostile or merely odd disc could name, generated rather than stored (some are
// tens of megabytes). Each once made the window stop answering: the rich-text suites check the
// bounds that keep them harmless, bench/firstpaint_document times the window on them.

#include <QByteArray>
#include <QList>

namespace HostileDocuments {

// name is only a pointer, so it must refer to text that outlives the Document, as the literals in
// all do.
struct Document
{
    const char *name;
    QByteArray bytes;
};

inline QByteArray repeated(const QByteArray &part, int count)
{
    QByteArray out;
    out.reserve(part.size() * count);
    for (int i = 0; i < count; ++i)
        out += part;
    return out;
}

// The body lands inside the outermost group, so its own braces have to balance.
inline QByteArray rtf(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + body + "}";
}

// Paragraphs with Word's largest spacing before, after and between lines.
inline QByteArray spacedEmptyParagraphs(int count)
{
    return rtf("\\pard\\sb31680\\sa31680\\sl31680" + repeated("\\par\n", count));
}

inline QByteArray spacedLetters(int count)
{
    return rtf("\\pard\\sb31680\\sa31680 " + repeated("a\\par\n", count));
}

// \fs counts half points: 3276 asks for 1638 pt. "word " is five bytes, so 24000 characters become
// 4800 words and a remainder is dropped.
inline QByteArray sizedText(int halfPoints, int characters)
{
    return rtf("\\pard\\fs" + QByteArray::number(halfPoints) + " " + repeated("word ", characters / 5) + "\\par");
}

inline QByteArray tabStops(int count)
{
    QByteArray stops;
    stops.reserve(count * 8);
    for (int i = 0; i < count; ++i)
        stops += "\\tx" + QByteArray::number(i * 7);
    return rtf("\\pard" + stops + " text\\tab after\\par");
}

// Stops stand 360 twips apart, the first at 360; with 64 of them the last is at 23040, so a long
// run of tabs soon passes them all.
inline QByteArray tabCharacters(int stops, int tabs)
{
    QByteArray defined;
    for (int i = 0; i < stops; ++i)
        defined += "\\tx" + QByteArray::number((i + 1) * 360);
    return rtf("\\pard" + defined + " " + repeated("a\\tab ", tabs) + "\\par");
}

inline QByteArray oneRtfWord(int length)
{
    return rtf("\\pard " + QByteArray(length, 'x') + "\\par");
}

inline QByteArray fontTable(int fonts, bool useEach)
{
    QByteArray table = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int i = 0; i < fonts; ++i)
        table += "{\\f" + QByteArray::number(i) + "\\fswiss Font" + QByteArray::number(i) + ";}";
    table += "}\\pard ";
    if (useEach) {
        for (int i = 0; i < fonts; ++i)
            table += "\\f" + QByteArray::number(i) + " a";
    } else {
        table += "text";
    }
    return table + "\\par}";
}

// \cellx gives a cell's right edge measured from the row's start, hence the growing c * 150: 64
// columns end at 9600. Each row repeats the full definition.
inline QByteArray table(int rows, int columns)
{
    QByteArray row = "\\trowd";
    for (int c = 1; c <= columns; ++c)
        row += "\\cellx" + QByteArray::number(c * 150);
    for (int c = 0; c < columns; ++c)
        row += "\\pard\\intbl " + QByteArray::number(c) + "\\cell";
    row += "\\row\n";
    return rtf(repeated(row, rows) + "\\pard\\par");
}

inline QByteArray rtfParagraphs(int count)
{
    return rtf("\\pard " + repeated("a\\par\n", count));
}

inline QByteArray plainLines(int count)
{
    return QByteArray(count, '\n');
}

inline QByteArray plainWord(int length)
{
    return QByteArray(length, 'x');
}

/// Every kind, at the size that froze the window before it was bounded.
inline QList<Document> all()
{
    return {
        {"spaced-empty-paragraphs", spacedEmptyParagraphs(2000)},
        {"spaced-letters", spacedLetters(4000)},
        {"font-1638pt", sizedText(3276, 24000)},
        {"font-fs32767", sizedText(32767, 40000)},
        {"tab-stops-140000", tabStops(140000)},
        {"tab-characters-30000", tabCharacters(64, 30000)},
        {"plain-empty-lines-700000", plainLines(700000)},
        {"rtf-word-20MB", oneRtfWord(20 * 1024 * 1024)},
        {"plain-line-30MB", plainWord(30 * 1024 * 1024)},
        {"plain-word-1MB", plainWord(1024 * 1024)},
        {"font-table-100000", fontTable(100000, false)},
        {"fonts-used-40000", fontTable(40000, true)},
        {"table-1000x64", table(1000, 64)},
        {"rtf-paragraphs-1000000", rtfParagraphs(1000000)},
    };
}

} // namespace HostileDocuments
