#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Safe to run again: with everything present it changes nothing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev libxcb1-dev
    libbenchmark-dev
    xvfb xauth xdotool wmctrl openbox x11-utils imagemagick
    fonts-dejavu-core fonts-liberation fonts-liberation2 python3 clang-format-14
    bubblewrap xorriso icu-devtools tesseract-ocr tesseract-ocr-eng vmtouch binutils dosfstools mtools
    dbus-daemon at-spi2-core python3-pyatspi orca
    libharfbuzz-bin fonts-wqy-microhei fonts-vlgothic tesseract-ocr-jpn fonts-tlwg-loma-ttf fonts-lohit-deva
    g++-mingw-w64-x86-64-posix dpkg-dev file xz-utils wine wine64 icoutils lintian locales
    osslsigncode openssl
)
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

# Wine takes a user's language from the locale: the German one for the tests of a disc in
# several languages must be generated.
ensure_locales() {
    if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
        echo "deps: generating the locale de_DE.UTF-8"
        $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
        grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
        $sudo locale-gen >/dev/null
    fi
}
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

if [ "${#missing[@]}" -eq 0 ]; then
    echo "deps: all Debian packages present"
    ensure_locales
    exit 0
fi

echo "deps: installing missing Debian packages: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_locales
