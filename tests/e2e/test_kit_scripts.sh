#!/usr/bin/env bash
# A disc whose tab, title and document are Japanese. autorun-check says the kit's fonts lack
# those characters, and that this machine's Japanese font draws them; autorun-pack cuts them
# out of that font into the kit, and the disc opens in an empty root (bwrap: only the disc, no
# fonts of the host) with the title and the document drawn in the kit's fallback font: the
# launcher holds that font open, and OCR in Japanese reads most of the characters.
# Packed where no font draws Japanese (fontconfig shown the kit's fonts alone), the check warns
# and names the Debian package, the pack says which script is missing and what to install, and
# the same title is not drawn; packed without hb-subset, the pack says what to install.
# Usage: test_kit_scripts.sh AUTORUN_PACK AUTORUN_CHECK WORKDIR
set -uo pipefail
pack=$1 check=$2 work=$3
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/kit.sh"
kit_need_tools bwrap tesseract hb-subset fc-list python3
tesseract --list-langs 2>/dev/null | grep -qx jpn || { echo "SKIP: tesseract-ocr-jpn is not installed"; exit $E2E_SKIP; }
fc-list :lang=ja file | grep -q . || { echo "SKIP: no font for Japanese is installed (fonts-wqy-microhei)"; exit $E2E_SKIP; }
rm -rf "$work"
e2e_setup "$work"

# The title as the launcher shows one item large (27-pixel bold blue on black, one line), the
# document's words large too, and an English word that shows whether the document is drawn.
title=整理ツール
source="$work/source"
mkdir -p "$source/docs"
printf '0,S,道具\r\n1\r\n2,TITLE,%s\r\n2,DESCRIPTION,写真と文書を整理します\r\n2,RTF,docs\\manual.rtf\r\n' "$title" \
    >"$source/install.lis"
python3 - "$source/docs/manual.rtf" <<'RTF'
import sys
def rtf(text):
    return "".join(c if ord(c) < 128 else "\\u%d?" % (ord(c) if ord(c) < 32768 else ord(c) - 65536) for c in text)
with open(sys.argv[1], "w") as f:
    f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs56 Manual\\par " + rtf("日本語の説明書") + "\\par}")
RTF

# No font for Japanese but the kit's: a configuration that knows only the kit's folders.
kit_only="$work/kit-only.conf"
cat >"$kit_only" <<CONF
<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/liberation</dir>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <cachedir>$work/fc-cache</cachedir>
</fontconfig>
CONF

# The check: a note with the host's Japanese font, a warning naming the package without one.
"$check" --all --json "$source" >"$work/check.json" 2>"$work/check.err" || e2e_fail "autorun-check: $(cat "$work/check.err")"
FONTCONFIG_FILE="$kit_only" "$check" --json "$source" >"$work/check-none.json" 2>"$work/check.err"
[ $? = 0 ] || e2e_fail "autorun-check ends with $? without a Japanese font"
python3 - "$work/check.json" "$work/check-none.json" "$title" <<'JSON' || e2e_fail "autorun-check's findings: $(cat "$work/check.json" "$work/check-none.json")"
import json, sys
def findings(path, code):
    return {r["line"]: r["message"] for r in map(json.loads, open(path)) if r.get("code") == code}
title = sys.argv[3]
here = findings(sys.argv[1], "script-not-in-kit")
assert sorted(here) == [1, 3, 4, 5], here
assert here[3].startswith(f'the title of item 1 "{title}" uses Han (整理) and Katakana (ツルー), which'), here[3]
assert "autorun-pack puts those characters of it on the disc" in here[3], here[3]
assert here[5].startswith('document "docs\\manual.rtf" uses Han (日本語説明書) and Hiragana (の)'), here[5]
none = findings(sys.argv[2], "no-font-for-script")
assert sorted(none) == [1, 3, 4, 5], none
assert "fonts-noto-cjk" in none[3] and "boxes" in none[3], none[3]
JSON
echo "ok: autorun-check: notes with this machine's Japanese font, warnings naming fonts-noto-cjk without"

# Packed here: the characters cut out of the Japanese font, and the kit's configuration names it.
disc="$work/disc"
"$pack" "$source" "$disc" >"$work/pack.log" 2>&1 || e2e_fail "autorun-pack failed: $(cat "$work/pack.log")"
grep -q '^fonts: .*Katakana.*: [0-9]* characters of .*, [0-9]* KB, in \.autorun-kit/fonts/fallback-1\.ttf$' "$work/pack.log" ||
    e2e_fail "the pack does not say what it cut out of which font: $(cat "$work/pack.log")"
fallback="$disc/.autorun-kit/fonts/fallback-1.ttf"
[ -f "$fallback" ] || e2e_fail "the kit has no fallback font: $(ls "$disc/.autorun-kit/fonts")"
family=$(fc-query --format '%{family[0]}' "$fallback")
grep -qF "<family>$family</family>" "$disc/.autorun-kit/fonts.conf" || e2e_fail "fonts.conf does not name $family"
# Exactly the characters the texts use beyond the kit's fonts (and nothing the kit draws).
python3 - "$fallback" "$source/install.lis" "$title" <<'CHARS' || e2e_fail "the fallback font's characters are not the texts'"
import subprocess, sys
out = subprocess.run(["fc-query", "--format", "%{charset}", sys.argv[1]], capture_output=True, text=True, check=True).stdout
have = set()
for part in out.split():
    first, _, last = part.partition("-")
    have.update(range(int(first, 16), int(last or first, 16) + 1))
