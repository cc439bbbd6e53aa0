#!/usr/bin/env bash
# Builds autorun and the disc author's tools (autorun-check, rtf2text), lays out the demo disc
# beside autorun in build/demo-disc/ and starts it. Without a display ($DISPLAY unset) it runs
# under Xvfb with the openbox window manager, writes a screenshot of the window, says where,
# closes the program and then ends the X server.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh

echo "== build (build/)"
bash scripts/configure.sh build
cmake --build build --target autorun autorun-check autorun-pack rtf2text -j "$(nproc)"

disc="$PWD/build/demo-disc"
rm -rf "$disc"
mkdir -p "$disc"
cp -R examples/demo/. "$disc/"
cp build/launcher/autorun "$disc/autorun"
echo "== demo disc laid out in $disc"

if [ -n "${DISPLAY:-}" ]; then
    exec "$disc/autorun"
fi

echo "== no display: running under Xvfb"
. tests/e2e/lib.sh
e2e_setup "$PWD/build/run-headless"
e2e_start "$disc"
win=$(e2e_wait_window Install)
shot="$PWD/build/demo-screenshot.png"
# Wait until the window shows the rich-text document rather than a blank window.
e2e_wait_for 20 bash -c "import -window $win $shot && \
    [ \"\$(convert $shot -format '%k' info:)\" -gt 64 ]" || e2e_fail "the window was not painted"
echo "screenshot: $shot"
# Close, as a user would; the X server ends after the program (lib.sh's cleanup).
xdotool windowactivate --sync "$win" key alt+c
e2e_wait_exit "$E2E_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "autorun ended with status $E2E_STATUS (see $E2E_WORK/autorun.log)"
