#!/usr/bin/env bash
# Times horaVane's geotagging side by side with exiftool and gpscorrelate: COPIES (default 1000) copies of
# jpeg/Apple.jpg (which has GPS fields of its own) dated along gpx/gpxpy_cerknicko-jezero.gpx, placed by the track and
# written in place. Ours is bench/TrackPlacementBench's BM_GeotagFolder (read and validate the track, take the photos
# in, link the track to their folder, save every photo; the application's own code, one process); theirs
# `exiftool -geotag TRACK -overwrite_original DIR` and `gpscorrelate -g TRACK -R -z 0 FILES` (one process each). ROUNDS
# rounds (default 3) on fresh copies each, TZ=UTC; whole-run wall time. Prints each round, the medians, and how many
# times faster ours is (the goal is 10x exiftool).
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (default <repo>/../shared/fixtures/real), COPIES, ROUNDS.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
copies=${COPIES:-1000}
rounds=${ROUNDS:-3}
bench=$build/bench/TrackPlacementBench
gpx=$fixtures/gpx/gpxpy_cerknicko-jezero.gpx
export TZ=UTC

require_programs "build TrackPlacementBench, install exiftool and gpscorrelate" "$bench" exiftool gpscorrelate
require_fixtures "$fixtures"

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-compare-geotag.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dated"
# The copies, dated every 47 s from the track's second segment on (2010-08-05 15:05 UTC), without sub-seconds.
start=$(date -u -d "2010-08-05 15:05:00" +%s)
args=$work/dating.args
: > "$args"
for ((i = 0; i < copies; i++)); do
    file=$(printf "%s/dated/p%05d.jpg" "$work" "$i")
    cp "$fixtures/jpeg/Apple.jpg" "$file"
    chmod u+w "$file"
    printf -- "-DateTimeOriginal=%s\n-SubSecTimeOriginal=\n%s\n-execute\n" \
        "$(date -u -d "@$((start + i * 47))" "+%Y:%m:%d %H:%M:%S")" "$file" >> "$args"
done
exiftool -q -overwrite_original -@ "$args" >/dev/null
sync

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
fresh() { rm -rf "$work/run"; cp -r "$work/dated" "$work/run"; sync; }
seconds() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s.%N); echo "$t1 - $t0" | bc; }

exif_times=()
gpsc_times=()
for ((r = 1; r <= rounds; r++)); do
    fresh
    e=$(seconds exiftool -q -q -overwrite_original -geotag "$gpx" "$work/run")
    fresh
    g=$(seconds gpscorrelate -g "$gpx" -R -z 0 "$work/run"/*.jpg)
    exif_times+=("$e")
    gpsc_times+=("$g")
    echo "round $r: exiftool ${e}s, gpscorrelate ${g}s"
done
# The median of the repetitions' own rows (with one repetition Google Benchmark prints no aggregate rows).
ours_ms=$(HORAVANE_GEOTAG_DIR=$work/dated HORAVANE_GEOTAG_GPX=$gpx "$bench" --benchmark_filter=BM_GeotagFolder \
    --benchmark_repetitions="$rounds" --benchmark_format=csv 2>/dev/null | grep '^"BM_GeotagFolder/' |
    grep -vE '_(mean|median|stddev|cv)"' | cut -d, -f3 | median)
[ -n "$ours_ms" ] || { echo "TrackPlacementBench printed no BM_GeotagFolder row" >&2; exit 1; }
ours=$(echo "scale=3; $ours_ms / 1000" | bc)
exif=$(printf "%s\n" "${exif_times[@]}" | median)
gpsc=$(printf "%s\n" "${gpsc_times[@]}" | median)
echo "files: $copies"
echo "median: horaVane ${ours}s, exiftool ${exif}s, gpscorrelate ${gpsc}s"
echo "horaVane is $(echo "scale=1; $exif / $ours" | bc)x exiftool, $(echo "scale=1; $gpsc / $ours" | bc)x gpscorrelate"
