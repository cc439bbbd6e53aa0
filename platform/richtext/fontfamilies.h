#pragma once
// The installed font family that stands in for a family a document names. Documents written
// on Windows name Arial, Times New Roman, Courier New and the like; fontconfig's alias rules
// name the installed families drawn to the same measurements (Liberation, Nimbus, ...), so
// lines break where the author saw them break. Qt finds those only through its fallback
// search, which also adds the generic family of the font's style hint and so lets the
// default serif or sans win over the stand-in (Times New Roman shown in DejaVu Serif).

#include <QString>

/// The family to ask for: `family` when it is installed, else the family fontconfig's rules
/// put in its place, or an empty string when they know nothing better than the default font
/// for a name they do not know (then the caller's style hint should decide). Remembered per
/// name for the life of the process, for the first 512 names (later new names get an empty
/// string); safe from any thread.
QString installedFamilyFor(const QString &family);
