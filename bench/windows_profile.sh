#!/usr/bin/env bash
# Where the Windows program's start goes under Wine: firstpaint_launcher.exe on the demo disc
# and firstpaint_bare.exe, each started RUNS times with the sampling profiler of
# bench/windows/stacksampler.h on (a sample of the main thread's stack every millisecond), then
# a table per program of the functions the samples fall in (bench/sampled_profile.py). The
# programs are built with their symbols in build-windows-profile/ (the objects come from ccache
# when build-windows/ has been built).
# Usage: bench/windows_profile.sh [RUNS] [ROWS]   (default 3 runs, 40 rows)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
rows=${2:-40}
qt="$(bash scripts/qt-windows.sh --prefix)"
[ -f "$qt/.complete" ] || { echo "build the Windows program first (scripts/build-windows.sh)" >&2; exit 1; }
build=$(realpath -m build-windows-profile)
# A folder configured against another Qt starts afresh (as in scripts/build-windows.sh).
if [ -f "$build/CMakeCache.txt" ] && ! grep -qF "$qt/lib/cmake/Qt6/qt.toolchain.cmake" "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DAUTORUN_BENCH_SYMBOLS=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target firstpaint_bare firstpaint_launcher >/dev/null
. tests/e2e/lib.sh
. tests/e2e/wine.sh
wine_need_tools
e2e_setup "$build/bench-profile"
wine_setup
disc="$build/bench-profile/disc"
e2e_lay_out_disc examples/demo "$disc" "$build/bench/windows/firstpaint_launcher.exe"
mv "$disc/autorun" "$disc/autorun.exe"
cp "$build/bench/windows/firstpaint_bare.exe" "$build/bench-profile/bare.exe"
for name in bare launcher; do
    program="$build/bench-profile/bare.exe"
    [ "$name" = launcher ] && program="$disc/autorun.exe"
    wine "$program" >/dev/null 2>&1 # a warm-up run: the file cache, Wine's font cache
    samples=()
    for i in $(seq "$runs"); do
        out="$build/bench-profile/$name-$i.samples"
        # A run that faults (the sampler, now and then) would wait in Wine's debugger.
        if AUTORUN_SAMPLES="$(wine_path "$out")" timeout 60 wine "$program" >/dev/null 2>&1 && [ -s "$out" ]; then
            samples+=("$out")
        else
            echo "$name: run $i ended without its samples; left out" >&2
        fi
    done
    echo "== $name ($runs runs; a sample is about a millisecond)"
    python3 bench/sampled_profile.py "$build/bench/windows/firstpaint_$name.exe" "${samples[@]}" --rows "$rows"
done
