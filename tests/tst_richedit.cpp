// The read-only rich-text pane: its load paths (file and stream, RTF and plain text), its two
// errors with the content kept, and links reported to the owner on a click or from the
// keyboard (Ctrl+Down, Ctrl+Up, Enter), while Tab keeps moving between controls.

#include "platform/controls/richedit.h"
#include "platform/text/errors.h"
#include "tests/testdisc.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <sys/stat.h>

// Exercises TRichEdit through what its owner and user can reach: loading through Lines(), mouse
// clicks, keys and the accessibility interface. Each test builds its own pane, puts a document in
// by a load or straight into the QTextDocument, then compares the text read back or the targets
// collected by a spy on linkActivated. Tests that send clicks or keys first show the pane and wait
// for its window, because positions and focus depend on that. The temporary folder is the one
// thing the tests share, and files written there stay for later rows.
class tst_RichEdit : public QObject
{
    Q_OBJECT
private slots:
    void readsAsReadOnlyTextWithItsLinks();
    void init();
    void isReadOnlyAndWrapsWithVerticalBarOnly();
    void setTextIsNeverMarkup();
    void loadFromFileShowsContent_data();
    void loadFromFileShowsContent();
    void loadFromStreamShowsContent_data();
    void loadFromStreamShowsContent();
    void unopenableFileKeepsContent_data();
    void unopenableFileKeepsContent();
    void contentThatIsNotTextKeepsContent_data();
    void contentThatIsNotTextKeepsContent();
    void loadReplacesWholeContent();
    void paragraphsLineUpByDirection_data();
    void paragraphsLineUpByDirection();
    void linkClickEmitsHrefAsWritten();
    void clickOutsideLinkEmitsNothing();
    void rtfHyperlinkClickEmitsFieldTarget();
    void keysSelectAndActivateLinks_data();
    void keysSelectAndActivateLinks();
    void tabMovesOnPastLinks();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    // Lives as long as the test object and is deleted with all its files when that object goes.
    QTemporaryDir m_dir;
};

// Qt Test calls this before each test function and each data row; a failure here keeps that test
// from running without a folder.
void tst_RichEdit::init()
{
    QVERIFY(m_dir.isValid());
}

// Returns the full path for handing to a load. The leading `::` in the call picks the free
// function; without it the member would call itself without end.
QString tst_RichEdit::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    ::writeFile(path, bytes);
    return path;
}

void tst_RichEdit::isReadOnlyAndWrapsWithVerticalBarOnly()
{
    TRichEdit pane;
    QVERIFY(pane.isReadOnly());
    QCOMPARE(pane.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(pane.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    QCOMPARE(pane.lineWrapMode(), QTextEdit::WidgetWidth);
    // With openLinks on, QTextBrowser would follow a clicked link itself and replace the document.
    // Both switches are off, so a link goes out as a signal alone.
    QVERIFY(!pane.openLinks());
    QVERIFY(!pane.openExternalLinks());
}

// QTextEdit's own setText guesses whether a string is HTML. Here a string with both an HTML tag
// and an RTF opening has to come back character for character.
void tst_RichEdit::setTextIsNeverMarkup()
{
    TRichEdit pane;
    pane.setText(QStringLiteral("<b>RichEdit1</b> {\\rtf1 x}"));
    QCOMPARE(pane.Lines().Text(), QStringLiteral("<b>RichEdit1</b> {\\rtf1 x}"));
}

void tst_RichEdit::loadFromFileShowsContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // The font name in the table is no text, and the blank after `\par` merely ends the control
    // word, so World starts without a space.
    QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World}")
                         << QStringLiteral("Hello\nWorld");
    QTest::newRow("plain text") << QByteArray("Read me first") << QStringLiteral("Read me first");
    // CR LF counts as one line end, and a lone CR or LF as one each, which makes four lines.
    QTest::newRow("plain text line ends") << QByteArray("a\r\nb\rc\nd") << QStringLiteral("a\nb\nc\nd");
    QTest::newRow("plain windows-1252") << QByteArray("Caf\xe9 \x93q\x94") << QStringLiteral("Caf\u00e9 \u201cq\u201d");
    QTest::newRow("plain utf-8") << QByteArray("Caf\xc3\xa9") << QStringLiteral("Caf\u00e9");
    // The RTF mark counts at the very first byte; one blank before it makes the whole file plain
    // text.
    QTest::newRow("rtf mark not at start is text") << QByteArray(" {\\rtf1 x}") << QStringLiteral(" {\\rtf1 x}");
    // An empty file is a valid document: it clears the pane and raises no error.
    QTest::newRow("empty file") << QByteArray() << QString();
}

