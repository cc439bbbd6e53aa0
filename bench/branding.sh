#!/usr/bin/env bash
# A disc's own branding at start-up: the launcher on the demo disc as it is and with a branding
# folder (the shipped banner pictures under other addresses, the shipped About text, a picture
# for the About box), whole processes to the first painted window under Xvfb, medians.
# Usage: bench/branding.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-30}
[ -x "$build/bench/firstpaint_launcher" ] || { echo "build the benchmarks first (AUTORUN_BENCH=ON)" >&2; exit 1; }
. tests/e2e/lib.sh
e2e_setup "$build/bench-branding"
plain="$build/bench-branding/plain"
branded="$build/bench-branding/branded"
e2e_lay_out_disc examples/demo "$plain" "$build/bench/firstpaint_launcher"
e2e_lay_out_disc examples/demo "$branded" "$build/bench/firstpaint_launcher"
mkdir -p "$branded/autorun-branding"
cp launcher/resources/banner-links.bmp "$branded/autorun-branding/one.bmp"
cp launcher/resources/banner-products.bmp "$branded/autorun-branding/two.bmp"
cp launcher/resources/about.rtf "$branded/autorun-branding/about.rtf"
cp examples/demo/pics/disktidy.bmp "$branded/autorun-branding/logo.bmp"
cat >"$branded/autorun-branding/branding.txt" <<'INDEX'
banner = one.bmp https://example.org/one
banner = two.bmp https://example.org/two
about-text = about.rtf
about-url = https://example.org/
about-picture = logo.bmp
INDEX
python3 bench/startup.py "$runs" "plain=$plain/autorun" "branded=$branded/autorun"
