#!/bin/bash
# Long fuzzing runs: builds every fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own, runs each target for SECONDS
# (default 600) on the same seeds and options as the suite's short runs, one target
# after the other, and writes docs/fuzzing.md: one row per target with libFuzzer's
# figures from its last status line and the findings (crash, leak, timeout and
# out-of-memory inputs, kept under BUILD_DIR/fuzz-findings/<target>/).
#   tests/fuzz/run-long.sh [SECONDS] [BUILD_DIR]     (default: 600, build-fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-600}
build=${2:-$root/build-fuzz}
cd "$root"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVELIN_SANITIZE=ON -DTAVELIN_FUZZ=ON -DTAVELIN_TESTS=ON -DTAVELIN_BENCH=OFF > /dev/null
# The fuzz targets are the tests labelled "fuzz"; their commands carry seeds and options.
ctest --test-dir "$build" -L fuzz --show-only=json-v1 > "$build/fuzz-tests.json"
mapfile -t targets < <(python3 -c '
import json, sys
for t in json.load(open(sys.argv[1]))["tests"]:
    print(t["name"])' "$build/fuzz-tests.json")
[[ ${#targets[@]} -gt 0 ]] || { echo "no fuzz targets found" >&2; exit 1; }
cmake --build "$build" -j"${JOBS:-2}" --target "${targets[@]}"

python3 - "$build" "$seconds" "$root/docs/fuzzing.md" << 'PY'
import datetime, json, os, platform, re, shutil, subprocess, sys, time
build, seconds, doc = sys.argv[1], int(sys.argv[2]), sys.argv[3]
tests = json.load(open(os.path.join(build, "fuzz-tests.json")))["tests"]
findings_root = os.path.join(build, "fuzz-findings")
rows = []
for t in tests:
    name, cmd = t["name"], list(t["command"])
    art = os.path.join(findings_root, name)
    shutil.rmtree(art, ignore_errors=True)
    os.makedirs(art)
    # The suite's command: cmake -E env ... sh -c "... -max_total_time=N ..." exe
    script = next(i for i, a in enumerate(cmd) if "-max_total_time=" in a)
    cmd[script] = re.sub(r"-max_total_time=\d+",
                         f"-max_total_time={seconds} -artifact_prefix={art}/", cmd[script])
    log = os.path.join(build, f"{name}.log")
    print(f"== {name}: {seconds} s", flush=True)
    start = time.monotonic()
    with open(log, "w") as out:
        rc = subprocess.run(cmd, stdout=out, stderr=subprocess.STDOUT).returncode
    took = time.monotonic() - start
    text = open(log, errors="replace").read()
    status = [l for l in text.splitlines() if re.match(r"#\d+\s", l)]
    last = status[-1] if status else ""
    def field(key):
        m = re.search(rf"\b{key}: (\S+)", last)
        return m.group(1) if m else "?"
    done = re.search(r"Done (\d+) runs in (\d+) second", text)
    runs = done.group(1) if done else (re.match(r"#(\d+)", last).group(1) if last else "?")
    secs = done.group(2) if done else f"{took:.0f}"
    found = sorted(os.listdir(art))
    if rc != 0 and not found:
        found = [f"exit status {rc}, see {os.path.relpath(log, build)}"]
    rows.append((name, runs, secs, field("corp"), field("cov"), field("ft"),
                 ", ".join(found) if found else "none"))
    print(f"   runs {runs}, cov {field('cov')}, findings: {rows[-1][-1]}", flush=True)

cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo")
            if l.startswith("model name")), platform.machine())
clang = subprocess.run(["clang", "--version"], capture_output=True, text=True).stdout.splitlines()[0]
with open(doc, "w") as f:
    f.write("# Fuzzing record\n\n")
    f.write("Written by `tests/fuzz/run-long.sh SECONDS` (default 600 s per target): every\n"
            "fuzz target of the suite, built with clang, libFuzzer, AddressSanitizer and\n"
            "UndefinedBehaviorSanitizer, run one after the other on the suite's seeds and\n"
            "options. Figures from libFuzzer's last status line: runs, the corpus (entries /\n"
            "size), coverage (`cov`: edges, `ft`: features). Findings are the crash, leak,\n"
            "timeout and out-of-memory inputs it wrote.\n\n")
    f.write(f"- Date: {datetime.date.today().isoformat()}\n")
    f.write(f"- Seconds per target: {seconds}\n")
    f.write(f"- Machine: {os.cpu_count()} cores, {cpu}\n")
    f.write(f"- Compiler: {clang}\n\n")
    f.write("| Target | Runs | Seconds | Corpus | cov | ft | Findings |\n")
    f.write("|---|---:|---:|---:|---:|---:|---|\n")
    for r in rows:
        f.write("| " + " | ".join(f"`{r[0]}`" if i == 0 else r[i] for i in range(len(r))) + " |\n")
print(f"wrote {doc}")
sys.exit(1 if any(r[-1] != "none" for r in rows) else 0)
PY
