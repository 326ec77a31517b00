#!/usr/bin/env bash
# Configures the program's build exactly as run.sh does, with every package that only
# the tests and benchmarks use hidden from CMake: a user's build must need none of them.
set -euo pipefail
source=$1 work=$2
source "$source/packages.sh"
hide=()
for p in "${TAVELIN_TEST_ONLY_CMAKE_PACKAGES[@]}"; do hide+=("-DCMAKE_DISABLE_FIND_PACKAGE_$p=ON"); done
rm -rf "$work" && mkdir -p "$work"
cmake -S "$source" -B "$work" "${TAVELIN_PROGRAM_CMAKE_ARGS[@]}" "${hide[@]}"
# Nothing of the tests may have been configured.
if grep -q -E '^(GTest_DIR|benchmark_DIR|Qt6Test_DIR):PATH=/' "$work/CMakeCache.txt"; then
    echo "the program's build looked up a test-only package:" >&2
    grep -E '^(GTest_DIR|benchmark_DIR|Qt6Test_DIR)' "$work/CMakeCache.txt" >&2
    exit 1
fi
rm -rf "$work"
