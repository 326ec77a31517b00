#!/bin/bash
# The HTML verse reader: on generated 20 MB verse files in memory (build bench-html-cut
# first): a body without any block tag, "<br>" verses, a paragraph per line, and one
# body line full of paragraphs; then the full-list read of a 20 MB file as LibreOffice
# writes it (about 100,000 verses) in the real window, SHOWN under Xvfb, from the
# command to the verse painted, against `xmllint --html --noout` on the same file in
# the same run (build bench-verses-fullread). Goals: at most 1.5 times xmllint, peak
# memory at most 4 times the file (the growth of the process over its size with the
# window and its web engine shown: growth_over_size).
#   bench/html/run.sh [BUILD_DIR] [INPUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
inputs=${2:-$build/bench-inputs}
if [[ -z ${TAVELIN_BENCH_IN_XVFB:-} ]]; then
    TAVELIN_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$inputs"
fi
export QT_QPA_PLATFORM=xcb
# The page is shown by Qt WebEngine, whose sandbox does not start as root.
[[ $(id -u) != 0 ]] || export QTWEBENGINE_DISABLE_SANDBOX=1
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
exe=$build/bench/html/bench-html-cut
window=$build/bench/verses/bench-verses-fullread
for e in "$exe" "$window"; do
    [[ -x $e ]] || { echo "missing $e (build it first)" >&2; exit 1; }
done
for kind in plain br paragraphs one-line; do
    "$exe" "$kind" 20 5
done
mkdir -p "$inputs"
file=$inputs/verses-20MB-libreoffice.htm
[[ -f $file ]] || python3 "$here/make_input.py" "$file" 20
cat "$file" > /dev/null
kb=$(mktemp)
out=$(/usr/bin/time -o "$kb" -f '%M' "$window" window "$file" 5 2> /dev/null | grep '^RESULT')
echo "$out time_maxrss_kb=$(tail -1 "$kb")"
/usr/bin/time -o "$kb" -f '%M' xmllint --html --noout "$file" > /dev/null 2>&1 || true
xmllint_kb=$(tail -1 "$kb")
echo "RESULT bench=xmllint file=$(basename "$file") maxrss_kb=$xmllint_kb"
rm -f "$kb"
