#!/bin/bash
# The HTML verse reader on generated 20 MB verse files (build bench-html-cut first):
# a body without any block tag, "<br>" verses, a paragraph per line, and one body line
# full of paragraphs.
#   bench/html/run.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
exe=$build/bench/html/bench-html-cut
[[ -x $exe ]] || { echo "missing $exe (build it first)" >&2; exit 1; }
for kind in plain br paragraphs one-line; do
    "$exe" "$kind" 20 5
done