void tst_RichEdit::loadFromFileShowsContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    TRichEdit pane;
    // Gives the pane earlier content, so the empty row passes only if the load really replaced it.
    pane.setText(QStringLiteral("RichEdit1"));
    pane.Lines().LoadFromFile(writeFile(QStringLiteral("doc.rtf"), bytes).toStdString());
    QCOMPARE(pane.Lines().Text(), expected);
}

// Shares the table of the file test, so both load paths are held to the same results; a row added
// there covers both.
void tst_RichEdit::loadFromStreamShowsContent_data()
{
    loadFromFileShowsContent_data();
}

void tst_RichEdit::loadFromStreamShowsContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    TRichEdit pane;
    pane.setText(QStringLiteral("RichEdit1"));
    pane.Lines().LoadFromStream(bytes);
    QCOMPARE(pane.Lines().Text(), expected);
}

void tst_RichEdit::unopenableFileKeepsContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << QStringLiteral("missing.rtf") << QStringLiteral("none");
    QTest::newRow("folder") << QStringLiteral("docs") << QStringLiteral("folder");
    QTest::newRow("pipe") << QStringLiteral("pipe.rtf") << QStringLiteral("fifo");
    // A device that can be read without end: a load that went on to read it whole would never
    // finish.
    QTest::newRow("device") << QStringLiteral("/dev/zero") << QStringLiteral("device");
}

void tst_RichEdit::unopenableFileKeepsContent()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    // The device row carries an absolute path and is used as it stands; the other names are placed
    // in the temporary folder.
    const QString path = kind == "device" ? name : m_dir.filePath(name);
    if (kind == "folder")
        QVERIFY(QDir(m_dir.path()).mkpath(name));
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); // opening it would wait for a writer
    TRichEdit pane;
    pane.setText(QStringLiteral("previous document"));
    try {
        pane.Lines().LoadFromFile(path.toStdString());
        QFAIL("no error");
    } catch (const EFOpenError &error) {
        // The message holds the path exactly as it was passed in, with no closing dot.
        QCOMPARE(QString::fromStdString(error.Message()), QStringLiteral("Cannot open file ") + path);
    }
    // The old document is still there, so a load may not clear the pane before it knows that the
    // file can be read.
    QCOMPARE(pane.Lines().Text(), QStringLiteral("previous document"));
}

void tst_RichEdit::contentThatIsNotTextKeepsContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Four letters, the NUL and four letters make 9. Without the length the array would end at the
    // NUL and hold the valid text `text`.
    QTest::newRow("nul in the middle") << QByteArray("text\0more", 9);
    QTest::newRow("nul at start") << QByteArray("\0", 1);
    QTest::newRow("binary picture") << QByteArray("BM\x36\0\0\0\0\0", 8);
}

void tst_RichEdit::contentThatIsNotTextKeepsContent()
{
    QFETCH(QByteArray, bytes);
    const QString path = writeFile(QStringLiteral("bad.rtf"), bytes);
    TRichEdit pane;
    pane.setText(QStringLiteral("previous document"));
    // Here the file opens, so the error is the stream's and not EFOpenError. The text is compared
    // after each of the two loads, so a fault in either path shows up by itself.
    QVERIFY_THROWS_EXCEPTION(EStreamError, pane.Lines().LoadFromFile(path.toStdString()));
    QCOMPARE(pane.Lines().Text(), QStringLiteral("previous document"));
    try {
        pane.Lines().LoadFromStream(bytes);
        QFAIL("no error");
    } catch (const EStreamError &error) {
        QCOMPARE(QString::fromStdString(error.Message()), QStringLiteral("Failed to Load Stream"));
    }
    QCOMPARE(pane.Lines().Text(), QStringLiteral("previous document"));
}

