#include "platform/controls/accessibility.h"

#include "platform/controls/label.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

class ItemAccessible : public QAccessibleInterface
{
public:
    ItemAccessible(QWidget *control, int index)
        : m_control(control)
        , m_index(index)
    {}

    bool isValid() const override { return items() && m_index < items()->accessibleItemCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_control ? m_control->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_control); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Description))
            return QString();
        return items()->accessibleItemText(m_index);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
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
        const bool selected = items()->accessibleItemSelected(m_index);
        s.selected = selected;
        s.focused = selected && m_control->hasFocus();
        s.invisible = items()->accessibleItemRect(m_index).isEmpty();
        s.offscreen = s.invisible;
        return s;
    }

private:
    AccessibleItems *items() const { return m_control ? dynamic_cast<AccessibleItems *>(m_control.data()) : nullptr; }
    QPointer<QWidget> m_control;
    int m_index;
};

class ItemsControlAccessible : public QAccessibleWidget
{
public:
    ItemsControlAccessible(QWidget *control, AccessibleItems *items)
        : QAccessibleWidget(control, items->accessibleRole())
        , m_items(items)
    {}
    ~ItemsControlAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return m_items->accessibleItemCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto found = m_children.constFind(index);
        if (found != m_children.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *item = new ItemAccessible(widget(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        for (int i = 0; i < childCount(); ++i) {
            if (m_items->accessibleItemSelected(i))
                return child(i);
        }
        return nullptr;
    }

private:
    AccessibleItems *m_items;
    mutable QHash<int, QAccessible::Id> m_children;
};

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

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *items = dynamic_cast<AccessibleItems *>(widget))
        return new ItemsControlAccessible(widget, items);
    if (auto *label = qobject_cast<TLabel *>(widget))
        return new LabelAccessible(label);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}
