#pragma once
// The system's answer behind installedFamilyFor: fontconfig's alias rules
// (fontfamilies_fontconfig.cpp), or Windows' own fonts and font substitutes
// (fontfamilies_windows.cpp).

#include <QString>

/// `family` when it is installed, else the family the system's rules put in its place, else an
/// empty string. Called once per name, under installedFamilyFor's lock.
QString systemFamilyFor(const QString &family);
