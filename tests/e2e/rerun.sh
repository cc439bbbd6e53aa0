#!/usr/bin/env bash
# Runs the end-to-end tests of a build folder many times in a row and sums up: failures, and
# runs slower than three times the test's median (stalls), with each test's median and
# slowest time, and how often the harness had to start again (a probe window openbox did not
# show, a fresh server). Each round's CTest output is kept in BUILD/e2e-rerun/.
# Usage: tests/e2e/rerun.sh [BUILD_DIR] [ROUNDS] [CTEST_REGEX]   (build/, 50, ^e2e_)
set -uo pipefail
build=${1:-build} rounds=${2:-50} regex=${3:-^e2e_}
out="$build/e2e-rerun"
rm -rf "$out"
mkdir -p "$out"
: >"$out/recoveries.txt"
for ((r = 1; r <= rounds; r++)); do
    ctest --test-dir "$build" -R "$regex" --output-on-failure >"$out/round-$r.log" 2>&1
    # "1/4 Test #40: e2e_demo .........   Passed    2.51 sec"
    sed -n 's/^ *[0-9]*\/[0-9]* *Test *#[0-9]*: \([^ ]*\) [ .*]*\([A-Za-z*][^0-9]*[A-Za-z]\) *\([0-9.]*\) sec$/\1 \2 \3/p' \
        "$out/round-$r.log" | sed "s/^/$r /" >>"$out/times.txt"
    # What the harness recovered from on the way (a probe window openbox never showed, a
    # start on a fresh server), from the tests' logs of this round.
    find "$build" -path '*/e2e_*/*.log' \( -name xvfb.log -o -name openbox.log \) -exec grep -h '^e2e: .*\(did not\|failed\)' {} + |
        sed "s/^/$r /" >>"$out/recoveries.txt"
    echo "round $r: $(awk -v r="$r" '$1 == r { printf "%s %s %ss  ", $2, $3, $NF }' "$out/times.txt")"
done
python3 - "$out/times.txt" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    parts = line.split()
    rnd, name, status, secs = parts[0], parts[1], " ".join(parts[2:-1]), float(parts[-1])
    runs.setdefault(name, []).append((rnd, status, secs))
total_fail = total_stall = 0
for name, rows in sorted(runs.items()):
    times = [s for _, _, s in rows]
    median = statistics.median(times)
    fails = [(r, st) for r, st, _ in rows if st != "Passed"]
    stalls = [(r, s) for r, _, s in rows if s > 3 * median]
    total_fail += len(fails)
    total_stall += len(stalls)
    print(f"{name}: {len(rows)} runs, {len(fails)} failed, {len(stalls)} stalled, "
          f"median {median:.2f} s, max {max(times):.2f} s, min {min(times):.2f} s"
          + (f"; failed in rounds {fails}" if fails else "") + (f"; stalls {stalls}" if stalls else ""))
print(f"total: {total_fail} failures, {total_stall} stalls")
PY
echo "harness recoveries: $(wc -l <"$out/recoveries.txt") (in $out/recoveries.txt)"
