#!/usr/bin/env bash
# Builds autorun and runs every test: the Windows program autorun.exe (cross-compiled; its Qt is
# built once per machine and cached, about 40 minutes the first time), the normal build
# (warnings as errors) with every test, autorun.exe's under Wine among them, and the same suite
# under AddressSanitizer + UndefinedBehaviorSanitizer. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh

echo "== format"
bash scripts/check-format.sh

jobs=$(nproc)
# First, so that autorun-pack puts it on the discs the tests make and Wine can run it.
bash scripts/build-windows.sh build-windows

echo "== build (release, -Werror) in build/"
bash scripts/configure.sh build
cmake --build build -j "$jobs"
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build (AddressSanitizer + UBSan) in build-asan/"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DAUTORUN_SANITIZE=ON -DAUTORUN_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
echo "== tests under sanitizers"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
