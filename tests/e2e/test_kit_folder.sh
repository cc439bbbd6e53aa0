#!/usr/bin/env bash
# The demo disc packed into a folder by autorun-pack runs in an empty root (bwrap: only the
# disc, read-only, /dev, /proc, a tmpfs /tmp and the X server's socket): the Install window
# shows the first document with its text drawn, and no Information box. It starts the same
# way by absolute path, by relative path from its folder, from another working folder,
# through a symbolic link, from a folder whose name holds blanks and ":", with and without a
# HOME. autorun-pack lists the same errors and warnings as autorun-check before it packs;
# autorun-check reports the same findings on the kit's folder as on the demo disc, and the
# kit's files are as packing left them afterwards. The kit's font configuration draws text
# alike whatever the host's says: the hinting that changes text widths is the kit's own, with
# no host configuration (an empty root) and with one that asks for other hinting. Windows' side: the built Windows
# launcher WINDOWS_EXE as autorun.exe with its autorun.inf beside the kit, when it is built;
# and with --windows-program naming a missing file, a disc for Linux alone that says so, branded
# by the pack's options: its launcher shows the banner picture and About text, here and in an
# empty root, and opens their addresses; autorun-check reports the branding.
# Usage: test_kit_folder.sh AUTORUN_PACK AUTORUN_CHECK DEMO_DISC WORKDIR WINDOWS_EXE
set -uo pipefail
pack=$1 check=$2 demo=$3 work=$4 windows=$5
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/kit.sh"
kit_need_tools bwrap tesseract python3
rm -rf "$work"
e2e_setup "$work"

disc="$work/disc"
"$pack" "$demo" "$disc" >"$work/pack.log" 2>&1 || e2e_fail "autorun-pack failed: $(cat "$work/pack.log")"
[ -x "$disc/autorun" ] || e2e_fail "the kit has no executable autorun"
kit_check_windows "$disc" "$work/pack.log" "$windows" demo
if [ -f "$windows" ]; then
    echo "ok: autorun.exe and autorun.inf beside the kit"
else
    echo "note: $windows is not built (bash scripts/build-windows.sh): the disc for Windows is not checked"
fi
# The disc for Linux alone carries the author's own branding: a banner picture with its
# address, the About text and address.
brand="$work/brand"
mkdir -p "$brand"
convert -size 468x60 xc:'#1f6f3f' -fill '#f0c020' -draw 'rectangle 30,10 180,50' "BMP3:$brand/offer.bmp" ||
    e2e_fail "cannot write the banner picture"
printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs48 Brightwater Toolkit\\par}' >"$brand/about.rtf"
linux_disc="$work/linux-disc"
"$pack" --windows-program "$work/no-windows/autorun.exe" --banner "$brand/offer.bmp=https://brightwater.example/offer" \
    --about-text "$brand/about.rtf" --about-url mailto:hello@brightwater.example "$demo" "$linux_disc" \
    >"$work/pack-linux.log" 2>&1 || e2e_fail "autorun-pack failed without a Windows program: $(cat "$work/pack-linux.log")"
kit_check_windows "$linux_disc" "$work/pack-linux.log" "$work/no-windows/autorun.exe" demo
echo "ok: without a Windows program, a disc for Linux alone that says so"
grep -qxF 'branding: autorun-branding/ with 1 banner picture(s), the About text and the About address' \
    "$work/pack-linux.log" || e2e_fail "the pack does not list the branding: $(cat "$work/pack-linux.log")"
"$check" "$linux_disc" >"$work/check-brand.txt" 2>&1 || e2e_fail "autorun-check on the branded disc: $(cat "$work/check-brand.txt")"
grep -qxF 'branding: banner picture 1: banner-01.bmp, 468 x 60, opens https://brightwater.example/offer' \
    "$work/check-brand.txt" && grep -qxF 'branding: About text: about.rtf (an RTF document)' "$work/check-brand.txt" ||
    e2e_fail "autorun-check does not report the branding: $(cat "$work/check-brand.txt")"
echo "ok: the branding is on the disc, and autorun-check reports it"
# Its launcher shows it: the banner's picture, whose click opens its address, and the About
# box's text, whose link opens its address; then the same in an empty root.
banner_found() {
    e2e_screenshot "$1" "$work/brand.png" &&
        python3 "$(dirname "$0")/find_banner.py" "$work/brand.png" "$brand/offer.bmp" >"$work/brand-found.txt"
}
about_read() {
    import -window "$1" "$work/brand-about.png" 2>/dev/null &&
        convert "$work/brand-about.png" -resize 200% "$work/brand-about.ocr.png" &&
        tesseract "$work/brand-about.ocr.png" - 2>/dev/null | grep -q Brightwater
}
e2e_start "$linux_disc"
win=$(e2e_wait_window Install)
xdotool windowactivate --sync "$win"
e2e_wait_for 30 banner_found "$win" || e2e_fail "the disc's banner picture is not on the screen (see $work/brand.png)"
read -r _ x y _ <"$work/brand-found.txt"
xdotool mousemove --window "$win" $((x + 200)) $((y + 30))
xdotool mousemove --window "$win" $((x + 234)) $((y + 30)) click 1
e2e_wait_for 20 grep -qxF https://brightwater.example/offer "$work/xdg-open.log" ||
    e2e_fail "the banner's click opened: $(e2e_opened | tr '\n' ' ')"
