#include "richtext.h"

#include "bytes.h"
#include "rtfreader.h"

#include <QTextDocument>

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
    if (bytes.contains('\0'))
        return RichTextError::NotText;
    QString text = toDisplay(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    document.clear();
    document.setPlainText(text);
    return RichTextError::None;
}
