#!/usr/bin/env bash
# The launcher window's restored bounds under openbox. It opens maximised; restored by the
# window manager (as the title bar's restore button does), the window with its frame (title
# bar and borders) has the stored bounds: left 93, top 111, 693 x 385. Maximised and restored
# again, it comes back to them.
# Usage: test_bounds.sh AUTORUN DEMO_DISC WORKDIR
set -uo pipefail
autorun=$1 demo=$2 work=$3
. "$(dirname "$0")/lib.sh"
if ! command -v wmctrl >/dev/null || ! command -v xwininfo >/dev/null; then
    echo "SKIP: wmctrl or xwininfo is not installed (bash scripts/deps.sh installs what the tests need)"
    exit $E2E_SKIP
fi
rm -rf "$work"
e2e_setup "$work"

expected="93,111 693x385"

maximised() {
    local state
    state=$(xprop -id "$1" _NET_WM_STATE)
    [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]]
}
restored() {
    local state
    state=$(xprop -id "$1" _NET_WM_STATE) || return 1
    [[ $state != *MAXIMIZED_VERT* && $state != *MAXIMIZED_HORZ* ]]
}
# The frame the window manager reports (left, right, top, bottom), as "l r t b".
extents() {
    local line
    line=$(xprop -id "$1" _NET_FRAME_EXTENTS) || return 1
    [[ $line == *=* ]] || return 1
    line=${line#*= }
    echo "${line//,/}"
}
# The window's outer rectangle, "X,Y WxH": its client area on the screen and the frame round it.
outer() {
    local win=$1 l r t b x y w h
    read -r l r t b <<<"$(extents "$win")" || return 1
    eval "$(xwininfo -id "$win" | awk '
        /Absolute upper-left X:/ { print "x=" $4 }
        /Absolute upper-left Y:/ { print "y=" $4 }
        /^  Width:/ { print "w=" $2 }
        /^  Height:/ { print "h=" $2 }')"
    [ -n "${x:-}" ] && [ -n "${h:-}" ] && [ -n "${b:-}" ] || return 1
    echo "$((x - l)),$((y - t)) $((w + l + r))x$((h + t + b))"
}
outer_is() {
    [ "$(outer "$1")" = "$2" ]
}
# Asks the window manager to maximise (add) or restore (remove) the window.
maximise() {
    wmctrl -i -r "$2" -b "$1,maximized_vert,maximized_horz"
}

disc="$work/disc"
e2e_lay_out_disc "$demo" "$disc" "$autorun"
e2e_start "$disc"
win=$(e2e_wait_window Install)
e2e_wait_for 60 maximised "$win" || e2e_fail "the window is not maximised"
e2e_wait_for 60 extents "$win" || e2e_fail "the window manager reports no frame"
echo "maximised: frame $(extents "$win") (left right top bottom), outer $(outer "$win")"

for round in 1 2; do
    maximise remove "$win"
    e2e_wait_for 60 restored "$win" || e2e_fail "round $round: the window was not restored"
    e2e_wait_for 60 outer_is "$win" "$expected" ||
        e2e_fail "round $round: restored, the window with its frame is $(outer "$win"), not $expected" \
            "(frame $(extents "$win"))"
    echo "restored $round: frame $(extents "$win") (left right top bottom), outer $(outer "$win")"
    maximise add "$win"
    e2e_wait_for 60 maximised "$win" || e2e_fail "round $round: the window was not maximised again"
    e2e_wait_for 60 bash -c "[ \"\$(xwininfo -id $win | awk '/^  Width:/ { print \$2 }')\" -ge 1200 ]" ||
        e2e_fail "round $round: maximised again, the window is not the screen's width"
done

xdotool windowactivate --sync "$win" key alt+c
e2e_wait_exit "$E2E_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "autorun ended with status $E2E_STATUS after Close"
echo "PASS"
