#!/usr/bin/env bash
# The launcher on a dense screen, for the end-to-end tests at 144 dots per inch (a scale of 1.5)
# and at 96 to compare with, on top of lib.sh and kit.sh (source them and call e2e_setup first).
#
#   hidpi_lay_out DISC         give the demo disc in DISC its tell-tale pictures
#                              (hidpi_pictures.py): DiskTidy's list picture and the disc's own
#                              banner; and its own About text, whose words OCR reads back
#   hidpi_check_window WIN SCALE NAME
#                              the launcher window at SCALE (1 or 1.5): waits until it shows the
#                              first document and both pictures, then checks that the list's
#                              picture is 48 x SCALE pixels and the banner 468 x 60 x SCALE, and
#                              at 1.5 that the picture shows its source's detail and the banner
#                              was enlarged smoothly; NAME.png gets the screenshot, NAME.widths
#                              the width OCR gives each of HIDPI_WORDS read once
#   hidpi_check_about WIN SCALE NAME
#                              opens the About box (Alt+A): its client area is 345 x 262 x SCALE
#                              and OCR reads its text (HIDPI_ABOUT_WORDS); Esc closes it
#   hidpi_compare_widths NAME1 NAME2
#                              the words are 1.35 to 1.65 times as wide in NAME2 as in NAME1
#                              (the median of at least three words read in both; OCR's word
#                              boxes are steadier across than up and down)

HIDPI_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Words of the window that OCR measures: the tabs', a button's and the first document's.
HIDPI_WORDS=(Extras Utilities Featured Games Close Highlights)
HIDPI_ABOUT_WORDS=(Brightwater Lighthouse)

hidpi_lay_out() {
    local disc=$1
    mkdir -p "$disc/autorun-branding"
    python3 "$HIDPI_DIR/hidpi_pictures.py" write "$disc/pics/disktidy.bmp" "$disc/autorun-branding/banner.bmp" ||
        e2e_fail "cannot write the test pictures"
    printf 'Brightwater Lighthouse\r\n' >"$disc/autorun-branding/about.txt"
    printf 'banner = banner.bmp https://brightwater.example/\r\nabout-text = about.txt\r\n' \
        >"$disc/autorun-branding/branding.txt"
}

# Within one pixel of what SCALE makes of SIZE.
_hidpi_near() {
    local measured=$1 size=$2 scale=$3 expected
    expected=$(awk -v s="$size" -v f="$scale" 'BEGIN { printf "%d", s * f + 0.5 }')
    ((measured >= expected - 1 && measured <= expected + 1))
}

_hidpi_window_drawn() {
    local win=$1 shot=$2 scale=$3 text word
    import -window "$win" "$shot" 2>/dev/null || return 1
    convert "$shot" -resize 200% "$shot.ocr.png" || return 1
    text=$(tesseract "$shot.ocr.png" - 2>/dev/null) || return 1
    for word in "${KIT_WORDS[@]}"; do
        grep -qi "$word" <<<"$text" || return 1
    done
    python3 "$HIDPI_DIR/hidpi_pictures.py" measure "$shot" >"$shot.measure" || return 1
    local pw ph bw bh
    read -r _ pw ph _ <<<"$(grep '^product ' "$shot.measure")"
    read -r _ bw bh _ <<<"$(grep '^banner ' "$shot.measure")"
    _hidpi_near "$pw" 48 "$scale" && _hidpi_near "$ph" 48 "$scale" &&
        _hidpi_near "$bw" 468 "$scale" && _hidpi_near "$bh" 60 "$scale"
}

