#!/usr/bin/env bash
# Times horaVane's readers side by side with exiv2 and exiftool over the same files: the real fixtures'
# media folders (not the GPX tracks) copied COPIES times (default 40) into a temporary folder. Each
# program runs as one process over all files, after the files have been read once to warm the page cache; with
# RUNS (default 5) the programs take turns, run after run, and every figure is the median of their runs (the machine
# may be shared: the ratios are the figures to compare). Prints files/s per program and how many times faster horavane-read (the
# readers alone, in a program of their own) is (goal: 10x exiv2, 50x exiftool), and the time of the whole tool (readers, the media item
# the import makes and its verification) for comparison; then runs the reader benchmark over the same folder
# when it is built.
#
# SET=stills is the JPEG-heavy mode: only the still folders (jpeg, tiff, raw, png, webp; about half of the files are
# JPEGs) are copied, and the goals are 15x exiv2 for the readers alone and 8x exiv2 for the whole tool.
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (default <repo>/../shared/fixtures/real), COPIES, SET
# (media, the default, or stills), RUNS.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
copies=${COPIES:-40}
runs=${RUNS:-5}
set_name=${SET:-media}
case $set_name in
media) goal_readers=10 goal_whole=0 ;;
stills) goal_readers=15 goal_whole=8 ;;
*) echo "compare-readers: SET is media or stills" >&2; exit 2 ;;
esac
# Whether a fixture folder belongs to the set.
in_set() {
    case $set_name in
    media) [[ $1 != gpx ]] ;;
    stills) [[ $1 == jpeg || $1 == tiff || $1 == raw || $1 == png || $1 == webp ]] ;;
    esac
}
inspect=$build/tools/horavane-inspect
read=$build/tools/horavane-read
bench=$build/bench/MySingleFolderDataReaderBench

require_programs "build horavane-inspect and horavane-read, install exiv2 and exiftool" "$inspect" "$read" exiv2 exiftool
require_fixtures "$fixtures"

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

for ((i = 0; i < copies; i++)); do
    target=$work/copy-$(printf '%02d' "$i")
    mkdir -p "$target"
    for folder in "$fixtures"/*/; do
        name=$(basename "$folder")
        in_set "$name" || continue
        cp -r "$folder" "$target/$name"
    done
done
chmod -R u+w "$work"

cd "$work"
mapfile -t files < <(find . -type f | sort)
count=${#files[@]}
bytes=$(cat "${files[@]}" | wc -c)    # also warms the page cache
jpegs=$(printf '%s\n' "${files[@]}" | grep -ciE '\.jpe?g$' || true)
echo "set: $set_name; files: $count ($jpegs JPEG, $bytes bytes) in $work"

# shellcheck source=bench/timing.sh
source "$repo/bench/timing.sh"

# One short run of each first, so that program start-up is warm too.
seconds_of "$read" "${files[0]}" >/dev/null
seconds_of "$inspect" "${files[0]}" >/dev/null
seconds_of exiv2 -pt "${files[0]}" >/dev/null
seconds_of exiftool -fast2 -time:all -gps:all "${files[0]}" >/dev/null

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

commands=("ours" "whole" "exiv2" "exiftool")
declare -A taken
for ((run = 0; run < runs; run++)); do
    # Each run starts with another program, so that none is always the one after the same neighbour.
    for ((k = 0; k < ${#commands[@]}; k++)); do
        name=${commands[(k + run) % ${#commands[@]}]}
        case $name in
        ours) t=$(seconds_of "$read" "${files[@]}") ;;
        whole) t=$(seconds_of "$inspect" "${files[@]}") ;;
        exiv2) t=$(seconds_of exiv2 -pt "${files[@]}") ;;
        exiftool) t=$(seconds_of exiftool -fast2 -time:all -gps:all "${files[@]}") ;;
        esac
        taken[$name]+="$t "
    done
done
for name in "${commands[@]}"; do
    echo "runs of $name (s): ${taken[$name]}"
done
ours=$(median ${taken[ours]})
whole=$(median ${taken[whole]})
exiv2_time=$(median ${taken[exiv2]})
exiftool_time=$(median ${taken[exiftool]})

awk -v n="$count" -v ours="$ours" -v whole="$whole" -v ev="$exiv2_time" -v et="$exiftool_time" \
    -v gr="$goal_readers" -v gw="$goal_whole" 'BEGIN {
    printf "%-36s %9s %12s\n", "program", "seconds", "files/s"
    printf "%-36s %9.3f %12.0f\n", "horavane-read", ours, n / ours
    printf "%-36s %9.3f %12.0f\n", "horavane-inspect (with items)", whole, n / whole
    printf "%-36s %9.3f %12.0f\n", "exiv2 -pt", ev, n / ev
    printf "%-36s %9.3f %12.0f\n", "exiftool -fast2 -time:all -gps:all", et, n / et
    printf "horavane-read vs exiv2:    %6.1fx (goal %dx)\n", ev / ours, gr
    printf "horavane-read vs exiftool: %6.1fx (goal 50x)\n", et / ours
    printf "with items:  vs exiv2 %.1fx", ev / whole
    if (gw > 0) printf " (goal %dx)", gw
    printf ", vs exiftool %.1fx\n", et / whole
}'

if [[ -x $bench ]]; then
    echo
    HORAVANE_BENCH_DIR=$work "$bench" --benchmark_filter=ReadFolderLikeInspect
fi
