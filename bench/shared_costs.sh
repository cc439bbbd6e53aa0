#!/usr/bin/env bash
# Discs whose lines name one costly thing many times: autorun-check and the launcher (start to
# first painted window, offscreen) as whole processes, one line per disc with processor time,
# wall time and peak memory.
#   bench/shared_costs.sh [BUILD_DIR] [KIND...]
# KIND is one of
#   index-100, index-2700   a branding index of that many banner lines naming one 50 MB file
#                           that is no bitmap (2,700 lines: the index's 64 KB)
#   bitmap-32               32 banner lines naming one 48 MB bitmap (4096 x 4096, 24 bits)
#   ansicpg-100000          the first product's document: 100,000 groups {\ansicpgN \'e9},
#                           each with its own N
#   fonts-300000            the first product's document: a font table of 300,000 fonts, each
#                           with its own \cpg, and a line of text in each of the first 100
# default: all of them. A run that passes LIMIT seconds (default 120) is stopped and shows
# "limit" for its wall time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift $(($# > 0 ? 1 : 0))
check=$build/checker/autorun-check
launcher=$build/bench/firstpaint_launcher
[ -x "$check" ] || { echo "build autorun-check first ($check)" >&2; exit 1; }
[ -x "$launcher" ] || { echo "build the benchmarks first ($launcher)" >&2; exit 1; }
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(index-100 index-2700 bitmap-32 ansicpg-100000 fonts-300000)
limit=${LIMIT:-120}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes the disc of one KIND into $work/disc.
generate() {
    rm -rf "$work/disc"
    mkdir -p "$work/disc/autorun-branding" "$work/disc/docs"
    python3 - "$1" "$work/disc" <<'EOF'
import struct, sys
kind, disc = sys.argv[1], sys.argv[2]
document = None
if kind.startswith('index-'):
    with open(disc + '/autorun-branding/b.bmp', 'wb') as f:
        f.truncate(50 * 1024 * 1024)  # zeros: no bitmap
    lines = int(kind[len('index-'):])
    index = ''.join('banner=b.bmp http://x/\n' for _ in range(lines))
    assert len(index) <= 64 * 1024
    open(disc + '/autorun-branding/branding.txt', 'w').write(index)
elif kind == 'bitmap-32':
    width = height = 4096
    data = (bytes(range(256)) * (width * 3 // 256)) * height
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(disc + '/autorun-branding/big.bmp', 'wb').write(
        b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54) + info + data)
    open(disc + '/autorun-branding/branding.txt', 'w').write(
        ''.join('banner = big.bmp https://example.org/%d\n' % i for i in range(32)))
elif kind == 'ansicpg-100000':
    document = '{\\rtf1\\ansi ' + ''.join("{\\ansicpg%d \\'e9}" % n for n in range(1, 100001)) + '}'
elif kind == 'fonts-300000':
    fonts = ''.join('{\\f%d\\cpg%d Font %d;}' % (n, n + 1, n) for n in range(300000))
    text = ''.join("\\f%d caf\\'e9\\par " % n for n in range(100))
    document = '{\\rtf1\\ansi{\\fonttbl' + fonts + '}' + text + '}'
else:
    sys.exit('unknown kind ' + kind)
catalogue = '0,M,Tools\r\n1\r\n2,TITLE,One\r\n2,DESCRIPTION,a product\r\n'
if document is not None:
    open(disc + '/docs/doc.rtf', 'w').write(document)
    catalogue += '2,RTF,docs\\doc.rtf\r\n'
open(disc + '/install.lis', 'w', newline='').write(catalogue)
EOF
}

# Runs a command; prints its processor seconds (user + system), its wall seconds (or "limit"
# when it was stopped at the time limit) and its peak resident megabytes.
measure() {
    python3 - "$limit" "$@" <<'EOF'
import os, subprocess, sys, time
limit, command = float(sys.argv[1]), sys.argv[2:]
start = time.monotonic()
process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
usage = None
while usage is None:
    pid, status, usage = os.wait4(process.pid, os.WNOHANG)
    if pid == 0:
        usage = None
        if time.monotonic() - start > limit:
            process.kill()
        time.sleep(0.02)
wall = time.monotonic() - start
stopped = os.WIFSIGNALED(status)
print(f"{usage.ru_utime + usage.ru_stime:.2f} {'limit' if stopped else f'{wall:.2f}'} {usage.ru_maxrss / 1024:.0f}")
EOF
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-15s | %-26s | %s\n' kind 'autorun-check cpu_s/wall_s/MB' 'launcher cpu_s/wall_s/MB'
for kind in "${kinds[@]}"; do
    generate "$kind"
    read -r cs cw cm < <(QT_QPA_PLATFORM=offscreen measure "$check" "$work/disc")
    cp "$launcher" "$work/disc/"
    read -r ls lw lm < <(QT_QPA_PLATFORM=offscreen measure "$work/disc/firstpaint_launcher")
    printf '%-15s | %8s %8s %8s | %8s %8s %8s\n' "$kind" "$cs" "$cw" "$cm" "$ls" "$lw" "$lm"
done