// Rows pair the pane's direction with content that does or does not set its own. What a paragraph
// states wins; one that states nothing follows the pane.
void tst_RichEdit::paragraphsLineUpByDirection_data()
{
    QTest::addColumn<bool>("rightToLeft"); // the pane's direction
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("side"); // where the first line's text lands
    QTest::newRow("plain text") << false << QByteArray("Doc") << "left";
    QTest::newRow("right to left: plain text") << true << QByteArray("Doc") << "right";
    QTest::newRow("right to left: RTF paragraph of no alignment")
        << true << QByteArray("{\\rtf1\\ansi Doc\\par}") << "right";
    QTest::newRow("right to left: RTF ltrpar") << true << QByteArray("{\\rtf1\\ansi\\ltrpar Doc\\par}") << "left";
    // `\ql` means the left edge even here. Qt swaps its plain left alignment in right-to-left text
    // unless AlignAbsolute is set, so a simple mapping would land on the right.
    QTest::newRow("right to left: RTF ql") << true << QByteArray("{\\rtf1\\ansi\\ql Doc\\par}") << "left";
    QTest::newRow("right to left: RTF qc") << true << QByteArray("{\\rtf1\\ansi\\qc Doc\\par}") << "centre";
    QTest::newRow("RTF rtlpar") << false << QByteArray("{\\rtf1\\ansi\\rtlpar Doc\\par}") << "right";
}

void tst_RichEdit::paragraphsLineUpByDirection()
{
    QFETCH(bool, rightToLeft);
    QFETCH(QByteArray, content);
    QFETCH(QString, side);
    TRichEdit pane;
    pane.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    pane.resize(700, 300);
    pane.Lines().LoadFromStream(content);
    pane.document()->size(); // laid out
    // A block has no lines to ask for until the document is laid out, which the size() call above
    // brings about.
    const QTextLine line = pane.document()->firstBlock().layout()->lineAt(0);
    const QRectF text = line.naturalTextRect();
    const QString actual = text.left() < line.x() + 2 ? "left"
        : text.right() > line.x() + line.width() - 2  ? "right"
                                                      : "centre";
    QCOMPARE(actual, side);
    // The pane turned round afterwards lines the same text up the other way.
    if (content == "Doc") {
        // Done for the two plain-text rows, whose paragraph has no direction of its own. The
        // document is not loaded again, so the alignment has to follow the pane and may not be
        // fixed at load time.
        pane.setLayoutDirection(rightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
        pane.document()->size();
        const QTextLine turned = pane.document()->firstBlock().layout()->lineAt(0);
        // The expected side is the opposite of the row's: a pane that began right to left now has
        // its text at the left edge.
        QVERIFY(rightToLeft ? turned.naturalTextRect().left() < turned.x() + 2
                            : turned.naturalTextRect().right() > turned.x() + turned.width() - 2);
    }
}

void tst_RichEdit::loadReplacesWholeContent()
{
    TRichEdit pane;
    pane.resize(200, 100);
    QByteArray longText;
    for (int i = 0; i < 200; ++i)
        longText += "line " + QByteArray::number(i) + "\n";
    pane.Lines().LoadFromStream(longText);
    // Two hundred lines do not fit a height of 100, so the pane is scrolled well down before the
    // next load, which has to end at the top.
    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
    pane.Lines().LoadFromStream("{\\rtf1 second}");
    QCOMPARE(pane.Lines().Text(), QStringLiteral("second"));
    QCOMPARE(pane.verticalScrollBar()->value(), 0);
    // Plain text after RTF: neither the format nor the paragraphs of the earlier document may
    // remain, hence the single block below.
    pane.Lines().LoadFromStream("third");
    QCOMPARE(pane.Lines().Text(), QStringLiteral("third"));
    QCOMPARE(pane.document()->blockCount(), 1);
}

// The click goes through the pane's own mouse handling; the document is set up directly, so
// this tests the pane, not the reader (tst_rtfreader covers hyperlink fields).
static QPoint pointInside(TRichEdit &pane, const QString &word)
{
    // find() returns the first match as a selection. Setting the position one past its start drops
    // the selection and puts the caret between the first two letters, clear of the link's edge.
    // The word has to occur in the document. cursorRect() answers in viewport coordinates, so the
    // clicks are sent to the viewport.
    QTextCursor cursor = pane.document()->find(word);
    cursor.setPosition(cursor.selectionStart() + 1);
    return pane.cursorRect(cursor).center();
}

void tst_RichEdit::linkClickEmitsHrefAsWritten()
{
    TRichEdit pane;
    pane.resize(300, 120);
    // The target has a backslash, a space and capitals, which a trip through a URL type could
    // escape or change; the owner has to get the string as written.
    pane.document()->setHtml(QStringLiteral(
        "<p>see <a href=\"docs\\Read Me.TXT\">manual</a> and <a href=\"https://example.org/A\">site</a></p>"));
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QSignalSpy spy(&pane, &TRichEdit::linkActivated);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pointInside(pane, QStringLiteral("manual")));
    // The retrying compare runs the event loop, so the signal may also arrive after the click has
    // returned.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("docs\\Read Me.TXT"));
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pointInside(pane, QStringLiteral("site")));
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("https://example.org/A"));
    QCOMPARE(pane.Lines().Text(), QStringLiteral("see manual and site")); // nothing navigated
}

