#!/usr/bin/env bash
# autorun.exe, the Windows program, under Wine on the demo disc, all in one fresh prefix. The
# disc's setup programs are a stand-in Windows program that records how it was started, and
# .txt documents open with it through a registry association; web addresses go from Wine's
# winebrowser to the recording xdg-open.
#   - The window opens maximised with DiskTidy's document drawn (read back by OCR).
#   - From the keyboard alone: the document's link opens (Tab into the pane, Ctrl+Down, Enter);
#     Install starts DiskTidy's setup.exe (the catalogue's plain value, not the one for Linux)
#     in its own folder, shown, with its PARAMETERS; More Info opens its plain address; Down in
#     the list shows the next product's document, and More Info opens its web address, then
#     ClipKeeper's release notes (a .txt document) through the association, shown; Right in
#     the tab control shows the Featured tab's document.
#   - A click on the banner's picture opens its address; Alt+A opens the box titled About,
#     a click on its link opens the maker's address, Esc closes it; Alt+C ends the program with
#     status 0.
#   - Without install.lis: the box titled Information says that the catalogue does not exist,
#     no launcher window opens, and the program ends with status 0 once the box is closed.
#   - A disc with its own branding (autorun-branding, named in other letters): the banner's
#     picture is the disc's and its click opens the disc's address, as does the About link.
#   - A hostile catalogue: Install on `setup.exe" /evil "x` starts nothing (setup.exe is there);
#     More Info on an address with quotes and blanks opens it percent-encoded; names of 33,000
#     characters, an address of 2,084, a mail address of 60 KB and a web address of 1 MB reach
#     nothing and the launcher lives on; an address of 897 characters opens whole.
# Skipped (status 77) when Wine, the mingw-w64 compiler or AUTORUN_EXE is missing.
# Usage: test_windows.sh AUTORUN_EXE DEMO_DISC WORKDIR ABOUT_URL
#                        LINKS_PICTURE LINKS_ADDRESS PRODUCTS_PICTURE PRODUCTS_ADDRESS
set -uo pipefail
exe=$1 demo=$2 work=$3 about_url=$4
pictures=("$5" "$7")
addresses=("$6" "$8")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/kit.sh"
. "$here/wine.sh"
if [ ! -f "$exe" ]; then
    echo "SKIP: $exe is missing (it is built apart, for Windows)"
    exit $E2E_SKIP
fi
wine_need_tools
kit_need_tools tesseract convert import python3
rm -rf "$work"
e2e_setup "$work"
wine_setup

