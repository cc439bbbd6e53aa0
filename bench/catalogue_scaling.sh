#!/usr/bin/env bash
# How catalogue reading and checking grow with the catalogue: autorun-check and the launcher
# (start to first painted window, offscreen) on generated catalogues of growing size, one line
# per run with the processor time, the peak memory and the peak memory as a multiple of the file.
#   bench/catalogue_scaling.sh [BUILD_DIR] [KIND...]
# KIND is tabs-N (N tabs of one item each), items-MB (items of six lines in 100 tabs, about
# MB megabytes) or lines-MB (MB megabytes of empty lines); default: a series of each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift $(($# > 0 ? 1 : 0))
check=$build/checker/autorun-check
launcher=$build/bench/firstpaint_launcher
[ -x "$check" ] || { echo "build autorun-check first ($check)" >&2; exit 1; }
[ -x "$launcher" ] || { echo "build the benchmarks first ($launcher)" >&2; exit 1; }
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(tabs-100000 tabs-200000 tabs-400000 tabs-1000000
    items-25 items-50 items-100 items-200 lines-25 lines-50 lines-100)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes the catalogue of one KIND into $work/disc/install.lis.
generate() {
    local kind=$1 n=${1#*-}
    rm -rf "$work/disc"
    mkdir -p "$work/disc/docs"
    printf '{\\rtf1\\ansi {\\b Product} notes\\par}\n' > "$work/disc/docs/notes.rtf"
    case $kind in
    tabs-*) awk -v n="$n" 'BEGIN { for (t = 1; t <= n; t++) printf "0,M,Tab %d\r\n1\r\n2,TITLE,Product %d\r\n", t, t }' ;;
    items-*) awk -v mb="$n" 'BEGIN {
            limit = mb * 1048576; size = 0; i = 0; perTab = int(limit / 100 / 165) + 1
            while (size < limit) {
                if (i % perTab == 0) { line = sprintf("0,M,Tab %d\r\n", i); printf "%s", line; size += length(line) }
                line = sprintf("1\r\n2,TITLE,Product %d\r\n2,DESCRIPTION,Product %d does useful things for you\r\n2,RTF,docs\\notes.rtf\r\n2,SETUPEXE,setup\\setup%d.sh\r\n2,MOREINFO,http://www.example.com/%d\r\n", i, i, i, i)
                printf "%s", line; size += length(line); i++
            }
        }' ;;
    lines-*) printf '0,M,Tab\r\n1\r\n2,TITLE,Product\r\n'; head -c $((n * 1048576)) /dev/zero | tr '\0' '\n' ;;
    *) echo "unknown kind $kind" >&2; exit 2 ;;
    esac > "$work/disc/install.lis"
}

# Runs a command; prints its processor seconds (user + system: the machine may be busy, so
# wall time says less) and peak resident megabytes.
measure() {
    python3 - "$@" <<'EOF'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{usage.ru_utime + usage.ru_stime:.2f} {usage.ru_maxrss / 1024:.0f}")
EOF
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-14s %8s | %-24s | %s\n' kind file_MB 'autorun-check cpu_s/MB/xfile' 'launcher cpu_s/MB/xfile'
for kind in "${kinds[@]}"; do
    generate "$kind"
    mb=$(awk -v b="$(stat -c %s "$work/disc/install.lis")" 'BEGIN { printf "%.1f", b / 1048576 }')
    read -r cs cm < <(measure "$check" "$work/disc")
    cp "$launcher" "$work/disc/"
    # A message box would wait for a click that never comes: a time limit ends that run.
    read -r ls lm < <(QT_QPA_PLATFORM=offscreen measure timeout 300 "$work/disc/firstpaint_launcher")
    printf '%-14s %8s | %7s %7s %8s | %7s %7s %8s\n' "$kind" "$mb" "$cs" "$cm" \
        "$(awk -v m="$cm" -v f="$mb" 'BEGIN { printf "%.1f", m / f }')" "$ls" "$lm" \
        "$(awk -v m="$lm" -v f="$mb" 'BEGIN { printf "%.1f", m / f }')"
done
