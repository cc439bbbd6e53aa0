/*
 * Loads RTF or plain text into a QTextDocument and turns a document back into plain text. Loading
 * picks the path by the leading bytes; extraction walks the frame tree recursively, writing a
 * newline after each block and table row.
 */
#include "richtext.h"

#include "bytes.h"
#include "rtfreader.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

bool isRtf(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

RichTextError loadRichText(const QByteArray &bytes, QTextDocument &document)
{
    if (isRtf(bytes)) {
        readRtf(bytes, document);
        return RichTextError::None;
    }
    // A zero byte marks the data as not text; the document hasn't been touched yet at this point.
    if (bytes.contains('\0'))
        return RichTextError::NotText;
    QString text = toDisplay(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Pairs must go first: replacing single returns first would turn one "\r\n" into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    document.clear();
    document.setPlainText(text);
    return RichTextError::None;
}

namespace {

void appendFrame(QTextFrame::iterator it, QString &out)
{
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(frame)) {
                for (int row = 0; row < table->rows(); ++row) {
                    for (int column = 0; column < table->columns(); ++column) {
                        const QTextTableCell cell = table->cellAt(row, column);
                        // cellAt returns the same merged cell for each position it covers, so its
                        // text is written only at its top-left one.
                        if (cell.row() != row || cell.column() != column)
                            continue; // covered by a merged cell
                        if (column > 0)
                            out += QLatin1Char('\t');
                        // The cell gets its own string so that trimming its final newlines can't
                        // eat into earlier output. Cells "a" and "b" come out as "a", a tab, "b"
                        // and a newline.
                        QString text;
                        appendFrame(cell.begin(), text);
                        while (text.endsWith(QLatin1Char('\n')))
                            text.chop(1);
                        out += text;
                    }
                    out += QLatin1Char('\n');
                }
            } else {
                appendFrame(frame->begin(), out);
            }
            continue;
        }
        // Blocks whose format has this property set to true are left out of the text.
        if (it.currentBlock().blockFormat().boolProperty(QTextFormat::UserProperty + 1))
            continue;
        QString text = it.currentBlock().text();
        // U+2028 is the line break inside a paragraph; object replacement characters stand for
        // embedded objects such as images and have no text.
        text.replace(QChar(0x2028), QLatin1Char('\n'));
        text.remove(QChar::ObjectReplacementCharacter);
        out += text;
        out += QLatin1Char('\n');
    }
}

} // namespace

QString documentText(const QTextDocument &document)
{
    QString out;
    appendFrame(document.rootFrame()->begin(), out);
    // Only the newline added after the last block goes, so empty paragraphs at the end still
    // count.
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}
