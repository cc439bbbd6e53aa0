// Developer tool: prints an RTF (or plain-text) file as our reader sees it, as plain text
// (table cells separated by tabs). Usage: rtf2text FILE. The reader's first problem, if any,
// goes to standard error. Exit status 1 when the file cannot be read or is not text.

#include "richtext.h"
#include "rtfreader.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rtf2text FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "rtf2text: cannot open %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    QTextDocument document;
    if (isRtf(bytes)) {
        const RtfResult result = readRtf(bytes, document);
        if (result.error != RtfError::None)
            std::fprintf(stderr, "rtf2text: problem %d at byte %lld\n", static_cast<int>(result.error),
                static_cast<long long>(result.offset));
    } else if (loadRichText(bytes, document) != RichTextError::None) {
        std::fprintf(stderr, "rtf2text: neither RTF nor text\n");
        return 1;
    }
    const QByteArray text = documentText(document).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
