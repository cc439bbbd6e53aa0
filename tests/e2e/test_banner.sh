#!/usr/bin/env bash
# The banner on the demo window in the real program under Xvfb: it shows one of its two
# pictures, whole, with its web address written in the blue link font under it; a click on
# the picture hands that picture's address to the desktop's opener (a recording xdg-open).
# Usage: test_banner.sh AUTORUN DEMO_DISC WORKDIR LINKS_PICTURE LINKS_ADDRESS PRODUCTS_PICTURE PRODUCTS_ADDRESS
set -uo pipefail
autorun=$1 demo=$2 work=$3
pictures=("$4" "$6")
addresses=("$5" "$7")
. "$(dirname "$0")/lib.sh"
rm -rf "$work"
e2e_setup "$work"

disc="$work/disc"
e2e_lay_out_disc "$demo" "$disc" "$autorun"
e2e_start "$disc"
win=$(e2e_wait_window Install)
xdotool windowactivate --sync "$win"

found() {
    e2e_screenshot "$win" "$work/banner.png" &&
        python3 "$(dirname "$0")/find_banner.py" "$work/banner.png" "${pictures[@]}" >"$work/found.txt"
}
e2e_wait_for 30 found || e2e_fail "neither banner picture is on the screen (see $work/banner.png)"
read -r index x y blue <"$work/found.txt"
echo "banner picture $index (${pictures[$index]##*/}) at $x,$y; $blue link-coloured pixels under it"
[ "$blue" -ge 20 ] || e2e_fail "no link text under the banner picture"

# Over the picture, then a click: the pointer's move makes the banner hot.
xdotool mousemove --window "$win" $((x + 200)) $((y + 30))
xdotool mousemove --window "$win" $((x + 234)) $((y + 30)) click 1
opened() { grep -qxF -- "${addresses[$index]}" "$work/xdg-open.log"; }
e2e_wait_for 20 opened || e2e_fail "the click did not open ${addresses[$index]}; opened: $(e2e_opened | tr '\n' ' ')"
[ "$(grep -c -x -- -- "$work/xdg-open.log")" = 1 ] || e2e_fail "expected one request, got: $(e2e_opened | tr '\n' ' ')"
echo "the click opened ${addresses[$index]}"
