#!/usr/bin/env bash
# One file, whole process against whole process: horavane-inspect --readers-only FILE and horavane-read FILE against
# exiv2 -pt FILE, the three taking turns RUNS times (default 41) after one run each to warm the page cache, for each
# of a few real fixtures copied to a temporary folder (a JPEG, a camera RAW, a HEIF and an MPEG-4 movie). A small
# tool's time is mostly its start: the dynamic loader and the libraries' own start-up. Prints each program's median
# wall-clock time in milliseconds and the median of the ratios run by run (horavane / exiv2; goal: at most 1), then
# how many shared libraries each program maps (horavane-inspect with the readers' module it loads to read).
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (default <repo>/../shared/fixtures/real), RUNS.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
runs=${RUNS:-41}
inspect=$build/tools/horavane-inspect
read=$build/tools/horavane-read
require_programs "build horavane-inspect and horavane-read, install exiv2" "$inspect" "$read" exiv2
require_fixtures "$fixtures"

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-one-file.XXXXXX")
trap 'rm -rf "$work"' EXIT
for pick in jpeg/Canon.jpg raw/CanonRaw.cr2 heic/exifr_heic-iphone7.heic mp4/exiv2_small_video.mp4; do
    [[ -f $fixtures/$pick ]] && cp "$fixtures/$pick" "$work/"
done
chmod -R u+w "$work"

# The wall-clock time of one run of the command, in nanoseconds.
nanoseconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $((end - start))
}

printf "%-32s %10s %10s %10s %12s %12s\n" file "inspect ms" "read ms" "exiv2 ms" "inspect/ex" "read/exiv2"
for file in "$work"/*; do
    for program in "$inspect --readers-only" "$read" "exiv2 -pt"; do
        $program "$file" >/dev/null 2>&1 || true
    done
    : >"$work/times"
    for ((run = 0; run < runs; run++)); do
        a=$(nanoseconds "$inspect" --readers-only "$file")
        b=$(nanoseconds "$read" "$file")
        c=$(nanoseconds exiv2 -pt "$file")
        echo "$a $b $c" >>"$work/times"
    done
    awk -v name="$(basename "$file")" '
        function median(values, n,   i, j, t) {
            for (i = 2; i <= n; i++) { t = values[i]; for (j = i - 1; j >= 1 && values[j] > t; j--) values[j + 1] = values[j]; values[j + 1] = t }
            return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
        }
        { a[NR] = $1; b[NR] = $2; c[NR] = $3; ra[NR] = $1 / $3; rb[NR] = $2 / $3 }
        END {
            printf "%-32s %10.2f %10.2f %10.2f %12.2f %12.2f\n", name, median(a, NR) / 1e6, median(b, NR) / 1e6,
                median(c, NR) / 1e6, median(ra, NR), median(rb, NR)
        }' "$work/times"
done
# horavane-inspect loads the readers' module beside it for --readers-only: counted with the module's own libraries.
readers_module=$(dirname "$inspect")/horavane-inspect-readers.so
for program in "$inspect" "$read" "$(command -v exiv2)"; do
    listed=("$program")
    [[ $program == "$inspect" && -f $readers_module ]] && listed+=("$readers_module")
    printf "%-24s %3d shared libraries\n" "$(basename "$program")" \
        "$(for each in "${listed[@]}"; do ldd "$each"; done | grep '=>\|ld-linux' | awk '{ print $1 }' | sort -u | wc -l)"
done
