#include "platform/controls/richedit.h"

#include "platform/controls/accessibility.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "platform/text/errors.h"
#include "platform/text/files.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>
#include <vector>

namespace {

using LinkRun = TRichEdit::LinkRun;

std::vector<LinkRun> linkRuns(const QTextDocument &document)
{
    std::vector<LinkRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString href = fragment.charFormat().anchorHref();
            if (href.isEmpty())
                continue;
            const int start = fragment.position();
            const int end = start + fragment.length();
            if (!runs.empty() && runs.back().end == start && runs.back().href == href)
                runs.back().end = end;
            else
                runs.push_back({start, end, href});
        }
    }
    return runs;
}

} // namespace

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
    installAccessibility();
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

bool TRichEdit::HasLinks() const
{
    return !linkRuns(*document()).empty();
}

std::vector<TRichEdit::LinkRun> TRichEdit::LinkRuns() const
{
    return linkRuns(*document());
}

void TRichEdit::replaceDocument(QTextDocument *document)
{
    // The first document belongs to the text control, which deletes it in setDocument; the
    // later ones are ours.
    QTextDocument *previous = this->document();
    QTextDocument *ours = previous && previous->parent() == this ? previous : nullptr;
    document->setParent(this);
    document->setUndoRedoEnabled(false);
    applyDirection(*document);
    setDocument(document);
    if (ours)
        ours->deleteLater(); // a handler of the old document may still be on the stack
    verticalScrollBar()->setValue(0);
    notifyAccessibleItemsChanged(this); // the links are the new document's
}

void TRichEdit::applyDirection(QTextDocument &document) const
{
    // Right to left, paragraphs that say nothing of their alignment line up at the right, as
    // right-to-left text does; each still reads in the direction its own text or format gives.
    QTextOption option = document.defaultTextOption();
    option.setAlignment(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft);
    option.setTextDirection(Qt::LayoutDirectionAuto);
    document.setDefaultTextOption(option);
}

void TRichEdit::changeEvent(QEvent *event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        applyDirection(*document());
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

void TRichEdit::keyPressEvent(QKeyEvent *event)
{
    if (textInteractionFlags() & Qt::LinksAccessibleByKeyboard) {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const int key = event->key();
        if (modifiers == Qt::ControlModifier && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            selectLink(key == Qt::Key_Down);
            event->accept();
            return;
        }
        if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            const QString href = linkAtCursor();
            if (!href.isEmpty()) {
                event->accept();
                emit linkActivated(href);
                return;
            }
        }
    }
    QTextBrowser::keyPressEvent(event);
}

bool TRichEdit::focusNextPrevChild(bool next)
{
    // Past the text browser, which would walk the links first: Tab belongs to the window.
    return QTextEdit::focusNextPrevChild(next);
}

void TRichEdit::selectLink(bool next)
{
    const std::vector<LinkRun> runs = linkRuns(*document());
    const QTextCursor cursor = textCursor();
    const LinkRun *found = nullptr;
    if (next) {
        const int from = cursor.hasSelection() ? cursor.selectionEnd() : cursor.position();
        for (const LinkRun &run : runs) {
            if (run.start >= from) {
                found = &run;
                break;
            }
        }
    } else {
        const int from = cursor.hasSelection() ? cursor.selectionStart() : cursor.position();
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            if (run->end <= from) {
                found = &*run;
                break;
            }
        }
    }
    if (!found)
        return;
    QTextCursor selection(document());
    selection.setPosition(found->start);
    selection.setPosition(found->end, QTextCursor::KeepAnchor);
    setTextCursor(selection);
    ensureCursorVisible();
}

QString TRichEdit::linkAtCursor() const
{
    const QTextCursor cursor = textCursor();
    const int at = cursor.hasSelection() ? cursor.selectionStart() : cursor.position();
    for (const LinkRun &run : linkRuns(*document())) {
        if (run.start <= at && at < run.end)
            return run.href;
    }
    return QString();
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
