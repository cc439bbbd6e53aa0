#!/usr/bin/env bash
# The demo disc in the real program, read through the desktop's accessibility bus the way a
# screen reader reads it (read_accessibility.py): the tabs, the rows of the first tab with
# their names, the selected row, the document's first line, the banner link; Down moves the
# selection and the focus to the next row. The test runs its own session bus and accessibility
# bus (never the user's) and ends every daemon it started.
# Usage: test_accessibility.sh AUTORUN DEMO_DISC WORKDIR BANNER_ADDRESS...
set -uo pipefail
autorun=$1 demo=$2 work=$3
shift 3
. "$(dirname "$0")/lib.sh"

# The reader needs Debian's Python with python3-pyatspi, not another Python first on PATH.
python=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then
        python=$candidate
        break
    fi
done
if [ -z "$python" ]; then
    echo "SKIP: python3-pyatspi is not installed (bash scripts/deps.sh installs what the tests need)"
    exit 77
fi

rm -rf "$work"
e2e_setup "$work"
e2e_start_accessibility
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

disc="$work/disc"
e2e_lay_out_disc "$demo" "$disc" "$autorun"
e2e_start "$disc"
win=$(e2e_wait_window Install)
xdotool windowactivate --sync "$win"
"$python" "$(dirname "$0")/read_accessibility.py" "$E2E_PID" "$@" || e2e_fail "the accessible tree is not what a screen reader needs"
e2e_screenshot "$win" "$work/accessibility.png"
echo "PASS"
