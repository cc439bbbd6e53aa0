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
rtf2text="$build/checker/rtf2text"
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

# Prints "cpu wall" in seconds for RUNS runs of a command: processor time from the kernel's
# accounting of each child (microseconds; /usr/bin/time rounds to 10 ms, more than unrtf takes
# on a small file).
seconds() {
    python3 - "$runs" "$@" <<'PY'
import os, subprocess, sys, time
runs, command = int(sys.argv[1]), sys.argv[2:]
cpu = wall = 0.0
for _ in range(runs):
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    wall += time.perf_counter() - start
    cpu += usage.ru_utime + usage.ru_stime
print(f"{cpu:.4f} {wall:.4f}")
PY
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
    printf '%-28s %9.3f %9.3f %9.3f %10.1fx %9.1fx\n' "$(basename "$f")" "$text" "$doc" "$theirs" \
        "$(echo "$theirs / $text" | bc -l)" "$(echo "$theirs / $doc" | bc -l)"
done
printf '%-28s %9.3f %9.3f %9.3f %10.1fx %9.1fx\n' "all ($runs runs each)" "$total_text" "$total_doc" "$total_unrtf" \
    "$(echo "$total_unrtf / $total_text" | bc -l)" "$(echo "$total_unrtf / $total_doc" | bc -l)"
