#!/usr/bin/env bash
# Times autorun-check as a whole process: on the demo disc, and on a generated disc of
# 10,000 items in 200 tabs, each item naming a document, a setup script and a web page.
#   bench/check_timing.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-20}
check=$build/checker/autorun-check
[ -x "$check" ] || { echo "build autorun-check first ($check)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
disc=$work/disc
mkdir -p "$disc/docs" "$disc/setup"
printf '{\\rtf1\\ansi {\\b Product} notes\\par}\n' > "$disc/docs/notes.rtf"
printf '#!/bin/sh\necho setup\n' > "$disc/setup/setup.sh"
chmod +x "$disc/setup/setup.sh"
{
    for t in $(seq 1 200); do
        echo "0,M,Tab $t"
        for i in $(seq 1 50); do
            echo "1"
            echo "2,TITLE,Product $t-$i"
            echo "2,DESCRIPTION,Product $t-$i does useful things"
            echo "2,RTF,docs\\notes.rtf"
            echo "2,SETUPEXE,setup\\setup.sh"
            echo "2,MOREINFO,http://www.example.com/$t/$i"
        done
    done
} > "$disc/install.lis"

# Median wall-clock milliseconds of RUNS runs of the checker on one folder.
median_ms() {
    local folder=$1 times=()
    for _ in $(seq 1 "$runs"); do
        local start end
        start=$(date +%s%N)
        "$check" "$folder" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

echo "autorun-check, median of $runs runs:"
echo "  demo disc ($(wc -l < "$root/examples/demo/install.lis") lines): $(median_ms "$root/examples/demo") ms"
echo "  10,000 items in 200 tabs ($(wc -l < "$disc/install.lis") lines): $(median_ms "$disc") ms"
