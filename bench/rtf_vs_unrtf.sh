#!/usr/bin/env bash
# Whole-process timing of text extraction: our reader (rtf2text) against `unrtf --text` on
# the same files in one run: the generated 2 MB document and the five largest corpus files.
# Ours twice: "text", the reader making the text alone (rtf2text --text), and "doc", the reader
# building the pane's QTextDocument and printing its text (rtf2text). Each tool runs RUNS times
# per file (default 10); prints, per file, the processor time (user + system, all runs) of each
# and unrtf's time divided by ours, then the totals. Processor time is the figure to compare on
# a shared machine. Every run starts a process: on small files that start (loading Qt's
# libraries, about 20 ms) is most of our time.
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
printf '%-28s %9s %9s %9s %11s %10s\n' file "text cpu" "doc cpu" "unrtf cpu" "unrtf/text" "unrtf/doc"
total_text=0
total_doc=0
total_unrtf=0
for f in "${files[@]}"; do
    read -r text _ < <(seconds "$rtf2text" --text "$f")
    read -r doc _ < <(seconds "$rtf2text" "$f")
    read -r theirs _ < <(seconds unrtf --text "$f")
    total_text=$(echo "$total_text + $text" | bc -l)
    total_doc=$(echo "$total_doc + $doc" | bc -l)
    total_unrtf=$(echo "$total_unrtf + $theirs" | bc -l)
    printf '%-28s %9.2f %9.2f %9.2f %10.1fx %9.1fx\n' "$(basename "$f")" "$text" "$doc" "$theirs" \
        "$(echo "$theirs / ($text + 0.001)" | bc -l)" "$(echo "$theirs / ($doc + 0.001)" | bc -l)"
done
printf '%-28s %9.2f %9.2f %9.2f %10.1fx %9.1fx\n' "all ($runs runs each)" "$total_text" "$total_doc" "$total_unrtf" \
    "$(echo "$total_unrtf / ($total_text + 0.001)" | bc -l)" "$(echo "$total_unrtf / ($total_doc + 0.001)" | bc -l)"
