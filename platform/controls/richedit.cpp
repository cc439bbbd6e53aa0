#include "platform/controls/richedit.h"

#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "platform/text/errors.h"
#include "platform/text/files.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>

#include <memory>

void TRichEditLines::LoadFromFile(const std::string &path)
{
    // Only regular files, read without waiting and up to the disc file limit: a folder cannot
    // be read, and a device, a pipe or an endless file named by a disc could block the window
    // or never end.
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes))
        throw EFOpenError(path);
    LoadFromStream(bytes);
}

void TRichEditLines::LoadFromStream(const QByteArray &bytes)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(m_owner.font());
    if (loadRichText(bytes, *document) != RichTextError::None)
        throw EStreamError();
    m_owner.replaceDocument(document.release());
}

QString TRichEditLines::Text() const
{
    return m_owner.toPlainText();
}

TRichEdit::TRichEdit(QWidget *parent)
    : QTextBrowser(parent)
    , m_lines(*this)
{
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TRichEdit::onAnchorClicked);
}

void TRichEdit::setText(const QString &plain)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font());
    document->setPlainText(plain);
    replaceDocument(document.release());
}

void TRichEdit::replaceDocument(QTextDocument *document)
{
    // The first document belongs to the text control, which deletes it in setDocument; the
    // later ones are ours.
    QTextDocument *previous = this->document();
    QTextDocument *ours = previous && previous->parent() == this ? previous : nullptr;
    document->setParent(this);
    document->setUndoRedoEnabled(false);
    setDocument(document);
    if (ours)
        ours->deleteLater(); // a handler of the old document may still be on the stack
    verticalScrollBar()->setValue(0);
}

void TRichEdit::resizeEvent(QResizeEvent *event)
{
    // A document's height grows as its width shrinks; below this width it could pass what
    // Qt's layout takes (a pane dragged narrow would freeze the window).
    if (viewport()->width() < RtfLimits::LayoutWidth) {
        setLineWrapColumnOrWidth(RtfLimits::LayoutWidth);
        setLineWrapMode(QTextEdit::FixedPixelWidth);
    } else {
        setLineWrapMode(QTextEdit::WidgetWidth);
    }
    QTextBrowser::resizeEvent(event);
}

void TRichEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The href as written in the document: QUrl would normalise it (case, backslashes, spaces).
    m_releasedHref = anchorAt(event->position().toPoint());
    QTextBrowser::mouseReleaseEvent(event);
    m_releasedHref.clear();
}

void TRichEdit::onAnchorClicked(const QUrl &url)
{
    QString href = m_releasedHref;
    if (href.isEmpty())
        href = textCursor().charFormat().anchorHref(); // keyboard activation selects the link
    if (href.isEmpty())
        href = url.toString();
    emit linkActivated(href);
}
