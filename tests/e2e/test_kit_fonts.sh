#!/usr/bin/env bash
# The kit's fonts on a machine that holds two versions of Liberation under the same file names
# (Debian's fonts-liberation and fonts-liberation2, as many desktops have): the pack succeeds,
# the kit has one file per face, and each Liberation face is the newer version whichever folder
# fontconfig lists first.
# Usage: test_kit_fonts.sh AUTORUN_PACK DEMO_DISC WORKDIR
set -uo pipefail
pack=$1 demo=$2 work=$3
old=/usr/share/fonts/truetype/liberation new=/usr/share/fonts/truetype/liberation2
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -d "$old" ] && [ -d "$new" ] && [ -d /usr/share/fonts/truetype/dejavu ] ||
    { echo "SKIP: needs fonts-liberation, fonts-liberation2 and fonts-dejavu-core"; exit 77; }

for order in "old first" "new first"; do
    if [ "$order" = "old first" ]; then first=$old second=$new; else first=$new second=$old; fi
    conf="$work/fonts-$order.conf"
    cat >"$conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$first</dir>
  <dir>$second</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$work/cache</cachedir>
</fontconfig>
CONF
    out="$work/disc-${order// /-}"
    FONTCONFIG_FILE="$conf" "$pack" "$demo" "$out" >"$work/pack.log" 2>&1 ||
        fail "$order: the pack failed: $(cat "$work/pack.log")"
    fonts="$out/.autorun-kit/fonts"
    # Every Liberation face of the newer package, and nothing of the older one.
    for file in "$new"/Liberation{Sans,Serif,Mono}-{Regular,Bold,Italic,BoldItalic}.ttf; do
        name=$(basename "$file")
        [ -f "$fonts/$name" ] || fail "$order: $name is missing from the kit"
        cmp -s "$file" "$fonts/$name" || fail "$order: $name is not the newer version"
    done
    count=$(find "$fonts" -name 'Liberation*' | wc -l)
    [ "$count" = 12 ] || fail "$order: $count Liberation files in the kit, not 12: $(ls "$fonts")"
    ls "$fonts" | grep -q '^DejaVuSans.ttf$' || fail "$order: DejaVu Sans is missing: $(ls "$fonts")"
    echo "ok: $order: $(ls "$fonts" | wc -l) fonts, Liberation from $new"
done
echo "PASS"
