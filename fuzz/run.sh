#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer (+ ASan + UBSan) in build-fuzz/ and fuzzes it
# on one core for the given number of seconds.
#   bash fuzz/run.sh fuzz_catalogue 600
# The corpus grows in build-fuzz/corpus/TARGET (seeded from fuzz/seeds/TARGET); inputs that
# fail are written to build-fuzz/artifacts/TARGET/ — copy each into fuzz/regressions/TARGET/
# once fixed, so the normal test run replays it. An input that takes longer than 5 s (a
# document that would freeze the window) counts as a failure too; FUZZ_TIMEOUT=SECONDS changes
# that bound on a machine busy with other work, FUZZ_RSS_MB the memory bound (2048 MB).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
    echo "usage: $0 TARGET SECONDS" >&2
    exit 2
fi
target=$1
seconds=$2

bash scripts/deps.sh --fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DAUTORUN_FUZZ=ON -DAUTORUN_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "$target" -j 2

corpus=build-fuzz/corpus/$target
artifacts=build-fuzz/artifacts/$target
mkdir -p "$corpus" "$artifacts"
seeds=()
[ -d "fuzz/seeds/$target" ] && seeds+=("fuzz/seeds/$target")
[ -d "fuzz/regressions/$target" ] && seeds+=("fuzz/regressions/$target")

echo "fuzzing $target for $seconds s (corpus $corpus, failures in $artifacts/)"
export QT_QPA_PLATFORM=offscreen
# The target rewrites its disc files for every input: keep them in memory when possible.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"build-fuzz/fuzz/$target" "$corpus" "${seeds[@]}" \
    -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-5}" -rss_limit_mb="${FUZZ_RSS_MB:-2048}" -max_len=65536 \
    -artifact_prefix="$artifacts/" -print_final_stats=1
