#!/usr/bin/env bash
# A large (S) tab whose TITLE and DESCRIPTION are 10 and 11 MB of words, timed as whole
# processes:
#  - start to the first painted window with that tab first (firstpaint_launcher, offscreen):
#    processor seconds, wall seconds, peak megabytes;
#  - the real launcher under Xvfb + openbox with a small list tab after it: the processor time
#    the process spends on its start and on each action until it is idle again (a click on
#    the large tab's caption, Right to the list tab, Left back to the large tab), and its peak
#    memory at the end.
#   bench/large_view.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
launcher=$build/launcher/autorun
firstpaint=$build/bench/firstpaint_launcher
[ -x "$launcher" ] || { echo "build autorun first ($launcher)" >&2; exit 1; }
[ -x "$firstpaint" ] || { echo "build the benchmarks first ($firstpaint)" >&2; exit 1; }

work=$(mktemp -d)
disc=$work/disc
mkdir -p "$disc"
python3 - "$disc/install.lis" <<'EOF'
import sys
words = b'Photo studio edits, sorts and prints the pictures of a whole family archive '
def text(megabytes):
    return (words * (megabytes * 1048576 // len(words) + 1))[:megabytes * 1048576].replace(b',', b';')
with open(sys.argv[1], 'wb') as out:
    out.write(b'0,S,Large\r\n1\r\n2,TITLE,' + text(10) + b'\r\n2,DESCRIPTION,' + text(11) + b'\r\n')
    out.write(b'0,M,List\r\n1\r\n2,TITLE,Small\r\n2,DESCRIPTION,A small product\r\n')
EOF

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
cp "$firstpaint" "$disc/firstpaint_launcher"
QT_QPA_PLATFORM=offscreen python3 - "$disc/firstpaint_launcher" <<'EOF'
import os, subprocess, sys, time
start = time.monotonic()
process = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, _, usage = os.wait4(process.pid, 0)
wall = time.monotonic() - start
print(f"first window (offscreen): {usage.ru_utime + usage.ru_stime:.2f} s processor, {wall:.2f} s wall, "
      f"{usage.ru_maxrss / 1024:.0f} MB peak")
EOF
rm "$disc/firstpaint_launcher"

. tests/e2e/lib.sh
e2e_setup "$work/e2e"
trap '_e2e_cleanup; rm -rf "$work"' EXIT
cp "$launcher" "$disc/autorun"
ticks=$(getconf CLK_TCK)
# Processor ticks the launcher has used so far.
used() { awk '{ print $14 + $15 }' "/proc/$E2E_PID/stat"; }
# Waits until the launcher has used no processor time for half a second; prints the seconds
# of processor time since $1 ticks.
settle() {
    local before=$1 last now quiet=0
    last=$(used)
    while ((quiet < 5)); do
        sleep 0.1
        now=$(used)
        if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
        last=$now
    done
    awk -v t="$((last - before))" -v hz="$ticks" 'BEGIN { printf "%.2f", t / hz }'
}
action() {
    local name=$1 before
    shift
    before=$(used)
    "$@"
    echo "$name: $(settle "$before") s processor"
}
e2e_start "$disc"
win=$(e2e_wait_window Install)
echo "start to idle: $(settle 0) s processor"
xdotool windowactivate --sync "$win"
action "click on the large tab" xdotool mousemove --window "$win" 15 10 click 1
action "Right to the list tab" xdotool key Right
action "Left to the large tab" xdotool key Left
echo "peak memory: $(awk '/VmHWM/ { printf "%.0f MB", $2 / 1024 }' "/proc/$E2E_PID/status")"
