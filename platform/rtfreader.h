#pragma once
// Our RTF reader: a tokenizer and a builder that turn an RTF document into a QTextDocument.
// Malformed input shows what was read: the reader never fails, it reports the first problem
// it met as a value with the byte offset where it met it, and it bounds everything an input
// can inflate (group depth, control-word length, parameter digits, \bin size, picture size).

#include <QByteArray>

class QTextDocument;

enum class RtfError {
    None,
    NotRtf,            // does not start with "{\rtf"
    UnbalancedGroups,  // a "}" without its "{", or groups still open at the end
    TooDeep,           // groups nested beyond the depth limit; the deeper ones are skipped
    WordTooLong,       // a control word or parameter beyond its length limit, cut there
    BinTooLarge,       // \binN larger than what follows; the data is skipped to the end
    BadPicture,        // a picture that could not be decoded or is beyond the size limit
};

struct RtfResult
{
    RtfError error = RtfError::None;
    qsizetype offset = 0; // byte offset of the first problem
};

/// Replaces the document's content with the RTF document in bytes.
RtfResult readRtf(const QByteArray &bytes, QTextDocument &document);
