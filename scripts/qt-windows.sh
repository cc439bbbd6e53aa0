#!/usr/bin/env bash
# Builds the Qt that autorun.exe links against: Debian's own qt6-base source, cross-compiled
# with mingw-w64 into a static, minimal Qt (Core, Gui, Widgets, the windows platform plugin and
# the native style; nothing else). Debian has no Qt for mingw, hence this script.
#
# The result goes into a cache folder outside the source tree, keyed by the Qt version, this
# script's options and the changes it makes to Qt's source, and is reused as long as it is there:
#   ${AUTORUN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/autorun}/qt-<version>-mingw-<key>/
# Prints that folder (the Qt prefix) as its last line. About 25 minutes on two cores the
# first time, under nice; then nothing.
#
#   scripts/qt-windows.sh            build when missing, print the prefix
#   scripts/qt-windows.sh --prefix   print the prefix it would use, build nothing
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

# The host tools (moc, rcc, uic) come from Debian's qt6-base-dev, so the source must be the
# same version exactly.
version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
upstream="${version%%+*}"
upstream="${upstream#*:}"

toolchain_src="$here/cmake/mingw-w64-x86_64.cmake"

# Everything the launcher does not use is left out: other modules, OpenGL, Direct2D and the
# DirectWrite font database (GDI's serves; Qt references the DirectWrite one without building it
# when Direct2D is left out), image formats other than BMP, PNG, JPEG (pictures in documents)
# and ICO, ICU (code pages come from Windows itself), regular expressions, dialogs it never
# shows, and widgets and services it never uses (graphics view, main windows, style sheets, the
# HTML reader, the MIME database, processes, time zones, calendars other than the Gregorian...).
# The native style refers to item views, combo and spin boxes without guards: they stay.
options=(
    -static -release -optimize-size
    -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
    -qt-host-path /usr
    -nomake examples -nomake tests
    -no-icu -no-opengl -no-dbus -no-freetype -no-fontconfig -no-zstd
    -qt-libjpeg -no-gif -qt-libpng -qt-zlib -qt-pcre -qt-harfbuzz
    -no-feature-network -no-feature-sql -no-feature-xml -no-feature-testlib
    -no-feature-printsupport -no-feature-concurrent
    -no-feature-tabletevent -no-feature-direct2d -no-feature-directwrite3 -no-feature-vulkan
    -no-feature-sessionmanager
    -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
    -no-feature-filedialog -no-feature-colordialog -no-feature-fontdialog -no-feature-inputdialog
    -no-feature-errormessage -no-feature-progressdialog -no-feature-wizard
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-mdiarea
    -no-feature-lcdnumber -no-feature-dial -no-feature-keysequenceedit -no-feature-undoview
    -no-feature-movie -no-feature-imageformat_ppm -no-feature-imageformat_xbm
    -no-feature-graphicsview -no-feature-graphicseffect -no-feature-style-stylesheet -no-feature-mimetype
    -no-feature-completer -no-feature-fontcombobox -no-feature-toolbox
    -no-feature-dockwidget -no-feature-whatsthis -no-feature-gestures -no-feature-sharedmemory
    -no-feature-systemsemaphore -no-feature-process
    -no-feature-mainwindow -no-feature-toolbar -no-feature-menubar -no-feature-statusbar
    -no-feature-splitter -no-feature-splashscreen -no-feature-style-fusion -no-feature-systemtrayicon
    -no-feature-texthtmlparser -no-feature-cssparser -no-feature-filesystemwatcher
    -no-feature-filesystemmodel -no-feature-timezone -no-feature-regularexpression
    -no-feature-hijricalendar -no-feature-jalalicalendar -no-feature-islamiccivilcalendar
)
# Each function and datum in a section of its own, so that linking autorun.exe with --gc-sections
# drops the parts of Qt that nothing reaches.
cmake_args=(
    "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections"
    "-DCMAKE_CXX_FLAGS=-ffunction-sections -fdata-sections"
)

