#!/usr/bin/env bash
# Builds the Windows launcher autorun.exe (one static x86-64 file) in build-windows/ (or the
# folder given), cross-compiled with mingw-w64 against the Qt that scripts/qt-windows.sh builds
# once per machine and keeps in its cache (about 25 minutes the first time, nothing after).
# autorun-pack puts build-windows/launcher/autorun.exe on every disc it makes.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-windows}"
bash scripts/qt-windows.sh
qt="$(bash scripts/qt-windows.sh --prefix)"
echo "== Windows build ($out/, Qt from $qt)"
# A folder configured against another Qt (other options, another version) starts afresh.
if [ -f "$out/CMakeCache.txt" ] && ! grep -qF "$qt/lib/cmake/Qt6/qt.toolchain.cmake" "$out/CMakeCache.txt"; then
    rm -rf "$out"
fi
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DAUTORUN_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" >/dev/null
cmake --build "$out" -j "$(nproc)"
echo "== $out/launcher/autorun.exe: $(stat -c %s "$out/launcher/autorun.exe") bytes"
