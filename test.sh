#!/usr/bin/env bash
# Checks the formatting of the C++ files, builds Tavelin and runs every test: unit
# tests, end-to-end scenarios through the automation driver (under Xvfb), and a second
# build with AddressSanitizer and UndefinedBehaviorSanitizer that runs the unit tests
# and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"
source ./packages.sh
tavelin_install "${TAVELIN_BUILD_PACKAGES[@]}" "${TAVELIN_TEST_PACKAGES[@]}"
jobs=$(nproc)
export QTWEBENGINE_DISABLE_SANDBOX=1

echo "== Formatting"
find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror

echo "== Build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELIN_TESTS=ON -DTAVELIN_BENCH=ON
cmake --build build -j"$jobs"
echo "== Tests"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"

echo "== Sanitizer build: unit tests and fuzz targets"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTAVELIN_SANITIZE=ON -DTAVELIN_FUZZ=ON -DTAVELIN_TESTS=ON -DTAVELIN_BENCH=OFF
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build-asan --output-on-failure --no-tests=error -j"$jobs"
