// Stand-in families on Windows: the fonts documents name are mostly installed; for one that is
// not, Windows' own font substitutes (the registry's FontSubstitutes: Helvetica -> Arial,
// Times -> Times New Roman, ...) name the family in its place when that one is installed.

#include "platform/richtext/fontfamilies_p.h"

#include <QFontDatabase>

#include <windows.h>

namespace {

// The substitute Windows lists for family ("Name" or "Name,charset"), without its charset.
QString registrySubstitute(const QString &family)
{
    const std::wstring name = family.toStdWString();
    wchar_t value[LF_FACESIZE * 2] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
            name.c_str(), RRF_RT_REG_SZ, nullptr, value, &size)
        != ERROR_SUCCESS)
        return QString();
    const QString substitute = QString::fromWCharArray(value);
    return substitute.left(substitute.indexOf(QLatin1Char(','))).trimmed();
}

} // namespace

QString systemFamilyFor(const QString &family)
{
    if (QFontDatabase::hasFamily(family))
        return family;
    const QString substitute = registrySubstitute(family);
    if (!substitute.isEmpty() && QFontDatabase::hasFamily(substitute))
        return substitute;
    return QString();
}
