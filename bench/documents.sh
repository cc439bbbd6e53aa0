#!/usr/bin/env bash
# Times the rich-text pane on every generated hostile document (bench/firstpaint_document),
# each in its own process with a time limit, and prints one line per document:
#   name bytes load_ms first_paint_ms longest_stall_ms laid_out_height_px first_paint_cpu_ms
# or "name TIMEOUT" when the pane did not paint and settle within the limit.
#   bench/documents.sh [BUILD_DIR] [LIMIT_SECONDS] [NAME...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
limit=${2:-60}
shift $(($# > 2 ? 2 : $#))
tool=$build/bench/firstpaint_document
[ -x "$tool" ] || { echo "build firstpaint_document first ($tool)" >&2; exit 1; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
names=("$@")
[ ${#names[@]} -gt 0 ] || mapfile -t names < <("$tool" list)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "name bytes load_ms first_paint_ms longest_stall_ms laid_out_height_px first_paint_cpu_ms"
for name in "${names[@]}"; do
    timeout -s KILL "$limit" "$tool" "$name" 2 || echo "$name TIMEOUT (${limit} s)"
done