# The demo disc with autorun.exe beside its catalogue; every product's setup program is the
# stand-in, as setup.exe in the product's folder.
disc="$work/disc"
mkdir -p "$disc"
cp -R "$demo/." "$disc/"
cp "$exe" "$disc/autorun.exe"
wine_build_standin "$work/standin.exe"
for folder in "$disc"/setup/*/; do
    cp "$work/standin.exe" "$folder/setup.exe"
done
sed -E 's/^(2,SETUPEXE,[^\r]*)\.cmd(\r?)$/\1.exe\2/I' "$demo/install.lis" >"$disc/install.lis"
[ "$(grep -ci '^2,setupexe,.*\.exe'$'\r''$' "$disc/install.lis")" = 10 ] ||
    e2e_fail "the catalogue's setup programs were not replaced"

# What the stand-in records (wine_standin.c): a record of lines per start, ended by "--".
export AUTORUN_STANDIN_LOG
AUTORUN_STANDIN_LOG=$(wine_path "$work/standin.log") || e2e_fail "no Windows name for the stand-in's log"
wine_associate txt "$work/standin.exe" open %1
records_are() { [ "$(grep -c -x -- -- "$work/standin.log" 2>/dev/null)" = "$1" ]; }
record() { awk -v n="$1" '$0 == "--" { i++; next } i == n - 1' "$work/standin.log"; }
# The Windows name of a file, in lower case: Windows names are compared regardless of case.
lower_path() { local p; p=$(wine_path "$1") && echo "${p,,}"; }
# A record's show command must show the program: 0 is SW_HIDE.
shown() { [[ $1 =~ ^show=[0-9]+$ && $1 != show=0 ]]; }

opened_is() { [ "$(e2e_opened)" = "$(printf '%s\n--' "$1")" ]; }
forget_opened() { : >"$E2E_WORK/xdg-open.log"; }

# The launcher window shows WORDS (OCR of the whole window; SHOT gets the screenshot).
ocr_shows() {
    local shot=$1 text word
    shift
    import -window "$win" "$shot" 2>/dev/null && convert "$shot" -resize 200% "$shot.ocr.png" || return 1
    text=$(tesseract "$shot.ocr.png" - 2>/dev/null) || return 1
    for word in "$@"; do
        grep -qi -- "$word" <<<"$text" || return 1
    done
}
wait_words() {
    local shot="$work/$1.png" what=$2
    shift 2
    e2e_wait_for 60 ocr_shows "$shot" "$@" ||
        e2e_fail "$what: the window does not show $* (OCR of $shot: $(tesseract "$shot.ocr.png" - 2>/dev/null | tr '\n' ' '))"
}

maximised() {
    local state
    state=$(xprop -id "$1" _NET_WM_STATE)
    [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]]
}

wine_start "$disc/autorun.exe"
win=$(wine_wait_window Install)
e2e_wait_for 60 maximised "$win" || e2e_fail "the window is not maximised"
eval "$(timeout 10 xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -ge 1200 ] && [ "$HEIGHT" -ge 700 ] || e2e_fail "the window is ${WIDTH}x${HEIGHT}, not the screen's size"
kit_wait_document "$win" "$work/first.png"
echo "screenshot: $work/first.png"

# Install has the focus: four tabs reach the document pane; its link opens from the keyboard.
wine_key "$win" Tab Tab Tab Tab ctrl+Down Return
e2e_wait_for 20 opened_is http://www.example.com/disktidy/ ||
    e2e_fail "the document's link was not opened: $(e2e_opened)"
forget_opened

# Install (Alt+I: a button's Alt key clicks it and leaves the focus where it is) starts
# DiskTidy's setup.exe in its folder.
wine_key "$win" alt+i
e2e_wait_for 20 records_are 1 || e2e_fail "Install did not start the setup program"
mapfile -t setup < <(record 1)
[ "${setup[0],,}" = "$(lower_path "$disc/setup/disktidy")" ] ||
    e2e_fail "the setup program ran in ${setup[0]}, not in its own folder"
shown "${setup[1]}" || e2e_fail "the setup program was started with ${setup[1]}"
# Its PARAMETERS reach it as the parameters string, cut by the program's own runtime.
[ "${#setup[@]}" = 4 ] && [ "${setup[2]}" = /lang=en ] && [ "${setup[3]}" = "/dir=Kestrova DiskTidy" ] ||
    e2e_fail "the setup program got the arguments: ${setup[*]:2}"
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the launcher ended after Install"

# More Info on DiskTidy opens the web address given for every system, not the one for Linux.
wine_key "$win" alt+m
e2e_wait_for 20 opened_is http://www.example.com/disktidy/ ||
    e2e_fail "More Info did not open DiskTidy's address for Windows: $(e2e_opened)"
forget_opened

# From the document pane, two tabs reach the list: Down shows Backup Buddy's document, whose
# More Info is a web address.
wine_key "$win" Tab Tab Down
# Words of each document's first paragraph, which shows at any window size: once (1 run in
# 10, under load) Wine's first hand-over of a web address to winebrowser left the window at
# its restored size, the lists further down out of sight.
wait_words row2 "Down in the list" sleep plain
wine_key "$win" alt+m
e2e_wait_for 20 opened_is https://www.example.org/backup-buddy ||
    e2e_fail "More Info did not open Backup Buddy's address: $(e2e_opened)"
forget_opened

# Down again shows ClipKeeper's document, whose More Info is a .txt document on the disc,
# opened by the associated program.
wine_key "$win" Down
wait_words row3 "Down in the list" fifty copied
wine_key "$win" alt+m
e2e_wait_for 20 records_are 2 || e2e_fail "More Info did not open the document through its association"
mapfile -t notes < <(record 2)
shown "${notes[1]}" || e2e_fail "the document's program was started with ${notes[1]}"
[ "${#notes[@]}" = 4 ] && [ "${notes[2]}" = open ] && [ "${notes[3],,}" = "$(lower_path "$disc/docs/clipkeeper.txt")" ] ||
    e2e_fail "the document's program got: ${notes[*]:2}"
[ ! -s "$E2E_WORK/xdg-open.log" ] || e2e_fail "More Info on a document also reached xdg-open: $(e2e_opened)"

# Shift+Tab goes back to the tab control: Right shows the Featured tab's document.
wine_key "$win" shift+Tab Right
wait_words featured "Right in the tab control" workshop Layers
e2e_screenshot "$win" "$work/windows.png"
echo "screenshot: $work/windows.png"

# The banner: one of its two pictures, drawn whole; a click on it opens that picture's address.
banner_found() {
    import -window "$win" "$work/banner.png" 2>/dev/null &&
        python3 "$here/find_banner.py" "$work/banner.png" "${pictures[@]}" >"$work/found.txt"
}
e2e_wait_for 30 banner_found || e2e_fail "neither banner picture is on the screen (see $work/banner.png)"
read -r index x y _ <"$work/found.txt"
timeout 10 xdotool mousemove --window "$win" $((x + 200)) $((y + 30)) ||
    e2e_fail "xdotool could not move the pointer"
wine_click "$win" $((x + 234)) $((y + 30))
e2e_wait_for 20 opened_is "${addresses[$index]}" ||
    e2e_fail "the banner's click did not open ${addresses[$index]}: $(e2e_opened)"
forget_opened

# The About box: its link line opens the maker's address; Esc closes it.
wine_key "$win" alt+a
about=$(wine_wait_window About)
e2e_screenshot "$about" "$work/about.png"
wine_click "$about" 172 219
e2e_wait_for 20 opened_is "$about_url" || e2e_fail "the About box's link did not open $about_url: $(e2e_opened)"
wine_key "$about" Escape
e2e_wait_for 20 wine_no_window About || e2e_fail "Esc did not close the About box"

# Alt+C ends the program.
wine_key "$win" alt+c
e2e_wait_exit "$E2E_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "autorun.exe ended with status $E2E_STATUS after Close"
records_are 2 || e2e_fail "the stand-in was started again: $(cat "$work/standin.log")"

# No catalogue: the information box alone, then status 0.
bare="$work/bare"
mkdir -p "$bare"
cp "$exe" "$bare/autorun.exe"
wine_start "$bare/autorun.exe"
info=$(wine_wait_window Information)
wine_no_window Install || e2e_fail "the launcher window opened although the catalogue is missing"
# The box wraps the disc's path: its words may fall on two lines, as the folder's name is long.
box_says() {
    local text
    import -window "$info" "$work/missing.png" 2>/dev/null && convert "$work/missing.png" -resize 200% "$work/missing.ocr.png" &&
        text=$(tesseract "$work/missing.ocr.png" - 2>/dev/null | tr '\n' ' ') || return 1
    grep -qi 'does not exist' <<<"$text" && grep -qi 'Exiting' <<<"$text"
}
e2e_wait_for 30 box_says || e2e_fail "the box does not say that install.lis does not exist (OCR of $work/missing.png: $(tesseract "$work/missing.ocr.png" - 2>/dev/null | tr '\n' ' '))"
wine_key "$info" Return
e2e_wait_exit "$E2E_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "autorun.exe ended with status $E2E_STATUS without a catalogue"

# A disc's own branding, its folder and files named in other letters: the banner draws its one
# picture, whose click opens its address; the About box's link opens the disc's address.
branded="$work/branded"
mkdir -p "$branded/AUTORUN-BRANDING"
cp -R "$demo/." "$branded/"
cp "$exe" "$branded/autorun.exe"
convert -size 468x60 xc:'#1f6f3f' -fill '#f0c020' -draw 'rectangle 30,10 180,50' \
    "BMP3:$branded/AUTORUN-BRANDING/Offer.BMP" || e2e_fail "cannot write the banner picture"
printf 'banner = offer.bmp https://brightwater.example/offer\r\nabout-url = https://brightwater.example/about\r\n' \
    >"$branded/AUTORUN-BRANDING/Branding.TXT"
forget_opened
wine_start "$branded/autorun.exe"
win=$(wine_wait_window Install)
pictures=("$branded/AUTORUN-BRANDING/Offer.BMP")
e2e_wait_for 30 banner_found || e2e_fail "the disc's banner picture is not on the screen (see $work/banner.png)"
read -r _ x y _ <"$work/found.txt"
timeout 10 xdotool mousemove --window "$win" $((x + 200)) $((y + 30)) || e2e_fail "xdotool could not move the pointer"
wine_click "$win" $((x + 234)) $((y + 30))
e2e_wait_for 20 opened_is https://brightwater.example/offer ||
    e2e_fail "the disc's banner did not open its address: $(e2e_opened)"
forget_opened
wine_key "$win" alt+a
about=$(wine_wait_window About)
wine_click "$about" 172 219
e2e_wait_for 20 opened_is https://brightwater.example/about ||
    e2e_fail "the About box's link did not open the disc's address: $(e2e_opened)"
wine_key "$about" Escape
e2e_wait_for 20 wine_no_window About || e2e_fail "Esc did not close the About box"
wine_key "$win" alt+c
e2e_wait_exit "$E2E_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "autorun.exe ended with status $E2E_STATUS on the branded disc"

# A hostile catalogue: names that hold a quote (with the stand-in as setup.exe beside the
# catalogue, which a name cut at its quote would start), names and addresses beyond Windows'
# limits. Nothing is started for a name no Windows file can have, an address reaches the desktop
# percent-encoded as one argument, nothing beyond the limits reaches the shell, and the launcher
# lives on. Each product's document names it, read back to know which product is selected.
hostile="$work/hostile"
mkdir -p "$hostile/docs"
cp "$exe" "$hostile/autorun.exe"
cp "$work/standin.exe" "$hostile/setup.exe"
words=(Alpha Bravo Charlie Delta Echo Foxtrot)
for word in "${words[@]}"; do
    printf '%s product\r\n' "$word" >"$hostile/docs/${word,,}.txt"
done
within="http://x.example/$(head -c 880 /dev/zero | tr '\0' w)" # Wine 8's own shell cuts addresses near 1,000
{
    printf '0,M,Hostile\r\n'
    printf '1\r\n2,RTF,docs\\alpha.txt\r\n2,SETUPEXE,setup.exe" /evil "x\r\n2,MOREINFO,http://x.example/" --evil "y\r\n'
    printf '1\r\n2,RTF,docs\\bravo.txt\r\n2,SETUPEXE,%s.exe\r\n2,MOREINFO,%s.txt\r\n' \
        "$(head -c 33000 /dev/zero | tr '\0' s)" "$(head -c 33000 /dev/zero | tr '\0' m)"
    printf '1\r\n2,RTF,docs\\charlie.txt\r\n2,MOREINFO,http://x.example/%s\r\n' "$(head -c 2067 /dev/zero | tr '\0' a)"
    printf '1\r\n2,RTF,docs\\delta.txt\r\n2,MOREINFO,mailto:%s@example.com\r\n' "$(head -c 61440 /dev/zero | tr '\0' m)"
    printf '1\r\n2,RTF,docs\\echo.txt\r\n2,MOREINFO,http://x.example/%s\r\n' "$(head -c 1048576 /dev/zero | tr '\0' w)"
    printf '1\r\n2,RTF,docs\\foxtrot.txt\r\n2,MOREINFO,%s\r\n' "$within"
} >"$hostile/install.lis"
# Wine keeps a crashed program's process for its debugger: the log tells a crash.
alive() {
    kill -0 "$E2E_PID" 2>/dev/null && ! grep -q Unhandled "$E2E_WORK/autorun.log" ||
        e2e_fail "autorun.exe failed after $1: $(grep -m1 Unhandled "$E2E_WORK/autorun.log")"
}
forget_opened
wine_start "$hostile/autorun.exe"
win=$(wine_wait_window Install)
wait_words hostile-alpha "the first product" Alpha
# Install: the name cut at its quote would start setup.exe with arguments.
wine_key "$win" alt+i
alive "Install on a name with a quote"
wine_key "$win" alt+m
e2e_wait_for 20 opened_is 'http://x.example/%22%20--evil%20%22y' ||
    e2e_fail "More Info did not hand on the address with its quote and blanks encoded: $(e2e_opened)"
forget_opened
# Install has the focus: six tabs reach the list (More Info, Close, About, the document, the tabs).
wine_key "$win" Tab Tab Tab Tab Tab Tab Down
wait_words hostile-bravo "Down in the hostile list" Bravo
wine_key "$win" alt+i
alive "Install on a 33,000-character name"
wine_key "$win" alt+m
alive "More Info on a 33,000-character name"
for word in Charlie Delta Echo; do
    wine_key "$win" Down
    wait_words "hostile-${word,,}" "Down in the hostile list" "$word"
    wine_key "$win" alt+m
    alive "More Info on $word's address"
done
# The last address is within every limit: it alone reaches the desktop, whole.
wine_key "$win" Down
wait_words hostile-foxtrot "Down in the hostile list" Foxtrot
wine_key "$win" alt+m
e2e_wait_for 20 opened_is "$within" ||
    e2e_fail "More Info did not open the address of ${#within} characters alone: $(e2e_opened | cut -c1-200)"
alive "the hostile list"
records_are 2 || e2e_fail "a hostile name started the stand-in: $(cat "$work/standin.log")"
wine_key "$win" alt+c
e2e_wait_exit "$E2E_PID"
[ "$E2E_STATUS" = 0 ] || e2e_fail "autorun.exe ended with status $E2E_STATUS on the hostile disc"
echo "PASS"
