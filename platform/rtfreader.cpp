/*
 * Turns RTF bytes into plain text in one pass and puts that text in the document, without fonts,
 * colours or other formatting. The loop tracks the group depth, and a destination listed in
 * isSkippedDestination, or one marked with \*, mutes output until its group closes. Text collected
 * before a group imbalance still reaches the document, and the imbalance is reported in the
 * result.
 */
#include "rtfreader.h"

#include "bytes.h"

#include <QTextDocument>

#include <cctype>

namespace {

bool isSkippedDestination(const QByteArray &word)
{
    static const char *const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header",
                                           "footer", "footnote", "fldinst", "listtable", "listoverridetable"};
    for (const char *name : kSkipped) {
        if (word == name)
            return true;
    }
    return false;
}

} // namespace

RtfResult readRtf(const QByteArray &bytes, QTextDocument &document)
{
    RtfResult result;
    QString text;
    int depth = 0;
    int skipDepth = 0; // depth at which a skipped destination began, 0 when none
    const qsizetype n = bytes.size();
    // No increment here: each branch moves i past what it consumed.
    for (qsizetype i = 0; i < n;) {
        const char c = bytes[i];
        if (c == '{') {
            ++depth;
            ++i;
        } else if (c == '}') {
            // Must run before depth drops. In "{a{\fonttbl x}b}" skipping starts at depth 2, the
            // inner brace ends it there, and "ab" remains. Groups nested in a skipped one close at
            // a greater depth and leave it on.
            if (skipDepth == depth)
                skipDepth = 0;
            --depth;
            ++i;
            if (depth <= 0)
                break;
        } else if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            if (!std::isalpha(static_cast<unsigned char>(bytes[i]))) {
                const char sym = bytes[i++];
                if (sym == '*' && skipDepth == 0)
                    skipDepth = depth;
                else if (sym == '\'' && i + 1 < n) {
                    // Two hex digits make one byte: \'e9 gives 233.
                    const int value = QByteArray(bytes.constData() + i, 2).toInt(nullptr, 16);
                    i += 2;
                    if (skipDepth == 0)
                        text += toDisplay(std::string(1, static_cast<char>(value)));
                } else if (skipDepth == 0 && (sym == '\\' || sym == '{' || sym == '}'))
                    text += QLatin1Char(sym);
                continue;
            }
            const qsizetype start = i;
            while (i < n && std::isalpha(static_cast<unsigned char>(bytes[i])))
                ++i;
            const QByteArray word = bytes.mid(start, i - start);
            if (i < n && (bytes[i] == '-' || std::isdigit(static_cast<unsigned char>(bytes[i])))) {
                ++i;
                while (i < n && std::isdigit(static_cast<unsigned char>(bytes[i])))
                    ++i;
            }
            // One space after a control word is its delimiter, not text; a second one is kept.
            if (i < n && bytes[i] == ' ')
                ++i;
            if (skipDepth == 0 && isSkippedDestination(word))
                skipDepth = depth;
            else if (skipDepth == 0 && (word == "par" || word == "line"))
                text += QLatin1Char('\n');
            else if (skipDepth == 0 && word == "tab")
                text += QLatin1Char('\t');
        } else {
            // Raw line ends in the source are not text; breaks come from \par and \line.
            if (skipDepth == 0 && c != '\r' && c != '\n')
                text += toDisplay(std::string(1, c));
            ++i;
        }
    }
    if (depth != 0)
        result = {RtfError::UnbalancedGroups, n};
    document.clear();
    document.setPlainText(text);
    return result;
}
