#!/bin/bash
# Verse reading benchmarks: generates the inputs if missing, builds nothing (build
# bench-verses-quicktipp and bench-verses-fullread first), runs everything and prints
# a table. The window figures are what a user waits for: the real window SHOWN on an
# X server (Xvfb, xcb), from the command to the verse painted.
#   full list   100 MB text file (about 1.36 M lines), CR LF and LF, against
#               `shuf -n 1` on the same file in the same run; goals: at most 1.5 times
#               shuf, peak memory at most 3 times the file size
#   QuickTipp   1 GiB text file with LF lines against the same with CR LF, alternating
#               in the same shown window; and the bare draw, 1 KiB file against 1 GiB
# The 1 GiB inputs (2 GiB together) are deleted at the end unless KEEP_INPUTS=1.
#   bench/verses/run.sh [BUILD_DIR] [INPUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
inputs=${2:-$build/bench-inputs}
# One X server for all window runs, so its own start-up is not in the figures.
if [[ -z ${TAVELIN_BENCH_IN_XVFB:-} ]]; then
    TAVELIN_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$inputs"
fi
export QT_QPA_PLATFORM=xcb
bin=$build/bench/verses
for exe in bench-verses-quicktipp bench-verses-fullread; do
    [[ -x $bin/$exe ]] || { echo "missing $bin/$exe (build it first)" >&2; exit 1; }
done
python3 "$here/make_inputs.py" "$inputs"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
results=$(mktemp)
cleanup() {
    rm -f "$results"
    [[ ${KEEP_INPUTS:-0} == 1 ]] || rm -f "$inputs"/verses-1GiB*.txt
}
trap cleanup EXIT

# Warm page cache for the warm figures (the cold QuickTipp run evicts its own files).
cat "$inputs"/verses-* > /dev/null

# Each run's peak memory from /usr/bin/time (the whole process, Qt and X included).
run() {
    echo "+ ${*##*/}" >&2
    local kb=$build/bench-maxrss.kb out
    out=$(/usr/bin/time -o "$kb" -f '%M' "$@" 2> /dev/null | grep '^RESULT')
    echo "$out time_maxrss_kb=$(tail -1 "$kb")" | tee -a "$results"
    rm -f "$kb"
}
run "$bin/bench-verses-quicktipp" "$inputs/verses-1KiB.txt" "$inputs/verses-1GiB.txt" 21 5000
run "$bin/bench-verses-quicktipp" "$inputs/verses-1KiB.txt" "$inputs/verses-1GiB.txt" 5 100 --cold
run "$bin/bench-verses-quicktipp" "$inputs/verses-1KiB.txt" "$inputs/verses-1GiB-lf.txt" 21 5000
run "$bin/bench-verses-fullread" quicktipp "$inputs/verses-1GiB-lf.txt" "$inputs/verses-1GiB.txt" 200
run "$bin/bench-verses-fullread" core "$inputs/verses-100MB.txt" 7
run "$bin/bench-verses-fullread" window "$inputs/verses-100MB.txt" 7
run "$bin/bench-verses-fullread" window "$inputs/verses-100MB-lf.txt" 7
for mb in 1 3 10; do
    run "$bin/bench-verses-fullread" window "$inputs/verses-${mb}MB.rtf" $((mb < 10 ? 3 : 1))
done
# shuf's own peak memory (its rusage from wait4 would carry ours, see FullRead.cpp).
shuf_kb=$( { /usr/bin/time -f '%M' shuf -n 1 "$inputs/verses-100MB.txt" > /dev/null; } 2>&1)

python3 - "$results" "$shuf_kb" << 'PY'
import sys
rows = [dict(kv.split("=", 1) for kv in line.split()[1:]) for line in open(sys.argv[1])]
print(f"\nshuf -n 1 verses-100MB.txt peak memory: {int(sys.argv[2]) / 1024:.1f} MB")
print("\nQuickTipp in the shown window, command to verse painted, median")
for r in rows:
    if r["bench"] == "quicktipp-window":
        print(f"{r['a']}: {r['a_ms']} ms   {r['b']}: {r['b_ms']} ms   ratio {float(r['ratio']):.2f}"
              f"   ({r['reps']} draws each, {r['platform']})")
print("\nQuickTipp draw (open, file start, drawRandomLine, decode), median per draw")
print(f"{'cache':<6} {'1 KiB file':>12} {'1 GiB file':>12} {'ratio':>7}  (goal <= 1.2)")
for r in rows:
    if r["bench"] == "quicktipp":
        print(f"{r['cache']:<6} {r['small_us']:>9} us {r['large_us']:>9} us {float(r['ratio']):7.2f}")
print("\nFull-list read, median; window: command to verse painted (goal ratio <= 1.5);")
print("peak memory of the whole process (rss, goal peak/size <= 3) and its growth")
print(f"{'path':<7} {'file':<17} {'MB':>6} {'entries':>8} {'read ms':>8} {'ms/MB':>7} "
      f"{'shuf ms':>8} {'ratio':>6} {'peak MB':>8} {'peak/size':>9} {'growth/size':>11}")
for r in rows:
    if r["bench"] == "fullread":
        print(f"{r['mode']:<7} {r['file']:<17} {float(r['size_mb']):6.1f} {r['lines']:>8} "
              f"{float(r['read_ms']):8.1f} {float(r['ms_per_mb']):7.2f} {float(r['shuf_ms']):8.1f} "
              f"{float(r['ratio']):6.2f} {float(r['peak_rss_mb']):8.1f} "
              f"{float(r['peak_over_size']):9.2f} {float(r['growth_over_size']):11.2f}")
print("\nWindow reads: start() with its first read, panel 2 during a read, Esc half-way")
print(f"{'file':<17} {'start ms':>9} {'panel-2 values':>15} {'Esc at ms':>9} {'cancelled':>9} "
      f"{'Esc->end ms':>11} {'entries then':>12}")
for r in rows:
    if r.get("mode") == "window":
        print(f"{r['file']:<17} {float(r['start_ms']):9.1f} {r['panel2_values']:>15} "
              f"{r['esc_after_ms']:>9} {'yes' if r['esc_cancelled'] == '1' else 'no':>9} "
              f"{float(r['esc_to_end_ms']):11.1f} {r['entries_at_esc']:>12}")
PY
