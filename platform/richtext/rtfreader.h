#pragma once
// Our RTF reader: a tokenizer and a builder that turn an RTF document into a QTextDocument
// (QtGui only, no widgets).
//
// What it reads: groups, control words and symbols, \* destinations (skipped when unknown),
// \bin, \'hh, \u with \uc fallback skipping; code pages from \ansicpg, \mac, \pc, \pca and per
// font from \fcharset / \cpg (double-byte ones through Qt's converters); the font, colour and
// style tables; character formatting (font, size, bold, italic, underline kinds, strike,
// colours, highlight, super/subscript, small capitals, hidden text; \caps text is written in
// capitals) and paragraph formatting (alignment, indents, spacing, line spacing, tab stops,
// shading); list texts as written and \pn numbering where no \pntext is given (\pnlvlcont
// paragraphs go on in the list without a number); tables (nested too) into QTextTable with
// widths, borders, shading and merged cells; pictures (PNG, JPEG, DIB, device-dependent
// bitmaps; a placeholder box for metafiles); hyperlink fields as anchors. The info group,
// headers, footers, footnotes and annotations are not shown.
//
// Malformed input shows what was read: the reader never fails, it reports the first problem
// it met as a value with the byte offset where it met it. Everything an input can inflate is
// bounded: group depth, control-word length, parameter digits, \bin size, table nesting and
// width, picture size and the pixels of all pictures together. Depth bounds the memory, not
// the text: groups past the limit are read as part of the deepest one, their text kept (their
// formatting may end early).
//
// So is the work a document can make the layout do, which no real document comes near: a
// paragraph goes on in a new block after MaxParagraphCharacters characters or MaxParagraphTabs
// tab characters, at a line break from a quarter of that on (Qt lays out a block in one go, and
// tabs at set stops cost it quadratic time), text in fonts past the first MaxFonts shows in the
// default font (each font costs the layout a look-up),
// an unbroken word gets a break opportunity (U+200B) every MaxWordCharacters characters (Qt's
// line breaking is quadratic in a word's length), and the document ends, with moreMarker() as its
// last line, once it holds MaxParagraphs blocks or MaxCells table cells or its estimated height
// passes MaxHeight (Qt's layout stops answering near 2^23 pixels). The estimate assumes the
// narrowest width the pane lays out at (LayoutWidth), a character as wide as the font's size
// and a tab as wide as the line (a stop may lie past the line's end), so it errs on the tall
// side.

#include <QByteArray>
#include <QString>

class QTextDocument;

enum class RtfError
{
    None,
    NotRtf,           // does not start with "{\rtf"
    UnbalancedGroups, // a "}" too many, or groups still open at the end (truncated)
    TooDeep,          // groups nested beyond the depth limit; the deeper ones are read as part of the deepest
    WordTooLong,      // a control word or parameter beyond its length limit
    BinTooLarge,      // \binN asks for more bytes than follow
    BadPicture,       // a picture that could not be decoded or is beyond the size limits
    TableTooLarge,    // more columns or deeper nesting than the limits; the rest is merged
    TooLarge,         // more paragraphs, cells or height than the pane shows; the rest is left out
};

/// The problem as a short phrase for a report ("unbalanced braces"); never null.
const char *rtfErrorText(RtfError error);

/// The problem as a short phrase for a report ("unbalanced braces"); never null.
const char *rtfErrorText(RtfError error);

struct RtfResult
{
    RtfError error = RtfError::None;
    qsizetype offset = 0; // byte offset of the first problem
};

namespace RtfLimits {
constexpr int MaxDepth = 512;                          // nested groups
constexpr int MaxWordLength = 32;                      // letters of a control word
constexpr int MaxParameterDigits = 10;                 // digits of a parameter (then clamped to 32 bits)
constexpr int MaxColumns = 64;                         // cells of a table row
constexpr int MaxTableNesting = 8;                     // tables inside tables
constexpr int MaxTabStops = 64;                        // tab stops of a paragraph
constexpr qint64 MaxPicturePixels = 16 * 1024 * 1024;  // one decoded picture
constexpr qint64 MaxDocumentPixels = 48 * 1024 * 1024; // all pictures of a document
constexpr int MaxPictureSide = 16384;                  // width or height of a decoded picture
constexpr int MaxParagraphCharacters = 32768;          // characters of one block
constexpr int MaxParagraphTabs = 128;                  // tab characters of one block (at a line break from 32)
constexpr int MaxFonts = 256;                          // fonts text is shown in; later ones show as the default
constexpr int MaxWordCharacters = 1024;                // characters between break opportunities
constexpr int MaxParagraphs = 50000;                   // blocks of a document
constexpr int MaxCells = 10000;                        // table cells of a document
constexpr double MaxHeight = 2 * 1024 * 1024;          // estimated height in pixels
constexpr int LayoutWidth = 200;                       // the narrowest width the pane lays out at
} // namespace RtfLimits

/// The last line of a document that was cut at the limits above (also for plain text).
QString moreMarker();

/// Replaces the document's content with the RTF document in bytes.
RtfResult readRtf(const QByteArray &bytes, QTextDocument &document);

/// The text of the RTF document in bytes, as documentText() (richtext.h) gives it for the
/// document that readRtf builds, read by the same reader without building the document: no
/// formats, pictures left out without being decoded (so no BadPicture). For tools that
/// want the text alone. One known difference: a merged table cell that holds a nested table
/// (Qt keeps an empty line around the moved table; the text does not).
RtfResult readRtfText(const QByteArray &bytes, QString &text);
