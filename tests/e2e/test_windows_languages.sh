#!/usr/bin/env bash
# autorun.exe under Wine on the disc in four languages (examples/languages) for a German user:
# Wine takes the user's preferred UI language from the locale (LANG=de_DE.UTF-8), the launcher
# opens install.de.lis with its German words (the window's caption "Installation", the German
# document read back by OCR) and Alt+S, the access key of "&Schließen", closes it.
# Usage: test_windows_languages.sh AUTORUN_EXE LANGUAGES_DISC WORKDIR
set -uo pipefail
exe=$1 source=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/kit.sh"
. "$here/wine.sh"
if [ ! -f "$exe" ]; then
    echo "SKIP: $exe is missing (it is built apart, for Windows)"
    exit $E2E_SKIP
fi
wine_need_tools
kit_need_tools tesseract convert import
locale -a 2>/dev/null | grep -qix 'de_DE.utf8' || {
    echo "SKIP: the locale de_DE.UTF-8 is not generated (bash scripts/deps.sh generates it)"
    exit $E2E_SKIP
}
rm -rf "$work"
e2e_setup "$work"
wine_setup

disc="$work/disc"
mkdir -p "$disc"
cp -R "$source/." "$disc/"
cp "$exe" "$disc/autorun.exe"

_german_document() {
    import -window "$1" "$work/de.png" 2>/dev/null && convert "$work/de.png" -resize 300% "$work/de.ocr.png" &&
        tesseract "$work/de.ocr.png" - 2>/dev/null | tr -d ' \n' | grep -q findetdieDateien
}
LANG=de_DE.UTF-8 wine_start "$disc/autorun.exe"
win=$(wine_wait_window Installation)
e2e_wait_for 60 _german_document "$win" || e2e_fail "the German document is not drawn (OCR of $work/de.png)"
echo "ok: install.de.lis with the German words ($work/de.png)"
wine_key "$win" alt+s
e2e_wait_exit "$E2E_PID"
echo "ok: Alt+S closes the German window"
echo "PASS"
