#!/usr/bin/env bash
# End-to-end harness: the real autorun binary on a disc folder under Xvfb with the openbox
# window manager, driven with xdotool. Nothing waits a fixed time: every wait polls for a
# condition with a timeout. Source this file; call e2e_setup first (it arranges the cleanup).
#
#   e2e_setup WORKDIR          start Xvfb + openbox on a display number of the test's own and
#                              wait until openbox shows new windows; WORKDIR gets the logs
#                              (xvfb.log, openbox.log, autorun.log) and the recording opener
#   e2e_lay_out_disc SRC DEST AUTORUN
#                              copy the disc folder SRC to DEST with the program beside it
#   e2e_start DISC             start DISC/autorun with the recording xdg-open first on PATH;
#                              sets E2E_PID
#   e2e_start_accessibility    start a session bus of the test's own (never the user's) and the
#                              accessibility bus on it (at-spi2-core: the bus launcher, its bus
#                              and the registry), as a desktop runs them for a screen reader;
#                              exports DBUS_SESSION_BUS_ADDRESS for the program and the reader.
#                              Call after e2e_setup, before e2e_start.
#   e2e_wait_window NAME       wait for a visible window titled exactly NAME; prints its id
#   e2e_wait_for SECONDS CMD.. poll CMD until it succeeds (status 1 on timeout)
#   e2e_wait_exit PID          wait for the process to end; sets E2E_STATUS to its exit status
#                              (call it directly, not in $(...): only this shell can wait for it)
#   e2e_screenshot WIN FILE    write a PNG of the window
#   e2e_opened                 the recorded xdg-open calls, one argument per line
#   e2e_fail MESSAGE           report and end the test with status 1
#
# A process a test starts itself and leaves running goes into E2E_PIDS; at exit the harness
# ends them all, the latest first, then openbox, then Xvfb. Such a process need not hold the
# display's lock: start it with {E2E_LOCK_FD}>&- as e2e_start does.
#
# The recording xdg-open writes each call's arguments to $E2E_WORK/xdg-open.log, one argument
# per line, each call ended by a line "--", and the TMPDIR and XDG_RUNTIME_DIR it was given to
# $E2E_WORK/xdg-open.env, a line per call. It opens nothing.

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

# Ends what the harness started, the latest first: the program before the window manager,
# the window manager before the X server, so that none of them sees its display vanish.
_e2e_cleanup() {
    local pids=() i
    read -r -a pids <<<"${E2E_PIDS:-}"
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        _e2e_stop "${pids[i]}"
    done
    E2E_PIDS=""
    # Sockets live in a short folder of the test's own (see e2e_setup).
    [ -z "${E2E_SOCKETS:-}" ] || rm -rf "$E2E_SOCKETS"
    E2E_SOCKETS=""
    # The display number is free again once its server has gone.
    if [ -n "${E2E_LOCK_FD:-}" ]; then
        exec {E2E_LOCK_FD}>&-
        E2E_LOCK_FD=""
    fi
}

