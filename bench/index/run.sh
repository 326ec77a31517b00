#!/bin/sh
# Builds the verse index of a large text and HTML file beside `wc -l` and
# `xmllint --html --stream --noout` on the same file, and times a QuickTipp draw from
# the indexed large file against one from a 1 KiB file. The inputs are made in /tmp
# (or $BENCH_TMP) and removed afterwards.
#   bench/index/run.sh BUILD_DIR [MiB of the large files, default 1024]
set -eu
build=${1:?build folder}
mib=${2:-1024}
tmp=${BENCH_TMP:-/tmp}/tavelin-index-bench.$$
mkdir -p "$tmp/cache"
trap 'rm -rf "$tmp"' EXIT
bench="$build/bench/index/bench-verse-index"

python3 - "$tmp" "$mib" <<'PY'
import sys
tmp, mib = sys.argv[1], int(sys.argv[2])
size = mib * 1024 * 1024
words = "und der HERR sprach zu Mose Gott ist Liebe Friede sei mit euch allen".split()
def verse(i):
    return " ".join(words[(i * 7 + k) % len(words)] for k in range(8 + i % 9)) + f" {i}."
with open(f"{tmp}/big.txt", "w") as f:
    i = n = 0
    while n < size:
        line = verse(i) + "\r\n"; f.write(line); n += len(line); i += 1
with open(f"{tmp}/small.txt", "w") as f:
    for i in range(20): f.write(verse(i) + "\r\n")
def html(path, limit):
    with open(path, "w") as f:
        head = '<!DOCTYPE html>\n<html>\n<head>\n<meta charset="utf-8" />\n</head>\n<body>\n'
        f.write(head); n = len(head); i = 0
        while n < limit:
            # as pandoc writes it: paragraphs wrapped at a line end
            p = f"<p>{verse(i)} {verse(i + 1)}\n{verse(i + 2)}</p>\n"; f.write(p); n += len(p); i += 1
        f.write("</body>\n</html>\n")
html(f"{tmp}/big.html", size)
html(f"{tmp}/small.html", 1024)
PY

t() { s=$(date +%s.%N); "$@" > /dev/null; e=$(date +%s.%N); echo "$e - $s" | bc; }
cat "$tmp/big.txt" "$tmp/big.html" > /dev/null # warm the page cache for both sides
echo "text, $mib MiB:"
echo "  wc -l                      $(t wc -l "$tmp/big.txt") s"
echo "  index: $("$bench" build "$tmp/big.txt" "$tmp/cache")"
echo "HTML, $mib MiB:"
echo "  xmllint --html --stream    $(t xmllint --html --stream --noout "$tmp/big.html") s"
echo "  index: $("$bench" build "$tmp/big.html" "$tmp/cache")"
echo "QuickTipp draw, 1 KiB against $mib MiB:"
echo "  text: $("$bench" draw "$tmp/small.txt" "$tmp/big.txt" "$tmp/cache")"
echo "  HTML: $("$bench" draw "$tmp/small.html" "$tmp/big.html" "$tmp/cache")"