# Changes to Qt's source that change what it builds, so part of the cache key:
# - double-conversion lowers ASCII letters itself instead of through std::locale::classic();
# - the style's built-in pictures for file and font dialogs, drives, media players and dialog
#   buttons are left out, and the 128-pixel sizes of the rest (the launcher shows none of them;
#   Windows' own theme supplies the ones a message box shows);
# - a widget's flags for the object tree dump are written without std::stringstream;
# - a window that is not an OpenGL surface is placed without first asking Direct3D 9 which
#   graphics adapter drives which screen (the probe moves OpenGL windows to the screen of the
#   adapter that can draw them on two-adapter laptops; this Qt has no OpenGL, and the probe
#   loads the graphics driver's Direct3D part when the first window is made: about 0.3 s under
#   Wine);
# - a font request that the installed fonts do not meet exactly (a family the system lacks, a
#   bitmap font at a size it does not have) reads the faces of the families whose names begin
#   with the requested one (a typographic family's members, as "Segoe UI Semibold" of "Segoe
#   UI"), not of every installed family: the names of each face of each family, read from the
#   font files, took about 0.15 s under Wine with a Debian desktop's fonts. English names of
#   families with localized names are read with the family list, as before.
# Either the first or the third alone pulls libstdc++'s locale machinery and streams
# (0.7 MB) into every program.
unused_style_pictures='cdr|computer|desktop|dirclosed|dirlink|diropen|dvd|file|filecontents|fileinfo|filelink|floppy|harddrive|networkdrive|newdirectory|parentdir|trash|viewdetailed|viewlist|standardbutton-(apply|cancel|clear|close|delete|help|no|ok|open|save|yes)|fontbitmap|fonttruetype|fusion_groupbox|media-[a-z-]+|refresh|stop'
# The font database's reading of the faces of families a request does not find.
font_aliases_source="$(cat <<'QT_SOURCE'
bool QWindowsFontDatabase::populateFamilyAliases(const QString &missingFamily)
{
    if (m_hasPopulatedAliases)
        return false;
    static QSet<QString> looked; // the font database's lock is held
    const QString key = missingFamily.toCaseFolded();
    if (looked.contains(key))
        return false;
    looked.insert(key);
    bool populated = false;
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (family.startsWith(missingFamily, Qt::CaseInsensitive)) {
            populateFamily(family);
            populated = true;
        }
    }
    if (missingFamily.isEmpty())
        m_hasPopulatedAliases = true;
    return populated;
}
QT_SOURCE
)"
change_source() {
    local src="$1"
    perl -0pi -e 's/static const std::ctype<char>& cType =\s*std::use_facet<std::ctype<char> >\(std::locale::classic\(\)\);\s*return cType.tolower\(ch\);/return (ch >= '"'"'A'"'"' && ch <= '"'"'Z'"'"') ? static_cast<char>(ch - '"'"'A'"'"' + '"'"'a'"'"') : ch;/' \
        "$src/src/3rdparty/double-conversion/double-conversion/string-to-double.cc"
    grep -q "ch - 'A' + 'a'" "$src/src/3rdparty/double-conversion/double-conversion/string-to-double.cc"
    grep -Eq "\"styles/images/($unused_style_pictures)-[0-9]+\.png\"" "$src/src/widgets/CMakeLists.txt"
    sed -Ei "/\"styles\/images\/($unused_style_pictures)-[0-9]+\.png\"/d; /\"styles\/images\/[a-z_-]+-128\.png\"/d" "$src/src/widgets/CMakeLists.txt"
    perl -0pi -e 's|        std::stringstream s;\n        s << .<.\n          << q->width\(\) << .x. << q->height\(\)\n          << std::showpos << q->x\(\) << q->y\(\)\n          << .>.;\n        flags \+= s.str\(\);|        const auto withSign = [](int n) { return (n < 0 ? std::string() : std::string(1, \x27+\x27)) + std::to_string(n); };\n        flags += \x27<\x27 + std::to_string(q->width()) + \x27x\x27 + std::to_string(q->height()) + withSign(q->x()) + withSign(q->y()) + \x27>\x27;|' \
        "$src/src/widgets/kernel/qwidget.cpp"
    ! grep -q "std::stringstream" "$src/src/widgets/kernel/qwidget.cpp"
    perl -0pi -e 's|(    if \(!w \|\| w->type\(\) != Qt::Window)\)\n        return orgPos;\n\n    // Workaround for QTBUG-50371|$1 \|\| w->surfaceType() != QSurface::OpenGLSurface)\n        return orgPos;\n\n    // Workaround for QTBUG-50371|' \
        "$src/src/plugins/platforms/windows/qwindowswindow.cpp"
    grep -q "w->surfaceType() != QSurface::OpenGLSurface)" "$src/src/plugins/platforms/windows/qwindowswindow.cpp"
    ALIASES="$font_aliases_source" perl -0pi -e 's/bool QWindowsFontDatabase::populateFamilyAliases\(const QString &missingFamily\)\n\{\n.*?\n\}\n/$ENV{ALIASES}\n/s; s|#include <QtCore/QStandardPaths>\n|#include <QtCore/QStandardPaths>\n#include <QtCore/QSet>\n|' \
        "$src/src/gui/text/windows/qwindowsfontdatabase.cpp"
    grep -q "static QSet<QString> looked;" "$src/src/gui/text/windows/qwindowsfontdatabase.cpp"
}
key="$( (echo "$version"; printf '%s\n' "${options[@]}" "${cmake_args[@]}"; cat "$toolchain_src"; declare -f change_source; echo "$unused_style_pictures"; echo "$font_aliases_source") | sha256sum | cut -c1-12)"
cache="${AUTORUN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/autorun}"
prefix="$cache/qt-$upstream-mingw-$key"

