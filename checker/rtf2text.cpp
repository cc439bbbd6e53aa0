// Developer tool: prints an RTF (or plain-text) file as our reader sees it, as plain text
// (table cells separated by tabs). Usage: rtf2text [--text] FILE. By default the reader
// builds the QTextDocument the pane shows and the tool prints documentText() of it; with
// --text the same reader makes the text alone, building no document (the fast path for
// text extraction). The reader's first problem, if any, goes to standard error. Exit status
// 1 when the file cannot be read or is not text.

#include "platform/app/runtimedir.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "platform/text/files.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool textOnly = argc == 3 && std::strcmp(argv[1], "--text") == 0;
    if (argc != 2 && !textOnly) {
        std::fprintf(stderr, "usage: rtf2text [--text] FILE\n");
        return 2;
    }
    const char *path = argv[argc - 1];
    // Read as the launcher reads a disc's documents: a regular file, up to the same limit.
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes)) {
        std::fprintf(stderr, "rtf2text: cannot open %s\n", path);
        return 1;
    }
    QString text;
    if (isRtf(bytes)) {
        RtfResult result;
        if (textOnly) {
            result = readRtfText(bytes, text);
        } else {
            QTextDocument document;
            result = readRtf(bytes, document);
            text = documentText(document);
        }
        if (result.error != RtfError::None)
            std::fprintf(stderr, "rtf2text: problem %d at byte %lld\n", static_cast<int>(result.error),
                static_cast<long long>(result.offset));
    } else {
        // Plain text is laid out in the pane's font, which needs the application's font database.
        int appArgc = 3;
        char name[] = "rtf2text", option[] = "-platform", platform[] = "offscreen";
        char *appArgv[] = {name, option, platform, nullptr};
        KeepRuntimeDirUnmade();
        QGuiApplication application(appArgc, appArgv);
        QTextDocument document;
        if (loadRichText(bytes, document) != RichTextError::None) {
            std::fprintf(stderr, "rtf2text: neither RTF nor text\n");
            return 1;
        }
        text = documentText(document);
    }
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