void tst_RichEdit::clickOutsideLinkEmitsNothing()
{
    TRichEdit pane;
    pane.resize(300, 120);
    pane.document()->setHtml(QStringLiteral("<p>plain words <a href=\"x.htm\">link</a></p>"));
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QSignalSpy spy(&pane, &TRichEdit::linkActivated);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pointInside(pane, QStringLiteral("words")));
    // The right button on a real link has to stay silent too; the click before it tests the left
    // button on plain words.
    QTest::mouseClick(pane.viewport(), Qt::RightButton, {}, pointInside(pane, QStringLiteral("link")));
    QCOMPARE(spy.count(), 0);
}

void tst_RichEdit::rtfHyperlinkClickEmitsFieldTarget()
{
    TRichEdit pane;
    pane.resize(300, 120);
    // Backslashes are halved three times: eight in this literal are four in the RTF, two after the
    // RTF escapes and one after the field's quoted string. The target is then `docs\Setup
    // Guide.htm`.
    pane.Lines().LoadFromStream("{\\rtf1\\ansi Visit {\\field{\\*\\fldinst HYPERLINK \"docs\\\\\\\\Setup "
                                "Guide.htm\"}{\\fldrslt our guide}} today.}");
    QCOMPARE(pane.Lines().Text(), QStringLiteral("Visit our guide today."));
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QSignalSpy spy(&pane, &TRichEdit::linkActivated);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pointInside(pane, QStringLiteral("guide")));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("docs\\Setup Guide.htm"));
    // Text right after the field is not part of the link, so the count stays at 1.
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pointInside(pane, QStringLiteral("today")));
    QCOMPARE(spy.count(), 1);
}

