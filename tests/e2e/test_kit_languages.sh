#!/usr/bin/env bash
# A disc in English, Japanese, German and Arabic (examples/languages), packed and started in an
# empty root with the reader's locale as the only hint: the catalogue of the reader's language
# opens, and the launcher's own words follow it. The window's caption is the witness of the
# words (the window manager reads it, whichever font draws it); OCR is a second, tolerant one
# (the Japanese buttons: two thirds of their characters; the English and German documents). LANG=C
# opens install.lis with the English words exactly; `--language de` asks for German whatever
# the locale says; the Arabic window is mirrored: the tab control's list sits on the right.
# autorun-check lists the four languages, and the pack's fonts draw every catalogue's text.
# Usage: test_kit_languages.sh AUTORUN_PACK AUTORUN_CHECK LANGUAGES_DISC WORKDIR
set -uo pipefail
pack=$1 check=$2 source=$3 work=$4
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/kit.sh"
kit_need_tools bwrap tesseract wmctrl python3
rm -rf "$work"
e2e_setup "$work"

"$check" --all --json "$source" >"$work/check.json" 2>"$work/check.err" || e2e_fail "autorun-check: $(cat "$work/check.err")"
python3 - "$work/check.json" <<'JSON' || e2e_fail "autorun-check does not list the languages: $(cat "$work/check.json")"
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
said = [r["message"] for r in rows if r.get("code") == "languages"]
assert len(said) == 1, rows
for name in ("install.lis (en)", "install.ar.lis (ar)", "install.de.lis (de)", "install.ja.lis (ja)"):
    assert name in said[0], said[0]
assert not [r for r in rows if r.get("severity") == "error"], rows
JSON
echo "ok: autorun-check lists the four languages"

disc="$work/disc"
"$pack" "$source" "$disc" >"$work/pack.log" 2>&1 || e2e_fail "autorun-pack failed: $(cat "$work/pack.log")"
for name in install.lis install.ja.lis install.de.lis install.ar.lis; do
    [ -f "$disc/$name" ] || e2e_fail "the disc has no $name"
done

# A visible window by its title, which may hold any script: read from _NET_WM_NAME (UTF-8)
# through wmctrl, since xdotool matches WM_NAME, which holds Latin-1 alone.
_titled() {
    local id desk host title
    while read -r id desk host title; do
        [ "$title" = "$1" ] && { printf '%d\n' "$id"; return 0; }
    done < <(wmctrl -l 2>/dev/null)
    return 1
}
_wait_titled() {
    e2e_wait_for 60 _titled "$1" >/dev/null || e2e_fail "no window titled '$1' appeared (log: $(cat "$E2E_WORK/autorun.log"))"
    _titled "$1"
}
_close() {
    wmctrl -i -c "$1"
    e2e_wait_exit "$E2E_PID"
    [ "$E2E_STATUS" = 0 ] || e2e_fail "the kit ended with status $E2E_STATUS (log: $(cat "$E2E_WORK/autorun.log"))"
}
_ocr() {
    import -window "$2" "$1" 2>/dev/null && convert "$1" -resize 300% "$1.ocr.png" &&
        tesseract "$1.ocr.png" - -l "$3" 2>/dev/null | tr -d ' \n'
}
# OCR finds two thirds of the distinct characters of $2.
_found() {
    python3 -c 'import sys; want = set(sys.argv[1]); sys.exit(0 if 3 * len(want & set(sys.argv[2])) >= 2 * len(want) else 1)' "$2" "$1"
}
_japanese_buttons() {
    local text
    text=$(_ocr "$1" "$2" jpn) && _found "$text" インストール閉じる詳細情報
}
# The catalogue's first document, in its language (the caption says which words the launcher took).
_german_document() {
    local text
    text=$(_ocr "$1" "$2" eng) && grep -q findetdieDateien <<<"$text"
}
_english_document() {
    local text
    text=$(_ocr "$1" "$2" eng) && grep -q DiskTidyfindsthefiles <<<"$text"
}

KIT_ENV=(LANG=ja_JP.UTF-8)
kit_empty_root /media/disc "$disc" / -- /media/disc/autorun
win=$(_wait_titled インストール)
if tesseract --list-langs 2>/dev/null | grep -qx jpn; then
    e2e_wait_for 60 _japanese_buttons "$work/ja.png" "$win" ||
        e2e_fail "the Japanese buttons are not drawn (OCR of $work/ja.png: $(_ocr "$work/ja.png" "$win" jpn))"
fi
_close "$win"
echo "ok: LANG=ja_JP.UTF-8 opens install.ja.lis with the Japanese words"

KIT_ENV=(LANG=C LANGUAGE=ja)
kit_empty_root /media/disc "$disc" / -- /media/disc/autorun
win=$(_wait_titled Install)
e2e_wait_for 60 _english_document "$work/c.png" "$win" ||
    e2e_fail "the English document is not drawn (OCR of $work/c.png: $(_ocr "$work/c.png" "$win" eng))"
_close "$win"
echo "ok: LANG=C (LANGUAGE ignored) opens install.lis with the English words"

KIT_ENV=(LANG=ja_JP.UTF-8)
kit_empty_root /media/disc "$disc" / -- /media/disc/autorun --language de-AT
win=$(_wait_titled Installation)
e2e_wait_for 60 _german_document "$work/de.png" "$win" ||
    e2e_fail "the German document is not drawn (OCR of $work/de.png: $(_ocr "$work/de.png" "$win" eng))"
_close "$win"
echo "ok: --language de-AT opens install.de.lis with the German words"

# Mirrored: the list's selected first row (the selection's blue) lies at the window's right
# edge, and the left side is the document's, where a left-to-right window has that row.
_list_on_the_right() {
    import -window "$2" "$1" 2>/dev/null || return 1
    python3 - "$1" <<'PY'
import re, subprocess, sys
def pixel(x, y):
    out = subprocess.run(["convert", sys.argv[1], "-format", "%%[pixel:p{%d,%d}]" % (x, y), "info:"],
                         capture_output=True, text=True).stdout
    rgb = [float(v) for v in re.findall(r"[\d.]+", out)[:3]]
    return rgb if len(rgb) == 3 else [0, 0, 0]
def selection(rgb):
    return rgb[2] > rgb[0] + 40
size = subprocess.run(["identify", "-format", "%w %h", sys.argv[1]], capture_output=True, text=True).stdout.split()
w = int(size[0])
sys.exit(0 if selection(pixel(w - 100, 53)) and not selection(pixel(100, 53)) else 1)
PY
}
KIT_ENV=(LANG=ar_EG.UTF-8)
kit_empty_root /media/disc "$disc" / -- /media/disc/autorun
win=$(_wait_titled التثبيت)
e2e_wait_for 60 _list_on_the_right "$work/ar.png" "$win" || e2e_fail "the Arabic window is not mirrored ($work/ar.png)"
_close "$win"
echo "ok: LANG=ar_EG.UTF-8 opens install.ar.lis mirrored ($work/ar.png)"
echo "PASS"
