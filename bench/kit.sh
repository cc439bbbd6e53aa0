#!/usr/bin/env bash
# Disc kit figures (autorun-pack on the demo disc), under Xvfb + openbox like the end-to-end
# tests: autorun-pack's time to a folder and to an ISO image; the kit's size and what makes
# it up; start-up to the first painted window, the kit beside the same program on the
# system's libraries (whole processes, alternating, medians); and what a cold start reads from
# the medium: the kit's pages evicted from the page cache (vmtouch -e), one start until the
# first paint, then the kit's resident pages counted (vmtouch), with the user's fontconfig
# cache already written (a second start) and without it (the first start on a machine).
# Usage: bench/kit.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to build/, RUNS to 30)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-30}
pack="$build/checker/autorun-pack"
for file in "$pack" "$build/bench/firstpaint_kit" "$build/bench/firstpaint_launcher"; do
    [ -x "$file" ] || { echo "build autorun-pack and the benchmarks first: $file is missing" >&2; exit 1; }
done
command -v vmtouch >/dev/null || { echo "vmtouch is missing (bash scripts/deps.sh)" >&2; exit 1; }
. tests/e2e/lib.sh
work="$build/bench-kit"
rm -rf "$work"
e2e_setup "$work"

seconds() { python3 -c 'import sys, time; s = time.perf_counter(); import subprocess; subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL); print(f"{time.perf_counter() - s:.2f}")' "$@"; }
echo "== autorun-pack, demo disc"
echo "to a folder:    $(seconds "$pack" examples/demo "$work/disc") s"
echo "to an ISO image: $(seconds "$pack" examples/demo "$work/demo.iso") s ($(du -m "$work/demo.iso" | cut -f1) MiB)"
rm -rf "$work/disc"
"$pack" examples/demo "$work/disc" >/dev/null

kit="$work/disc/.autorun-kit"
echo "== size"
mb() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1e6 }'; }
bytes() { du -sb "$@" | awk '{ s += $1 } END { print s }'; }
echo "disc folder: $(mb "$(bytes "$work/disc")"), of it the kit (.autorun-kit + autorun): $(mb "$(($(bytes "$kit") + $(bytes "$work/disc/autorun")))")"
echo "  libraries $(mb "$(bytes "$kit/lib")") ($(ls "$kit/lib" | wc -l) files), fonts $(mb "$(bytes "$kit/fonts")"), plugins $(mb "$(bytes "$kit/plugins")"), launcher $(mb "$(bytes "$kit/launcher")"), root program $(mb "$(bytes "$work/disc/autorun")")"
echo "  largest:"
find "$kit" -type f -printf '%s %P\n' | sort -rn | head -n 8 | awk '{ printf "    %6.1f MB  %s\n", $1 / 1e6, $2 }'

echo "== start-up to the first painted window ($runs runs each, medians)"
cp "$build/bench/firstpaint_kit" "$kit/launcher"
e2e_lay_out_disc examples/demo "$work/system" "$build/bench/firstpaint_launcher"
python3 bench/startup.py "$runs" "system=$work/system/autorun" "kit=$work/disc/autorun"

echo "== cold start: read from the medium until the first paint"
resident() { vmtouch "$work/disc" | awk '/Resident Pages/ { print $NF, "(" $3 " pages)" }'; }
"$work/disc/autorun" # the user's fontconfig cache now holds the kit's fonts
vmtouch -q -e "$work/disc"
echo "after eviction: $(resident)"
"$work/disc/autorun"
echo "start with the user's font cache written: $(resident)"
vmtouch -q -e "$work/disc"
HOME="$work/fresh-home" "$work/disc/autorun"
echo "first start on a machine (no font cache yet): $(resident)"
