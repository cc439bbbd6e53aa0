#include "platform/richtext/fontfamilies.h"

#include "platform/richtext/fontfamilies_p.h"

#include <QHash>

#include <mutex>

QString installedFamilyFor(const QString &family)
{
    static std::mutex mutex;
    static QHash<QString, QString> known;

    const QString key = family.trimmed();
    if (key.isEmpty())
        return {};
    const std::lock_guard lock(mutex);
    if (const auto found = known.constFind(key.toCaseFolded()); found != known.cend())
        return *found;
    // Documents come from outside: past this many names, a new one gets no stand-in rather
    // than another search of the system's fonts and another entry kept for the life of the process.
    constexpr qsizetype kMostNames = 512;
    if (known.size() >= kMostNames)
        return {};
    const QString answer = systemFamilyFor(key);
    known.insert(key.toCaseFolded(), answer);
    return answer;
}
