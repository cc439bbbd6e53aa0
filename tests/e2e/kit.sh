#!/usr/bin/env bash
# The disc kit's end-to-end helpers, on top of lib.sh (source lib.sh and call e2e_setup first).
#
#   kit_need_tools TOOL..          skip the test (status 77) when a tool is missing
#   kit_empty_root MOUNT DISC CHDIR -- [BWRAP_OPTIONS..] PROGRAM ARGS..
#                                  start PROGRAM in an empty root under bwrap: only DISC
#                                  (read-only, at MOUNT), /dev, /proc, a tmpfs /tmp and the X
#                                  server's socket, no network, an environment of DISPLAY, the
#                                  sanitizers' settings and what KIT_ENV (an array of
#                                  NAME=value) adds; sets E2E_PID
#   kit_wait_document WIN FILE     wait until the window shows the demo's first document with
#                                  its text drawn (read back by OCR); FILE gets the screenshot
#   kit_close WIN                  Close (Alt+C), then the launcher must end with status 0
#   kit_no_information             fail when an "Information" box is open
#   kit_check_windows DISC LOG EXE LABEL
#                                  Windows' side of a packed disc: with EXE there, DISC's root
#                                  holds it as autorun.exe beside an autorun.inf (exact bytes)
#                                  that starts it and is labelled LABEL, and the pack's LOG lists
#                                  both; without EXE, neither is there and LOG says the disc is
#                                  for Linux alone and what to run to add them
#
# The demo's first document is DiskTidy's; KIT_WORDS are words of it that OCR must find.

KIT_WORDS=(DiskTidy clutter Highlights)

kit_need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || {
            echo "SKIP: $tool is not installed (bash scripts/deps.sh installs it)"
            exit $E2E_SKIP
        }
    done
}

kit_empty_root() {
    local mount=$1 disc=$2 chdir=$3
    shift 4
    local display=${DISPLAY#:}
    display=${display%%.*}
    local socket=/tmp/.X11-unix/X$display
    [ -S "$socket" ] || e2e_fail "the X server's socket $socket is missing"
    local -a environment=(--clearenv --setenv DISPLAY ":$display")
    local entry name
    # The sanitizers' settings of an instrumented build reach the kit's launcher.
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [ -z "${!name:-}" ] || environment+=(--setenv "$name" "${!name}")
    done
    for entry in "${KIT_ENV[@]}"; do
        environment+=(--setenv "${entry%%=*}" "${entry#*=}")
    done
    bwrap --unshare-all --die-with-parent --new-session \
        --dev /dev --proc /proc --tmpfs /tmp --dir /tmp/.X11-unix --bind "$socket" "$socket" \
        --ro-bind "$disc" "$mount" --chdir "$chdir" "${environment[@]}" \
        "$@" >"$E2E_WORK/autorun.log" 2>&1 {E2E_LOCK_FD}>&- &
    E2E_PID=$!
    E2E_PIDS="$E2E_PIDS $E2E_PID"
}

_kit_words_drawn() {
    local shot=$1 text word
    import -window "$2" "$shot" 2>/dev/null || return 1
    # Tesseract reads small screen text better when it is scaled up.
    convert "$shot" -resize 200% "$shot.ocr.png" || return 1
    text=$(tesseract "$shot.ocr.png" - 2>/dev/null) || return 1
    for word in "${KIT_WORDS[@]}"; do
        grep -qi "$word" <<<"$text" || return 1
    done
}

kit_wait_document() {
    local win=$1 shot=$2
    e2e_wait_for 60 _kit_words_drawn "$shot" "$win" ||
        e2e_fail "the first document's text is not drawn (OCR of $shot: $(tesseract "$shot.ocr.png" - 2>/dev/null | tr '\n' ' '))"
}

kit_no_information() {
    if xdotool search --onlyvisible --name '^Information$' >/dev/null 2>&1; then
        e2e_fail "an Information box is open"
    fi
}

kit_close() {
    local win=$1
    xdotool windowactivate --sync "$win" key alt+c
    e2e_wait_exit "$E2E_PID"
    [ "$E2E_STATUS" = 0 ] || e2e_fail "the kit ended with status $E2E_STATUS (log: $(cat "$E2E_WORK/autorun.log"))"
}

kit_check_windows() {
    local disc=$1 log=$2 exe=$3 label=$4
    if [ -f "$exe" ]; then
        cmp -s "$exe" "$disc/autorun.exe" || e2e_fail "the disc's autorun.exe is not $exe"
        printf '[autorun]\r\nopen=autorun.exe\r\nicon=autorun.exe,0\r\nlabel=%s\r\n' "$label" >"$E2E_WORK/autorun.inf"
        cmp -s "$E2E_WORK/autorun.inf" "$disc/autorun.inf" ||
            e2e_fail "autorun.inf is not as expected: $(od -c "$disc/autorun.inf" | head -n 8)"
        grep -q '^kit: autorun, \.autorun-kit (.*), autorun\.exe, autorun\.inf$' "$log" ||
            e2e_fail "the pack's log does not list autorun.exe and autorun.inf: $(cat "$log")"
        ! grep -q 'Linux alone' "$log" || e2e_fail "the pack says Linux alone with $exe there: $(cat "$log")"
    else
        [ ! -e "$disc/autorun.exe" ] && [ ! -e "$disc/autorun.inf" ] ||
            e2e_fail "a disc for Linux alone holds autorun.exe or autorun.inf"
        grep -qF "for Linux alone: there is no Windows program at $exe," "$log" &&
            grep -qF 'run `bash scripts/build-windows.sh`' "$log" ||
            e2e_fail "the pack does not say the disc is for Linux alone and how to add Windows: $(cat "$log")"
        grep -q '^kit: autorun, \.autorun-kit (.*)$' "$log" || e2e_fail "the pack's log does not list the kit: $(cat "$log")"
    fi
}
