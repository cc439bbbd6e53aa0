#!/usr/bin/env bash
# Whole-process timing of text extraction: our reader (rtf2text) against `unrtf --text` on
# the same files in one run: the generated 2 MB document and the five largest corpus files.
# Each tool runs RUNS times per file (default 10); prints, per file, the processor time (user +
# system, all runs) of each tool and the ratio, then the wall-clock totals. Processor time is
# the figure to compare on a shared machine; wall-clock time also counts waiting for a core.
# Installs Debian's unrtf when it is missing.
#
# usage: bench/rtf_vs_unrtf.sh [BUILD_DIR] [RUNS]   (BUILD_DIR default build-bench, a Release build)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build-bench}" && pwd)"
runs="${2:-10}"
corpus="${AUTORUN_CORPUS_DIR:-$here/../shared/corpus}"
rtf2text="$build/bench/rtf2text"
rtfsample="$build/bench/rtfsample"
for tool in "$rtf2text" "$rtfsample"; do
    [ -x "$tool" ] || { echo "not built: $tool (cmake --build $build --target rtf2text rtfsample_tool)" >&2; exit 2; }
done
if ! command -v unrtf >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get install -y -qq --no-install-recommends unrtf >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$rtfsample" $((2 * 1024 * 1024)) "$work/generated-2MB.rtf" "$work/generated-2MB.html"
files=("$work/generated-2MB.rtf")
if [ -d "$corpus/rtf" ]; then
    while IFS= read -r f; do files+=("$f"); done < <(find "$corpus/rtf" -name '*.rtf' -printf '%s %p\n' | sort -rn | head -5 | cut -d' ' -f2-)
fi

# Prints "cpu wall" in seconds for RUNS runs of a command.
seconds() {
    local cpu=0 wall=0 line
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -f "%U %S %e" -o "$work/time" "$@" >/dev/null 2>&1 || true
        read -r user system elapsed <"$work/time"
        cpu=$(echo "$cpu + $user + $system" | bc -l)
        wall=$(echo "$wall + $elapsed" | bc -l)
    done
    echo "$cpu $wall"
}

# unrtf writes the pictures it meets into the current folder: keep them in the scratch folder.
cd "$work"
printf '%-28s %10s %10s %8s   %10s %10s\n' file "ours cpu" "unrtf cpu" ratio "ours wall" "unrtf wall"
total_ours=0
total_unrtf=0
for f in "${files[@]}"; do
    read -r ours ours_wall < <(seconds "$rtf2text" "$f")
    read -r theirs theirs_wall < <(seconds unrtf --text "$f")
    total_ours=$(echo "$total_ours + $ours" | bc -l)
    total_unrtf=$(echo "$total_unrtf + $theirs" | bc -l)
    printf '%-28s %10.2f %10.2f %7.1fx   %10.2f %10.2f\n' "$(basename "$f")" "$ours" "$theirs" \
        "$(echo "$theirs / ($ours + 0.001)" | bc -l)" "$ours_wall" "$theirs_wall"
done
printf '%-28s %10.2f %10.2f %7.1fx\n' "all ($runs runs each)" "$total_ours" "$total_unrtf" \
    "$(echo "$total_unrtf / ($total_ours + 0.001)" | bc -l)"
