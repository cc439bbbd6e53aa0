#!/usr/bin/env bash
# The launcher on a dense screen: the demo disc at Qt's scale of 1 and of 1.5 (QT_SCALE_FACTOR,
# as 144 dots per inch), and with the desktop's font resolution at 144 dots per inch (Xft.dpi in
# the X server's resources, as GNOME and KDE set it for a scale of 150%), each run checked by
# hidpi.sh: the list's picture and the banner are
# 1.5 times as large and drawn from their source pixels (the picture keeps its source's detail,
# the banner is enlarged smoothly), the About box's client area is 1.5 times as large and its
# text is read back by OCR, and the window's words are 1.35 to 1.65 times as wide as at a
# scale of 1. MODE "program" runs the built launcher beside the disc's files; MODE "kit" packs the
# disc with autorun-pack and runs the kit's launcher in an empty root (kit.sh).
# Usage: test_hidpi.sh MODE PROGRAM DEMO_DISC WORKDIR
# (PROGRAM is autorun for "program", autorun-pack for "kit".)
set -uo pipefail
mode=$1 program=$2 demo=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/kit.sh"
. "$here/hidpi.sh"
kit_need_tools tesseract convert import xwininfo python3
[ "$mode" != kit ] || kit_need_tools bwrap
rm -rf "$work"
e2e_setup "$work"

source_disc="$work/source"
rm -rf "$source_disc"
mkdir -p "$source_disc"
cp -R "$demo/." "$source_disc/"
hidpi_lay_out "$source_disc"
case $mode in
program)
    disc="$work/disc"
    e2e_lay_out_disc "$source_disc" "$disc" "$program"
    ;;
kit)
    disc="$work/kit"
    "$program" "$source_disc" "$disc" >"$work/pack.log" 2>&1 || e2e_fail "autorun-pack failed: $(cat "$work/pack.log")"
    ;;
*) e2e_fail "unknown mode $mode" ;;
esac

for run in scale-1 scale-1.5 xft-144; do
    scale=1.5
    environment=("QT_SCALE_FACTOR=${run#scale-}")
    case $run in
    scale-1) scale=1 ;;
    xft-144)
        environment=()
        xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t144\n' ||
            e2e_fail "cannot set the X server's resources"
        ;;
    esac
    if [ "$mode" = program ]; then
        env "${environment[@]}" "$disc/autorun" >"$E2E_WORK/autorun.log" 2>&1 {E2E_LOCK_FD}>&- &
        E2E_PID=$!
        E2E_PIDS="$E2E_PIDS $E2E_PID"
    else
        KIT_ENV=("${environment[@]}")
        kit_empty_root /media/cdrom "$disc" / -- /media/cdrom/autorun
    fi
    win=$(e2e_wait_window Install)
    hidpi_check_window "$win" "$scale" "$run"
    hidpi_check_about "$win" "$scale" "$run-about"
    kit_close "$win"
done
hidpi_compare_widths scale-1 scale-1.5
hidpi_compare_widths scale-1 xft-144
echo "PASS"
