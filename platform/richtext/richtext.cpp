/*
 * Tells RTF from plain text, fills a QTextDocument from either, and turns a document back into
 * plain text. loadRichText hands RTF to readRtf. Other bytes are refused when they hold a NUL,
 * else converted, given uniform line ends and cut to the layout's limits before the document sees
 * them. The way back is a recursive walk over frames, tables and blocks that appends to one
 * string.
 */
#include "platform/richtext/richtext.h"

#include "platform/richtext/rtfreader.h"
#include "platform/text/bytes.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>

// The mark must be the very first bytes: a space or byte order mark before it makes the content
// plain text.
bool isRtf(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

namespace {

// Plain text within the limits of the layout's work that the RTF reader keeps (rtfreader.h):
// a break opportunity in long words, long lines go on in a new line, and the text ends with
// the marker once its lines or its estimated height pass the limits.
QString boundedPlainText(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const double lineHeight = std::max(metrics.lineSpacing(), 1.0);
    // Estimates the characters in a laid-out line by taking each to be as wide as the font is
    // high. A width of 800 and a height of 20 would give 40, so each character adds a fortieth of
    // a line's height. The lower bounds of 1 prevent a division by zero.
    const double perLine = std::max(std::floor(RtfLimits::LayoutWidth / std::max(metrics.height(), 1.0)), 1.0);
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), 64 * 1024 * 1024) + 64);
    double height = 0;
    int lineCharacters = 0;
    int lineTabs = 0;
    int wordCharacters = 0;
    int lines = 1;
    bool cut = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\n') {
            height += lineHeight;
            // The line end that would open one line too many is not written; the marker takes its
            // place.
            if (++lines > RtfLimits::MaxParagraphs || height > RtfLimits::MaxHeight) {
                cut = true;
                break;
            }
            out += ch;
            lineCharacters = lineTabs = wordCharacters = 0;
            continue;
        }
        // A low surrogate skips all checks and counts, so a pair counts as one character and is
        // never split by a cut, a new line or a break opportunity.
        if (!QChar::isLowSurrogate(c)) {
            if (height > RtfLimits::MaxHeight) {
                cut = true;
                break;
            }
            if (lineCharacters >= RtfLimits::MaxParagraphCharacters || lineTabs >= RtfLimits::MaxParagraphTabs) {
                out += QLatin1Char('\n');
                height += lineHeight;
                if (++lines > RtfLimits::MaxParagraphs) {
                    cut = true;
                    break;
                }
                lineCharacters = lineTabs = wordCharacters = 0;
            }
            // Lines can break at these characters, from U+2E80 on at nearly every one, so they end
            // the current word. Surrogates lie above that bound too and are kept out.
            if (c == ' ' || c == '\t' || c == '-' || (c >= 0x2E80 && !QChar::isSurrogate(c))) {
                wordCharacters = 0;
            } else if (++wordCharacters > RtfLimits::MaxWordCharacters) {
                out += QChar(0x200B);
                // The break goes in before this character, which is therefore the first of the
                // next stretch.
                wordCharacters = 1;
            }
            ++lineCharacters;
            if (c == '\t')
                ++lineTabs;
            height += lineHeight / perLine;
        }
        out += ch;
    }
    if (cut) {
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');
        out += moreMarker();
    }
    return out;
}

} // namespace

RichTextError loadRichText(const QByteArray &bytes, QTextDocument &document)
{
    if (isRtf(bytes)) {
        readRtf(bytes, document);
        return RichTextError::None;
    }
    if (bytes.contains('\0'))
        return RichTextError::NotText;
    QString text = toDisplay(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Pairs must go first: replacing single carriage returns before them would make two line ends
    // out of each pair.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text = boundedPlainText(text, document.defaultFont());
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
                        // cellAt gives the same cell for every position it spans, but its row and
                        // column are those of its top left corner. A cell over columns 0 and 1 is
                        // written at 0 and passed over at 1, without a tab.
                        if (cell.row() != row || cell.column() != column)
                            continue; // covered by a merged cell
                        if (column > 0)
                            out += QLatin1Char('\t');
                        QString text;
                        appendFrame(cell.begin(), text);
                        // Each paragraph ends with a line end; the last one in a cell would break
                        // the row apart. Those between a cell's paragraphs stay.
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
        if (it.currentBlock().blockFormat().boolProperty(QTextFormat::UserProperty + 1))
            continue;
        QString text = it.currentBlock().text();
        // U+2028 is how Qt keeps a line break inside a paragraph.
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
    // Takes off only the last paragraph's own line end, so empty paragraphs at the end still show.
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}
