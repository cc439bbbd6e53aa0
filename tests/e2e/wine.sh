#!/usr/bin/env bash
# Wine for the end-to-end tests of autorun.exe, on top of lib.sh (source lib.sh and call
# e2e_setup first: Wine draws on its Xvfb display and finds its recording xdg-open on PATH).
#
#   wine_need_tools                skip the test (status 77) when Wine or the mingw-w64 C
#                                  compiler is missing
#   wine_setup                     a fresh prefix in $E2E_WORK/prefix (WINEPREFIX), made with
#                                  wineboot --init, mono and gecko left out, menus and file types
#                                  not exported to the desktop; waits until the prefix answers
#                                  with its web-address handler (winebrowser). Web and mail
#                                  addresses go to the recording xdg-open alone. At exit: every
#                                  Wine process of the prefix and its wineserver end, then what
#                                  lib.sh started, then the prefix and the server's folder are
#                                  removed.
#   wine_path FILE                 the Windows name of a Unix file (Z:\...)
#   wine_build_standin DEST        compile the stand-in program (wine_standin.c) to DEST
#   wine_associate EXT PROGRAM ARG..
#                                  documents ending in .EXT open with PROGRAM (a Unix path) and
#                                  ARGs, each quoted; %1 in an ARG is the document
#   wine_start EXE                 start `wine EXE` from $E2E_WORK (not the EXE's folder); sets
#                                  E2E_PID, output in $E2E_WORK/autorun.log
#   wine_wait_window NAME          wait for a visible window titled exactly NAME; prints its id
#   wine_key WIN KEY..             activate WIN and type the keys
#   wine_click WIN X Y             click at X,Y of WIN's client area
#   wine_no_window NAME            succeeds when no visible window is titled NAME
#
# Every xdotool call runs under timeout. Wine's own processes (wineserver, services) live on
# after the command that started them: their output goes to $E2E_WORK/wine.log, never to the
# test's output (a pipe held open by them keeps CTest waiting).
#
# Measured with Wine 8 on Debian 12: a fresh prefix takes 12 to 16 s; winebrowser calls the
# first of its browser list found on PATH; shell32 reads file types from HKEY_CLASSES_ROOT
# (HKLM\Software\Classes) only, not from HKCU\Software\Classes.

WINE_E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

wine_need_tools() {
    local tool
    for tool in wine wineserver wineboot winepath; do
        command -v "$tool" >/dev/null || {
            echo "SKIP: $tool is not installed (apt-get install wine wine64)"
            exit $E2E_SKIP
        }
    done
    WINE_CC=
    for tool in x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-gcc; do
        if command -v "$tool" >/dev/null; then
            WINE_CC=$tool
            break
        fi
    done
    [ -n "$WINE_CC" ] || {
        echo "SKIP: the mingw-w64 C compiler is missing (apt-get install gcc-mingw-w64-x86-64-posix)"
        exit $E2E_SKIP
    }
}

_wine() {
    "$@" </dev/null >>"$E2E_WORK/wine.log" 2>&1 {E2E_LOCK_FD}>&-
}

# Every Wine process of the prefix ends with its wineserver, before the window manager and
# the X server go; then the prefix is removed, and the folder under TMPDIR that the server kept
# its socket in and leaves behind (the prefix's file "wineserver" names it).
_wine_cleanup() {
    local serverdir=""
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        serverdir=$(cat "$WINEPREFIX/wineserver" 2>/dev/null)
        _wine timeout 30 wineserver -k
        _wine timeout 30 wineserver -w
    fi
    _e2e_cleanup
    if [ -n "${WINEPREFIX:-}" ]; then
        rm -rf "$WINEPREFIX"
    fi
    case $serverdir in
    wine-??????) rm -rf "${TMPDIR:-/tmp}/$serverdir" ;;
    esac
}

_wine_prefix_ready() {
    wine reg query 'HKCR\http\shell\open\command' /ve 2>/dev/null </dev/null {E2E_LOCK_FD}>&- |
        grep -qi winebrowser
}

wine_setup() {
    export WINEPREFIX="$E2E_WORK/prefix" WINEARCH=win64 WINEDEBUG=-all
    # No prompts to install Mono or Gecko, no menu entries or file types written for the desktop.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    trap _wine_cleanup EXIT
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # One server for the whole test: later Wine commands start without waiting for a new one.
    _wine wineserver -p || e2e_fail "wineserver did not start (see $E2E_WORK/wine.log)"
    local start=$SECONDS
    _wine timeout 180 wineboot --init || e2e_fail "wineboot --init failed (see $E2E_WORK/wine.log)"
    e2e_wait_for 60 _wine_prefix_ready || e2e_fail "the Wine prefix does not answer (see $E2E_WORK/wine.log)"
    echo "wine: a fresh prefix in $((SECONDS - start)) s"
    # Only the recording xdg-open, never a browser that happens to be installed.
    _wine wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d xdg-open /f &&
        _wine wine reg add 'HKCU\Software\Wine\WineBrowser' /v Mailers /d xdg-open /f ||
        e2e_fail "could not set winebrowser's programs (see $E2E_WORK/wine.log)"
}

wine_path() {
    winepath -w "$1" 2>/dev/null </dev/null {E2E_LOCK_FD}>&-
}

wine_build_standin() {
    nice "$WINE_CC" -O2 -s -municode -mwindows -o "$1" "$WINE_E2E_DIR/wine_standin.c" -lshell32 ||
        e2e_fail "the stand-in program did not compile"
}

wine_associate() {
    local ext=$1 program arg command
    program=$(wine_path "$2") || e2e_fail "no Windows name for $2"
    shift 2
    command="\"$program\""
    for arg in "$@"; do
        command="$command \"$arg\""
    done
    _wine wine reg add "HKCR\\.$ext" /ve /d "autorun-e2e.$ext" /f &&
        _wine wine reg add "HKCR\\autorun-e2e.$ext\\shell\\open\\command" /ve /d "$command" /f ||
        e2e_fail "could not associate .$ext (see $E2E_WORK/wine.log)"
}

wine_start() {
    local exe=$1
    (cd "$E2E_WORK" && exec wine "$exe") </dev/null >"$E2E_WORK/autorun.log" 2>&1 {E2E_LOCK_FD}>&- &
    E2E_PID=$!
    E2E_PIDS="$E2E_PIDS $E2E_PID"
}

_wine_window() {
    local id
    id=$(timeout 10 xdotool search --onlyvisible --name "^${1}\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && echo "$id"
}

wine_wait_window() {
    e2e_wait_for 60 _wine_window "$1" || e2e_fail "no window named '$1' appeared"
    _wine_window "$1"
}

wine_no_window() {
    [ -z "$(_wine_window "$1")" ]
}

wine_key() {
    local win=$1
    shift
    timeout 10 xdotool windowactivate --sync "$win" key --delay 50 "$@" ||
        e2e_fail "xdotool could not type $* into window $win"
}

wine_click() {
    timeout 10 xdotool mousemove --window "$1" "$2" "$3" click 1 ||
        e2e_fail "xdotool could not click window $1 at $2,$3"
}
