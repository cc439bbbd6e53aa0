#!/usr/bin/env bash
# Builds autorun and opens the demo disc.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
echo "run: the launcher window is not built yet; nothing to open." >&2
exit 1
