#!/usr/bin/env bash
# A disc in English, Japanese, German and Arabic (examples/languages), packed and started in an
# empty root with the reader's locale as the only hint: the catalogue of the reader's language
# opens, and the launcher's own words follow it. The window's caption is the witness of the
# words (the window manager reads it, whichever font draws it); OCR of the button bar is a
# second, tolerant one (Japanese: two thirds of the characters; German: the words). LANG=C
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

"$check" --json "$source" >"$work/check.json" 2>"$work/check.err" || e2e_fail "autorun-check: $(cat "$work/check.err")"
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
_german_buttons() {
    local text
    text=$(_ocr "$1" "$2" eng) && grep -q Installieren <<<"$text" && grep -q Weitere <<<"$text"
}
_english_buttons() {
    local text
    text=$(_ocr "$1" "$2" eng) && grep -q Install <<<"$text" && grep -q MoreInfo <<<"$text" && grep -q About <<<"$text"
}

KIT_ENV=(LANG=ja_JP.UTF-8)
kit_empty_root /media/disc "$disc" / -- /media/disc/autorun
win=$(e2e_wait_window インストール)
if tesseract --list-langs 2>/dev/null | grep -qx jpn; then
    e2e_wait_for 60 _japanese_buttons "$work/ja.png" "$win" ||
        e2e_fail "the Japanese buttons are not drawn (OCR of $work/ja.png: $(_ocr "$work/ja.png" "$win" jpn))"
fi
_close "$win"
echo "ok: LANG=ja_JP.UTF-8 opens install.ja.lis with the Japanese words"

KIT_ENV=(LANG=C LANGUAGE=ja)
kit_empty_root /media/disc "$disc" / -- /media/disc/autorun
win=$(e2e_wait_window Install)
e2e_wait_for 60 _english_buttons "$work/c.png" "$win" ||
    e2e_fail "the English buttons are not drawn (OCR of $work/c.png: $(_ocr "$work/c.png" "$win" eng))"
_close "$win"
echo "ok: LANG=C (LANGUAGE ignored) opens install.lis with the English words"

KIT_ENV=(LANG=ja_JP.UTF-8)
kit_empty_root /media/disc "$disc" / -- /media/disc/autorun --language de-AT
win=$(e2e_wait_window Installation)
e2e_wait_for 60 _german_buttons "$work/de.png" "$win" ||
    e2e_fail "the German buttons are not drawn (OCR of $work/de.png: $(_ocr "$work/de.png" "$win" eng))"
_close "$win"
echo "ok: --language de-AT opens install.de.lis with the German words"

# Mirrored: the list's white ground fills the window's right edge, and the left edge is the
# right side's (the button bar's grey at the top).
_list_on_the_right() {
    import -window "$2" "$1" 2>/dev/null || return 1
    python3 - "$1" <<'PY'
import subprocess, sys
def pixel(x, y):
    out = subprocess.run(["convert", sys.argv[1], "-format", "%[pixel:p{%d,%d}]" % (x, y), "info:"],
                         capture_output=True, text=True).stdout
    return out.strip()
size = subprocess.run(["identify", "-format", "%w %h", sys.argv[1]], capture_output=True, text=True).stdout.split()
w, h = int(size[0]), int(size[1])
# The list's second row, well inside the tab control, right of centre in a mirrored window.
right = pixel(w - 120, 160)
left = pixel(120, 160)
sys.exit(0 if right in ("srgb(255,255,255)", "white") and left != right else 1)
PY
}
KIT_ENV=(LANG=ar_EG.UTF-8)
kit_empty_root /media/disc "$disc" / -- /media/disc/autorun
win=$(e2e_wait_window التثبيت)
e2e_wait_for 60 _list_on_the_right "$work/ar.png" "$win" || e2e_fail "the Arabic window is not mirrored ($work/ar.png)"
_close "$win"
echo "ok: LANG=ar_EG.UTF-8 opens install.ar.lis mirrored ($work/ar.png)"
echo "PASS"
