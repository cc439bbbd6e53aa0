#!/usr/bin/env bash
# autorun-pack refuses what it cannot pack, one row per case: a clear message naming the
# problem, an exit status that is not 0, and nothing written or overwritten anywhere. A
# catalogue that the launcher would show an error for is one of them, unless --force packs it;
# branding the launcher could not show (a picture that is no Windows bitmap or is missing, an
# address that is no web or mail address, an About text that is no text) is another, and so is
# a link in SOURCE that leads out of it, to nothing or into a loop (a disc carries no links).
# Usage: test_kit_pack_errors.sh AUTORUN_PACK DEMO_DISC WORKDIR
set -uo pipefail
pack=$1 demo=$2 work=$3
rm -rf "$work"
area="$work/area" # everything the rows point at; the messages go beside it
mkdir -p "$area"
cd "$area" || exit 1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The places the rows use.
mkdir -p disc nolis full readonly
cp -R "$demo/." disc/
echo "a readme" >nolis/README.txt
echo "kept" >full/kept.txt
echo "an image already" >old.iso
mkdir -p withautorun && cp -R "$demo/." withautorun/ && echo "old" >withautorun/autorun
mkdir -p withpipe && cp -R "$demo/." withpipe/ && mkfifo withpipe/docs/pipe
mkdir -p withexe && cp -R "$demo/." withexe/ && echo "old" >withexe/AutoRun.EXE
mkdir -p withinf && cp -R "$demo/." withinf/ && printf '[autorun]\r\nopen=setup.exe\r\n' >withinf/autorun.inf
# Not Windows programs: a text file, and a DOS header whose PE header is missing.
echo "a readme" >notpe.exe
{ printf 'MZ'; head -c 58 /dev/zero; printf '\100\0\0\0'; head -c 64 /dev/zero; } >dosonly.exe
# Catalogues the launcher shows an error for: an empty last tab, a picture that stops loading.
mkdir -p emptytab && cp -R "$demo/." emptytab/ && printf '0,M,Empty\r\n' >>emptytab/install.lis
mkdir -p badpicture && cp -R "$demo/." badpicture/ && printf '1\r\n2,PICTURE,pics\\gone.bmp\r\n' >>badpicture/install.lis
# Links out of SOURCE: to a file, to a folder, to nothing, to a folder that holds the link.
mkdir -p linkout && cp -R "$demo/." linkout/ && ln -s "$area/notpe.exe" linkout/docs/private.txt
mkdir -p dirlinkout && cp -R "$demo/." dirlinkout/ && ln -s "$area/full" dirlinkout/more
mkdir -p deadlink && cp -R "$demo/." deadlink/ && ln -s gone.txt deadlink/docs/dead.txt
mkdir -p looplink && cp -R "$demo/." looplink/ && ln -s .. looplink/docs/up
chmod a-w readonly

snapshot() { find "$area" -printf '%p %y %s %m %T@\n' | sort; }