# Ends one process this shell started: asks it to end, and if it does not end soon, kills it.
_e2e_stop() {
    local pid=$1
    kill "$pid" 2>/dev/null || true
    e2e_wait_for 10 _e2e_gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# A display number for this test alone, and the lock that keeps it. Lock files beside the X
# servers' own ones make parallel tests (and other users' tests) take different numbers; a
# number that holds an X server's lock or socket is passed over, whoever started that server.
# The search starts at a number drawn from the process id, above the low numbers that
# desktops and Xvfb -displayfd take, and goes round the range once. Sets E2E_DISPLAY_NUMBER
# and E2E_LOCK_FD.
_e2e_lock_display() {
    local first=$((100 + $$ % 400)) i n
    for ((i = 0; i < 400; i++)); do
        n=$((100 + (first - 100 + i) % 400))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        { exec {E2E_LOCK_FD}>>"/tmp/.autorun-e2e-display-$n.lock"; } 2>/dev/null || continue
        if flock -n "$E2E_LOCK_FD" && [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            E2E_DISPLAY_NUMBER=$n
            return 0
        fi
        exec {E2E_LOCK_FD}>&-
    done
    E2E_LOCK_FD=""
    return 1
}

# Succeeds once the X server with process id $1 owns display $2 and answers there; fails at
# once (status 2) when it has ended.
_e2e_server_ready() {
    local pid=$1 n=$2
    kill -0 "$pid" 2>/dev/null || return 2
    [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ] && xdpyinfo -display ":$n" >/dev/null 2>&1
}

# Like e2e_wait_for, but gives up at once when CMD ends with status 2 (the process it
# watches has ended, so the condition can never come true).
_e2e_wait_while_alive() {
    local seconds=$1 status
    shift
    local deadline=$((SECONDS + seconds))
    while :; do
        "$@" >/dev/null 2>&1
        status=$?
        ((status == 0)) && return 0
        ((status == 2 || SECONDS >= deadline)) && return 1
        # The polling interval of the wait; the deadline bounds it.
        sleep 0.05
    done
}

# The window manager announces itself (_NET_SUPPORTING_WM_CHECK on the root window) before it
# handles new windows, and a window mapped in between is never shown. So a probe window is
# mapped, and the window manager is ready once it has framed and shown it (WM_STATE Normal,
# viewable). A probe that is not framed soon is replaced by a fresh one, given longer each time.
_e2e_wm_checked() {
    kill -0 "$1" 2>/dev/null || return 2
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}
_e2e_probe_managed() {
    local wm=$1 name=$2 id
    kill -0 "$wm" 2>/dev/null || return 2
    id=$(xdotool search --onlyvisible --name "^$name\$" | head -n 1)
    [ -n "$id" ] && xprop -id "$id" WM_STATE | grep -q 'window state: Normal'
}
_e2e_wm_manages() {
    local wm=$1 probe attempt name
    for attempt in 1 2 3 4 5; do
        name="autorun-e2e-probe-$$-$attempt"
        xev -name "$name" -geometry 40x40+0+0 >/dev/null 2>&1 {E2E_LOCK_FD}>&- &
        probe=$!
        if _e2e_wait_while_alive $((2 * attempt)) _e2e_probe_managed "$wm" "$name"; then
            _e2e_stop "$probe"
            return 0
        fi
        _e2e_stop "$probe"
        kill -0 "$wm" 2>/dev/null || return 1
        echo "e2e: the window manager did not show probe $attempt" >>"$E2E_WORK/openbox.log"
    done
    return 1
}

# Starts Xvfb on a display number of this test's own, then openbox on it, and waits until
# openbox shows new windows; on failure stops both. Every wait gives up as soon as the
# process it waits for has ended.
_e2e_start_display() {
    local xvfb wm n
    _e2e_lock_display || return 1
    n=$E2E_DISPLAY_NUMBER
    echo "e2e: display :$n" >>"$E2E_WORK/xvfb.log"
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >>"$E2E_WORK/xvfb.log" 2>&1 {E2E_LOCK_FD}>&- &
    xvfb=$!
    if _e2e_wait_while_alive 15 _e2e_server_ready "$xvfb" "$n"; then
        export DISPLAY=":$n"
        openbox --sm-disable >>"$E2E_WORK/openbox.log" 2>&1 {E2E_LOCK_FD}>&- &
        wm=$!
        if _e2e_wait_while_alive 15 _e2e_wm_checked "$wm" && _e2e_wm_manages "$wm" &&
            _e2e_server_ready "$xvfb" "$n"; then
            E2E_PIDS="$E2E_PIDS $xvfb $wm"
            return 0
        fi
        _e2e_stop "$wm"
    fi
    _e2e_stop "$xvfb"
    exec {E2E_LOCK_FD}>&-
    E2E_LOCK_FD=""
    unset DISPLAY
    return 1
}

e2e_setup() {
    local tool
    for tool in Xvfb xdotool openbox xprop xev xdpyinfo flock; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (bash scripts/deps.sh installs what the tests need)"
            exit $E2E_SKIP
        fi
    done
    E2E_WORK=$1
    mkdir -p "$E2E_WORK/bin"
    E2E_PIDS=""
    E2E_LOCK_FD=""
    trap _e2e_cleanup EXIT

    # A start that fails (a display taken meanwhile, a server or window manager that ends) is
    # tried again at once on a fresh server with another display number.
    local attempt
    for attempt in 1 2 3 4 5; do
        if _e2e_start_display; then
            break
        fi
        echo "e2e: start $attempt of Xvfb with openbox failed" >>"$E2E_WORK/xvfb.log"
        ((attempt < 5)) || e2e_fail "Xvfb with openbox did not start (see $E2E_WORK/xvfb.log, openbox.log)"
    done

    cat >"$E2E_WORK/bin/xdg-open" <<OPENER
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done >>"$E2E_WORK/xdg-open.log"
echo -- >>"$E2E_WORK/xdg-open.log"
echo "TMPDIR=\${TMPDIR-(unset)} XDG_RUNTIME_DIR=\${XDG_RUNTIME_DIR-(unset)}" >>"$E2E_WORK/xdg-open.env"
OPENER
    chmod +x "$E2E_WORK/bin/xdg-open"
    : >"$E2E_WORK/xdg-open.log"
    export PATH="$E2E_WORK/bin:$PATH"
    # Keep the program's own settings and caches out of the user's home. Sockets (the runtime
    # folder's, the test's own session bus) need a short path, which a deep build folder is not:
    # they go into a folder of the test's own under /tmp, removed at the end.
    E2E_SOCKETS=$(mktemp -d /tmp/autorun-e2e.XXXXXX) || e2e_fail "cannot make a folder under /tmp"
    export XDG_RUNTIME_DIR="$E2E_SOCKETS/runtime" HOME="$E2E_WORK/home"
    mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM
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
    "$disc/autorun" >"$E2E_WORK/autorun.log" 2>&1 {E2E_LOCK_FD}>&- &
    E2E_PID=$!
    E2E_PIDS="$E2E_PIDS $E2E_PID"
}

E2E_ATSPI_LAUNCHER=/usr/libexec/at-spi-bus-launcher

# The process id of the owner of a name on a bus (empty when there is none).
_e2e_bus_owner_pid() {
    dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" 2>/dev/null | awk '{print $2}'
}

e2e_start_accessibility() {
    local tool
    for tool in dbus-daemon dbus-send "$E2E_ATSPI_LAUNCHER"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (bash scripts/deps.sh installs what the tests need)"
            exit $E2E_SKIP
        fi
    done
    # A bus with no services to start: nothing runs on it that the test did not start itself.
    local conf="$E2E_WORK/session-bus.conf" address="$E2E_WORK/session-bus.address"
    mkdir -p "$E2E_SOCKETS/bus"
    cat >"$conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$E2E_SOCKETS/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    : >"$address"
    dbus-daemon --config-file="$conf" --nofork --print-address=3 3>"$address" \
        >>"$E2E_WORK/dbus.log" 2>&1 {E2E_LOCK_FD}>&- &
    E2E_PIDS="$E2E_PIDS $!"
    e2e_wait_for 30 grep -q . "$address" || e2e_fail "the session bus did not start (see $E2E_WORK/dbus.log)"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address")
    export DBUS_SESSION_BUS_ADDRESS
    unset AT_SPI_BUS_ADDRESS

    "$E2E_ATSPI_LAUNCHER" --launch-immediately >>"$E2E_WORK/at-spi.log" 2>&1 {E2E_LOCK_FD}>&- &
    E2E_PIDS="$E2E_PIDS $!"
    e2e_wait_for 30 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress ||
        e2e_fail "the accessibility bus did not start (see $E2E_WORK/at-spi.log)"
    local a11y
    a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
        tr -d ' ')
    # The launcher's bus and the registry it starts are not this shell's children: their
    # process ids go into E2E_PIDS so that the cleanup ends them too, the registry first.
    local bus registry
    bus=$(_e2e_bus_owner_pid "$a11y" org.freedesktop.DBus)
    [ -n "$bus" ] || e2e_fail "the accessibility bus does not tell its process"
    E2E_PIDS="$E2E_PIDS $bus"
    dbus-send --bus="$a11y" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
        org.freedesktop.DBus.Peer.Ping >>"$E2E_WORK/at-spi.log" 2>&1 ||
        e2e_fail "the accessibility registry did not start (see $E2E_WORK/at-spi.log)"
    registry=$(_e2e_bus_owner_pid "$a11y" org.a11y.atspi.Registry)
    [ -n "$registry" ] || e2e_fail "the accessibility registry does not tell its process"
    E2E_PIDS="$E2E_PIDS $registry"
}

e2e_wait_window() {
    e2e_wait_for 60 _e2e_visible_window "$1" || e2e_fail "no window named '$1' appeared"
    _e2e_visible_window "$1"
}

_e2e_visible_window() {
    local id
    id=$(xdotool search --onlyvisible --name "^${1}\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && echo "$id"
}

e2e_wait_exit() {
    local pid=$1
    e2e_wait_for 60 _e2e_gone "$pid" || e2e_fail "process $pid did not end"
    E2E_STATUS=0
    wait "$pid" || E2E_STATUS=$?
}

# A process has ended once it is gone or a zombie waiting for its parent (read from /proc
# without starting a process: the waits poll this often).
_e2e_gone() {
    local stat
    { read -r stat </proc/"$1"/stat; } 2>/dev/null || return 0
    stat=${stat##*) }
    [ "${stat%% *}" = Z ]
}

e2e_screenshot() {
    local win=$1 file=$2
    import -window "$win" "$file" 2>/dev/null || e2e_fail "could not take a screenshot of window $win"
}

e2e_opened() {
    cat "$E2E_WORK/xdg-open.log"
}
