#!/usr/bin/env bash
# What the characters the kit's fonts lack add to a disc: autorun-pack on generated discs, each
# with a tab of items whose titles, descriptions and documents use a few thousand distinct
# characters: Latin alone (the baseline), Japanese (kanji and kana), and several scripts
# (Japanese, Korean, Chinese, Thai, Devanagari, Arabic, Greek; a script no installed font draws
# is left out by the pack, which says so; scripts/deps.sh installs a font for each). For each:
# autorun-pack's time, the fallback fonts' size and what the pack said; then, under Xvfb +
# openbox like the end-to-end tests, what a cold start reads until the first paint (the disc's
# pages evicted from the page cache with vmtouch -e, one start, the pages read counted with
# vmtouch), with the user's fontconfig cache already written and without it (the first start on
# a machine), and the start's time. As root, the discs are read from an ext4 image mounted
# read-only through a loop device with a CD-ROM drive's read-ahead (128 KB), as bench/kit.sh
# does; otherwise where they are, with this disk's read-ahead.
# Usage: bench/kit_fonts.sh [BUILD_DIR] [KANJI]   (BUILD_DIR defaults to build/, KANJI to 2500)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
kanji=${2:-2500}
pack="$build/checker/autorun-pack"
for file in "$pack" "$build/bench/firstpaint_kit"; do
    [ -x "$file" ] || { echo "build autorun-pack and the benchmarks first: $file is missing" >&2; exit 1; }
done
for tool in vmtouch hb-subset fc-list; do
    command -v $tool >/dev/null || { echo "$tool is missing (bash scripts/deps.sh)" >&2; exit 1; }
done
. tests/e2e/lib.sh
work="$build/bench-kit-fonts"
rm -rf "$work"
e2e_setup "$work"

# The discs: 40 items; each item's title, description and document take their share of the
# characters, so that every character is used once somewhere.
python3 - "$work" "$kanji" <<'DISCS'
import os, random, subprocess, sys
work, kanji = sys.argv[1], int(sys.argv[2])

def covered(lang):
    """Code points of the first installed font fontconfig lists for the language."""
    files = subprocess.run(["fc-list", f":lang={lang}:scalable=true", "file"], capture_output=True, text=True).stdout.split()
    if not files:
        return set()
    out = subprocess.run(["fc-query", "--format", "%{charset}", files[0].rstrip(":")], capture_output=True, text=True).stdout
    points = set()
    for part in out.split():
        first, _, last = part.partition("-")
        points.update(range(int(first, 16), int(last or first, 16) + 1))
    return points

rng = random.Random(7)
ja = covered("ja")
kana = [chr(c) for c in range(0x3041, 0x3097)] + [chr(c) for c in range(0x30A1, 0x30FB)]
def han(count, exclude=()):
    pool = sorted(c for c in ja if 0x4E00 <= c <= 0x9FFF and chr(c) not in exclude)
    return [chr(c) for c in rng.sample(pool, min(count, len(pool)))]

