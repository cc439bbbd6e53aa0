#!/usr/bin/env bash
# Without a display to open, the launcher says so in one sentence and ends with status 1: no
# abort, no core file, no hint to reinstall. One row per way of having no display.
# Usage: test_no_display.sh AUTORUN DEMO_DISC WORKDIR
set -uo pipefail
autorun=$1 demo=$2 work=$3
rm -rf "$work"
mkdir -p "$work/disc"
cp -R "$demo/." "$work/disc/"
cp "$autorun" "$work/disc/autorun"
cd "$work" || exit 1
ulimit -c unlimited 2>/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A display number no X server holds (the harness's own take 100 to 499).
free=900
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
rows=(
    "unset|"
    "no server|:$free"
    "not a display name|garbage::x"
)
for row in "${rows[@]}"; do
    IFS='|' read -r label display <<<"$row"
    if [ -z "$display" ]; then
        env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$work/disc/autorun" >out.txt 2>&1
    else
        env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY="$display" "$work/disc/autorun" >out.txt 2>&1
    fi
    status=$?
    [ "$status" = 1 ] || fail "$label: exit status $status: $(cat out.txt)"
    [ "$(wc -l <out.txt)" = 1 ] || fail "$label: not one line: $(cat out.txt)"
    grep -q "no display to open.*needs an X11 or XWayland display" out.txt || fail "$label: $(cat out.txt)"
    grep -qi "reinstall" out.txt && fail "$label: $(cat out.txt)"
    [ -z "$(find "$work" -maxdepth 2 -name 'core*')" ] || fail "$label: a core file was written"
    echo "ok: $label: $(cat out.txt)"
done
echo "PASS"
