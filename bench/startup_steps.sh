#!/usr/bin/env bash
# What each step of the launcher's start costs, found by taking it away: the demo disc as it is,
# without the first product's document (the RTF reader, its layout and the fonts it asks for),
# without pictures (list pictures and the single item's picture), and without the product
# lists (an empty catalogue: the window, tabs, banner and buttons alone), each beside a bare Qt
# window. Whole processes, alternating, medians; on Linux under Xvfb + openbox, or with
# "windows" the Windows programs under Wine (as bench/windows_startup.sh runs them).
# Usage: bench/startup_steps.sh [linux|windows] [RUNS]   (default linux, 15)
set -euo pipefail
cd "$(dirname "$0")/.."
system=${1:-linux}
runs=${2:-15}
. tests/e2e/lib.sh
case "$system" in
linux)
    build=$(realpath build)
    launcher="$build/bench/firstpaint_launcher"
    bare="$build/bench/firstpaint_bare"
    program=autorun
    run=""
    ;;
windows)
    build=$(realpath build-windows)
    launcher="$build/bench/windows/firstpaint_launcher.exe"
    bare="$build/bench/windows/firstpaint_bare.exe"
    program=autorun.exe
    run="wine "
    . tests/e2e/wine.sh
    wine_need_tools
    ;;
*)
    echo "usage: bench/startup_steps.sh [linux|windows] [RUNS]" >&2
    exit 2
    ;;
esac
[ -f "$launcher" ] && [ -f "$bare" ] || { echo "build the benchmarks first ($launcher)" >&2; exit 1; }
work="$build/bench-steps"
e2e_setup "$work"
[ "$system" = windows ] && wine_setup

variant() { # NAME SED-SCRIPT: the demo disc with its catalogue edited
    local disc="$work/$1"
    e2e_lay_out_disc examples/demo "$disc" "$launcher"
    [ "$program" = autorun ] || mv "$disc/autorun" "$disc/$program"
    sed -i -e "$2" "$disc/install.lis"
    echo "$1=$run$disc/$program"
}
cp "$bare" "$work/bare-$program"
python3 bench/startup.py "$runs" "bare=$run$work/bare-$program" \
    "$(variant demo '')" \
    "$(variant no-document '0,/^2,RTF,/{/^2,RTF,/d}')" \
    "$(variant no-pictures '/^2,PICTURE,/Id')" \
    "$(variant no-products '/^[012]/d')"
