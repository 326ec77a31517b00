#!/bin/sh
# Generates the benchmark inputs (1, 3 and 10 MB) under the build folder, then times
# our load-and-split and, on the same files in the same run, `unrtf --text`.
#
#   bench/rtf/run.sh [BUILD_DIR]     (default: build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
inputs="$build/bench/rtf/input"
bench="$build/bench/rtf/rtf_bench"

cmake --build "$build" --target rtf_bench >/dev/null
python3 "$here/make_input.py" "$inputs" 1 3 10

echo
echo "Tavelin: load into the view, then one RTF document per paragraph"
ours=$("$bench" "$inputs/verses-1mb.rtf" "$inputs/verses-3mb.rtf" "$inputs/verses-10mb.rtf")
echo "$ours"

echo
unrtf_ms=
echo "unrtf --text on the same files"
printf '%-22s %9s\n' file "ms"
for mb in 1 3 10; do
    f="$inputs/verses-${mb}mb.rtf"
    start=$(date +%s%N)
    unrtf --text "$f" >/dev/null 2>&1
    end=$(date +%s%N)
    printf '%-22s %9d\n' "verses-${mb}mb.rtf" $(( (end - start) / 1000000 ))
    unrtf_ms="$unrtf_ms $(( (end - start) / 1000000 ))"
done

# Machine-readable lines for bench/record.sh: our total against unrtf, per file.
set -- $unrtf_ms
echo "$ours" | while read -r file mb entries load split total; do
    case $file in verses-*) ;; *) continue ;; esac
    u=$1
    shift
    echo "RESULT bench=rtf file=$file size_mb=$mb entries=$entries tavelin_ms=$total unrtf_ms=$u" \
        "ratio=$(awk -v t="$total" -v u="$u" 'BEGIN { printf "%.2f", (u > 0 ? t / u : 0) }')"
done
