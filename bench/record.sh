#!/bin/bash
# Runs every benchmark of bench/ once and writes docs/performance.md: Tavelin's figures
# beside the peers measured in the same run (a minimal Qt window, a bare
# QWebEngineView, `shuf -n 1`, `unrtf --text`), the ratios, the date and the machine.
# Builds the benchmark targets first (TAVELIN_BENCH must be on in BUILD_DIR). Each
# run.sh prints "RESULT key=value ..." lines; the full output of each is kept under
# BUILD_DIR/bench-record/. Takes several minutes: the verse benchmark generates 2 GiB
# of input (deleted again at the end). Run it on an otherwise idle machine.
#   bench/record.sh [BUILD_DIR]      (default: build)
#   bench/record.sh BUILD_DIR --from-logs   only writes the table from the kept logs
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
logs=$build/bench-record
mkdir -p "$logs"

if [[ ${2:-} != --from-logs ]]; then
    cmake --build "$build" -j"${JOBS:-2}" --target bench-html-cut bench-htmlpage-bare \
        bench-htmlpage-tavelin rtf_bench bench-minimal-window bench-startup-tavelin \
        bench-verses-quicktipp bench-verses-fullread Tavelin > /dev/null

    for bench in startup htmlpage verses rtf html; do
        echo "== $bench"
        "$here/$bench/run.sh" "$build" 2>&1 | tee "$logs/$bench.log"
    done
fi

python3 - "$logs" "$root/docs/performance.md" << 'PY'
import datetime, os, platform, re, subprocess, sys
logs, doc = sys.argv[1], sys.argv[2]
rows = []
for name in ("startup", "htmlpage", "verses", "rtf", "html"):
    for line in open(os.path.join(logs, name + ".log"), errors="replace"):
        if line.startswith("RESULT "):
            rows.append(dict(kv.split("=", 1) for kv in line.split()[1:] if "=" in kv))
def of(bench, **match):
    return [r for r in rows if r.get("bench") == bench and all(r.get(k) == v for k, v in match.items())]
cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo")
            if l.startswith("model name")), platform.machine())
qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "qt6-base-dev"],
                    capture_output=True, text=True).stdout or "?"
o = []
o.append("# Performance record\n")
o.append("Written by `bench/record.sh`, which runs every benchmark of `bench/` once, each")
o.append("beside its peer measured in the same run. Ratios are Tavelin / peer (lower is")
o.append("better); every figure is a median over that benchmark's runs. Window figures are")
o.append("taken under Xvfb (xcb) unless the platform says otherwise.\n")
o.append(f"- Date: {datetime.date.today().isoformat()}")
o.append(f"- Machine: {os.cpu_count()} cores (nproc), {cpu}, {platform.system()} {platform.release()}")
o.append(f"- Qt: {qt}\n")

o.append("## Start-up: process start to the first paint of the status bar\n")
o.append("Peer: a minimal Qt Widgets window with a text view (`bench-minimal-window`). Goal: ratio at most 1.5.\n")
o.append("| Platform | Runs | Minimal window ms | Tavelin ms | Ratio | Tavelin first start ms | Ratio |")
o.append("|---|---:|---:|---:|---:|---:|---:|")
for r in of("startup"):
    o.append(f"| {r['platform']} | {r['runs']} | {r['minimal_ms']} | {r['tavelin_ms']} | {r['ratio']} "
             f"| {r['first_start_ms']} | {r['first_start_ratio']} |")
if of("startup"):
    o.append(f"\nLibraries of Qt WebEngine initialised on a text start: {of('startup')[0]['webengine_libs']}.")

o.append("\n## First HTML page: process start to the page loaded and painted\n")
o.append("Peer: a bare `QWebEngineView` on a copy of the same page. Goal: ratio at most 1.5.\n")
o.append("| Runs | Bare QWebEngineView ms | Tavelin ms | Ratio |")
o.append("|---:|---:|---:|---:|")
for r in of("htmlpage"):
    o.append(f"| {r['runs']} | {r['bare_ms']} | {r['tavelin_ms']} | {r['ratio']} |")

