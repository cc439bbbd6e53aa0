#!/usr/bin/env bash
# The demo disc heard through Orca, the screen reader (orca_speech.py): Orca starts first, on a
# session bus and an accessibility bus of the test's own, with speech, braille and sound off and
# its settings in the work folder; then the launcher starts, as when a blind user inserts a disc,
# and what Orca says to each key is checked. MODE "program" runs the built launcher beside the
# disc's files; MODE "kit" packs the disc with autorun-pack and runs the kit's launcher in an
# empty root (kit.sh), which reaches the buses through their sockets alone. Every daemon the
# test started is ended.
# Usage: test_screen_reader.sh MODE PROGRAM DEMO_DISC WORKDIR ABOUT_ADDRESS BANNER_ADDRESS...
# (PROGRAM is autorun for "program", autorun-pack for "kit"; ABOUT_ADDRESS is the About box's
# link line, and the banner shows one of the BANNER_ADDRESSes.) MODE "german" runs the built launcher
# on the disc in four languages (examples/languages) for a German reader (LANG=de_DE.UTF-8), and
# Orca must speak the window and the buttons by their German names (ABOUT_ADDRESS is not used).
set -uo pipefail
mode=$1 program=$2 demo=$3 work=$4 about_address=$5
shift 5
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/kit.sh"
kit_need_tools orca bwrap
# Orca is Debian's Python program: it needs Debian's Python, not another one first on PATH.
python=/usr/bin/python3
"$python" -c 'import pyatspi' >/dev/null 2>&1 || {
    echo "SKIP: python3-pyatspi is not installed (bash scripts/deps.sh installs what the tests need)"
    exit 77
}

rm -rf "$work"
e2e_setup "$work"
# Orca, the buses and the toolkits keep their settings in memory and their files in the work
# folder; the desktop's settings store (dconf) is not running here.
export GSETTINGS_BACKEND=memory XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache"
e2e_start_accessibility

case $mode in
program | german)
    disc="$work/disc"
    e2e_lay_out_disc "$demo" "$disc" "$program"
    ;;
kit)
    disc="$work/kit"
    "$program" "$demo" "$disc" >"$work/pack.log" 2>&1 || e2e_fail "autorun-pack failed: $(cat "$work/pack.log")"
    ;;
*) e2e_fail "unknown mode $mode" ;;
esac

script_argument=$about_address
[ "$mode" != german ] || script_argument=--german
"$python" "$(dirname "$0")/orca_speech.py" "$work" "$work/orca-ready" "$script_argument" "$@" \
    {E2E_LOCK_FD}>&- &
reader=$!
E2E_PIDS="$E2E_PIDS $reader"
orca_listens() {
    kill -0 "$reader" 2>/dev/null || return 2
    [ -e "$work/orca-ready" ]
}
_e2e_wait_while_alive 120 orca_listens || e2e_fail "Orca did not start (see $work/orca-debug.log)"

# The launcher starts as a user starts it: no setting of the test's tells it to be accessible;
# it finds the screen reader through the session bus.
if [ "$mode" = program ]; then
    e2e_start "$disc"
elif [ "$mode" = german ]; then
    LANG=de_DE.UTF-8 e2e_start "$disc"
else
    KIT_ENV=("DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS")
    mount=/media/cdrom
    kit_empty_root "$mount" "$disc" / -- --bind "$E2E_SOCKETS" "$E2E_SOCKETS" "$mount/autorun"
fi
caption=Install
[ "$mode" != german ] || caption=Installation
win=$(e2e_wait_window "$caption")

status=0
wait "$reader" || status=$?
E2E_PIDS=${E2E_PIDS/ $reader/}
[ "$status" = 0 ] || e2e_fail "Orca did not say what it should (see $work/orca-debug.log)"
e2e_screenshot "$win" "$work/screen-reader.png"
echo "PASS"
