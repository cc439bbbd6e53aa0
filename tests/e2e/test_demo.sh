#!/usr/bin/env bash
# The demo disc in the real program under Xvfb: the window opens maximised on the first list
# tab; the keyboard and the mouse switch to the single-item tab and back, pick rows, and the
# rich-text pane follows; started without XDG_RUNTIME_DIR, it prints nothing about it. Then a
# disc without install.lis: the information box appears, no launcher window does, and the
# program ends with status 0 once the box is closed.
# Usage: test_demo.sh AUTORUN DEMO_DISC WORKDIR
set -uo pipefail
autorun=$1 demo=$2 work=$3
. "$(dirname "$0")/lib.sh"
rm -rf "$work"
e2e_setup "$work"
# Started as from a root shell or a CI job: no runtime folder is set.
unset XDG_RUNTIME_DIR

# Mean brightness (0 to 1) of a part of an image: crop is WxH+X+Y.
brightness() {
    convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:mean]' info:
}
differs() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != "0" ]
}
maximised() {
    local state
    state=$(xprop -id "$1" _NET_WM_STATE)
    [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]]
}
shot() { e2e_screenshot "$win" "$work/$1.png"; }

disc="$work/disc"
e2e_lay_out_disc "$demo" "$disc" "$autorun"
e2e_start "$disc"
win=$(e2e_wait_window Install)
e2e_wait_for 60 maximised "$win" || e2e_fail "the window is not maximised"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -ge 1200 ] && [ "$HEIGHT" -ge 700 ] || e2e_fail "window is ${WIDTH}x${HEIGHT}, not the screen's size"
xdotool windowactivate --sync "$win"

# The left pane (inside the tab control, below its tabs), and the rich-text pane.
left="200x150+20+450"
pane="600x300+300+60"
# Wait until the first view is painted: the list is mostly the window colour.
e2e_wait_for 60 bash -c "import -window $win $work/first.png && \
    [ \"\$(convert $work/first.png -crop $left +repage -colorspace gray -format '%[fx:mean>0.5]' info:)\" = 1 ]" ||
    e2e_fail "the first list view was not painted"
echo "first view: left pane brightness $(brightness "$work/first.png" "$left")"

# Install has the focus: five tabs reach the tab control, Right picks the single-item tab
# whose panel is black.
xdotool key --delay 20 Tab Tab Tab Tab Tab Right
e2e_wait_for 60 bash -c "import -window $win $work/single.png && \
    [ \"\$(convert $work/single.png -crop $left +repage -colorspace gray -format '%[fx:mean<0.3]' info:)\" = 1 ]" ||
    e2e_fail "the single-item view did not appear"
convert "$work/first.png" -crop "$pane" +repage "$work/pane-first.png"
convert "$work/single.png" -crop "$pane" +repage "$work/pane-single.png"
differs "$work/pane-first.png" "$work/pane-single.png" || e2e_fail "the single-item tab did not load its document"

# A click on the top row of tabs (the selected tab's row is the bottom one) picks a list tab.
xdotool mousemove --window "$win" 12 10 click 1
e2e_wait_for 60 bash -c "import -window $win $work/back.png && \
    [ \"\$(convert $work/back.png -crop $left +repage -colorspace gray -format '%[fx:mean>0.5]' info:)\" = 1 ]" ||
    e2e_fail "clicking a list tab did not bring a list back"

# A click on the second row, then Up to the first: each shows another document.
convert "$work/back.png" -crop "$pane" +repage "$work/pane0.png"
xdotool mousemove --window "$win" 150 120 click 1
e2e_wait_for 60 bash -c "import -window $win $work/row.png && convert $work/row.png -crop $pane +repage $work/pane1.png && \
    [ \"\$(compare -metric AE $work/pane0.png $work/pane1.png null: 2>&1)\" != 0 ]" ||
    e2e_fail "clicking a row did not change the document"
xdotool key Up
e2e_wait_for 60 bash -c "import -window $win $work/down.png && convert $work/down.png -crop $pane +repage $work/pane2.png && \
    [ \"\$(compare -metric AE $work/pane1.png $work/pane2.png null: 2>&1)\" != 0 ]" ||
    e2e_fail "Up did not change the document"
shot demo
echo "screenshot: $work/demo.png"
[ ! -s "$work/xdg-open.log" ] || e2e_fail "something was opened: $(e2e_opened)"

# Alt+C closes the window and ends the program.
xdotool key alt+c
e2e_wait_exit "$E2E_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "autorun ended with status $E2E_STATUS after Close"
if grep -q XDG_RUNTIME_DIR "$work/autorun.log"; then
    e2e_fail "autorun printed a notice about XDG_RUNTIME_DIR: $(cat "$work/autorun.log")"
fi

# No catalogue: the information box, no launcher window, status 0 after OK.
bare="$work/bare"
mkdir -p "$bare"
cp "$autorun" "$bare/autorun"
e2e_start "$bare"
info=$(e2e_wait_window Information)
if xdotool search --onlyvisible --name '^Install$' >/dev/null 2>&1; then
    e2e_fail "the launcher window appeared although the catalogue is missing"
fi
e2e_screenshot "$info" "$work/missing.png"
xdotool windowactivate --sync "$info" key Return
e2e_wait_exit "$E2E_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "autorun ended with status $E2E_STATUS without a catalogue"
echo "PASS"
