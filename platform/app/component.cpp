/*
 * Searches an object tree recursively for a name, upper-casing the wanted name once and each
 * child's name as it is visited.
 */
#include "platform/app/component.h"

#include "platform/text/bytes.h"

#include <QWidget>

namespace {

QObject *findAmong(const QObject *owner, const std::string &wanted)
{
    for (QObject *child : owner->children()) {
        if (UpperCase(fromQString(child->objectName())) == wanted)
            return child;
        const auto *widget = qobject_cast<const QWidget *>(child);
        // Comes after the name comparison, so a child window can itself be found while its
        // contents are skipped.
        if (widget && widget->isWindow())
            continue;
        if (QObject *found = findAmong(child, wanted))
            return found;
    }
    return nullptr;
}

} // namespace

QObject *FindComponent(const QObject *owner, const std::string &name)
{
    if (!owner || name.empty())
        return nullptr;
    return findAmong(owner, UpperCase(name));
}
