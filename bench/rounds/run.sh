#!/bin/sh
# Times a QuickTipp draw with "Jeder Vers einmal" on from an indexed large text file
# (default 1 GiB, about 13 million lines) against one from a 1 KiB file, beside the
# line draw without the round on the same files; and the size of the round of
# 13 million verses. The inputs are made in /tmp (or $BENCH_TMP) and removed afterwards.
#   bench/rounds/run.sh BUILD_DIR [MiB of the large file, default 1024]
set -eu
build=${1:?build folder}
mib=${2:-1024}
tmp=${BENCH_TMP:-/tmp}/tavelin-rounds-bench.$$
mkdir -p "$tmp/cache" "$tmp/state"
trap 'rm -rf "$tmp"' EXIT
bench="$build/bench/rounds/bench-rounds"

python3 - "$tmp" "$mib" <<'PY'
import sys
tmp, mib = sys.argv[1], int(sys.argv[2])
size = mib * 1024 * 1024
with open(f"{tmp}/big.txt", "w") as f:
    i = n = 0
    chunk = []
    while n < size:
        line = f"Vers {i}: und der HERR sprach zu Mose, Gott ist Liebe {i % 97}\n"
        chunk.append(line); n += len(line); i += 1
        if len(chunk) == 100000: f.write("".join(chunk)); chunk = []
    f.write("".join(chunk))
with open(f"{tmp}/small.txt", "w") as f:
    for i in range(16): f.write(f"Vers {i}: und der HERR sprach zu Mose, Gott {i}\n")
PY
echo "lines of the large file: $(wc -l < "$tmp/big.txt")"
"$bench" state 13000000
cat "$tmp/big.txt" > /dev/null # warm the page cache
"$bench" draw "$tmp/small.txt" "$tmp/big.txt" "$tmp/state" "$tmp/cache" 2000
"$bench" draw "$tmp/small.txt" "$tmp/big.txt" "$tmp/state" "$tmp/cache" 2000
ls -l "$tmp/state" | grep runde | awk '{print "round files: " $5 " bytes"}'
