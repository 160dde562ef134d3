#!/usr/bin/env bash
# Times horaVane's rename run side by side with exiftool renaming by the capture date: COUNT copies (default 10000)
# of the real fixture photos that carry an EXIF DateTimeOriginal (JPEG and HEIF), two identical folders, one per
# program, each renamed by one process after the files were read once to warm the page cache:
#   horavane-inspect --rename '{1:1}{2:1}{3}_{4}{5}{6}' FILE...   (the files taken in, then the rename run)
#   exiftool '-FileName<DateTimeOriginal' -d %Y%m%d_%H%M%S%%-c.%%e FOLDER
# Both give every file the name yyyymmdd_hhmmss of its date, numbered when taken ("name 2" and "name-1"). Prints
# the seconds of each, how many times faster horavane-inspect is (goal: 10x), and checks that both folders still
# hold COUNT files. Local times are read in UTC (TZ=UTC), so the names carry the stamps' own digits.
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (default <repo>/../shared/fixtures/real), COUNT.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
count=${COUNT:-10000}
inspect=$build/tools/horavane-inspect
export TZ=UTC

require_programs "build horavane-inspect, install exiftool" "$inspect" exiftool
require_fixtures "$fixtures"

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-rename.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ours" "$work/exiftool"

# The photos whose DateTimeOriginal exiftool reads.
mapfile -t sources < <(exiftool -q -q -if '$DateTimeOriginal' -p '$Directory/$FileName' \
    "$fixtures/jpeg" "$fixtures/heic" 2>/dev/null | sort)
if ((${#sources[@]} == 0)); then
    echo "compare-rename: no fixture photo with a capture date" >&2
    exit 2
fi
# One process makes every copy (a copy program per file would take longer than the rename).
python3 - "$count" "$work" "${sources[@]}" <<'PYTHON'
import os, shutil, sys
count, work, sources = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
for i in range(count):
    source = sources[i % len(sources)]
    name = "c%05d_%s" % (i, os.path.basename(source))
    for folder in ("ours", "exiftool"):
        shutil.copyfile(source, os.path.join(work, folder, name))
PYTHON
chmod -R u+w "$work"
cat "$work"/ours/* "$work"/exiftool/* >/dev/null    # warms the page cache
echo "files: $count copies of ${#sources[@]} photos in each of $work/ours and $work/exiftool"

# shellcheck source=bench/timing.sh
source "$repo/bench/timing.sh"

cd "$work/ours"
ours=$(seconds_of "$inspect" --rename '{1:1}{2:1}{3}_{4}{5}{6}' ./*)
cd "$work/exiftool"
theirs=$(seconds_of exiftool '-FileName<DateTimeOriginal' -d '%Y%m%d_%H%M%S%%-c.%%e' .)

ours_left=$(find "$work/ours" -type f | wc -l)
theirs_left=$(find "$work/exiftool" -type f | wc -l)
ours_renamed=$(find "$work/ours" -type f -name 'c[0-9]*' | wc -l)
theirs_renamed=$(find "$work/exiftool" -type f -name 'c[0-9]*' | wc -l)
echo "files afterwards: horavane-inspect $ours_left ($ours_renamed not renamed), exiftool $theirs_left ($theirs_renamed not renamed)"
awk -v n="$count" -v ours="$ours" -v theirs="$theirs" 'BEGIN {
    printf "%-64s %9s %10s\n", "program", "seconds", "files/s"
    printf "%-64s %9.3f %10.0f\n", "horavane-inspect --rename {1:1}{2:1}{3}_{4}{5}{6}", ours, n / ours
    printf "%-64s %9.3f %10.0f\n", "exiftool -FileName<DateTimeOriginal -d %Y%m%d_%H%M%S%%-c.%%e", theirs, n / theirs
    printf "horavane-inspect vs exiftool: %.1fx (goal 10x)\n", theirs / ours
}'
if ((ours_left != count || theirs_left != count)); then
    echo "compare-rename: a folder lost files" >&2
    exit 1
fi