if [ "${1:-}" = "--prefix" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ]; then
    echo "qt-windows: cached in $prefix"
    echo "$prefix"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

# apt-get source needs a deb-src entry; Debian 12 ships none.
if ! apt-get source --print-uris -qq "qt6-base=$version" >/dev/null 2>&1; then
    echo "qt-windows: adding a deb-src entry for Debian's source packages"
    $sudo tee /etc/apt/sources.list.d/autorun-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $sudo apt-get update -qq
fi

work="$cache/qt-$upstream-mingw-$key.work"
if [ -f "$work/build/build.ninja" ] && [ -f "$prefix/mingw-w64-x86_64.cmake" ]; then
    # A build that was cut short (a session's end, a reboot) goes on where it stopped.
    echo "qt-windows: resuming the build in $work"
else
    rm -rf "$work" "$prefix"
    mkdir -p "$work" "$prefix"
    echo "qt-windows: building Qt $version for Windows into $prefix (about 25 minutes the first time)"
    (cd "$work" && apt-get source -qq "qt6-base=$version" >/dev/null)
    src="$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)"
    change_source "$src"
    # Fixes for building with parts left out; they change nothing in a build that succeeds, so
    # they are not part of the key.
    # Configure asks for PCRE2 even when regular expressions, its only user, are left out.
    sed -i 's|^set_package_properties(WrapPCRE2 PROPERTIES TYPE REQUIRED)$|# (PCRE2 is needed only for regular expressions)|' \
        "$src/src/corelib/configure.cmake"
    # The compatibility functions of removed API include the tool bar's and menu bar's headers
    # whether or not Qt has them.
    perl -0pi -e 's|(#include "qtoolbar.h"\n.*?)(#include "qmenubar.h"\n.*?)(// #include <qotherheader.h>)|#if QT_CONFIG(toolbar)\n$1#endif\n#if QT_CONFIG(menubar)\n$2#endif\n$3|s' \
        "$src/src/widgets/compat/removed_api.cpp"
    grep -q "^#if QT_CONFIG(menubar)" "$src/src/widgets/compat/removed_api.cpp"
    # The native style draws tool bars whether or not Qt has them.
    perl -0pi -e 's|(    case CE_ToolBar:\n.*?        break;\n)(#if QT_CONFIG\(dockwidget\))|#if QT_CONFIG(toolbar)\n$1#endif\n$2|s' \
        "$src/src/plugins/styles/windowsvista/qwindowsvistastyle.cpp"
    grep -q "^#if QT_CONFIG(toolbar)" "$src/src/plugins/styles/windowsvista/qwindowsvistastyle.cpp"
    # The native style includes the input dialog's header whether or not Qt has the dialog.
    sed -i 's|^#include <qinputdialog.h>$|#if QT_CONFIG(inputdialog)\n#include <qinputdialog.h>\n#endif|' \
        "$src/src/plugins/styles/windowsvista/qwindowsvistastyle_p_p.h"

    # The installed Qt keeps the toolchain file's absolute path: keep a copy beside it.
    cp "$toolchain_src" "$prefix/mingw-w64-x86_64.cmake"

    mkdir -p "$work/build"
    (cd "$work/build" && "$src/configure" -prefix "$prefix" "${options[@]}" -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${cmake_args[@]}" >"$work/configure.log" 2>&1) ||
        { tail -n 40 "$work/configure.log"; echo "qt-windows: configure failed (log: $work/configure.log)" >&2; exit 1; }
fi
cd "$work/build"

# The platform plugin first: it needs Core and Gui, so a fault there shows early.
start=$(date +%s)
nice -n 10 cmake --build . --parallel "$(nproc)" --target QWindowsIntegrationPlugin
nice -n 10 cmake --build . --parallel "$(nproc)"
cmake --install . >/dev/null
echo "qt-windows: built in $(($(date +%s) - start)) s"

cd "$cache"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
