#!/usr/bin/env bash
# Names whose letter case differs from the disc's: a catalogue of ITEMS items naming
# PICS\P000123.BMP, beside a folder of FILES files in lower case (pics/p000000.bmp ...), timed
# with autorun-check as a whole process (processor time and peak memory, /usr/bin/time).
# Each folder is listed once per run, so the time grows with names + files, not their product.
# Usage: bench/casefold_lookup.sh AUTORUN_CHECK [FILES] [ITEMS]
set -euo pipefail
check=$1 files=${2:-100000} items=${3:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pics"
(cd "$work/pics" && seq -f 'p%06g.bmp' 0 $((files - 1)) | xargs touch)
cp "$(dirname "$0")/../launcher/resources/placeholder.bmp" "$work/pics/p000123.bmp"
{
    echo "0,M,Pictures"
    for ((i = 0; i < items; i++)); do
        printf '1\r\n2,TITLE,Item %d\r\n2,DESCRIPTION,one picture for all\r\n2,PICTURE,PICS\\P000123.BMP\r\n' "$i"
    done
} >"$work/install.lis"
/usr/bin/time -f "autorun-check: %e s elapsed, %U s user, %S s system, %M KB peak ($files files, $items names)" \
    "$check" "$work" >/dev/null 2>"$work/time.log" || true
tail -n 1 "$work/time.log"
