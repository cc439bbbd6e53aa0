#!/usr/bin/env bash
# Install and More Info in the real program on the demo disc. The disc is laid out without
# execute permission, as discs are usually mounted: Install starts DiskTidy's setup script
# (its Linux one, SETUPEXE.LINUX) through the interpreter its first line names, with the
# arguments of its PARAMETERS, in the script's own folder, detached (the
# launcher keeps no child) and the launcher goes on taking input. More Info on a document
# whose name holds blanks, quotes, ";", "$(...)" and backquotes reaches the recording xdg-open
# as one intact argument, and nothing in the name is ever run. Before that, the keyboard alone
# opens the link in DiskTidy's document: Tab into the pane, Ctrl+Down, Enter. Started without
# XDG_RUNTIME_DIR (a root shell, a CI job), the launcher creates no runtime folder of its own,
# and what it starts gets the TMPDIR and XDG_RUNTIME_DIR it was started with.
# Usage: test_actions.sh AUTORUN DEMO_DISC WORKDIR
set -uo pipefail
autorun=$1 demo=$2 work=$3
. "$(dirname "$0")/lib.sh"
rm -rf "$work"
e2e_setup "$work"

disc="$work/disc"
e2e_lay_out_disc "$demo" "$disc" "$autorun"
find "$disc/setup" -type f -exec chmod a-x {} +

# DiskTidy's More Info for Linux becomes a document on the disc with a hostile name.
hostile="it's \"a b\";\$(touch pwned);\`touch pwned2\`&& touch pwned3.txt"
printf 'release notes\n' >"$disc/docs/$hostile"
HOSTILE_LINE="2,MOREINFO.LINUX,docs\\$hostile"$'\r' awk '
    $0 == "2,MOREINFO.LINUX,http://www.example.com/disktidy/linux/\r" { print ENVIRON["HOSTILE_LINE"]; next }
    { print }' "$demo/install.lis" >"$disc/install.lis"
grep -qF "$hostile" "$disc/install.lis" || e2e_fail "the catalogue was not changed"

export AUTORUN_DEMO_MARKER_DIR="$work/markers"
mkdir -p "$AUTORUN_DEMO_MARKER_DIR"
marker="$AUTORUN_DEMO_MARKER_DIR/disktidy.started"
# What the script reports: its name and its folder (the physical path: the program finds its
# own folder through the file system).
# and the arguments its PARAMETERS give, cut as Windows cuts them.
expected_marker=$(printf 'disktidy\n%s\n/lang=en\n/dir=Kestrova DiskTidy' "$(cd "$disc/setup/disktidy" && pwd -P)")
expected_opened=$(printf '%s\n--' "$(cd "$disc" && pwd -P)/docs/$hostile")

marker_is() { [ "$(cat "$marker" 2>/dev/null)" = "$expected_marker" ]; }
opened_is() { [ "$(e2e_opened)" = "$expected_opened" ]; }
no_children() { [ -z "$(ps --ppid "$E2E_PID" -o pid= 2>/dev/null)" ]; }

runtime=$XDG_RUNTIME_DIR
unset XDG_RUNTIME_DIR
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
e2e_start "$disc"
export XDG_RUNTIME_DIR=$runtime
unset TMPDIR
win=$(e2e_wait_window Install)
xdotool windowactivate --sync "$win"

# Install has the focus: four tabs reach the document pane, Ctrl+Down selects the document's
# link and Enter opens it.
link_opened() { [ "$(e2e_opened)" = "$(printf 'http://www.example.com/disktidy/\n--')" ]; }
xdotool key --delay 20 Tab Tab Tab Tab ctrl+Down Return
e2e_wait_for 20 link_opened || e2e_fail "the document's link was not opened by keyboard: $(e2e_opened)"
: >"$E2E_WORK/xdg-open.log"

# Install (Alt+I) on the first item, DiskTidy, which the first view shows.
xdotool key alt+i
e2e_wait_for 20 marker_is || e2e_fail "Install did not run DiskTidy's setup in its folder: $(cat "$marker" 2>&1)"
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the launcher ended after Install"
no_children || e2e_fail "the launcher keeps a child process: $(ps --ppid "$E2E_PID" -o pid=,stat=,args=)"

# The launcher still takes input: More Info reaches the opener with the name intact.
xdotool key alt+m
e2e_wait_for 20 opened_is || e2e_fail "More Info opened something else: $(e2e_opened)"
if [ -n "$(find "$work" "$PWD" -maxdepth 4 -name 'pwned*' 2>/dev/null)" ]; then
    e2e_fail "a command in the document's name was run"
fi

# Install again starts the setup again.
rm -f "$marker"
xdotool key alt+i
e2e_wait_for 20 marker_is || e2e_fail "the second Install did not run the setup"
e2e_wait_for 20 no_children || e2e_fail "the launcher keeps a child process after the second Install"

[ -z "$(ls -A "$work/tmp")" ] || e2e_fail "the launcher wrote into TMPDIR: $(ls -A "$work/tmp")"
grep -qvxF "TMPDIR=$work/tmp XDG_RUNTIME_DIR=(unset)" "$E2E_WORK/xdg-open.env" &&
    e2e_fail "a started program got another environment: $(cat "$E2E_WORK/xdg-open.env")"

e2e_screenshot "$win" "$work/actions.png"
xdotool key alt+c
e2e_wait_exit "$E2E_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "autorun ended with status $E2E_STATUS after Close"
echo "PASS"
