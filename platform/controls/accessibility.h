#pragma once
// Assistive technology support for the owner-drawn controls. A control whose items it paints
// itself (the tabs of a tab control, the rows of a grid, the links of a document) implements
// AccessibleItems; the platform's accessibility factory then exposes it with the given role and
// one child per item, named by the item's text, followed by its child controls when it keeps
// them (a tab control's pages). A rich-text pane is also read as text (characters, lines,
// caret); labels are static text named by their shown caption, pictures are graphics named by
// their accessible name, and a control made a link with setAccessibleLink is a link named by
// its address that assistive technology can open. A form is a frame named by its caption and
// active while it is; panels and scroll boxes are panels (a screen reader takes the nearest
// frame above the focus for its window).

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

class AccessibleItems
{
public:
    virtual ~AccessibleItems() = default;
    virtual QAccessible::Role accessibleRole() const = 0;
    virtual QAccessible::Role accessibleItemRole() const = 0;
    virtual int accessibleItemCount() const = 0;
    virtual QString accessibleItemText(int index) const = 0;
    /// Read after the item's name (a link's address); empty for none.
    virtual QString accessibleItemDescription(int) const { return QString(); }
    /// The item's rectangle in the control's coordinates; empty when it is not on show.
    virtual QRect accessibleItemRect(int index) const = 0;
    virtual bool accessibleItemSelected(int index) const = 0;
    /// Whether assistive technology can activate an item (its "press" action does).
    virtual bool accessibleItemsActivate() const { return false; }
    virtual void accessibleItemActivate(int) {}
    /// Whether the control's child controls follow its items in the tree.
    virtual bool accessibleKeepsControls() const { return false; }
};

/// Installs the factory once; every control that needs it calls this from its constructor.
void installAccessibility();

/// Makes control a link for assistive technology, named by address() and opened by open();
/// call before the control is first shown. Both functions live as long as the control.
void setAccessibleLink(QWidget *control, std::function<QString()> address, std::function<void()> open);

/// Tells assistive technology that the current item of control moved from one item to
/// another (either may be -1): the old item is no longer selected, the new one is, and it
/// takes the focus when the control has it. Nothing happens while no client listens.
void notifyAccessibleCurrentItem(QWidget *control, int previous, int current);

/// Call from the control's focusInEvent: once the toolkit has announced the control itself,
/// assistive technology hears that the focus is on its selected item.
void notifyAccessibleFocusIn(QWidget *control);

/// Tells assistive technology that the items of control changed (count and names).
void notifyAccessibleItemsChanged(QWidget *control);
