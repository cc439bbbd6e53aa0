#pragma once
// autorun-pack: a disc folder (install.lis and the files it names) made into a disc that runs
// on any x86-64 Linux with an X11 display and nothing installed, and on Windows. The result
// holds the folder's files unchanged; beside them the kit's root program `autorun` and the
// folder .autorun-kit with the launcher, every shared library it loads (the C library and the
// dynamic loader included), Qt's xcb platform plugin and image format plugins, fonts (with the
// characters of the disc's texts that they lack, cut out of this machine's fonts) and a
// fontconfig configuration; and, when the Windows launcher is built, `autorun.exe` and the
// `autorun.inf` that makes Windows offer it and show the disc's icon and label. Without the
// Windows launcher the disc is for Linux alone, and the log says so. OUTPUT is a folder, or an
// ISO 9660 image (Rock Ridge + Joliet, written by xorriso) when its name ends in ".iso".
// Everything is checked before anything is written; the result is built aside and moved into
// place only when complete, so a failure leaves nothing behind and overwrites nothing.

#include "checker/kitfonts.h"
#include "checker/packbranding.h"
#include "checker/signing.h"

#include <string>
#include <vector>

struct PackOptions
{
    std::string source;
    std::string output;
    std::string label; // empty: from the source folder's name
    // The disc's own banner and About box (packbranding.h).
    BrandingOptions branding;
    // The characters of the disc's texts that the kit's fonts lack (CheckReport::textGaps): the
    // kit carries them, cut out of this machine's fonts.
    std::vector<ScriptGap> textGaps;
    // The author's signature on the disc's autorun.exe (signing.h); not given: unsigned.
    SigningOptions signing;
};

/// What the kit is made of: the pieces built with autorun and the host's Qt plugin folder.
struct KitParts
{
    std::string launcher; // the launcher program, linked to find its libraries in $ORIGIN/lib
    std::string start;    // the statically linked root program
    std::string plugins;  // Qt's plugin folder
    std::string icudata;  // ICU's data library with only what the launcher uses; empty: the host's
    std::string windows;  // the Windows launcher (a PE file); missing or empty: a disc for Linux alone
};

/// A volume label ISO 9660 allows: upper-case letters, digits and "_", at most 32 characters;
/// every other character becomes "_". Never empty ("DISC").
std::string isoLabel(const std::string &name);

/// Explorer shows at most 32 characters of autorun.inf's label=: empty when `label` (the
/// line's value) fits, otherwise the warning, with what Explorer will show. For the pack, which
/// writes the line, and the checker, which reads it on a disc.
std::string labelWarning(const std::string &label);

/// The error message for options that cannot be packed, or empty when they can (checks only,
/// writes nothing).
std::string checkPack(const PackOptions &options);

/// Makes this process draw text as the kit does: fontconfig's current configuration becomes
/// the kit's (the same rules, the host's copies of the kit's fonts first, then the host's own
/// configuration, then the kit's hinting). Call before the application object is made. Returns
/// an empty string, or what failed (the process keeps the host's configuration).
std::string useKitFonts();

/// From now on, an interrupted pack (SIGINT, SIGTERM, SIGHUP) removes what it has made before
/// the program ends by that signal. For the program that packs; call once, before pack().
void removeTemporariesOnInterrupt();

/// Packs; returns an empty string on success, otherwise the error (and nothing is written).
/// A `parts.windows` that exists but is not a Windows program is an error. Progress lines go
/// to `log`: what the disc holds, and whether it is for Linux alone.
std::string pack(const PackOptions &options, const KitParts &parts, std::vector<std::string> *log = nullptr);
