#!/bin/bash
# Start-up time, process start to the first paint of the status bar with its text:
# Tavelin's real window started on the standard TIPP_DES_TAGES.TXT of the program
# folder, against a minimal Qt Widgets window with a text view holding a short text,
# each RUNS times side by side in one run, under Xvfb (xcb) and with the offscreen
# platform. The ratio Tavelin / minimal is the figure (goal: at most 1.2). Ends with a
# check that a text start does not load Qt WebEngine (its plugin waits for the HTML
# window). Builds nothing; build bench-startup-tavelin and bench-minimal-window first.
#   bench/startup/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-20}
tavelin=$build/bench/startup/bench-startup-tavelin
minimal=$build/bench/startup/bench-minimal-window
for exe in "$tavelin" "$minimal"; do
    [[ -x $exe ]] || { echo "missing $exe (build it first)" >&2; exit 1; }
done

# One X server for all xcb runs, so its own start-up is not in the figures.
if [[ -z ${TAVELIN_BENCH_IN_XVFB:-} ]]; then
    TAVELIN_BENCH_IN_XVFB=1 exec xvfb-run -a "$0" "$build" "$runs"
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

measure() {  # name platform command...
    local name=$1 platform=$2
    shift 2
    if command -v hyperfine > /dev/null; then
        QT_QPA_PLATFORM=$platform hyperfine -N --warmup 3 --runs "$runs" \
            --export-json "$out/$name-$platform.json" "$*" > /dev/null 2>&1
    else
        # Without hyperfine: wall time of each run in ms, from the shell's clock.
        local i t0 t1
        for ((i = 0; i < runs + 3; i++)); do
            t0=$(date +%s%N)
            QT_QPA_PLATFORM=$platform "$@" > /dev/null 2>&1
            t1=$(date +%s%N)
            ((i >= 3)) && echo $(((t1 - t0) / 1000)) >> "$out/$name-$platform.us"
        done
    fi
}

for platform in xcb offscreen; do
    measure minimal $platform "$minimal"
    measure tavelin $platform "$tavelin"
    measure tavelin-first-start $platform "$tavelin" --first-start
done
# A single run of each, for the in-process cross-check (main entry and /proc clocks).
echo "Single runs, in-process clocks (/proc start time has 10 ms ticks):"
for platform in xcb offscreen; do
    QT_QPA_PLATFORM=$platform "$minimal" 2> /dev/null
    QT_QPA_PLATFORM=$platform "$tavelin" 2> /dev/null
done

# The web engine is a plugin loaded when the HTML window is first shown: a text start
# must not map it. The dynamic loader's own list of the libraries it loaded says so.
webengine=$(LD_DEBUG=libs QT_QPA_PLATFORM=xcb "$tavelin" 2>&1 >/dev/null |
    grep -c 'calling init:.*\(WebEngine\|tavelin_webengine\)' || true)
echo "Libraries of Qt WebEngine or the tavelin_webengine plugin initialised on a text start: $webengine"

python3 - "$out" "$runs" "$webengine" << 'PY'
import json, os, statistics, sys
out, runs = sys.argv[1], sys.argv[2]
def times(name, platform):
    base = os.path.join(out, f"{name}-{platform}")
    if os.path.exists(base + ".json"):
        return [t * 1000 for t in json.load(open(base + ".json"))["results"][0]["times"]]
    return [int(l) / 1000 for l in open(base + ".us")]
print(f"\nStart-up to first status paint, {runs} runs each, median (min..max) in ms")
print(f"{'platform':<10} {'minimal window':>22} {'Tavelin':>22} {'ratio':>6} {'Tavelin 1st start':>22} {'ratio':>6}")
for platform in ("xcb", "offscreen"):
    m, t, f = (times(n, platform) for n in ("minimal", "tavelin", "tavelin-first-start"))
    fmt = lambda v: f"{statistics.median(v):7.1f} ({min(v):5.1f}..{max(v):5.1f})"
    print(f"{platform:<10} {fmt(m):>22} {fmt(t):>22} {statistics.median(t)/statistics.median(m):6.2f}"
          f" {fmt(f):>22} {statistics.median(f)/statistics.median(m):6.2f}")
# Machine-readable lines for bench/record.sh.
for platform in ("xcb", "offscreen"):
    m, t, f = (statistics.median(times(n, platform)) for n in ("minimal", "tavelin", "tavelin-first-start"))
    print(f"RESULT bench=startup platform={platform} runs={runs} minimal_ms={m:.1f} tavelin_ms={t:.1f} "
          f"ratio={t/m:.2f} first_start_ms={f:.1f} first_start_ratio={f/m:.2f} webengine_libs={sys.argv[3]}")
PY