want = {ord(c) for c in open(sys.argv[2], encoding="utf-8").read() + "日本語の説明書" if ord(c) >= 0x80}
assert want == have, (sorted(hex(c) for c in want - have), sorted(hex(c) for c in have - want))
CHARS
echo "ok: autorun-pack: $(grep '^fonts:' "$work/pack.log")"
# Without hb-subset the disc is made all the same, and the pack says what to install.
PATH=/nonexistent "$pack" "$source" "$work/disc-no-subset" >"$work/pack-no-subset.log" 2>&1 ||
    e2e_fail "autorun-pack failed without hb-subset: $(cat "$work/pack-no-subset.log")"
grep -q '^fonts: hb-subset is not installed (Debian package libharfbuzz-bin), so the disc carries no font for its Han, Katakana, Hiragana text: ' \
    "$work/pack-no-subset.log" || e2e_fail "the pack does not say hb-subset is missing: $(cat "$work/pack-no-subset.log")"
[ ! -e "$work/disc-no-subset/.autorun-kit/fonts/fallback-1.ttf" ] || e2e_fail "a fallback font without hb-subset"
! grep -qF "<family>$family</family>" "$work/disc-no-subset/.autorun-kit/fonts.conf" ||
    e2e_fail "fonts.conf names a font the disc does not carry"
echo "ok: without hb-subset, the pack says what to install"

# In an empty root: the title and the document drawn, waited for with a deadline. What the test
# means is that the launcher draws the Japanese text with the kit's own fallback font, whichever
# font on this machine it was cut from (WenQuanYi, VL Gothic, Noto CJK, IPA draw the same words
# differently). Two witnesses: the launcher holds the kit's fallback font open (FreeType maps a
# face's file while Qt keeps it, and Qt loads a fallback face only for text the primary fonts
# lack), and Japanese OCR reads most of the characters. OCR misreads a character or two with some
# fonts at some sizes, so it has to find two thirds of the distinct characters, not the exact words.
# OCR reads the blue channel, negated: blue on black and black on white both come out as dark
# text on a light ground (in grey, blue is as dark as black); as sparse text, since the title
# stands alone in its pane.
wanted="${title}日本語の説明書"
_japanese_text() {
    import -window "$2" "$1" 2>/dev/null &&
        convert "$1" -channel B -separate -negate -resize 200% "$1.ocr.png" &&
        tesseract "$1.ocr.png" - -l jpn --psm 11 2>/dev/null | tr -d ' \n'
}
# How many of the wanted characters the text holds, as "FOUND/ALL".
_japanese_found() {
    python3 -c 'import sys; want = set(sys.argv[1]); print(f"{len(want & set(sys.argv[2]))}/{len(want)}")' "$wanted" "$1"
}
_japanese_read() {
    local text found
    text=$(_japanese_text "$1" "$2") || return 1
    found=$(_japanese_found "$text")
    [ $((3 * ${found%/*})) -ge $((2 * ${found#*/})) ]
}
# The launcher's process (inside the empty root, under bwrap) with the kit's fallback font mapped.
_descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1"); do
        echo "$child"
        _descendants "$child"
    done
}
_fallback_font_held() {
    local pid
    for pid in $(_descendants "$E2E_PID"); do
        grep -qF /media/disc/.autorun-kit/fonts/fallback-1.ttf "/proc/$pid/maps" 2>/dev/null && return 0
    done
    return 1
}
_japanese_drawn() {
    _fallback_font_held && _japanese_read "$@"
}
KIT_ENV=()
kit_empty_root /media/disc "$disc" / -- /media/disc/autorun
win=$(e2e_wait_window Install)
e2e_wait_for 60 _japanese_drawn "$work/japanese.png" "$win" || {
    text=$(_japanese_text "$work/japanese.png" "$win")
    _fallback_font_held || e2e_fail "the launcher does not hold the kit's fallback font open: it drew no text with it"
    e2e_fail "the Japanese title and document are not drawn: OCR of $work/japanese.png found $(_japanese_found "$text") of the characters of $wanted in '$text'"
}
kit_close "$win"
echo "ok: the title and the document drawn in an empty root"

# Packed where no font draws Japanese: the pack says what is missing and what to install, and
# the title shows as boxes once the document's English word is drawn.
bare="$work/disc-without"
FONTCONFIG_FILE="$kit_only" "$pack" "$source" "$bare" >"$work/pack-none.log" 2>&1 ||
    e2e_fail "autorun-pack failed without a Japanese font: $(cat "$work/pack-none.log")"
grep -q "^fonts: no font on this machine draws the disc's Han (道具整理.*), Katakana (ツルー) and Hiragana (とをしますの) text: .*install the Debian package fonts-noto-cjk and pack again\$" \
    "$work/pack-none.log" || e2e_fail "the pack does not say what is missing: $(cat "$work/pack-none.log")"
[ ! -e "$bare/.autorun-kit/fonts/fallback-1.ttf" ] || e2e_fail "a fallback font without a font to cut it from"
_english_drawn() {
    import -window "$2" "$1" 2>/dev/null && convert "$1" -resize 200% "$1.ocr.png" &&
        tesseract "$1.ocr.png" - 2>/dev/null | grep -q Manual
}
kit_empty_root /media/disc "$bare" / -- /media/disc/autorun
win=$(e2e_wait_window Install)
e2e_wait_for 60 _english_drawn "$work/boxes.png" "$win" || e2e_fail "the document is not drawn (OCR of $work/boxes.png)"
text=$(_japanese_text "$work/boxes.png" "$win")
! _fallback_font_held || e2e_fail "a fallback font is held open where the disc carries none"
found=$(_japanese_found "$text")
[ $((3 * ${found%/*})) -lt $((2 * ${found#*/})) ] ||
    e2e_fail "OCR finds $found of the Japanese characters where they are not drawn ('$text'): the OCR check proves nothing"
kit_close "$win"
echo "ok: without a Japanese font the pack names fonts-noto-cjk, and the title is not drawn"
echo "PASS"
