#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan into build-fuzz/.
# Run one with: build-fuzz/tests/fuzz/<Name>Fuzzer -max_total_time=600 <corpus folder>
# With `--run SECONDS`, each target then runs that long over its own corpus in build-fuzz/corpus/<Name> (with its
# dictionary when tests/fuzz has one); the script fails when one finds a crash, a leak or a timeout.
# The number of build jobs follows CMAKE_BUILD_PARALLEL_LEVEL.
set -euo pipefail
cd "$(dirname "$0")/.."
run_seconds=""
if [[ "${1:-}" == "--run" ]]; then
    run_seconds="${2:?--run needs a number of seconds}"
fi
if ! command -v clang++ >/dev/null; then
    echo "clang++ not found: fuzzers not built" >&2
    exit 0
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORAVANE_BUILD_FUZZERS=ON
cmake --build build-fuzz
if [[ -z "$run_seconds" ]]; then
    exit 0
fi
failed=()
for source in tests/fuzz/*Fuzzer.cpp; do
    name="$(basename "$source" .cpp)"
    corpus="build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    options=(-max_total_time="$run_seconds" -rss_limit_mb=4096 -artifact_prefix="build-fuzz/corpus/$name-")
    if [[ -f "tests/fuzz/$name.dict" ]]; then
        options+=(-dict="tests/fuzz/$name.dict")
    fi
    echo "== $name: ${run_seconds} s"
    if ! QT_QPA_PLATFORM=offscreen "build-fuzz/tests/fuzz/$name" "${options[@]}" "$corpus" 2>"build-fuzz/corpus/$name.log"; then
        failed+=("$name")
    fi
    grep -E "^(#[0-9]+ *DONE|Done [0-9]+ runs)" "build-fuzz/corpus/$name.log" | tail -2 || true
done
if ((${#failed[@]})); then
    echo "fuzzers that failed (their logs in build-fuzz/corpus/): ${failed[*]}" >&2
    exit 1
fi
