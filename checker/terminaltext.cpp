/*
 * Turns text read from a disc into printable output by decoding it first and then escaping control
 * characters one at a time. The limit counts decoded characters, so an escape such as \x1B uses up
 * one, not four.
 */
#include "checker/terminaltext.h"

#include "platform/text/bytes.h"

#include <QString>

#include <algorithm>

std::string escapedText(const std::string &bytes, qsizetype limit, bool *cut)
{
    static const char digits[] = "0123456789ABCDEF";
    const QString text = toDisplay(bytes);
    const qsizetype length = limit < 0 ? text.size() : std::min(limit, text.size());
    if (cut)
        *cut = length < text.size();
    QString shown;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            shown += QLatin1String("\\x");
            // The escaped range ends at 0x9F, so two hex digits are enough: 0x9B gives 9 and B.
            shown += QLatin1Char(digits[c >> 4]);
            shown += QLatin1Char(digits[c & 15]);
        } else {
            shown += text[i];
        }
    }
    return shown.toStdString();
}
