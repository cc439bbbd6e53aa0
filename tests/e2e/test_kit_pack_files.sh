#!/usr/bin/env bash
# What autorun-pack writes, and where, beyond the disc's own files: links within SOURCE go on
# the disc as the files and folders they name (a disc has no links); an image made on another
# file system than OUTPUT reaches OUTPUT by a rename in OUTPUT's own folder, never through a
# link someone planted there; a full disk and a temporary folder that is not there are said as
# such, with nothing left behind; Ctrl+C (SIGINT) or SIGTERM while packing removes the
# temporary folder. Other file systems and full disks are small tmpfs mounts (bwrap).
# Usage: test_kit_pack_files.sh AUTORUN_PACK DEMO_DISC WORKDIR
set -uo pipefail
pack=$1 demo=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v bwrap >/dev/null || {
    echo "SKIP: bwrap (Debian package bubblewrap) is not installed"
    exit 77
}
command -v xorriso >/dev/null || {
    echo "SKIP: xorriso is not installed"
    exit 77
}

# Links within SOURCE: a document, a folder, and a link to a link.
mkdir -p linked
cp -R "$demo/." linked/
mkdir -p linked/shared
echo "the manual" >linked/shared/manual.txt
ln -s ../shared/manual.txt linked/docs/manual.txt
ln -s shared linked/also
ln -s docs/manual.txt linked/manual-link.txt
"$pack" linked linked-disc >pack.log 2>&1 || fail "links within SOURCE: the pack failed: $(cat pack.log)"
links=$(find linked-disc -type l)
[ -z "$links" ] || fail "links within SOURCE: the disc holds links: $links"
for file in docs/manual.txt also/manual.txt manual-link.txt; do
    [ -f "linked-disc/$file" ] && cmp -s "linked-disc/$file" linked/shared/manual.txt ||
        fail "links within SOURCE: $file is not the file its link names"
done
echo "ok: links within SOURCE are packed as the files and folders they name"
rm -rf linked-disc

# An image whose temporary folder is on another file system: a link planted under the name the
# pack once used for its partial image, pointing at a file of the author's, is left alone.
mkdir -p out tmp
echo "the author's own file" >victim.txt
ln -s "$work/victim.txt" out/.disc.iso.partial
bwrap --dev-bind / / --tmpfs "$work/tmp" env TMPDIR="$work/tmp" "$pack" linked out/disc.iso >pack.log 2>&1 ||
    fail "image from another file system: the pack failed: $(cat pack.log)"
[ "$(cat victim.txt)" = "the author's own file" ] || fail "a planted link was written through"
[ -f out/disc.iso ] && [ ! -L out/disc.iso ] || fail "OUTPUT is not the image: $(ls -la out)"
leftover=$(find out -mindepth 1 ! -name disc.iso ! -name .disc.iso.partial)
[ -z "$leftover" ] || fail "image from another file system: left behind: $leftover"
echo "ok: an image from another file system is renamed into place, never written through a planted link"

# A full disk: OUTPUT on a 2 MB file system, and the image's temporary folder on one. What is
# left on it is listed inside the sandbox, where that file system lives.
mkdir -p small
full_disk() { # FOLDER ARGUMENT...: packs with FOLDER on a full disk, lists what is left in left.txt
    local folder=$1
    shift
    bwrap --dev-bind / / --size 2097152 --tmpfs "$work/$folder" --chdir "$work" \
        sh -c '"$@"; status=$?; find "'"$folder"'" -mindepth 1 >left.txt; exit $status' sh "$@" >pack.log 2>&1
}
full_disk small "$pack" linked small/disc && fail "full disk: exit status 0"
grep -qF "no space left on OUTPUT's disk" pack.log && grep -qF "make room on OUTPUT's disk" pack.log ||
    fail "full disk: $(cat pack.log)"
[ ! -s left.txt ] || fail "full disk: left behind: $(head -n 3 left.txt)"
echo "ok: full disk: $(grep -F 'no space left' pack.log)"
full_disk tmp env TMPDIR="$work/tmp" "$pack" linked out/full.iso && fail "full temporary folder: exit status 0"
grep -qF "make room on the disk of the temporary folder $work/tmp" pack.log || fail "full temporary folder: $(cat pack.log)"
[ ! -s left.txt ] || fail "full temporary folder: left behind: $(head -n 3 left.txt)"
[ ! -e out/full.iso ] || fail "full temporary folder: OUTPUT was written"
echo "ok: full temporary folder: $(grep -F 'make room' pack.log)"

# TMPDIR naming nothing.
TMPDIR="$work/nowhere" "$pack" linked out/nowhere.iso >pack.log 2>&1 && fail "TMPDIR nowhere: exit status 0"
grep -qF "the temporary folder $work/nowhere" pack.log || fail "TMPDIR nowhere: $(cat pack.log)"
[ ! -e out/nowhere.iso ] || fail "TMPDIR nowhere: OUTPUT was written"
echo "ok: TMPDIR nowhere: $(head -n 1 pack.log)"

# Interrupted while it lays the disc out or writes the image: the temporary folder goes.
for signal in INT TERM; do
    rm -rf tmp/* out/stopped.iso
    # Started as a job of its own (set -m), as from a terminal: a plain background job ignores SIGINT.
    set -m
    TMPDIR="$work/tmp" "$pack" linked out/stopped.iso >pack.log 2>&1 &
    pid=$!
    set +m
    for _ in $(seq 1 600); do
        [ -n "$(find tmp -mindepth 2 -maxdepth 2 -name disc 2>/dev/null)" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$(find tmp -mindepth 1 -maxdepth 1)" ] || fail "SIG$signal: the pack made no temporary folder: $(cat pack.log)"
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    [ "$status" -gt 128 ] || fail "SIG$signal: the pack ended with status $status, not by the signal"
    left=$(find tmp -mindepth 1)
    [ -z "$left" ] || fail "SIG$signal: left behind: $(echo "$left" | head -n 3)"
    [ ! -e out/stopped.iso ] || fail "SIG$signal: OUTPUT was written"
    echo "ok: SIG$signal while packing removes the temporary folder"
done
echo "PASS"
