#!/usr/bin/env bash
# Times horaVane's still-image work side by side with the reference programs over the same files, each program
# once as one process over all files, after one warm-up run:
#  1. image values: the real fixtures' still folders (JPEG, HEIF, AVIF, PNG, GIF, WebP, TIFF, PICT, RAW, CR3)
#     copied COPIES times (default 40): `ImageDecodingBench --values` (and `--complete`, the media item's whole
#     completion) against `exiftool -fast -ImageSize -Orientation` (goal: at least 3x faster);
#  2. rendering: a 252-pixel image of every JPEG and HEIF fixture: `ImageDecodingBench --render 252` against
#     `vipsthumbnail -s 252` (goal: at most 1.2x its time); it prints how often the embedded image served;
#  3. the previews bar's tile image: a 6000 x 4000 JPEG (the largest JPEG fixture stretched by `vips resize`, with
#     its metadata) copied PHOTOS times (default 10), each file's image at 640 pixels as the bar's builds make it:
#     `PreviewsBarBench --tile-image 640` against `vipsthumbnail -s 640` (goal: at most 1.2x its time).
# Each rendering side runs ROUNDS times (default 3) and the fastest round counts.
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (default <repo>/../shared/fixtures/real), COPIES, PHOTOS,
# ROUNDS.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
copies=${COPIES:-40}
rounds=${ROUNDS:-3}
photos=${PHOTOS:-10}
ours=$build/bench/ImageDecodingBench
bar=$build/bench/PreviewsBarBench

require_programs "build the benchmarks; install exiftool and libvips-tools" "$ours" "$bar" exiftool vipsthumbnail vips
require_fixtures "$fixtures"

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-images.XXXXXX")
trap 'rm -rf "$work"' EXIT

stills=(jpeg heic avif png gif webp tiff pict raw cr3)
for ((i = 0; i < copies; i++)); do
    target=$work/copy-$(printf '%02d' "$i")
    mkdir -p "$target"
    for folder in "${stills[@]}"; do
        cp -r "$fixtures/$folder" "$target/$folder"
    done
done
chmod -R u+w "$work"
mapfile -t files < <(find "$work" -type f | sort)
mapfile -t renderFiles < <(find "$work/copy-00/jpeg" "$work/copy-00/heic" -type f | sort)
mkdir -p "$work/photos"
largest=$(ls -S "$fixtures"/jpeg/*.jpg | head -n 1)
width=$(vipsheader -f width "$largest")
height=$(vipsheader -f height "$largest")
vips resize "$largest" "$work/photos/photo-00.jpg[Q=92]" "$(awk -v w="$width" 'BEGIN { print 6000 / w }')" \
    --vscale "$(awk -v h="$height" 'BEGIN { print 4000 / h }')"
for ((i = 1; i < photos; i++)); do
    cp "$work/photos/photo-00.jpg" "$work/photos/photo-$(printf '%02d' "$i").jpg"
done
mapfile -t photoFiles < <(find "$work/photos" -type f | sort)
cat "${files[@]}" "${photoFiles[@]}" >/dev/null   # warms the page cache
mkdir -p "$work/thumbnails"

# shellcheck source=bench/timing.sh
source "$repo/bench/timing.sh"

seconds_of "$ours" --values "${files[0]}" >/dev/null
seconds_of exiftool -fast -ImageSize -Orientation "${files[0]}" >/dev/null
values=$(seconds_of "$ours" --values "${files[@]}")
complete=$(seconds_of "$ours" --complete "${files[@]}")
exiftool_time=$(seconds_of exiftool -fast -ImageSize -Orientation "${files[@]}")

seconds_of "$ours" --render 252 "${renderFiles[0]}" >/dev/null
render=$(fastest_of "$ours" --render 252 "${renderFiles[@]}")
vips=$(fastest_of vipsthumbnail -s 252 -o "$work/thumbnails/%s.jpg" "${renderFiles[@]}")
"$ours" --render 252 "${renderFiles[@]}" 2>/dev/null | sed 's/^/  /'

seconds_of "$bar" --tile-image 640 "${photoFiles[0]}" >/dev/null
tile=$(fastest_of "$bar" --tile-image 640 "${photoFiles[@]}")
vips640=$(fastest_of vipsthumbnail -s 640 -o "$work/thumbnails/%s.jpg" "${photoFiles[@]}")
"$bar" --tile-image 640 "${photoFiles[@]}" 2>/dev/null | sed 's/^/  /'

awk -v n="${#files[@]}" -v r="${#renderFiles[@]}" -v values="$values" -v complete="$complete" \
    -v et="$exiftool_time" -v render="$render" -v vips="$vips" -v p="${#photoFiles[@]}" -v tile="$tile" \
    -v vips640="$vips640" -v size="$(vipsheader -f width "${photoFiles[0]}") x $(vipsheader -f height "${photoFiles[0]}")" 'BEGIN {
    printf "image values of %d files (stills copied)\n", n
    printf "  %-44s %8.3f s\n", "ImageDecodingBench --values", values
    printf "  %-44s %8.3f s\n", "ImageDecodingBench --complete (media items)", complete
    printf "  %-44s %8.3f s\n", "exiftool -fast -ImageSize -Orientation", et
    printf "  values %.1fx faster than exiftool (goal 3x); item completion %.1fx\n", et / values, et / complete
    printf "252-pixel images of %d JPEG and HEIF files (fastest of the rounds)\n", r
    printf "  %-44s %8.3f s\n", "ImageDecodingBench --render 252", render
    printf "  %-44s %8.3f s\n", "vipsthumbnail -s 252", vips
    printf "  horaVane takes %.2fx the time of vipsthumbnail (goal at most 1.2x)\n", render / vips
    printf "previews bar tile images at 640 pixels of %d JPEG files of %s (fastest of the rounds)\n", p, size
    printf "  %-44s %8.3f s\n", "PreviewsBarBench --tile-image 640", tile
    printf "  %-44s %8.3f s\n", "vipsthumbnail -s 640", vips640
    printf "  horaVane takes %.2fx the time of vipsthumbnail (goal at most 1.2x)\n", tile / vips640
}'
