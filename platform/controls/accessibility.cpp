/*
 * Gives assistive technologies a tree of interfaces for the program's controls, including items
 * and links that are painted and are no widgets. Qt asks the installed factory for a widget's
 * interface; a control with painted items gets one that makes an ItemAccessible per item on demand
 * and passes questions on to AccessibleItems. The rich-text pane takes the same path with its
 * links as the items. The notify functions report changes as events whose child number is the
 * item's index, which holds because items come before child controls in the child order.
 */
#include "platform/controls/accessibility.h"

#include "platform/controls/form.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/richedit.h"
#include "platform/controls/scrollbox.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Direct children only, in the order Qt keeps them. A dialog or popup owned by the control is a
// window of its own and is left out.
QList<QWidget *> childControls(const QWidget *control)
{
    QList<QWidget *> controls;
    for (QObject *child : control->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow())
            controls.append(widget);
    }
    return controls;
}

/// One item of a control that paints its items; it asks the control for everything, so it
/// never holds stale data, and is invalid once the item is gone.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ItemAccessible(QWidget *control, AccessibleItems *items, int index)
        : m_control(control)
        , m_items(items)
        , m_index(index)
    {}

    // The count is asked for at each call, so an interface for index 4 turns invalid by itself
    // when the list shrinks to 4 items.
    bool isValid() const override { return items() && m_index < items()->accessibleItemCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_control ? m_control->window()->windowHandle() : nullptr; }
    // Qt's cache hands back the control's own interface here, the one whose child() made this
    // item.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_control); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name)
            return items()->accessibleItemText(m_index);
        if (t == QAccessible::Description)
            return items()->accessibleItemDescription(m_index);
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // The control gives the rectangle in its own coordinates, while clients expect screen
        // coordinates. An empty one means the item is not shown and must not be moved to a screen
        // position.
        const QRect r = items()->accessibleItemRect(m_index);
        if (r.isEmpty())
            return QRect();
        return QRect(m_control->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return items() ? items()->accessibleItemRole() : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        // The selected item counts as focused only while the control has the keyboard focus, since
        // the item itself is no widget that could hold it.
        const bool selected = items()->accessibleItemSelected(m_index);
        s.selected = selected;
        s.focused = selected && m_control->hasFocus();
        s.active = s.focused;
        // An item scrolled out of view has an empty rectangle; it stays valid and can still be
        // read, but is reported as not visible.
        s.invisible = items()->accessibleItemRect(m_index).isEmpty();
        s.offscreen = s.invisible;
        s.linked = role() == QAccessible::Link;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is offered only when the control's items can be activated, so a
        // client finds no press action on a plain list entry.
        if (type == QAccessible::ActionInterface && items() && items()->accessibleItemsActivate())
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // The item may have gone between the client's reading of the tree and its request; an
        // index past the end must not reach the control.
        if (name == pressAction() && isValid())
            items()->accessibleItemActivate(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The one way to m_items in this class: the raw pointer is given out only while the QPointer
    // shows that the control lives, so callers test the result for null.
    AccessibleItems *items() const { return m_control ? m_items : nullptr; }
    QPointer<QWidget> m_control;
    AccessibleItems *m_items; // belongs to the control or to its interface; used while the control lives
    int m_index;
};

/// A control with painted items: the items first, then (when it keeps them) its child controls.
class ItemsControlAccessible : public QAccessibleWidget
{
public:
    ItemsControlAccessible(QWidget *control, AccessibleItems *items, QAccessible::Role role)
        : QAccessibleWidget(control, role)
        , m_items(items)
    {}
    // Runs after a derived class's members are gone, RichEditAccessible's m_links among them.
    // forgetItems therefore works from the stored ids and must ask m_items nothing.
    ~ItemsControlAccessible() override { forgetItems(); }

    int childCount() const override { return m_items->accessibleItemCount() + controls().size(); }
    QAccessibleInterface *child(int index) const override
    {
        const int items = m_items->accessibleItemCount();
        if (index < 0)
            return nullptr;
        // Indexes past the items go on into the child controls: with 3 items, index 4 is control
        // 1, and with only one control it gives null.
        if (index >= items) {
            const QList<QWidget *> others = controls();
            return index - items < others.size() ? QAccessible::queryAccessibleInterface(others.at(index - items))
                                                 : nullptr;
        }
        // An interface is kept per index, not per content, so asking twice gives the same object.
        // Its answers follow whatever item now has that index.
        auto found = m_children.constFind(index);
        if (found != m_children.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *item = new ItemAccessible(widget(), m_items, index);
        // Registration hands the new interface to Qt's cache. This class keeps only the id and
        // later deletes through it, never through the pointer.
        m_children.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // An item has no QObject to be found by, so it is looked up among the interfaces made so
        // far. One whose index is past the present count is no child any more and gives -1.
        for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < m_items->accessibleItemCount() ? it.key() : -1;
        }
        // For another control's item object() is null, the cast gives null and indexOf gives -1.
        // Child controls are numbered after the items, as in child(): with 3 items the first one
        // is 3.
        const int at = controls().indexOf(qobject_cast<QWidget *>(child->object()));
        return at < 0 ? -1 : m_items->accessibleItemCount() + at;
    }
    QAccessibleInterface *focusChild() const override
    {
        // With the focus on the control itself, or with no child controls to hold it, the selected
        // item is the focus. Otherwise a child control may have it, and Qt's own search finds that
        // one.
        if (widget()->hasFocus() || !m_items->accessibleKeepsControls()) {
            for (int i = 0; i < m_items->accessibleItemCount(); ++i) {
                if (m_items->accessibleItemSelected(i))
                    return child(i);
            }
            return nullptr;
        }
        return QAccessibleWidget::focusChild();
    }

    /// The items were replaced: their interfaces go, so that no client keeps an old item.
    void forgetItems()
    {
        // The ids are removed from Qt's cache first and from the map after, since the map is the
        // only record of them here.
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
    }

private:
    QList<QWidget *> controls() const
    {
        // A control that does not keep its controls hides them here, so childCount, child and
        // indexOfChild leave them out alike.
        return m_items->accessibleKeepsControls() ? childControls(widget()) : QList<QWidget *>();
    }

    AccessibleItems *m_items;
    // Filled by the const child() as clients ask, so it holds only the items someone has looked
    // at.
    mutable QHash<int, QAccessible::Id> m_children;
};

/// The links of a rich-text pane's document, in document order: a run of text with one
/// link address, however many formats it spans.
class DocumentLinks : public AccessibleItems
{
public:
    explicit DocumentLinks(TRichEdit *edit)
        : m_edit(edit)
    {}

    QAccessible::Role accessibleRole() const override { return QAccessible::EditableText; }
    QAccessible::Role accessibleItemRole() const override { return QAccessible::Link; }
    int accessibleItemCount() const override { return static_cast<int>(links().size()); }
    QString accessibleItemText(int index) const override
    {
        // The index must be below accessibleItemCount(); at() throws otherwise. ItemAccessible
        // checks isValid() before it asks.
        const Link &link = links().at(static_cast<std::size_t>(index));
        // Link offsets are document positions, and the plain text has one character for each, so a
        // link from 10 to 14 is mid(10, 4).
        return m_edit->document()->toPlainText().mid(link.start, link.end - link.start);
    }
    QString accessibleItemDescription(int index) const override
    {
        return links().at(static_cast<std::size_t>(index)).href;
    }
    QRect accessibleItemRect(int index) const override
    {
        const Link &link = links().at(static_cast<std::size_t>(index));
        QTextCursor first(m_edit->document());
        first.setPosition(link.start);
        QTextCursor last(m_edit->document());
        last.setPosition(link.end);
        // The two caret rectangles, at the link's start and end, are joined to cover the text
        // between them.
        const QRect inViewport = m_edit->cursorRect(first).united(m_edit->cursorRect(last));
        const QRect shown = inViewport.intersected(m_edit->viewport()->rect());
        // cursorRect counts from the viewport, callers from the control. With the viewport at (2,
        // 2), a link at (40, 10) is reported at (42, 12); one scrolled fully out of view gives an
        // empty rectangle.
        return shown.isEmpty() ? QRect() : shown.translated(m_edit->viewport()->pos());
    }
    bool accessibleItemSelected(int index) const override
    {
        const Link &link = links().at(static_cast<std::size_t>(index));
        const QTextCursor cursor = m_edit->textCursor();
        // The selection must lie within the link: for a link from 10 to 14, selecting 10 to 14 or
        // 11 to 13 counts, 9 to 14 does not. A bare caret inside it does not count either.
        return cursor.hasSelection() && cursor.selectionStart() >= link.start && cursor.selectionEnd() <= link.end;
    }
    bool accessibleItemsActivate() const override { return true; }
    void accessibleItemActivate(int index) override
    {
        // The same signal a click on the link gives, so the link opens as it would then.
        const QString href = links().at(static_cast<std::size_t>(index)).href;
        // href is a copy, not a reference into the list: a handler that changes the document could
        // cause the list to be rebuilt while the signal is still running.
        emit m_edit->linkActivated(href);
    }

private:
    using Link = TRichEdit::LinkRun;

    const std::vector<Link> &links() const
    {
        const QTextDocument *document = m_edit->document();
        // The list is rebuilt when the pane shows another document or the same one has been
        // edited, so repeated questions do not scan the text again. A returned reference holds
        // only until the next rebuild.
        if (m_document != document || m_revision != document->revision()) {
            m_document = document;
            m_revision = document->revision();
            m_links = m_edit->LinkRuns();
        }
        return m_links;
    }

    TRichEdit *m_edit;
    // A QPointer turns null with its document, so a new document at the same address is not taken
    // for the old one.
    mutable QPointer<const QTextDocument> m_document;
    mutable int m_revision = -1;
    mutable std::vector<Link> m_links;
};

/// The rich-text pane: read-only multi-line text whose children are its document's links.
class RichEditAccessible : public ItemsControlAccessible, public QAccessibleTextInterface
{
public:
    // The base gets the address of m_links before that member is constructed. This works because
    // the base constructor only stores the pointer; it must not call through it.
    explicit RichEditAccessible(TRichEdit *edit)
        : ItemsControlAccessible(edit, &m_links, QAccessible::EditableText)
        , m_links(edit)
    {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The text interface is added here; other requests go to the base class.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return ItemsControlAccessible::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = ItemsControlAccessible::state();
        // The role is that of editable text, so the state has to say that the text can be read and
        // selected but not changed.
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        const QTextCursor cursor = edit()->textCursor();
        *startOffset = *endOffset = 0;
        // The pane has at most one selection, number 0. Any other number, or no selection, leaves
        // both offsets at 0.
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->textCursor().hasSelection() ? 1 : 0; }
    // With room for one selection only, adding one replaces the present one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = edit()->textCursor();
        cursor.clearSelection();
        edit()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = edit()->textCursor();
        // The first call sets the anchor, the second moves the caret and keeps it. Offsets 9 and 4
        // thus leave the caret at 4, while selection() reports 4 to 9.
        cursor.setPosition(clamp(startOffset));
        cursor.setPosition(clamp(endOffset), QTextCursor::KeepAnchor);
        edit()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return edit()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = edit()->textCursor();
        cursor.setPosition(clamp(position));
        edit()->setTextCursor(cursor);
    }
    QString text(int startOffset, int endOffset) const override
    {
        const int start = clamp(startOffset);
        // A negative end means up to the end of the text. An end before the start gives an empty
        // text, because the length is held at 0 or above.
        const int end = endOffset < 0 ? characterCount() : clamp(endOffset);
        return edit()->document()->toPlainText().mid(start, std::max(0, end - start));
    }
    // Lines are the lines on screen, as the pane wraps them; other units are found in the text.
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override
    {
        if (boundaryType != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
        const auto [start, end] = lineAt(offset);
        if (start == 0) {
            *startOffset = *endOffset = 0;
            return QString();
        }
        return lineText(lineAt(start - 1), startOffset, endOffset);
    }
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override
    {
        if (boundaryType != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
        const auto [start, end] = lineAt(offset);
        if (end >= characterCount()) {
            *startOffset = *endOffset = characterCount();
            return QString();
        }
        return lineText(lineAt(end), startOffset, endOffset);
    }
    QString textAtOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override
    {
        if (boundaryType != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
        return lineText(lineAt(offset), startOffset, endOffset);
    }
    // Qt counts the closing paragraph separator as well: a document holding "hello" has 6
    // characters there and 5 here.
    int characterCount() const override { return std::max(0, edit()->document()->characterCount() - 1); }
    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(edit()->document());
        cursor.setPosition(clamp(offset));
        QRect r = edit()->cursorRect(cursor);
        const QString character = text(offset, offset + 1);
        // cursorRect has the width of the caret, so the character's advance takes its place. A
        // paragraph end or the end of the text may have no width and still gets 1 pixel.
        r.setWidth(std::max(1, QFontMetrics(cursor.charFormat().font()).horizontalAdvance(character)));
        return QRect(edit()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint inViewport = edit()->viewport()->mapFromGlobal(point);
        // Points on the frame or the scroll bars are outside the viewport and give -1;
        // cursorForPosition would answer with the nearest position instead.
        if (!edit()->viewport()->rect().contains(inViewport))
            return -1;
        return edit()->cursorForPosition(inViewport).position();
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Selecting the range puts the caret at its end, which is what ensureCursorVisible scrolls
        // to. The user's earlier selection is replaced by it.
        setSelection(0, startIndex, endIndex);
        edit()->ensureCursorVisible();
    }
    // No formatting is reported: the whole text is given as one run without attributes, whatever
    // offset is asked for.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

private:
    TRichEdit *edit() const { return static_cast<TRichEdit *>(widget()); }
    // The length itself is allowed, since a caret can stand after the last character. Client
    // offsets pass through here because QTextCursor does not move to a position out of range.
    int clamp(int offset) const { return std::clamp(offset, 0, characterCount()); }

    /// The screen line holding offset: its first offset and the offset after it (the line end
    /// of a paragraph's last line included).
    std::pair<int, int> lineAt(int offset) const
    {
        offset = clamp(offset);
        const QTextBlock block = edit()->document()->findBlock(offset);
        if (!block.isValid())
            return {offset, offset};
        // Layout lines count from their paragraph, the callers' offsets from the document. For a
        // paragraph at 20 with 11 characters wrapped at 6, offset 28 is 8 in the block and falls
        // in the second line, which starts at 26.
        const int inBlock = offset - block.position();
        const QTextLayout *layout = block.layout();
        if (layout) {
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const int start = line.textStart();
                const int end = start + line.textLength();
                const bool last = i + 1 == layout->lineCount();
                // A paragraph's separator lies after its last line's text: offset 11 of 11
                // characters is not below any line's end, so the last line takes it.
                if (inBlock < end || last) {
                    // The last line reaches past the separator to the next paragraph, here 20 + 12
                    // = 32. In the document's last paragraph the limit below cuts this to 31, the
                    // text's length.
                    const int after = last ? block.position() + block.length() : block.position() + end;
                    return {block.position() + start, std::min(after, characterCount())};
                }
            }
        }
        // A paragraph that has not been laid out has no screen lines yet and is treated as one
        // line.
        return {block.position(), std::min(block.position() + block.length(), characterCount())};
    }
    // Writes the bounds to the caller and returns the text between them, so offsets and text agree
    // in all three line queries.
    QString lineText(std::pair<int, int> line, int *startOffset, int *endOffset) const
    {
        *startOffset = line.first;
        *endOffset = line.second;
        return text(line.first, line.second);
    }

    // Built after the base class and destroyed before it; the base holds its address throughout.
    DocumentLinks m_links;
};

/// A picture: a graphic named by its control's accessible name.
class ImageAccessible : public QAccessibleWidget
{
public:
    explicit ImageAccessible(QWidget *image)
        : QAccessibleWidget(image, QAccessible::Graphic)
    {}
};

// A label is read out by the text it displays; the other texts, such as the description, come from
// Qt's widget interface.
class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(TLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<TLabel *>(widget())->displayText();
        return QAccessibleWidget::text(t);
    }
};

/// What setAccessibleLink attaches to a control: its address and how it opens.
class AccessibleLinkData : public QObject
{
public:
    AccessibleLinkData(QWidget *control, std::function<QString()> address, std::function<void()> open)
        : QObject(control)
        , address(std::move(address))
        , open(std::move(open))
    {}
    std::function<QString()> address;
    std::function<void()> open;
};

// Reads a control as a link, whatever its class, with the attached address as its name. The
// address is asked for at each reading, so a changed one needs no new interface.
class LinkAccessible : public QAccessibleWidget
{
public:
    LinkAccessible(QWidget *control, AccessibleLinkData *link)
        : QAccessibleWidget(control, QAccessible::Link)
        , m_link(link)
    {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && m_link)
            return m_link->address();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    // Replaces the widget's own action list, so a press, which opens the link, is the only action
    // offered.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && m_link)
            m_link->open();
    }

private:
    // The data can be deleted before this interface, by setAccessibleLink or with the control.
    // Then the name falls back to the widget's and a press does nothing.
    QPointer<AccessibleLinkData> m_link;
};

