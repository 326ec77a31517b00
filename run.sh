#!/usr/bin/env bash
# Builds Tavelin (installing the Debian packages it needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source ./packages.sh
tavelin_install "${TAVELIN_BUILD_PACKAGES[@]}"
cmake -S . -B build "${TAVELIN_PROGRAM_CMAKE_ARGS[@]}"
cmake --build build --target Tavelin tavelin_data -j"$(nproc)"
exec ./build/Tavelin/Tavelin "$@"
