#!/bin/sh
# Times "tavelin --suche" through a large text file beside grep for the same word on
# the same file, in one hyperfine run (page cache warm for all). Two peers: `grep -c -i
# -F` (only counts the lines, the goal's peer) and `grep -i -F` printing every line
# into a pipe, as tavelin prints its hits. The file is German text with umlauts, made
# in /tmp (or $BENCH_TMP) and removed after.
#   bench/search/run.sh BUILD_DIR [MiB of the file, default 1024]
set -eu
build=${1:?build folder}
mib=${2:-1024}
tmp=${BENCH_TMP:-/tmp}/tavelin-search-bench.$$
mkdir -p "$tmp/home"
trap 'rm -rf "$tmp"' EXIT
program="$build/Tavelin/Tavelin"

python3 - "$tmp" "$mib" <<'PY'
import sys
tmp, mib = sys.argv[1], int(sys.argv[2])
size = mib * 1024 * 1024
words = ("und der HERR sprach zu Mose Gott ist Liebe Friede sei mit euch allen "
         "fürchte dich nicht denn ich bin bei dir Gnade über Gnade große Freude "
         "höret mein Wort täglich Brot für alle Völker").split()
def verse(i):
    line = " ".join(words[(i * 7 + k) % len(words)] for k in range(8 + i % 9)) + f" {i}."
    # a rare verse: the words searched for stand in one line of 10000
    if i % 10000 == 4711:
        line += " Barmherzigkeit und viele Grüße"
    return line
with open(f"{tmp}/big.txt", "w", encoding="utf-8") as f:
    i = n = 0
    while n < size:
        line = verse(i) + "\r\n"; f.write(line); n += len(line.encode()); i += 1
PY

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_CACHE_HOME="$tmp/home/.cache"
export LC_ALL=C.UTF-8
cat "$tmp/big.txt" > /dev/null # warm the page cache for all sides
# An umlaut word last: tavelin also finds its other spellings, grep only the one typed.
for word in barmherzigkeit gnade grüße; do
    echo "== $word: $(grep -c -i -F "$word" "$tmp/big.txt") lines by grep," \
        "$("$program" --suche "$word" --datei "$tmp/big.txt" | grep -c -v '^%$') by tavelin"
    hyperfine --warmup 1 --runs 5 -N --style none --export-json "$tmp/$word.json" \
        "grep -c -i -F $word $tmp/big.txt" \
        "grep -i -F $word $tmp/big.txt" \
        "$program --suche $word --datei $tmp/big.txt" \
        --output=pipe > /dev/null
    python3 - "$tmp/$word.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
count, printing, tavelin = (x["mean"] for x in r)
spread = [x["stddev"] for x in r]
print(f"grep -c -i -F {count:7.3f} s ± {spread[0]:.3f}")
print(f"grep -i -F    {printing:7.3f} s ± {spread[1]:.3f}")
print(f"tavelin       {tavelin:7.3f} s ± {spread[2]:.3f}"
      f"   {tavelin / count:.2f}× grep -c, {tavelin / printing:.2f}× grep printing")
PY
done
