#!/usr/bin/env bash
# Start-up with a catalogue per language against one catalogue: the demo disc as it is, and the
# same disc with install.<tag>.lis beside install.lis for each of the 15 languages the launcher
# has words in (copies of install.lis), each started by a German reader (LANG=de_DE.UTF-8:
# install.de.lis opens on the second, install.lis on the first), whole processes from start to
# the first painted window, alternating, medians (bench/startup.py). Under Xvfb + openbox.
# Usage: bench/languages.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to build/, RUNS to 15)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-15}
[ -x "$build/bench/firstpaint_launcher" ] || { echo "build the benchmarks first (AUTORUN_BENCH=ON)" >&2; exit 1; }
. tests/e2e/lib.sh
e2e_setup "$build/bench-languages"
one="$build/bench-languages/one"
many="$build/bench-languages/many"
e2e_lay_out_disc examples/demo "$one" "$build/bench/firstpaint_launcher"
e2e_lay_out_disc examples/demo "$many" "$build/bench/firstpaint_launcher"
for tag in de fr es it pt-BR nl pl ru tr ja ko zh-Hans zh-Hant ar he; do
    cp "$many/install.lis" "$many/install.$tag.lis"
done
LANG=de_DE.UTF-8 python3 bench/startup.py "$runs" "one-catalogue=$one/autorun" "16-catalogues=$many/autorun"