xdotool key alt+a
about=$(e2e_wait_window About)
e2e_wait_for 30 about_read "$about" || e2e_fail "the About box does not show the disc's text (see $work/brand-about.png)"
xdotool mousemove --window "$about" 172 219 click 1
e2e_wait_for 20 grep -qxF mailto:hello@brightwater.example "$work/xdg-open.log" ||
    e2e_fail "the About link opened: $(e2e_opened | tr '\n' ' ')"
xdotool key Escape
kit_close "$win"
KIT_ENV=()
kit_empty_root "/media/Brand" "$linux_disc" / -- /media/Brand/autorun
win=$(e2e_wait_window Install)
xdotool windowactivate --sync "$win"
e2e_wait_for 30 banner_found "$win" || e2e_fail "empty root: the disc's banner picture is not shown (see $work/brand.png)"
xdotool key alt+a
about=$(e2e_wait_window About)
e2e_wait_for 30 about_read "$about" || e2e_fail "empty root: the About box does not show the disc's text"
xdotool key Escape
kit_close "$win"
echo "ok: the packed disc shows its own banner and About box, on this machine and in an empty root"
# The root program runs without a shell or a C library: it must be statically linked.
file_type=$(od -An -tx1 -j16 -N2 "$disc/autorun" | tr -d ' ')
[ "$file_type" = 0200 ] || [ "$file_type" = 0300 ] || e2e_fail "autorun is no ELF executable"
interp=$(readelf -l "$disc/autorun" | grep -c 'interpreter') || true
[ "$interp" = 0 ] || e2e_fail "autorun needs a dynamic loader"

# autorun-pack checked the disc as autorun-check does, and printed what autorun-check prints.
"$check" "$demo" >"$work/check-plain.txt" 2>&1
grep -E '^install\.lis:|^check: [0-9]' "$work/pack.log" | sed 's/^check: //' >"$work/pack-check.txt"
diff "$work/check-plain.txt" "$work/pack-check.txt" >&2 || e2e_fail "autorun-pack's check differs from autorun-check's"
echo "ok: autorun-pack lists what autorun-check lists: $(tail -n 1 "$work/pack-check.txt")"
# --json: the same findings (no notes without --all) as JSON lines, then a summary record;
# --strict: the demo's warning makes the exit status 1.
"$check" --json "$demo" >"$work/check.json" 2>&1 || e2e_fail "autorun-check --json ends with status $?"
python3 - "$work/check.json" "$work/check-plain.txt" <<'JSON' || e2e_fail "autorun-check --json: $(cat "$work/check.json")"
import json, sys
records = [json.loads(line) for line in open(sys.argv[1])]
plain = open(sys.argv[2]).read().splitlines()
findings, summary = records[:-1], records[-1]
lines = [f"install.lis:{str(r['line']) + ':' if r['line'] else ''} {r['severity']}: {r['message']}" for r in findings]
assert lines == plain[:-1], lines
assert summary == {"errors": 0, "warnings": len(findings), "status": 0, "summary": plain[-1]}, summary
assert findings, "the demo disc has a warning"
JSON
"$check" --strict "$demo" >"$work/check-strict.txt" 2>&1
status=$?
[ "$status" = 1 ] || e2e_fail "autorun-check --strict ends with $status on the demo's warning"
echo "ok: --json prints what plain text prints, then the summary; --strict fails on a warning"

# The kit's fonts and hinting, asked of fontconfig with the kit's configuration: without the
# host's configuration, with it, and with a user's own that asks for full hinting.
mkdir -p "$work/fc-user/fontconfig"
cat >"$work/fc-user/fontconfig/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<fontconfig>
  <match target="pattern"><edit name="hintstyle" mode="assign"><const>hintfull</const></edit></match>
  <match target="font"><edit name="hinting" mode="assign"><bool>false</bool></edit></match>
