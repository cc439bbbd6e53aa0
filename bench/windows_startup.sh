#!/usr/bin/env bash
# Start-up of the Windows program under Wine: time from process start to the first painted
# window, firstpaint_launcher.exe (the launcher on the demo disc, as autorun.exe starts) beside
# firstpaint_bare.exe (a bare maximised Qt window built the same way: static, one file),
# alternating, many runs, medians. A fresh Wine prefix under Xvfb + openbox, as the tests use;
# its wineserver stays up, so each run times the program, not Wine's own start.
# Usage: bench/windows_startup.sh [BUILD_WINDOWS_DIR] [RUNS]   (default build-windows/, 20)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")
runs=${2:-20}
for exe in firstpaint_bare firstpaint_launcher; do
    [ -f "$build/bench/windows/$exe.exe" ] || { echo "build the Windows program first (scripts/build-windows.sh)" >&2; exit 1; }
done
. tests/e2e/lib.sh
. tests/e2e/wine.sh
wine_need_tools
e2e_setup "$build/bench-startup"
wine_setup
disc="$build/bench-startup/disc"
e2e_lay_out_disc examples/demo "$disc" "$build/bench/windows/firstpaint_launcher.exe"
mv "$disc/autorun" "$disc/autorun.exe"
cp "$build/bench/windows/firstpaint_bare.exe" "$build/bench-startup/bare.exe"
ls -l "$build/launcher/autorun.exe" "$build/bench/windows/"*.exe | awk '{print $5, $9}'
python3 bench/startup.py "$runs" "bare=wine $build/bench-startup/bare.exe" "launcher=wine $disc/autorun.exe"
