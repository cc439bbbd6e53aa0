#!/usr/bin/env bash
# Pictures named by many items: autorun-check and the launcher (start to first painted window,
# offscreen) as whole processes, one line per disc with processor time, wall time and peak
# memory.
#   bench/pictures.sh [BUILD_DIR] [KIND...]
# KIND is bomb-rle8 or bomb-rle4 (20 items, 10 in a list tab and 10 in a large tab, naming one
# file of a kilobyte or less that claims 5792 x 5792 pixels and holds only the end-of-bitmap
# mark) or shared-N (N items in a list tab and N in a large tab naming one 1600 x 1200 24-bit
# picture, 5.8 MB); default: bomb-rle8 bomb-rle4 shared-10 shared-50.
# A refused picture stops loading with an error box, which waits for a click that never comes:
# the launcher's run then ends at the time limit ("box"; LIMIT seconds, default 60: give a busy
# machine more), and its processor time is the work done.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift $(($# > 0 ? 1 : 0))
check=$build/checker/autorun-check
launcher=$build/bench/firstpaint_launcher
[ -x "$check" ] || { echo "build autorun-check first ($check)" >&2; exit 1; }
[ -x "$launcher" ] || { echo "build the benchmarks first ($launcher)" >&2; exit 1; }
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(bomb-rle8 bomb-rle4 shared-10 shared-50)
limit=${LIMIT:-60}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes the disc of one KIND into $work/disc: install.lis and p.bmp.
generate() {
    rm -rf "$work/disc"
    mkdir -p "$work/disc"
    python3 - "$1" "$work/disc" <<'EOF'
import struct, sys
kind, disc = sys.argv[1], sys.argv[2]

def bitmap(width, height, bits, compression, palette, data):
    offset = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(data), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + info + palette + data

if kind.startswith('bomb-rle'):
    bits = int(kind[len('bomb-rle'):])
    palette = b''.join(struct.pack('<I', i * 0x010101) for i in range(1 << bits))
    picture = bitmap(5792, 5792, bits, 1 if bits == 8 else 2, palette, b'\x00\x01')
    count = 10
elif kind.startswith('shared-'):
    width, height = 1600, 1200
    row = bytes((x * 255 // width) for x in range(width)) * 3
    picture = bitmap(width, height, 24, 0, b'', row[:width * 3] * height)
    count = int(kind[len('shared-'):])
else:
    sys.exit('unknown kind ' + kind)
open(disc + '/p.bmp', 'wb').write(picture)
items = lambda first: ''.join('1\r\n2,TITLE,Item %d\r\n2,DESCRIPTION,one picture for all\r\n2,PICTURE,p.bmp\r\n'
                              % i for i in range(first, first + count))
open(disc + '/install.lis', 'w', newline='').write('0,M,List\r\n' + items(0) + '0,S,Large\r\n' + items(count))
EOF
}

# Runs a command; prints its processor seconds (user + system: the machine may be busy),
# its wall seconds, its peak resident megabytes and "box" when it ran into the time limit.
measure() {
    python3 - "$@" <<'EOF'
import os, subprocess, sys, time
start = time.monotonic()
process = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, status, usage = os.wait4(process.pid, 0)
wall = time.monotonic() - start
box = os.waitstatus_to_exitcode(status) == 124
print(f"{usage.ru_utime + usage.ru_stime:.2f} {wall:.2f} {usage.ru_maxrss / 1024:.0f} {'box' if box else '-'}")
EOF
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-11s %8s | %-24s | %s\n' kind file_KB 'autorun-check cpu_s/wall_s/MB' 'launcher cpu_s/wall_s/MB'
for kind in "${kinds[@]}"; do
    generate "$kind"
    kb=$(awk -v b="$(stat -c %s "$work/disc/p.bmp")" 'BEGIN { printf "%.1f", b / 1024 }')
    read -r cs cw cm _ < <(measure "$check" "$work/disc")
    cp "$launcher" "$work/disc/"
    read -r ls lw lm lbox < <(QT_QPA_PLATFORM=offscreen measure timeout "$limit" "$work/disc/firstpaint_launcher")
    [ "$lbox" = box ] && lw="box"
    printf '%-11s %8s | %7s %7s %8s | %7s %7s %8s\n' "$kind" "$kb" "$cs" "$cw" "$cm" "$ls" "$lw" "$lm"
done
