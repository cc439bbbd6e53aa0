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
