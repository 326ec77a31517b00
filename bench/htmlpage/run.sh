#!/bin/bash
# First HTML page: wall time from process start until the browser view has loaded
# (loadFinished(true)) and then painted the page. Tavelin (bench-htmlpage-tavelin: the
# real program with its real services, started on the standard TIPP_DES_TAGES.HTM with
# QuickTipp off, waiting for the Tavelin.htm it generates; Qt WebEngine comes from its
# plugin) against a bare QWebEngineView (bench-htmlpage-bare) on a copy of that same
# generated page. Runs alternate, RUNS of each after warm-up runs, under one Xvfb
# (xcb). The ratio of the medians Tavelin / bare is the figure (goal: at most 1.1).
# Builds nothing; build bench-htmlpage-tavelin and bench-htmlpage-bare first.
#   bench/htmlpage/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-10}
tavelin=$build/bench/htmlpage/bench-htmlpage-tavelin
bare=$build/bench/htmlpage/bench-htmlpage-bare
for exe in "$tavelin" "$bare"; do
    [[ -x $exe ]] || { echo "missing $exe (build it first)" >&2; exit 1; }
done

# One X server for all runs, so its own start-up is not in the figures.
if [[ -z ${TAVELIN_BENCH_IN_XVFB:-} ]]; then
    TAVELIN_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# Chromium's sandbox refuses to run as root.
[[ $(id -u) == 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# A first Tavelin run writes Tavelin.htm into the program folder the build fills; the
# bare view gets a copy (its BASE still names the program folder for the pictures).
"$tavelin" > /dev/null
cp "$build/Tavelin/Tavelin.htm" "$out/"
page=$out/Tavelin.htm

one() {  # file command...: wall time of one run in microseconds, appended to file
    local file=$1 t0 t1
    shift
    t0=$(date +%s%N)
    "$@" > /dev/null 2>> "$out/stderr"
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000)) >> "$file"
}
for ((i = 0; i < 2; i++)); do  # warm-up: page cache, fontconfig cache
    one "$out/warm" "$bare" "$page"
    one "$out/warm" "$tavelin"
done
for ((i = 0; i < runs; i++)); do
    one "$out/bare.us" "$bare" "$page"
    one "$out/tavelin.us" "$tavelin"
done
echo "Single runs, in-process clock from static initialisation:"
"$bare" "$page" 2> /dev/null
"$tavelin" 2> /dev/null

python3 - "$out" "$runs" << 'PY'
import os, statistics, sys
out, runs = sys.argv[1], sys.argv[2]
def times(name):
    return [int(l) / 1000 for l in open(os.path.join(out, name + ".us"))]
b, t = times("bare"), times("tavelin")
fmt = lambda v: f"{statistics.median(v):7.1f} ({min(v):6.1f}..{max(v):6.1f})"
print(f"\nProcess start to first HTML page loaded and painted, {runs} runs each, median (min..max) in ms")
print(f"{'bare QWebEngineView':>26} {'Tavelin':>26} {'ratio':>6}")
print(f"{fmt(b):>26} {fmt(t):>26} {statistics.median(t)/statistics.median(b):6.2f}")
# One machine-readable line for bench/record.sh.
print(f"RESULT bench=htmlpage runs={runs} bare_ms={statistics.median(b):.1f} "
      f"tavelin_ms={statistics.median(t):.1f} ratio={statistics.median(t)/statistics.median(b):.2f}")
PY
