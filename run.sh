#!/usr/bin/env bash
# Builds Tavelin (installing the Debian packages it needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source ./packages.sh
tavelin_install "${TAVELIN_BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELIN_BENCH=OFF
cmake --build build --target Tavelin tavelin_data -j"$(nproc)"
exec ./build/Tavelin/Tavelin "$@"
