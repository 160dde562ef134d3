#!/usr/bin/env bash
# Times the full-screen preview's first picture of a large photo side by side with the reference program: a
# 6000 x 4000 JPEG made here, its picture at SIDE pixels (default 2880) by `FullScreenStepBench --picture SIDE`
# (as the preview's image queue makes it) against `vipsthumbnail -s SIDE` (goal: at most 1.2x its time). Each side
# runs over COPIES copies of the photo (default 10), ROUNDS times (default 5); the fastest round counts.
#
# Environment: BUILD_DIR (default <repo>/build), SIDE, COPIES, ROUNDS.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${BUILD_DIR:-$repo/build}")
side=${SIDE:-2880}
copies=${COPIES:-10}
rounds=${ROUNDS:-5}
ours=$build/bench/FullScreenStepBench

for program in "$ours" vips vipsthumbnail; do
    command -v "$program" >/dev/null || { echo "missing $program: build the benchmarks; install libvips-tools" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-fsp-picture.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A photo-like picture: noise blurred into soft detail, stored as a quality-90 JPEG.
vips gaussnoise "$work/noise.v" 6000 4000 --sigma 60 --mean 128
vips gaussblur "$work/noise.v" "$work/soft.v" 1.5
vips bandjoin "$work/soft.v $work/soft.v $work/soft.v" "$work/rgb.v"
vips copy "$work/rgb.v" "$work/photo.jpg[Q=90]"
files=()
for ((i = 0; i < copies; i++)); do
    cp "$work/photo.jpg" "$work/photo-$i.jpg"
    files+=("$work/photo-$i.jpg")
done
mkdir -p "$work/out"
cat "${files[@]}" >/dev/null

# shellcheck source=bench/timing.sh
source "$repo/bench/timing.sh"

seconds_of "$ours" --picture "$side" "${files[0]}" >/dev/null
ourTime=$(fastest_of "$ours" --picture "$side" "${files[@]}")
vipsTime=$(fastest_of vipsthumbnail -s "$side" -o "$work/out/%s.jpg" "${files[@]}")
ratio=$(awk -v a="$ourTime" -v b="$vipsTime" 'BEGIN { printf "%.2f", a / b }')
echo "first picture at $side px of $copies 6000x4000 JPEG files: horaVane $ourTime s, vipsthumbnail $vipsTime s, ratio $ratio (goal <= 1.2)"
