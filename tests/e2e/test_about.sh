#!/usr/bin/env bash
# The About box in the real program under Xvfb: Alt+A on the demo window opens it at its
# designed place with its client area of 345 x 262, a click on its link line hands the web
# address to the desktop's opener, Esc closes it, and the launcher window has the keyboard
# again (Alt+C closes it).
# Usage: test_about.sh AUTORUN DEMO_DISC WORKDIR
set -uo pipefail
autorun=$1 demo=$2 work=$3
. "$(dirname "$0")/lib.sh"
rm -rf "$work"
e2e_setup "$work"

disc="$work/disc"
e2e_lay_out_disc "$demo" "$disc" "$autorun"
e2e_start "$disc"
win=$(e2e_wait_window Install)
xdotool windowactivate --sync "$win"

xdotool key alt+a
about=$(e2e_wait_window About)
# Once the window manager has framed it:
frame_extents() {
    xprop -id "$about" _NET_FRAME_EXTENTS | grep -q '='
}
e2e_wait_for 20 frame_extents || e2e_fail "the window manager did not frame the About box"
# The client area, and its corner on the screen (xwininfo; xdotool counts the frame twice).
client=$(xwininfo -id "$about")
width=$(sed -n 's/^ *Width: //p' <<<"$client")
height=$(sed -n 's/^ *Height: //p' <<<"$client")
x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$client")
y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$client")
[ "$width" = 345 ] && [ "$height" = 262 ] || e2e_fail "the About box's client area is ${width}x${height}"
# The frame's outer corner is the designed place: the client's corner less the frame's edges.
read -r left _ top _ < <(xprop -id "$about" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[ "$((x - left))" = 252 ] && [ "$((y - top))" = 116 ] ||
    e2e_fail "the About box's frame is at $((x - left)),$((y - top)), not 252,116"
e2e_screenshot "$about" "$work/about.png"
echo "screenshot: $work/about.png"

# The link line runs across the box just above the bevel and the button panel.
xdotool mousemove --window "$about" 172 219 click 1
e2e_wait_for 20 grep -q -- '^--$' "$work/xdg-open.log" || e2e_fail "the link opened nothing"
address=${AUTORUN_ABOUT_URL:-http://www.kestrova.example/}
[ "$(e2e_opened)" = "$(printf '%s\n--' "$address")" ] || e2e_fail "the link opened: $(e2e_opened)"
xdotool search --onlyvisible --name '^About$' >/dev/null || e2e_fail "the About box closed after the link was clicked"

xdotool key Escape
gone() { ! xdotool search --onlyvisible --name '^About$' >/dev/null 2>&1; }
e2e_wait_for 20 gone || e2e_fail "Esc did not close the About box"

# The launcher window takes the keyboard again.
xdotool key alt+c
e2e_wait_exit "$E2E_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "autorun ended with status $E2E_STATUS after Close"
echo "PASS"
