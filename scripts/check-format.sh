#!/usr/bin/env bash
# Checks that every C++ source is laid out as .clang-format says (the tree was formatted once with it).
# Run by scripts/test.sh (and so by CI). To format a file: clang-format -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
    echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
# Files not yet added count too. Each worker runs one clang-format over its files and prints, one per line, those
# it found unformatted (whole short lines, so the workers' lines never mix).
unformatted=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc' |
    grep -vE '^(build[^/]*|third_party|external)/' |
    xargs -r -P "$(nproc)" -n 100 sh -c '
        format=$1; shift
        "$format" --dry-run --Werror "$@" 2>&1 | sed -nE "s/^([^ :]+):[0-9]+:[0-9]+: error: .*/\1/p" | sort -u
        ' sh "$format" | sort -u)
if [ -n "$unformatted" ]; then
    echo "check-format: not laid out as .clang-format says (clang-format -i FILE fixes it):" >&2
    sed 's/^/  /' <<<"$unformatted" >&2
    exit 1
fi
