#!/usr/bin/env bash
# Configures build/ (or the folder given) the one way run.sh and test.sh both build it:
# release with debug information, warnings as errors. Configured alike, neither command
# compiles again what the other has built.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B "${1:-build}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAUTORUN_WERROR=ON >/dev/null