// Keys, one step each: "down" and "up" with Ctrl, "enter", "return", "caret:WORD" puts the
// caret inside WORD (no selection).
void tst_RichEdit::keysSelectAndActivateLinks_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("keyboardLinks"); // Qt::LinksAccessibleByKeyboard set
    QTest::addColumn<QString>("selected");   // the selection after the steps
    QTest::addColumn<QStringList>("reported");

    const QString one = QStringLiteral("docs\\One.htm");
    const QString two = QStringLiteral("https://two.example/a b");
    const QString three = QStringLiteral("mailto:three@example.com");
    QTest::newRow("first link by Ctrl+Down, Enter reports it")
        << QStringList {"down", "enter"} << true << "first" << QStringList {one};
    // `sec` and the bold `ond` are separate pieces of text with one target. The second Ctrl+Down
    // has to select both as `second`, not stop twice.
    QTest::newRow("a link in two formats is one stop")
        << QStringList {"down", "down", "return"} << true << "second" << QStringList {two};
    QTest::newRow("into the next paragraph")
        << QStringList {"down", "down", "down", "enter"} << true << "third" << QStringList {three};
    // The fourth step finds no further link; the selection neither wraps round to the first nor
    // disappears.
    QTest::newRow("past the last link stays there")
        << QStringList {"down", "down", "down", "down", "enter"} << true << "third" << QStringList {three};
    QTest::newRow("Ctrl+Up goes back") << QStringList {"down", "down", "down", "up", "enter"} << true << "second"
                                       << QStringList {two};
    // The caret starts before all links, so there is nothing to go back to, and Enter then finds
    // no link at the caret.
    QTest::newRow("Ctrl+Up before the first link selects nothing")
        << QStringList {"up", "enter"} << true << "" << QStringList {};
    // Enter needs no selection: the link around the caret is reported, and the selection stays
    // empty.
    QTest::newRow("Enter at a caret inside a link")
        << QStringList {"caret:third", "enter"} << true << "" << QStringList {three};
    QTest::newRow("Enter at a caret outside links reports nothing")
        << QStringList {"caret:middle", "enter"} << true << "" << QStringList {};
    QTest::newRow("Ctrl+Down from a caret takes the next link")
        << QStringList {"caret:middle", "down", "enter"} << true << "second" << QStringList {two};
    // Tries both ways of reaching a link, by selection and by caret, and neither may report one.
    QTest::newRow("without keyboard links the keys do nothing")
        << QStringList {"down", "enter", "caret:first", "enter"} << false << "" << QStringList {};
}

void tst_RichEdit::keysSelectAndActivateLinks()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, keyboardLinks);
    QFETCH(QString, selected);
    QFETCH(QStringList, reported);

    TRichEdit pane;
    pane.resize(300, 120);
    pane.document()->setHtml(QStringLiteral("<p>intro <a href=\"docs\\One.htm\">first</a> middle "
                                            "<a href=\"https://two.example/a b\">sec<b>ond</b></a></p>"
                                            "<p>more <a href=\"mailto:three@example.com\">third</a> end</p>"));
    // The two settings differ in the one keyboard-link flag; text stays selectable by keyboard in
    // both, so a missing report is due to that flag.
    const Qt::TextInteractionFlags mouseOnly
        = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse;
    pane.setTextInteractionFlags(keyboardLinks ? mouseOnly | Qt::LinksAccessibleByKeyboard : mouseOnly);
    pane.moveCursor(QTextCursor::Start); // as a loaded document starts
    QCOMPARE(pane.HasLinks(), true);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QSignalSpy spy(&pane, &TRichEdit::linkActivated);
    for (const QString &step : steps) {
        if (step == "down" || step == "up") {
            QTest::keyClick(&pane, step == "down" ? Qt::Key_Down : Qt::Key_Up, Qt::ControlModifier);
        } else if (step == "enter" || step == "return") {
            // Key_Enter is the one on the keypad and Key_Return the main one; rows use both.
            QTest::keyClick(&pane, step == "enter" ? Qt::Key_Enter : Qt::Key_Return);
        } else {
            // Six is the length of `caret:`, so `caret:third` searches for `third`.
            QTextCursor cursor = pane.document()->find(step.mid(6));
            QVERIFY2(!cursor.isNull(), qPrintable(step));
            // Two letters in, the caret is strictly inside the word. Setting the position also
            // drops the selection find() made, so any selection compared later comes from a key.
            cursor.setPosition(cursor.selectionStart() + 2);
            pane.setTextCursor(cursor);
        }
    }
    QCOMPARE(pane.textCursor().selectedText(), selected);
    QStringList hrefs;
    for (const QList<QVariant> &arguments : spy)
        hrefs << arguments.at(0).toString();
    QCOMPARE(hrefs, reported);
    QCOMPARE(pane.Lines().Text(), QStringLiteral("intro first middle second\nmore third end")); // nothing navigated
}

