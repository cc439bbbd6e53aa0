#pragma once
// Turns the bytes of a rich-text file into a QTextDocument: RTF when the content starts with
// "{\rtf", otherwise plain text. Needs no widgets, so tools, benchmarks and fuzzing use it
// directly; the pane (richedit.h) turns the error into the system's exception.

#include <QByteArray>

class QTextDocument;

enum class RichTextError
{
    None,
    NotText, // not RTF and holding a NUL byte: neither RTF nor plain text
};

/// True when the bytes start with "{\rtf", the mark of an RTF document.
bool isRtf(const QByteArray &bytes);

/// Replaces the document's whole content with the bytes read as RTF or as plain text.
/// Malformed RTF shows what could be read and is not an error. On error the document is
/// left untouched. Plain text keeps the RTF reader's limits of what the layout is given
/// (rtfreader.h): a line goes on in a new one past MaxParagraphCharacters characters or
/// MaxParagraphTabs tabs, a long word gets break opportunities, and a text of more lines or
/// estimated height than the limits ends with moreMarker().
RichTextError loadRichText(const QByteArray &bytes, QTextDocument &document);

/// The document as plain text: one line per paragraph, table cells separated by tabs and
/// rows by line ends, line breaks as line ends, pictures left out. Blocks that the RTF
/// reader marks as structural (the empty block Qt keeps before and after a table; block
/// property QTextFormat::UserProperty + 1) are left out too.
QString documentText(const QTextDocument &document);