hidpi_check_window() {
    local win=$1 scale=$2 name=$3 shot="$E2E_WORK/$3.png"
    e2e_wait_for 60 _hidpi_window_drawn "$win" "$shot" "$scale" ||
        e2e_fail "$name: the window does not show its document and both pictures at a scale of $scale" \
            "(see $shot; pictures: $(tr '\n' ' ' <"$shot.measure" 2>/dev/null);" \
            "OCR: $(tesseract "$shot.ocr.png" - 2>/dev/null | tr '\n' ' '))"
    local detail between
    detail=$(awk '/^product / { print $4 }' "$shot.measure")
    between=$(awk '/^banner / { print $4 }' "$shot.measure")
    echo "$name: $(tr '\n' ' ' <"$shot.measure")(screenshot $shot)"
    if [ "$scale" != 1 ]; then
        # Drawn from the 96 source pixels; a 48-pixel copy enlarged would be flat grey.
        awk -v d="$detail" 'BEGIN { exit !(d > 30) }' ||
            e2e_fail "$name: the list's picture lost its source's detail (grey spread $detail, see $shot)"
        # Enlarged smoothly, not by repeating pixels.
        ((between >= 15)) || e2e_fail "$name: the banner was not enlarged smoothly ($between% greys between, see $shot)"
    fi
    tesseract "$shot.ocr.png" - tsv 2>/dev/null |
        awk -F '\t' -v words="${HIDPI_WORDS[*]}" '
            BEGIN { n = split(words, w, " "); for (i = 1; i <= n; i++) want[w[i]] = 1 }
            NR > 1 && ($12 in want) { count[$12]++; width[$12] = $9 }
            END { for (word in count) if (count[word] == 1) print word, width[word] }' >"$E2E_WORK/$name.widths"
}

hidpi_check_about() {
    local win=$1 scale=$2 name=$3 shot="$E2E_WORK/$3.png" about
    timeout 10 xdotool windowactivate --sync "$win" key alt+a || e2e_fail "xdotool could not type Alt+A"
    about=$(e2e_wait_window About)
    local client width height
    client=$(xwininfo -id "$about")
    width=$(sed -n 's/^ *Width: //p' <<<"$client")
    height=$(sed -n 's/^ *Height: //p' <<<"$client")
    _hidpi_near "$width" 345 "$scale" && _hidpi_near "$height" 262 "$scale" ||
        e2e_fail "$name: the About box's client area is ${width}x${height} at a scale of $scale"
    about_says() {
        local text word
        import -window "$about" "$shot" 2>/dev/null && convert "$shot" -resize 200% "$shot.ocr.png" &&
            text=$(tesseract "$shot.ocr.png" - 2>/dev/null) || return 1
        for word in "${HIDPI_ABOUT_WORDS[@]}"; do
            grep -qi "$word" <<<"$text" || return 1
        done
    }
    e2e_wait_for 30 about_says ||
        e2e_fail "$name: the About box does not show ${HIDPI_ABOUT_WORDS[*]} (OCR of $shot: $(tesseract "$shot.ocr.png" - 2>/dev/null | tr '\n' ' '))"
    echo "$name: the About box is ${width}x${height} (screenshot $shot)"
    timeout 10 xdotool windowactivate --sync "$about" key Escape || e2e_fail "xdotool could not type Esc"
    about_gone() { ! xdotool search --onlyvisible --name '^About$' >/dev/null 2>&1; }
    e2e_wait_for 20 about_gone || e2e_fail "$name: Esc did not close the About box"
}

hidpi_compare_widths() {
    local first="$E2E_WORK/$1.widths" second="$E2E_WORK/$2.widths" result
    result=$(awk 'NR == FNR { w[$1] = $2; next } ($1 in w) && w[$1] > 0 { r[++n] = $2 / w[$1] }
        END { if (n < 3) { print "only " n " words read in both"; exit 1 }
              for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (r[j] < r[i]) { t = r[i]; r[i] = r[j]; r[j] = t }
              m = n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2
              printf "%d words, %.2f times as wide", n, m; exit !(m >= 1.35 && m <= 1.65) }' \
        "$first" "$second") ||
        e2e_fail "the text of $2 against $1: $result ($(tr '\n' ' ' <"$first")/ $(tr '\n' ' ' <"$second"))"
    echo "text: $result in $2 as in $1"
}