void tst_RichEdit::tabMovesOnPastLinks()
{
    QWidget window;
    auto *before = new QWidget(&window);
    auto *pane = new TRichEdit(&window);
    // Creation order gives the tab order: before, pane, after. A plain QWidget takes no focus by
    // default, so both neighbours need a focus policy to be stops.
    auto *after = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    after->setFocusPolicy(Qt::StrongFocus);
    pane->setTabChangesFocus(true);
    // TextBrowserInteraction includes keyboard links, with which QTextBrowser by itself steps from
    // link to link on Tab. This is the setting in which Tab still has to leave the pane.
    pane->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    pane->document()->setHtml(QStringLiteral("<p><a href=\"a.htm\">a</a> <a href=\"b.htm\">b</a></p>"));
    QVERIFY(pane->HasLinks());
    window.show();
    // Focus goes to a widget only in the active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    pane->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pane));
    QTest::keyClick(pane, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    pane->setFocus();
    // Shift+Tab reaches a widget as Key_Backtab with Shift held, so it is sent in that form.
    QTest::keyClick(pane, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), before);
    QVERIFY(!pane->textCursor().hasSelection()); // no link was stopped at
    // The anchor is literal text after setText, so the pane has to give up the links of the
    // document before it.
    pane->setText(QStringLiteral("<a href=\"x\">plain</a>"));
    QVERIFY(!pane->HasLinks());
}

void tst_RichEdit::readsAsReadOnlyTextWithItsLinks()
{
    TRichEdit pane;
    pane.resize(400, 200);
    pane.Lines().LoadFromStream(
        "{\\rtf1\\ansi Products\\par Visit {\\field{\\*\\fldinst HYPERLINK "
        "\"http://example.com/\"}{\\fldrslt our {\\b web} site}} or "
        "{\\field{\\*\\fldinst HYPERLINK \"docs\\\\\\\\guide.htm\"}{\\fldrslt the guide}}.\\par}");
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&pane);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().readOnly);
    QVERIFY(iface->state().multiLine);
    QVERIFY(!iface->state().editable);

    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    // The last `\par` ends the second paragraph and adds no empty line, so there is no newline at
    // the end.
    const QString all = QStringLiteral("Products\nVisit our web site or the guide.");
    QCOMPARE(text->characterCount(), all.size());
    QCOMPARE(text->text(0, text->characterCount()), all);
    int start = -1;
    int end = -1;
    // A line includes its newline: eight letters and the break fill offsets 0 to 8, so the next
    // line starts at 9.
    QCOMPARE(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end), QStringLiteral("Products\n"));
    QCOMPARE(start, 0);
    QCOMPARE(text->textAfterOffset(3, QAccessible::LineBoundary, &start, &end),
        QStringLiteral("Visit our web site or the guide."));
    QCOMPARE(start, 9);
    QCOMPARE(end, all.size());
    // Offset 12 lies in the second line, so the line before it is the first one.
    QCOMPARE(text->textBeforeOffset(12, QAccessible::LineBoundary, &start, &end), QStringLiteral("Products\n"));

    // Its children are the links, whole across formats, each opening as a click does.
    QCOMPARE(iface->childCount(), 2);
    QAccessibleInterface *web = iface->child(0);
    QCOMPARE(web->role(), QAccessible::Link);
    // The bold word splits this link into three formats, yet it is one child with one name.
    QCOMPARE(web->text(QAccessible::Name), QStringLiteral("our web site"));
    QCOMPARE(web->text(QAccessible::Description), QStringLiteral("http://example.com/"));
    QVERIFY(!web->rect().isEmpty());
    QCOMPARE(iface->indexOfChild(iface->child(1)), 1);
    QCOMPARE(iface->child(1)->text(QAccessible::Name), QStringLiteral("the guide"));
    QSignalSpy spy(&pane, &TRichEdit::linkActivated);
    QAccessibleActionInterface *action = iface->child(1)->actionInterface();
    QVERIFY(action);
    QCOMPARE(action->actionNames(), QStringList {QAccessibleActionInterface::pressAction()});
    // Pressing goes through the same signal as a click, and the target keeps its single backslash.
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("docs\\guide.htm"));

    // Another document, other links.
    pane.Lines().LoadFromStream("plain text, no links");
    // The interface fetched before the load is still in use, so the children have to be worked out
    // from the current document, not kept from the old one.
    QCOMPARE(iface->childCount(), 0);
    // An index past the end gives null and not a link of the earlier document.
    QVERIFY(!iface->child(0));
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(tst_RichEdit)
#include "tst_richedit.moc"
