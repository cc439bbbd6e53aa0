#pragma once
// Assistive technology support for the owner-drawn controls. A control whose items it paints
// itself (the tabs of a tab control, the rows of a grid) implements AccessibleItems; the
// platform's accessibility factory then exposes it with the given role and one child per item,
// named by the item's text. Labels are exposed as static text named by their shown caption.

#include <QAccessible>
#include <QRect>
#include <QString>

class AccessibleItems
{
public:
    virtual ~AccessibleItems() = default;
    virtual QAccessible::Role accessibleRole() const = 0;
    virtual QAccessible::Role accessibleItemRole() const = 0;
    virtual int accessibleItemCount() const = 0;
    virtual QString accessibleItemText(int index) const = 0;
    /// The item's rectangle in the control's coordinates; empty when it is not on show.
    virtual QRect accessibleItemRect(int index) const = 0;
    virtual bool accessibleItemSelected(int index) const = 0;
};

/// Installs the factory once; every control that needs it calls this from its constructor.
void installAccessibility();
