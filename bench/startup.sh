#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first painted window, the launcher on
# the demo disc beside a bare Qt window, whole processes, many runs, medians; and their peak
# memory. Runs under Xvfb + openbox like the end-to-end tests.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-40}
[ -x "$build/bench/firstpaint_launcher" ] || { echo "build the benchmarks first (AUTORUN_BENCH=ON)" >&2; exit 1; }
. tests/e2e/lib.sh
e2e_setup "$build/bench-startup"
disc="$build/bench-startup/disc"
e2e_lay_out_disc examples/demo "$disc" "$build/bench/firstpaint_launcher"
cp "$build/bench/firstpaint_bare" "$build/bench-startup/bare"
python3 bench/startup.py "$runs" "bare=$build/bench-startup/bare" "launcher=$disc/autorun"
