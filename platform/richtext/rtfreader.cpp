// The reader's run over a document (the groups from the first "{" to its "}", then what
// follows), the end of the document, the error texts, and the entry points.

#include "platform/richtext/rtfreader_p.h"

#include <QTextDocument>

namespace RtfPrivate {

Reader::Reader(const QByteArray &bytes, QTextDocument *document, QString *textOut)
    : m_data(bytes.constData())
    , m_size(bytes.size())
    , m_document(document)
    , m_plain(textOut)
{}

// Where text goes when the reader builds no document: the current cell, or the text itself.
QString &Reader::textTarget()
{
    return textTargetBelow(m_tables.size());
}

// The text target outside the table at index table (the cell of the one around it).
QString &Reader::textTargetBelow(std::size_t table)
{
    if (table == 0)
        return *m_plain;
    TableCtx &ctx = m_tables[table - 1];
    return ctx.text.cell(ctx.row, std::min(ctx.column, ctx.text.columns - 1));
}

void Reader::note(RtfError error, qsizetype offset)
{
    if (m_result.error == RtfError::None)
        m_result = {error, offset};
}

RtfResult Reader::run()
{
    if (building()) {
        m_document->clear();
        m_document->setUndoRedoEnabled(false);
        m_cursor = QTextCursor(m_document);
    } else {
        m_plain->clear();
        m_plain->reserve(m_size / 2); // text is most of a plain document, and takes two bytes a character
    }
    if (m_size < 5 || std::string_view(m_data, 5) != "{\\rtf") {
        note(RtfError::NotRtf, 0);
        return m_result;
    }
    m_states.reserve(RtfLimits::MaxDepth + 1);
    // One edit for the whole document: Qt then lays out nothing and recounts frames once.
    m_cursor.beginEditBlock();
    bool started = false;
    while (m_pos < m_size && !m_stopped) {
        if (overLimits()) {
            m_stopped = true;
            break;
        }
        const char c = m_data[m_pos];
        if (c == '{') {
            if (started && m_states.empty())
                break;
            ++m_pos;
            started = true;
            openGroup();
        } else if (c == '}') {
            ++m_pos;
            closeGroup();
            if (m_states.empty())
                break;
        } else if (c == '\\') {
            readControl();
        } else if (static_cast<unsigned char>(c) < ' ' && c != '\t') {
            ++m_pos; // line ends and other control bytes are not text
        } else {
            readText();
        }
    }
    if (m_stopped)
        note(RtfError::TooLarge, m_pos);
    if (!m_states.empty()) {
        note(RtfError::UnbalancedGroups, m_size); // truncated: show what was read
        while (!m_states.empty())
            closeGroup();
    }
    if (m_stopped)
        appendMoreMarker();
    for (qsizetype i = m_pos; i < m_size && !m_stopped; ++i) {
        if (static_cast<unsigned char>(m_data[i]) > ' ') {
            note(RtfError::UnbalancedGroups, i); // something after the document's last "}"
            break;
        }
    }
    m_cursor.endEditBlock();
    if (!building() && m_plain->endsWith(QLatin1Char('\n')))
        m_plain->chop(1);
    return m_result;
}

void Reader::finishDocument()
{
    flushText();
    if (m_paraStarted) {
        if (building())
            m_cursor.setBlockFormat(blockFormat(state().para));
        else
            textTarget() += QLatin1Char('\n');
        m_paraStarted = false;
    }
    while (!m_tables.empty())
        closeTable();
}

} // namespace RtfPrivate

using RtfPrivate::Reader;

const char *rtfErrorText(RtfError error)
{
    switch (error) {
    case RtfError::None:
        return "no problem";
    case RtfError::NotRtf:
        return "not an RTF document";
    case RtfError::UnbalancedGroups:
        return "unbalanced braces";
    case RtfError::TooDeep:
        return "groups nested too deep";
    case RtfError::WordTooLong:
        return "a control word or number too long";
    case RtfError::BinTooLarge:
        return "binary data longer than the file";
    case RtfError::BadPicture:
        return "a picture that can't be shown";
    case RtfError::TableTooLarge:
        return "a table wider or deeper than can be shown";
    case RtfError::TooLarge:
        return "more than the window shows; the rest is left out";
    }
    return "a problem";
}

QString moreMarker()
{
    return QStringLiteral("[The rest of this document is too long to show here.]");
}

RtfResult readRtf(const QByteArray &bytes, QTextDocument &document)
{
    Reader reader(bytes, &document);
    return reader.run();
}

RtfResult readRtfText(const QByteArray &bytes, QString &text)
{
    Reader reader(bytes, nullptr, &text);
    return reader.run();
}
