#!/bin/bash
# The HTML cutting loop on generated 20 MB verse files (build bench-html-cut first):
# a body without any cutting tag, "<br>" verses that never cut, a paragraph per line,
# and one body line full of paragraphs (1 MB: each cut searches the rest of the line
# for equal verses, so this case grows with the square of the line).
#   bench/html/run.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
exe=$build/bench/html/bench-html-cut
[[ -x $exe ]] || { echo "missing $exe (build it first)" >&2; exit 1; }
for kind in plain stuck-br paragraphs; do
    "$exe" "$kind" 20 5
done
"$exe" one-line 1 1
