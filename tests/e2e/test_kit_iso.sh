#!/usr/bin/env bash
# The demo disc packed into an ISO image by autorun-pack: a volume label from the folder's
# name, Rock Ridge and Joliet. Read back with xorriso (no mounting), `autorun` keeps its
# execute bit, the source's files are there unchanged, and the extracted tree starts in an
# empty root showing the first document with its text drawn, without an Information box.
# Windows' side: with the Windows launcher WINDOWS_EXE built, the Joliet tree (the names
# Windows reads) holds autorun.exe and autorun.inf at its root, and autorun.inf keeps the
# folder's readable name as its label; without it, the image is for Linux alone and says so.
# Usage: test_kit_iso.sh AUTORUN_PACK DEMO_DISC WORKDIR WINDOWS_EXE
set -uo pipefail
pack=$1 demo=$2 work=$3 windows=$4
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/kit.sh"
kit_need_tools bwrap xorriso tesseract python3
rm -rf "$work"
e2e_setup "$work"

source_disc="$work/Demo disc 1"
cp -R "$demo" "$source_disc"
image="$work/demo.iso"
"$pack" "$source_disc" "$image" >"$work/pack.log" 2>&1 || e2e_fail "autorun-pack failed: $(cat "$work/pack.log")"

xorriso -indev "$image" -pvd_info >"$work/pvd.txt" 2>&1 || e2e_fail "xorriso cannot read the image"
grep -q "^Volume Id *: DEMO_DISC_1\$" "$work/pvd.txt" || e2e_fail "volume label: $(grep 'Volume Id' "$work/pvd.txt")"
# A Joliet tree: a supplementary volume descriptor with a UCS-2 escape sequence.
python3 - "$image" <<'JOLIET' || e2e_fail "the image has no Joliet tree"
import sys
with open(sys.argv[1], "rb") as iso:
    for sector in range(16, 64):
        iso.seek(sector * 2048)
        descriptor = iso.read(2048)
        if descriptor[1:6] != b"CD001" or descriptor[0] == 255:
            break
        if descriptor[0] == 2 and descriptor[88:91] in (b"%/@", b"%/C", b"%/E"):
            sys.exit(0)
sys.exit(1)
JOLIET
# The root's names as Windows reads them: the Joliet tree (without it, xorriso would show the
# ISO 9660 names, such as AUTORUN.EXE;1).
xorriso -read_fs norock -ecma119_map unmapped -indev "$image" -find / -maxdepth 1 >"$work/joliet.txt" 2>/dev/null ||
    e2e_fail "xorriso cannot read the Joliet tree"
grep -qx "'/autorun'" "$work/joliet.txt" || e2e_fail "no Joliet names at the root: $(cat "$work/joliet.txt")"
for name in autorun.exe autorun.inf; do
    if [ -f "$windows" ]; then
        grep -qx "'/$name'" "$work/joliet.txt" || e2e_fail "the Joliet root lacks $name: $(cat "$work/joliet.txt")"
    else
        ! grep -qix "'/$name'" "$work/joliet.txt" || e2e_fail "an image for Linux alone holds $name"
    fi
done
if [ -f "$windows" ]; then
    echo "ok: autorun.exe and autorun.inf in the Joliet tree"
else
    echo "note: $windows is not built (bash scripts/build-windows.sh): the image for Windows is not checked"
fi

extracted="$work/extracted"
xorriso -osirrox on -indev "$image" -extract / "$extracted" >"$work/extract.log" 2>&1 ||
    e2e_fail "xorriso cannot extract the image: $(cat "$work/extract.log")"
[ -x "$extracted/autorun" ] || e2e_fail "autorun lost its execute bit: $(ls -l "$extracted/autorun")"
[ -x "$extracted/.autorun-kit/lib/ld-linux-x86-64.so.2" ] || e2e_fail "the kit's loader lost its execute bit"
diff -r --exclude=autorun --exclude=.autorun-kit --exclude=autorun.exe --exclude=autorun.inf --exclude=.xdg-volume-info \
    "$source_disc" "$extracted" >&2 ||
    e2e_fail "the image's files differ from the disc folder's"
kit_check_windows "$extracted" "$work/pack.log" "$windows" "Demo disc 1"

KIT_ENV=()
kit_empty_root /cdrom "$extracted" / -- /cdrom/autorun
win=$(e2e_wait_window Install)
kit_wait_document "$win" "$work/kit-window.png"
kit_no_information
kit_close "$win"
echo "PASS"