</fontconfig>
CONF
for host in "empty root" "host" "user's own hinting"; do
    case $host in
    "empty root") run=(bwrap --dev-bind / / --tmpfs /etc/fonts --) ;;
    host) run=() ;;
    *) run=(env XDG_CONFIG_HOME="$work/fc-user") ;;
    esac
    for family in "MS Sans Serif" Arial "Times New Roman"; do
        got=$(XDG_CACHE_HOME="$work/fc-cache" FONTCONFIG_FILE="$disc/.autorun-kit/fonts.conf" "${run[@]}" \
            fc-match --format '%{file} hinting=%{hinting} hintstyle=%{hintstyle}' "$family:pixelsize=11")
        case $family in
        Arial) face=LiberationSans-Regular.ttf ;;
        Times*) face=LiberationSerif-Regular.ttf ;;
        *) face=DejaVuSans.ttf ;;
        esac
        [ "$got" = "$disc/.autorun-kit/fonts/$face hinting=True hintstyle=1" ] ||
            e2e_fail "$host: $family is drawn as \"$got\", not with the kit's $face and slight hinting"
    done
    echo "ok: $host: the kit's fonts with slight hinting"
done
# The checker's preview draws with the kit's configuration too: a user's own hinting changes
# no pixel of it.
"$check" --preview "$work/preview-host" "$demo" >"$work/preview-host.txt" 2>&1 ||
    e2e_fail "autorun-check --preview: $(cat "$work/preview-host.txt")"
XDG_CACHE_HOME="$work/fc-cache" XDG_CONFIG_HOME="$work/fc-user" "$check" --preview "$work/preview-user" "$demo" \
    >"$work/preview-user.txt" 2>&1 || e2e_fail "autorun-check --preview: $(cat "$work/preview-user.txt")"
# (The demo gives values for each system: its pages are in windows/ and linux/.)
pages=$(cd "$work/preview-host" && find . -name '*.png' | sort)
[ "$(echo "$pages" | grep -c '^\./windows/tab-01\.png$\|^\./linux/tab-01\.png$')" = 2 ] ||
    e2e_fail "the preview drew no page for each system: $pages"
for page in $pages; do
    cmp -s "$work/preview-host/$page" "$work/preview-user/$page" || e2e_fail "the preview's $page follows the user's hinting"
done
echo "ok: the preview draws with the kit's fonts and hinting"

# The checker sees the kit's folder as it sees the disc; with the Windows launcher on it, it
# also says the launcher is not signed (a line of its own, not a finding).
"$check" --all "$demo" >"$work/check-source.txt" 2>&1
source_status=$?
"$check" --all "$disc" >"$work/check-kit-all.txt" 2>&1
kit_status=$?
[ "$source_status" = "$kit_status" ] || e2e_fail "autorun-check ends with $kit_status on the kit, $source_status on the disc"
grep -v '^windows: ' "$work/check-kit-all.txt" >"$work/check-kit.txt"
diff "$work/check-source.txt" "$work/check-kit.txt" >&2 || e2e_fail "autorun-check finds other things in the kit"
if [ -f "$windows" ]; then
    grep -qx 'windows: autorun.exe is not signed: .*' "$work/check-kit-all.txt" ||
        e2e_fail "autorun-check does not say the disc's autorun.exe is unsigned: $(cat "$work/check-kit-all.txt")"
fi

before=$(cd "$disc" && find . -printf '%p %s %m %T@\n' | sort)

# mount, working folder, program, environment (HOME unset in most: fontconfig has no cache).
mount="/media/My Disc:1"
run_variant() {
    local label=$1 chdir=$2 program=$3
    shift 3
    KIT_ENV=("$@")
    kit_empty_root "$mount" "$disc" "$chdir" -- "$program"
    local win
    win=$(e2e_wait_window Install)
    if [ "$label" = absolute ]; then
        kit_wait_document "$win" "$work/kit-window.png"
        kit_no_information
    fi
    kit_close "$win"
    # Without a cache folder fontconfig reads the fonts each time; nothing is wrong, nothing said.
    ! grep -q Fontconfig "$E2E_WORK/autorun.log" || e2e_fail "$label: fontconfig complains: $(cat "$E2E_WORK/autorun.log")"
    echo "ok: $label"
}
run_variant absolute / "$mount/autorun"
run_variant "relative, with a HOME" "$mount" ./autorun HOME=/tmp/home
run_variant "other working folder" /tmp "../media/My Disc:1/autorun"
# A link from a writable place: bwrap makes it inside the empty root.
KIT_ENV=()
kit_empty_root "$mount" "$disc" / -- --symlink "$mount/autorun" /tmp/start-here /tmp/start-here
win=$(e2e_wait_window Install)
kit_close "$win"
echo "ok: symbolic link"

after=$(cd "$disc" && find . -printf '%p %s %m %T@\n' | sort)
[ "$before" = "$after" ] || e2e_fail "the kit's files changed: $(diff <(echo "$before") <(echo "$after"))"
echo "PASS"