scripts = {
    "latin": list("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
    "japanese": [c for c in kana if ord(c) in ja] + han(kanji),
}
ko = covered("ko")
mixed = [c for c in kana if ord(c) in ja] + han(kanji // 2)
mixed += [chr(c) for c in rng.sample(sorted(c for c in ko if 0xAC00 <= c <= 0xD7A3), min(kanji // 4, 2000))] if ko else []
mixed += han(kanji // 4, exclude=set(mixed))  # Chinese: more Han characters
mixed += [chr(c) for c in range(0x0E01, 0x0E3B)]  # Thai
mixed += [chr(c) for c in range(0x0905, 0x0940)]  # Devanagari
mixed += [chr(c) for c in range(0x0627, 0x063B)] + [chr(c) for c in range(0x0641, 0x064B)]  # Arabic
mixed += [chr(c) for c in range(0x0391, 0x03AA)]  # Greek
scripts["mixed"] = mixed

def rtf(text):
    return "".join(c if ord(c) < 128 else "\\u%d?" % (ord(c) if ord(c) < 32768 else ord(c) - 65536) for c in text)

for name, chars in scripts.items():
    disc = os.path.join(work, "source-" + name)
    os.makedirs(os.path.join(disc, "docs"))
    rng.shuffle(chars)
    items = 40
    share = max(1, -(-len(chars) // items))
    lines = ["0,M,Programs"]
    for i in range(items):
        part = "".join(chars[i * share:(i + 1) * share])
        third = max(1, len(part) // 3)
        lines += ["1", f"2,TITLE,Item {i + 1} {part[:third]}", f"2,DESCRIPTION,{part[third:2 * third]}",
                  f"2,RTF,docs\\item{i + 1}.rtf"]
        with open(os.path.join(disc, "docs", f"item{i + 1}.rtf"), "w") as f:
            f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}Item " + str(i + 1) + "\\par " + rtf(part[2 * third:]) + "\\par}")
    with open(os.path.join(disc, "install.lis"), "w", encoding="utf-8") as f:
        f.write("\r\n".join(lines) + "\r\n")
    print(f"{name}: {len(set(chars))} distinct characters")
DISCS

mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1e6 }'; }
bytes() { du -sb "$@" | awk '{ s += $1 } END { print s + 0 }'; }
seconds() { python3 -c 'import sys, time, subprocess; s = time.perf_counter(); subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL); print(f"{time.perf_counter() - s:.2f}")' "$@"; }

echo "== autorun-pack and the kit's fonts"
for name in latin japanese mixed; do
    disc="$work/disc-$name"
    time=$(seconds "$pack" "$work/source-$name" "$disc")
    "$pack" "$work/source-$name" "$work/again-$name" >"$work/pack-$name.log" 2>&1
    rm -rf "$work/again-$name"
    fonts="$disc/.autorun-kit/fonts"
    fallback=$(find "$fonts" -name 'fallback-*' -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
    echo "$name: pack ${time} s; kit fonts $(mb "$(bytes "$fonts")"), of them fallback $(mb "$fallback"); kit $(mb "$(($(bytes "$disc/.autorun-kit") + $(bytes "$disc/autorun")))")"
    grep '^fonts:' "$work/pack-$name.log" | sed 's/^/    /' || true
    cp "$build/bench/firstpaint_kit" "$disc/.autorun-kit/launcher"
done

echo "== cold start: read from the disc until the first paint (MB read, time)"
medium="$work"
if [ "$(id -u)" = 0 ] && command -v mkfs.ext4 >/dev/null && losetup -f >/dev/null 2>&1; then
    truncate -s 512M "$work/medium.img"
    mkfs.ext4 -q -F "$work/medium.img"
    mkdir -p "$work/medium"
    if mount -o loop "$work/medium.img" "$work/medium"; then
        trap 'umount "$work/medium" 2>/dev/null; _e2e_cleanup' EXIT
        for name in latin japanese mixed; do cp -a "$work/disc-$name" "$work/medium/"; done
        mount -o remount,ro "$work/medium"
        blockdev --setra 256 "$(findmnt -n -o SOURCE "$work/medium")"
        medium="$work/medium"
    fi
fi
device=$(findmnt -n -o SOURCE --target "$medium")
echo "medium: $medium on $device, read-ahead $(blockdev --getra "$device" 2>/dev/null || echo '?') sectors"
read_mb() { vmtouch "$1" | awk '/Resident Pages/ { split($3, pages, "/"); printf "%.1f MB", pages[1] * 4096 / 1e6 }'; }
for name in latin japanese mixed; do
    disc="$medium/disc-$name"
    "$disc/autorun" 2>/dev/null # the user's fontconfig cache now holds the kit's fonts
    vmtouch -q -e "$disc"
    cached_time=$(seconds "$disc/autorun")
    cached=$(read_mb "$disc")
    vmtouch -q -e "$disc"
    fresh_time=$(HOME="$work/fresh-home-$name" XDG_CACHE_HOME="$work/fresh-home-$name/.cache" seconds "$disc/autorun")
    fresh=$(read_mb "$disc")
    echo "$name: with the font cache written $cached (${cached_time} s); first start on a machine $fresh (${fresh_time} s)"
done
