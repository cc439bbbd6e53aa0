#!/usr/bin/env bash
# Checks that every C++ source is formatted as .clang-format says (clang-format 14). Lists the
# files that are not and exits 1; `clang-format -i FILE` mends one. Hand-aligned tables are kept
# between `// clang-format off` and `// clang-format on`.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
    echo "format: clang-format not found (Debian: clang-format-14)" >&2
    exit 1
fi
bad=()
while IFS= read -r -d '' file; do
    "$format" --dry-run --Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
if [ "${#bad[@]}" -ne 0 ]; then
    echo "format: not formatted as .clang-format says (run clang-format -i on them):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "format: all C++ sources formatted"
