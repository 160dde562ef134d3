#!/usr/bin/env bash
# The file browser's thumbnail of a state package, side by side with vipsthumbnail: a 256-pixel thumbnail of a
# package whose picture is 500 pixels wide, as JPEG and as LZW TIFF (the two forms the application stores), by
# `horavane-thumbnailer -s 256 PACKAGE OUT.png` and by `vipsthumbnail -s 256 PICTURE -o OUT.png` on the same
# picture file. Whole processes, start included, RUNS times each (default 30), alternated. Prints the median and
# the slowest wall-clock time of each, the median processor time (user + system), and the ratio of the medians.
# Goal: under 80 ms, and at most 1.5 times vipsthumbnail.
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (the real fixtures), RUNS.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
runs=${RUNS:-30}
thumbnailer=$build/quicklook/horavane-thumbnailer
[[ -x $thumbnailer ]] || { echo "compare-package-thumbnail: $thumbnailer not built" >&2; exit 2; }
require_programs "apt-get install libvips-tools" vipsthumbnail vips
require_fixtures "$fixtures"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The package's picture: a real photo made 500 pixels wide, stored as the application stores it.
vipsthumbnail "$fixtures/jpeg/DSCN0010.jpg" -s 500 -o "$work/picture.jpg[Q=75]"
vips tiffsave "$work/picture.jpg" "$work/picture.tif" --compression lzw
for form in jpg tif; do
    mkdir -p "$work/$form.vaneing"
    cp "$work/picture.$form" "$work/$form.vaneing/savedPreviewImage"
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
slowest() { printf '%s\n' "$@" | sort -n | tail -1; }

# One run: "wall-ms cpu-ms" of the command.
one_run() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S' -o "$work/time" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v w=$(((end - start) / 1000)) '{ printf "%.1f %.0f\n", w / 1000, ($1 + $2) * 1000 }' "$work/time"
}

for form in jpg tif; do
    package=$work/$form.vaneing
    commands=("$thumbnailer -s 256 $package $work/ours.png" "vipsthumbnail -s 256 $package/savedPreviewImage -o $work/vips.png")
    # One unmeasured run each: programs and libraries in the page cache.
    for command in "${commands[@]}"; do $command >/dev/null 2>&1; done
    declare -A walls=() cpus=()
    for ((i = 0; i < runs; i++)); do
        for c in 0 1; do
            read -r wall cpu < <(one_run ${commands[c]})
            walls[$c]+="$wall "
            cpus[$c]+="$cpu "
        done
    done
    echo "picture: 500 px $form"
    for c in 0 1; do
        read -r -a w <<<"${walls[$c]}"
        read -r -a p <<<"${cpus[$c]}"
        echo "  ${commands[c]%% *}: median $(median "${w[@]}") ms, slowest $(slowest "${w[@]}") ms, processor $(median "${p[@]}") ms"
    done
    read -r -a ours <<<"${walls[0]}"
    read -r -a theirs <<<"${walls[1]}"
    awk -v a="$(median "${ours[@]}")" -v b="$(median "${theirs[@]}")" \
        'BEGIN { printf "  ratio: %.2f (goal: under 80 ms and at most 1.5)\n", a / b }'
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
