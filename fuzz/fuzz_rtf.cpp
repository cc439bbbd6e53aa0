// Arbitrary bytes as a rich-text document: read as RTF or plain text into a QTextDocument
// and printed back as text. The reader must end normally: RTF is never an error, plain text
// holding a NUL byte is, and an error leaves the document as it was. For RTF, the reader
// making the text alone (readRtfText) must give the document's text. Laid out at the
// narrowest width the pane uses, the document must stay far below the height where Qt's
// layout stops answering (2^23 pixels); a layout that takes too long is found by the time
// limit per input (fuzz/run.sh).

#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;

    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    document.setPlainText(QStringLiteral("before"));
    const RichTextError error = loadRichText(bytes, document);
    const QString text = documentText(document);
    if (isRtf(bytes) && error != RichTextError::None)
        std::abort();
    if (!isRtf(bytes) && (error == RichTextError::NotText) != bytes.contains('\0'))
        std::abort();
    if (error != RichTextError::None && text != QStringLiteral("before"))
        std::abort();
    document.setTextWidth(RtfLimits::LayoutWidth);
    if (document.documentLayout()->documentSize().height() >= (1 << 23) / 2)
        std::abort();
    // (Not for merged cells holding nested tables: QTextTable::mergeCells moves a nested
    // table with the empty blocks around it in ways the text alone does not copy.)
    const bool mergedNested = (bytes.contains("\\clmrg") || bytes.contains("\\clvmrg"))
        && (bytes.contains("\\itap") || bytes.contains("\\nest"));
    if (isRtf(bytes) && !mergedNested) {
        QString alone;
        readRtfText(bytes, alone);
        if (alone != text)
            std::abort();
    }
    return 0;
}
