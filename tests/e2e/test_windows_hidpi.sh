#!/usr/bin/env bash
# autorun.exe under Wine on a dense screen: the demo disc at 96 and at 144 dots per inch (the
# prefix's HKCU\Control Panel\Desktop\LogPixels, set before the program starts; the program's
# manifest declares it aware of each monitor's density), each run checked by hidpi.sh: at 144 the
# list's picture and the banner are 1.5 times as large and drawn from their source pixels (the
# picture keeps its source's detail, the banner is enlarged smoothly), the About box's client
# area is 1.5 times as large and its text is read back by OCR, and the window's words are 1.35
# to 1.65 times as wide as at 96.
# Skipped (status 77) when Wine, the mingw-w64 compiler or AUTORUN_EXE is missing.
# Usage: test_windows_hidpi.sh AUTORUN_EXE DEMO_DISC WORKDIR
set -uo pipefail
exe=$1 demo=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/kit.sh"
. "$here/wine.sh"
. "$here/hidpi.sh"
if [ ! -f "$exe" ]; then
    echo "SKIP: $exe is missing (it is built apart, for Windows)"
    exit $E2E_SKIP
fi
wine_need_tools
kit_need_tools tesseract convert import xwininfo python3
rm -rf "$work"
e2e_setup "$work"
wine_setup

disc="$work/disc"
mkdir -p "$disc"
cp -R "$demo/." "$disc/"
hidpi_lay_out "$disc"
cp "$exe" "$disc/autorun.exe"

for dpi in 96 144; do
    _wine wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f ||
        e2e_fail "could not set LogPixels to $dpi (see $E2E_WORK/wine.log)"
    scale=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
    wine_start "$disc/autorun.exe"
    win=$(wine_wait_window Install)
    hidpi_check_window "$win" "$scale" "dpi-$dpi"
    hidpi_check_about "$win" "$scale" "dpi-$dpi-about"
    wine_key "$win" alt+c
    e2e_wait_exit "$E2E_PID"
    [ "$E2E_STATUS" = 0 ] || e2e_fail "autorun.exe ended with status $E2E_STATUS at $dpi dots per inch"
done
hidpi_compare_widths dpi-96 dpi-144
echo "PASS"
