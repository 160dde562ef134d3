#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (the CI entry point).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-architecture.sh
bash scripts/check-format.sh
build_dir="${HORAVANE_BUILD_DIR:-build}"
# A developer's build stays a normal one (debug information, one object per source).
options=(-DHORAVANE_QUICK_BUILD=OFF)
if [ "${CI:-}" = true ]; then
    # CI only runs the tests: the quick build (sources in unity units, no debug information, -Og) and no benchmarks
    # keep a two-core build short.
    options=(-DHORAVANE_BUILD_BENCH=OFF -DHORAVANE_QUICK_BUILD=ON -DHORAVANE_QUICK_OPTIMIZATION=-Og)
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build "$build_dir"
export QT_QPA_PLATFORM=offscreen
# Every test runs once: one that fails, even once, fails the run.
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300
if [ "${HORAVANE_SANITIZED_TEST:-}" = 1 ]; then
    # The application's libraries under AddressSanitizer and UBSan, built in a folder of their own for their one test:
    # a folder of a few hundred real files imported into the running application until every thumbnail is built.
    # Asked for by HORAVANE_SANITIZED_TEST=1: the sanitized build of the libraries alone takes about 80 minutes of
    # processor time, more than a two-core CI run has for everything.
    sanitized_dir="${build_dir}-sanitized"
    cmake -S . -B "$sanitized_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORAVANE_QUICK_BUILD=ON \
        -DHORAVANE_SANITIZED=ON
    cmake --build "$sanitized_dir" --target sanitized_tests
    ctest --test-dir "$sanitized_dir" --output-on-failure --timeout 300
fi