o.append("\n## Full verse list: command to verse painted (window) or the read alone (core)\n")
o.append("Peer: `shuf -n 1` on the same file. Goals: ratio at most 1.5, peak memory at most 3 times the file.\n")
o.append("| Path | File | MB | Entries | Tavelin ms | shuf ms | Ratio | Peak MB | Peak / size |")
o.append("|---|---|---:|---:|---:|---:|---:|---:|---:|")
for r in of("fullread", peer="shuf"):
    o.append(f"| {r.get('mode','')} | {r.get('file','')} | {float(r.get('size_mb',0)):.1f} | {r.get('lines','')} "
             f"| {float(r.get('read_ms',0)):.1f} | {float(r.get('shuf_ms',0)):.1f} | {float(r.get('ratio',0)):.2f} "
             f"| {float(r.get('peak_rss_mb',0)):.1f} | {float(r.get('peak_over_size',0)):.2f} |")

o.append("\nIn the RTF rows `shuf` takes the RTF file as lines, so their ratio says little; RTF's")
o.append("peer is `unrtf`, below. Their peak memory includes the rich-text view's document.")
o.append("\n## QuickTipp: one draw from a 1 KiB file against a 1 GiB file\n")
o.append("Peer: the same draw on the small file. Goal: ratio at most 1.2.\n")
o.append("| Cache | 1 KiB µs | 1 GiB µs | Ratio |")
o.append("|---|---:|---:|---:|")
for r in of("quicktipp"):
    o.append(f"| {r['cache']} | {r['small_us']} | {r['large_us']} | {float(r['ratio']):.2f} |")
if of("quicktipp-window"):
    o.append("\nIn the shown window, command to verse painted:\n")
    o.append("| File a | ms | File b | ms | Ratio b / a | Draws |")
    o.append("|---|---:|---|---:|---:|---:|")
    for r in of("quicktipp-window"):
        o.append(f"| {r['a']} | {r['a_ms']} | {r['b']} | {r['b_ms']} | {float(r['ratio']):.2f} | {r['reps']} |")

o.append("\n## RTF: load into the view and split into one entry per paragraph\n")
o.append("Peer: `unrtf --text` on the same file.\n")
o.append("| File | MB | Entries | Tavelin ms | unrtf ms | Ratio |")
o.append("|---|---:|---:|---:|---:|---:|")
for r in of("rtf"):
    o.append(f"| {r['file']} | {r['size_mb']} | {r['entries']} | {r['tavelin_ms']} | {r['unrtf_ms']} | {r['ratio']} |")

o.append("\n## HTML full verse list in the shown window: command to verse painted\n")
o.append("Peer: `xmllint --html --noout` on the same file. Goals: ratio at most 1.5, peak memory at most 4 times the file.\n")
o.append("| File | MB | Entries | Tavelin ms | xmllint ms | Ratio | Peak MB | Peak / size |")
o.append("|---|---:|---:|---:|---:|---:|---:|---:|")
for r in of("fullread", peer="xmllint"):
    o.append(f"| {r['file']} | {float(r['size_mb']):.1f} | {r['lines']} | {float(r['read_ms']):.1f} "
             f"| {float(r['shuf_ms']):.1f} | {float(r['ratio']):.2f} | {float(r['peak_rss_mb']):.1f} "
             f"| {float(r['peak_over_size']):.2f} |")
o.append("\n## HTML verse reader on generated files (no peer)\n")
o.append("| Kind | Bytes | Verses | Median ms | ms per MB |")
o.append("|---|---:|---:|---:|---:|")
for r in of("htmlread"):
    o.append(f"| {r['kind']} | {r['bytes']} | {r['verses']} | {r['median_ms']} | {r['ms_per_mb']} |")
open(doc, "w").write("\n".join(o) + "\n")
print(f"wrote {doc} ({len(rows)} results)")
PY
