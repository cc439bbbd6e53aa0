#!/usr/bin/env bash
# End-to-end harness: the real autorun binary on a disc folder under Xvfb with the openbox
# window manager, driven with xdotool. Nothing waits a fixed time: every wait polls for a
# condition with a timeout. Source this file; call e2e_setup first (it arranges the cleanup).
#
#   e2e_setup WORKDIR          start Xvfb + openbox; WORKDIR gets the logs and the recording opener
#   e2e_lay_out_disc SRC DEST AUTORUN
#                              copy the disc folder SRC to DEST with the program beside it
#   e2e_start DISC             start DISC/autorun with the recording xdg-open first on PATH;
#                              sets E2E_PID
#   e2e_wait_window NAME       wait for a visible window titled exactly NAME; prints its id
#   e2e_wait_for SECONDS CMD.. poll CMD until it succeeds (status 1 on timeout)
#   e2e_wait_exit PID          wait for the process to end; sets E2E_STATUS to its exit status
#                              (call it directly, not in $(...): only this shell can wait for it)
#   e2e_screenshot WIN FILE    write a PNG of the window
#   e2e_opened                 the recorded xdg-open calls, one argument per line
#   e2e_fail MESSAGE           report and end the test with status 1
#
# The recording xdg-open writes each call's arguments to $E2E_WORK/xdg-open.log, one argument
# per line, each call ended by a line "--". It opens nothing.

E2E_SKIP=77

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        if ((SECONDS >= deadline)); then
            return 1
        fi
        # The polling interval of the wait; the deadline bounds it.
        sleep 0.05
    done
}

_e2e_cleanup() {
    local pid
    for pid in ${E2E_PIDS:-}; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in ${E2E_PIDS:-}; do
        wait "$pid" 2>/dev/null || true
    done
}

# Starts Xvfb on a display number it picks itself, then openbox on it; on failure stops both.
_e2e_start_display() {
    local xvfb wm
    : >"$E2E_WORK/display"
    Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$E2E_WORK/display" >>"$E2E_WORK/xvfb.log" 2>&1 &
    xvfb=$!
    if e2e_wait_for 20 test -s "$E2E_WORK/display"; then
        export DISPLAY=":$(head -n 1 "$E2E_WORK/display")"
        if e2e_wait_for 20 xdpyinfo; then
            openbox --sm-disable >>"$E2E_WORK/openbox.log" 2>&1 &
            wm=$!
            if e2e_wait_for 20 _e2e_wm_running && kill -0 "$xvfb" 2>/dev/null; then
                E2E_PIDS="$E2E_PIDS $xvfb $wm"
                return 0
            fi
            kill "$wm" 2>/dev/null
            wait "$wm" 2>/dev/null
        fi
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    return 1
}

e2e_setup() {
    if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || ! command -v openbox >/dev/null; then
        echo "SKIP: Xvfb, xdotool or openbox is not installed (bash scripts/deps.sh installs them)"
        exit $E2E_SKIP
    fi
    E2E_WORK=$1
    mkdir -p "$E2E_WORK/bin"
    E2E_PIDS=""
    trap _e2e_cleanup EXIT

    # A server of an earlier test that is still shutting down can take the display number
    # the new one reports, so the start is tried again on a fresh server when it fails.
    local attempt
    for attempt in 1 2 3; do
        if _e2e_start_display; then
            break
        fi
        ((attempt < 3)) || e2e_fail "Xvfb with openbox did not start (see $E2E_WORK/xvfb.log, openbox.log)"
    done

    cat >"$E2E_WORK/bin/xdg-open" <<OPENER
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done >>"$E2E_WORK/xdg-open.log"
echo -- >>"$E2E_WORK/xdg-open.log"
OPENER
    chmod +x "$E2E_WORK/bin/xdg-open"
    : >"$E2E_WORK/xdg-open.log"
    export PATH="$E2E_WORK/bin:$PATH"
    # Keep the program's own settings and caches out of the user's home.
    export XDG_RUNTIME_DIR="$E2E_WORK/runtime" HOME="$E2E_WORK/home"
    mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM
}

_e2e_wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

e2e_lay_out_disc() {
    local src=$1 dest=$2 program=$3
    rm -rf "$dest"
    mkdir -p "$dest"
    cp -R "$src/." "$dest/"
    cp "$program" "$dest/autorun"
}

e2e_start() {
    local disc=$1
    "$disc/autorun" >"$E2E_WORK/autorun.log" 2>&1 &
    E2E_PID=$!
    E2E_PIDS="$E2E_PIDS $E2E_PID"
}

e2e_wait_window() {
    local name=$1 id
    id=$(timeout 60 xdotool search --sync --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] || e2e_fail "no window named '$name' appeared"
    echo "$id"
}

e2e_wait_exit() {
    local pid=$1
    e2e_wait_for 60 _e2e_gone "$pid" || e2e_fail "process $pid did not end"
    E2E_STATUS=0
    wait "$pid" || E2E_STATUS=$?
}

_e2e_gone() {
    ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" = Z ]
}

e2e_screenshot() {
    local win=$1 file=$2
    import -window "$win" "$file" 2>/dev/null || e2e_fail "could not take a screenshot of window $win"
}

e2e_opened() {
    cat "$E2E_WORK/xdg-open.log"
}