# label | expected message (part) | arguments
rows=(
    "no install.lis|has no install.lis|nolis out1"
    "no such SOURCE|is not a folder|missing out2"
    "OUTPUT folder not empty|exists and is not empty|disc full"
    "OUTPUT image not empty|exists and is not empty|disc old.iso"
    "OUTPUT folder read-only|read-only|disc readonly"
    "OUTPUT in a read-only folder|read-only|disc readonly/out3"
    "image in a read-only folder|read-only|disc readonly/out.iso"
    "SOURCE holds OUTPUT|SOURCE holds OUTPUT|disc disc/out4"
    "SOURCE holds OUTPUT image|SOURCE holds OUTPUT|disc disc/docs/out.iso"
    "OUTPUT is SOURCE|SOURCE holds OUTPUT|disc disc/"
    "SOURCE has its own autorun|already holds \"autorun\"|withautorun out5"
    "SOURCE holds a pipe|neither a file nor a folder|withpipe out7"
    "SOURCE has its own autorun.exe|already holds \"AutoRun.EXE\"|withexe out8"
    "SOURCE has its own autorun.inf|already holds \"autorun.inf\"|withinf out9"
    "Windows program is a text file|notpe.exe has no MZ header, so it is not a Windows program|--windows-program notpe.exe disc out10"
    "Windows program without PE header|dosonly.exe has no PE header|--windows-program dosonly.exe disc out11.iso"
    "Windows program is a folder|full is not a file|--windows-program full disc out12"
    "OUTPUT's folder missing|does not exist|disc nowhere/out6"
    "catalogue with an empty last tab|error: this tab has no items and none follow it|emptytab out13"
    "catalogue whose picture stops loading|or pack the disc as it is with --force|badpicture out14.iso"
    "one argument|usage:|disc"
    "banner picture not a Windows bitmap|--banner notpe.exe=https://example.com/: the picture notpe.exe is not a Windows bitmap|--banner disc/pics/disktidy.bmp=https://example.com/a --banner notpe.exe=https://example.com/ disc out15"
    "banner picture missing|the picture gone.bmp is missing|--banner gone.bmp=https://example.com/ disc out16.iso"
    "banner address a file|\"file:///etc/passwd\" is not a web or mail address|--banner disc/pics/disktidy.bmp=file:///etc/passwd disc out17"
    "banner without an address|--banner takes PICTURE=ADDRESS|--banner disc/pics/disktidy.bmp disc out18"
    "About text not text|--about-text dosonly.exe: the file is neither an RTF document nor plain text|--about-text dosonly.exe disc out19"
    "About address not an address|--about-url: \"www.example.com\" is not a web or mail address|--about-url www.example.com disc out20"
    "About picture missing|--about-picture gone.bmp: the picture is missing|--about-picture gone.bmp disc out21"
    "link to a file out of SOURCE|SOURCE holds the link docs/private.txt, which points to $area/notpe.exe, outside the disc's folder|linkout out22"
    "link to a folder out of SOURCE|SOURCE holds the link more, which points to $area/full, outside the disc's folder|dirlinkout out23.iso"
    "link to nothing|SOURCE holds the link docs/dead.txt, which names gone.txt, which does not exist|deadlink out24"
    "link to a folder that holds it|SOURCE holds the link docs/up, which names .., a folder that holds the link itself|looplink out25"
)
for row in "${rows[@]}"; do
    IFS='|' read -r label expected arguments <<<"$row"
    read -r -a argv <<<"$arguments"
    before=$(snapshot)
    "$pack" "${argv[@]}" >"$work/out.txt" 2>&1
    status=$?
    after=$(snapshot)
    [ "$status" != 0 ] || fail "$label: exit status 0"
    grep -qF -- "$expected" "$work/out.txt" || fail "$label: message '$(cat "$work/out.txt")' lacks '$expected'"
    [ "$before" = "$after" ] || fail "$label: something was written: $(diff <(echo "$before") <(echo "$after"))"
    echo "ok: $label: $(grep -F -- "$expected" "$work/out.txt" | head -n 1)"
done

# --force packs a catalogue with errors as it is, after listing them.
"$pack" --force emptytab forced >"$work/out.txt" 2>&1 || fail "--force: the pack failed: $(cat "$work/out.txt")"
grep -qF "error: this tab has no items" "$work/out.txt" || fail "--force: the error is not listed: $(cat "$work/out.txt")"
grep -qF "packing anyway (--force)" "$work/out.txt" || fail "--force: it does not say so: $(cat "$work/out.txt")"
[ -x forced/autorun ] && cmp -s forced/install.lis emptytab/install.lis ||
    fail "--force: the disc is not packed as it is: $(ls -a forced)"
echo "ok: --force packs a catalogue with errors: $(grep -F 'packing anyway' "$work/out.txt")"
rm -rf forced

# A folder on a read-only file system (root may write where permissions say no).
if command -v bwrap >/dev/null; then
    mkdir -p rofs
    before=$(snapshot)
    bwrap --dev-bind / / --ro-bind "$area/rofs" "$area/rofs" "$pack" disc rofs >"$work/out.txt" 2>&1
    status=$?
    after=$(snapshot)
    [ "$status" != 0 ] || fail "read-only file system: exit status 0"
    grep -qF "read-only" "$work/out.txt" || fail "read-only file system: $(cat "$work/out.txt")"
    [ "$before" = "$after" ] || fail "read-only file system: something was written"
    echo "ok: read-only file system: $(head -n 1 "$work/out.txt")"
fi
echo "PASS"
