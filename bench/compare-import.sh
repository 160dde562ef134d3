#!/usr/bin/env bash
# Times the import of one folder side by side with exiftool: the real fixtures' media files (not the GPX tracks)
# copied under numbered names until FILES files (default 10,000) lie in one temporary folder. After every file has
# been read once (warm page cache), exiftool reads every date and GPS field of the folder in one process
# (`exiftool -fast2 -j -time:all -gps:all DIR`), and the import benchmark imports the same folder through the
# open-folders collection until every item has its dates (a cold start of the import per iteration; progress is
# reported as the application reports it). Prints both times, how many times faster the import is (goal: 5x), and the
# benchmark's counters (items, progress steps, resident memory per item).
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (default <repo>/../shared/fixtures/real), FILES.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
files=${FILES:-10000}
bench=$build/bench/FolderImportBench

if [[ ! -x $bench ]]; then
    echo "compare-import: build $bench first (cmake --build build --target FolderImportBench)" >&2
    exit 2
fi
if ! command -v exiftool >/dev/null 2>&1; then
    echo "compare-import: exiftool not found" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-import.XXXXXX")
trap 'rm -rf "$work"' EXIT

# One process copies every file (a process per file takes minutes on a busy machine).
python3 - "$fixtures" "$work" "$files" <<'PY'
import os, shutil, sys
fixtures, work, files = sys.argv[1], sys.argv[2], int(sys.argv[3])
sources = sorted(os.path.join(d, f) for d, _, names in os.walk(fixtures) for f in names
                 if "/gpx" not in d and not f.endswith(".md"))
for i in range(files):
    source = sources[i % len(sources)]
    target = os.path.join(work, "%04d_%s" % (i // len(sources), os.path.basename(source)))
    shutil.copyfile(source, target)
    os.chmod(target, 0o644)
PY
bytes=$(cat "$work"/* | wc -c)    # also warms the page cache
echo "files: $files ($bytes bytes) in $work"

start=$(date +%s%N)
exiftool -fast2 -j -time:all -gps:all "$work" >/dev/null 2>&1 || true
end=$(date +%s%N)
exiftool_s=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
echo "exiftool -fast2 -j -time:all -gps:all: ${exiftool_s} s"

result=$(HORAVANE_BENCH_DIR=$work QT_QPA_PLATFORM=offscreen "$bench" --benchmark_format=json 2>/dev/null)
RESULT=$result python3 - "$exiftool_s" <<'PY'
import json, os, sys
exiftool_s = float(sys.argv[1])
b = json.loads(os.environ["RESULT"])["benchmarks"][0]
import_s = b["real_time"] / 1000.0
print(f"import (FolderImportBench): {import_s:.3f} s, {int(b['items'])} items, {b['items_per_s']:.0f} items/s, "
      f"{int(b['progress_steps'])} progress steps, {b['rss_bytes_per_item'] / 1024:.1f} KiB resident per item")
print(f"import is {exiftool_s / import_s:.1f}x faster than exiftool (goal: 5x)")
PY
