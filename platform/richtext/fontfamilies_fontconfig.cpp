// Stand-in families from fontconfig's alias rules.

#include "platform/richtext/fontfamilies_p.h"

#include <fontconfig/fontconfig.h>

#include <memory>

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

QString systemFamilyFor(const QString &family)
{
    // Called under installedFamilyFor's lock: the default is asked once.
    static const QString defaultFamily = chosenFamily(QString());
    const QString chosen = chosenFamily(family);
    if (chosen.compare(family, Qt::CaseInsensitive) == 0)
        return chosen; // installed
    if (!chosen.isEmpty() && chosen != defaultFamily)
        return chosen; // a stand-in named by the alias rules
    return QString();
}
