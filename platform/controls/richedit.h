#pragma once
// The read-only rich-text pane. Its Lines() load a file or a stream, replacing the whole
// content: RTF when the content starts with "{\rtf", otherwise plain text. A failed load
// throws the system's exception (EFOpenError, EStreamError) and leaves the content as it was.
// A hyperlink is only reported (linkActivated); the pane never opens anything. It is reported
// on a click, and from the keyboard while links are accessible by keyboard (the default):
// Ctrl+Down and Ctrl+Up select the next and the previous link, scrolling it into view, and
// Enter or Return reports the selected link, or the link at the caret. Tab and Shift+Tab never
// stop at links: they move the focus on to the next or previous control.
// Text is never laid out narrower than RtfLimits::LayoutWidth (the width the documents' limits
// are estimated for, rtfreader.h): a narrower pane shows the left part of the lines.
// Right to left (the pane's layout direction) paragraphs without an alignment of their own are
// aligned right; each reads in the direction its format or, without one, its own text gives.

#include <QByteArray>
#include <QTextBrowser>

#include <string>
#include <vector>

class TRichEdit;

/// The loading side of the pane, as the window and the About dialog use it.
class TRichEditLines
{
public:
    explicit TRichEditLines(TRichEdit &owner)
        : m_owner(owner)
    {}
    /// Loads the file at path. Throws EFOpenError("Cannot open file " + path) when it cannot
    /// be opened or read (missing, a folder, a device or pipe, no permission), EStreamError
    /// when its content is neither RTF nor plain text.
    void LoadFromFile(const std::string &path);
    /// Loads the bytes; throws EStreamError when they are neither RTF nor plain text.
    void LoadFromStream(const QByteArray &bytes);
    /// The pane's content as plain text.
    QString Text() const;

private:
    TRichEdit &m_owner;
};

class TRichEdit : public QTextBrowser
{
    Q_OBJECT
public:
    /// One link as the reader sees it: neighbouring pieces of text with the same target,
    /// whatever their formats, from position start up to end.
    struct LinkRun
    {
        int start = 0;
        int end = 0;
        QString href;
    };

    explicit TRichEdit(QWidget *parent = nullptr);

    TRichEditLines &Lines() { return m_lines; }

    /// Replaces the content with a plain text (never read as HTML or RTF).
    void setText(const QString &plain);
    /// True when the content holds a hyperlink.
    bool HasLinks() const;
    /// The content's links in document order.
    std::vector<LinkRun> LinkRuns() const;

signals:
    /// A hyperlink was clicked (or activated from the keyboard); href is the link as written.
    void linkActivated(const QString &href);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class TRichEditLines;
    void replaceDocument(QTextDocument *document);
    void applyDirection(QTextDocument &document) const;
    void onAnchorClicked(const QUrl &url);
    void selectLink(bool next); // the next or previous link from the caret or selection; none past the ends
    QString linkAtCursor() const;

    TRichEditLines m_lines;
    QString m_releasedHref;
};
