#include "platform/richtext/fontfamilies.h"

#include <fontconfig/fontconfig.h>

#include <QHash>

#include <memory>
#include <mutex>

namespace {

struct PatternDeleter
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The family of the font fontconfig would choose for a request naming only `family` (none:
// what it chooses for a request that names no family at all).
QString chosenFamily(const QString &family)
{
    Pattern request(FcPatternCreate());
    if (!request)
        return {};
    const QByteArray name = family.toUtf8();
    if (!family.isEmpty())
        FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    const Pattern font(FcFontMatch(nullptr, request.get(), &result));
    FcChar8 *chosen = nullptr;
    if (!font || FcPatternGetString(font.get(), FC_FAMILY, 0, &chosen) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(chosen));
}

} // namespace

QString installedFamilyFor(const QString &family)
{
    static std::mutex mutex;
    static QHash<QString, QString> known;
    static QString defaultFamily;
    static bool defaultKnown = false;

    const QString key = family.trimmed();
    if (key.isEmpty())
        return {};
    const std::lock_guard lock(mutex);
    if (const auto found = known.constFind(key.toCaseFolded()); found != known.cend())
        return *found;
    // Documents come from outside: past this many names, a new one gets no stand-in rather
    // than another fontconfig search and another entry kept for the life of the process.
    constexpr qsizetype kMostNames = 512;
    if (known.size() >= kMostNames)
        return {};
    if (!defaultKnown) {
        defaultFamily = chosenFamily(QString());
        defaultKnown = true;
    }
    const QString chosen = chosenFamily(key);
    QString answer;
    if (chosen.compare(key, Qt::CaseInsensitive) == 0)
        answer = chosen; // installed
    else if (!chosen.isEmpty() && chosen != defaultFamily)
        answer = chosen; // a stand-in named by the alias rules
    known.insert(key.toCaseFolded(), answer);
    return answer;
}
