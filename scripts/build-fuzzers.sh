#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan into build-fuzz/.
# Run one with: build-fuzz/tests/fuzz/<Name>Fuzzer -max_total_time=600 <corpus folder>
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
    echo "clang++ not found: fuzzers not built" >&2
    exit 0
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORAVANE_BUILD_FUZZERS=ON
cmake --build build-fuzz
