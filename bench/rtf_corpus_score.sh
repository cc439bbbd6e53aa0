#!/usr/bin/env bash
# Scores our RTF reader over every file of the corpus: rtf2text's plain text against the
# upstream expectation when the corpus has one (plain text, or the text of an upstream HTML
# expectation), else against pandoc's rendering. Table rules and "|" cell separators are
# taken out of both sides first (bench/rtf_reference_text.py).
# Prints one line per file (character similarity, word F1, reference kind, file), the files
# below 0.80, and the mean. Fails when rtf2text crashes or takes longer than 20 s on a file.
#
# usage: bench/rtf_corpus_score.sh [RTF2TEXT] [CORPUS_DIR]
#   RTF2TEXT   default build/checker/rtf2text
#   CORPUS_DIR default $AUTORUN_CORPUS_DIR, else ../shared/corpus beside the source tree
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
rtf2text="${1:-$here/build/checker/rtf2text}"
corpus="${2:-${AUTORUN_CORPUS_DIR:-$here/../shared/corpus}}"
fidelity="${RTF_FIDELITY:-$corpus/../tools/rtf-fidelity}"
index="$corpus/rtf/INDEX.tsv"

if [ ! -x "$rtf2text" ]; then
    echo "rtf2text not built: $rtf2text" >&2
    exit 2
fi
if [ ! -f "$index" ] || [ ! -f "$fidelity" ]; then
    echo "corpus or scoring tool absent ($index, $fidelity): nothing to score"
    exit 0
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failures=0
scores=()
low=()
while IFS=$'\t' read -r rtf _bytes _origin expected pandoc _unrtf _malformed _features; do
    [ "$rtf" = "rtf" ] && continue # header
    file="$corpus/rtf/$rtf"
    folder="$(dirname "$file")"
    reference=""
    kind=""
    for candidate in $expected; do
        case "$candidate" in
        *.txt | *.html)
            if [ -f "$folder/$candidate" ]; then
                reference="$folder/$candidate"
                kind="upstream"
                break
            fi
            ;;
        esac
    done
    if [ -z "$reference" ] && [ "${pandoc%.txt}" != "$pandoc" ] && [ -f "$corpus/rtf/$pandoc" ]; then
        reference="$corpus/rtf/$pandoc"
        kind="pandoc"
    fi
    timeout 20 "$rtf2text" "$file" >"$out/ours.txt" 2>"$out/err.txt"
    status=$?
    if [ $status -ge 124 ]; then
        echo "FAIL	status $status	$rtf"
        failures=$((failures + 1))
        continue
    fi
    if [ -z "$reference" ]; then
        echo "-	-	none	$rtf"
        continue
    fi
    python3 "$here/bench/rtf_reference_text.py" "$reference" "$out/reference.txt"
    python3 "$here/bench/rtf_reference_text.py" "$out/ours.txt" "$out/ours-plain.txt"
    read -r char f1 < <(python3 "$fidelity" "$out/ours-plain.txt" "$out/reference.txt")
    echo "$char	$f1	$kind	$rtf"
    scores+=("$char")
    if awk -v s="$char" 'BEGIN { exit !(s < 0.80) }'; then
        low+=("$char $rtf")
    fi
done <"$index"

echo
echo "files below 0.80: ${#low[@]}"
for line in "${low[@]}"; do
    echo "  $line"
done
printf '%s\n' "${scores[@]}" | awk '{ sum += $1; n += 1 } END { if (n) printf "mean character similarity: %.3f over %d files\n", sum / n, n }'
echo "crashes or hangs: $failures"
[ "$failures" -eq 0 ]