AccessibleLinkData *linkData(QWidget *widget)
{
    // Not findChild: the class has no meta-object of its own, so only its C++ type tells it.
    for (QObject *child : widget->children()) {
        if (auto *link = dynamic_cast<AccessibleLinkData *>(child))
            return link;
    }
    return nullptr;
}

// The order of the tests decides: an attached link wins over the control's class, and the special
// classes come before the plain containers. Null leaves the widget to Qt's other factories. Qt
// keeps the interface made here, so a link must be attached before the control is first asked
// about.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (AccessibleLinkData *link = linkData(widget))
        return new LinkAccessible(widget, link);
    if (auto *edit = qobject_cast<TRichEdit *>(widget))
        return new RichEditAccessible(edit);
    // A cross-cast from the widget to the AccessibleItems base beside it; here the control answers
    // for its own items, while the pane above brings a separate object.
    if (auto *items = dynamic_cast<AccessibleItems *>(widget))
        return new ItemsControlAccessible(widget, items, items->accessibleRole());
    if (auto *label = qobject_cast<TLabel *>(widget))
        return new LabelAccessible(label);
    if (dynamic_cast<TImage *>(widget))
        return new ImageAccessible(widget);
    // A screen reader takes the nearest frame or dialog above the focus for the window the
    // focus is in, and speaks only while that window is active. So the form is the frame, named
    // by its caption and active while it is, and a container inside it never is one: Qt reads
    // every QFrame (the scroll box) as a frame, and a plain widget (the form) as a filler.
    if (qobject_cast<TForm *>(widget) && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (qobject_cast<TScrollBox *>(widget) || qobject_cast<TPanel *>(widget))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // The static local runs the installation once, however often controls call this.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void setAccessibleLink(QWidget *control, std::function<QString()> address, std::function<void()> open)
{
    installAccessibility();
    // The old data goes first, so a control has at most one and linkData's first match is the
    // right one. Without old data this deletes null, which does nothing.
    delete linkData(control);
    // Not a leak: the control owns the object as its parent.
    new AccessibleLinkData(control, std::move(address), std::move(open));
}

void notifyAccessibleCurrentItem(QWidget *control, int previous, int current)
{
    if (!QAccessible::isActive())
        return;
    // A negative index stands for no item. Going from 2 to 5 sends the removal for 2, then
    // selection and focus for 5; going from 2 to -1 sends the removal alone.
    if (previous >= 0 && previous != current) {
        QAccessibleEvent event(control, QAccessible::SelectionRemove);
        event.setChild(previous);
        QAccessible::updateAccessibility(&event);
    }
    if (current < 0)
        return;
    QAccessibleEvent selection(control, QAccessible::Selection);
    selection.setChild(current);
    QAccessible::updateAccessibility(&selection);
    // Without the keyboard focus the new item is announced as selected only, so a change in the
    // background does not draw the reader's focus away.
    if (control->hasFocus()) {
        QAccessibleEvent focus(control, QAccessible::Focus);
        focus.setChild(current);
        QAccessible::updateAccessibility(&focus);
    }
}

void notifyAccessibleFocusIn(QWidget *control)
{
    if (!QAccessible::isActive())
        return;
    // The toolkit announces the focus on the control after its focus-in handler: the item's
    // announcement comes later, so the item is what is heard last.
    QMetaObject::invokeMethod(
        control,
        [control] {
            auto *items = dynamic_cast<AccessibleItems *>(control);
            // This runs later from the event loop, when the focus may have moved on, so everything
            // is looked up again. If the control is destroyed before that, Qt drops the call,
            // because the control is its context object.
            if (!items || !control->hasFocus() || !QAccessible::isActive())
                return;
            for (int i = 0; i < items->accessibleItemCount(); ++i) {
                if (items->accessibleItemSelected(i)) {
                    QAccessibleEvent focus(control, QAccessible::Focus);
                    focus.setChild(i);
                    QAccessible::updateAccessibility(&focus);
                    // Only the first selected item is announced as the focus; with none selected,
                    // the control's own announcement stands.
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}

void notifyAccessibleItemsChanged(QWidget *control)
{
    if (!QAccessible::isActive())
        return;
    // The old item interfaces go before the event, so a client that answers it by reading the
    // children gets new ones. A control with another kind of interface has none to forget and
    // sends only the event.
    if (auto *iface = dynamic_cast<ItemsControlAccessible *>(QAccessible::queryAccessibleInterface(control)))
        iface->forgetItems();
    QAccessibleEvent event(control, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}
