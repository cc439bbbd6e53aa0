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
# The medium: as root, an ext4 image mounted read-only through a loop device whose read-ahead
# is a CD-ROM drive's (128 KB), so the pages counted are what a drive would read; otherwise
# the kit's folder where it is, with this disk's read-ahead.
medium="$work/disc"
if [ "$(id -u)" = 0 ] && command -v mkfs.ext4 >/dev/null && losetup -f >/dev/null 2>&1; then
    truncate -s 256M "$work/medium.img"
    mkfs.ext4 -q -F "$work/medium.img"
    mkdir -p "$work/medium"
    if mount -o loop "$work/medium.img" "$work/medium"; then
        trap 'umount "$work/medium" 2>/dev/null; _e2e_cleanup' EXIT
        cp -a "$work/disc/." "$work/medium/"
        mount -o remount,ro "$work/medium"
        blockdev --setra 256 "$(findmnt -n -o SOURCE "$work/medium")"
        medium="$work/medium"
    fi
fi
device=$(findmnt -n -o SOURCE --target "$medium")
echo "medium: $medium on $device, read-ahead $(blockdev --getra "$device" 2>/dev/null || echo '?') sectors"
resident() { vmtouch "$medium" | awk '/Resident Pages/ { split($4, size, "/"); print size[1], "read (" $3 " pages, " $5 " of the disc)" }'; }
"$medium/autorun" # the user's fontconfig cache now holds the kit's fonts
vmtouch -q -e "$medium"
echo "after eviction: $(resident)"
"$medium/autorun"
echo "start with the user's font cache written: $(resident)"
vmtouch -q -e "$medium"
HOME="$work/fresh-home" "$medium/autorun"
echo "first start on a machine (no font cache yet): $(resident)"
echo "the files read most (pages read / pages):"
vmtouch -q -e "$medium"
"$medium/autorun"
while IFS= read -r -d '' file; do
    vmtouch "$file" | awk -v f="${file#"$medium"/}" '/Resident Pages/ { split($3, p, "/"); print p[1], $3, f }'
done < <(find "$medium/.autorun-kit" -type f -print0) | sort -rn | head -n 10 | awk '{ printf "    %-11s %s\n", $2, $3 }'
