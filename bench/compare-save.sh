#!/usr/bin/env bash
# Times horaVane's in-place save side by side with exiftool: every date of the real fixtures' media files (the
# fixture folders without the GPX tracks and the XMP sidecars) moved one hour later, on files copied COPIES times
# (default 20). Ours is `horavane-inspect --shift 3600 --save` (the application's save, one process over all files,
# which ends by flushing the file system: exiftool does not), theirs `exiftool -AllDates+=1 -overwrite_original` (one
# process), each on its own identical copies, after the files have been read once to warm the page cache and the
# copies have been written out. Prints files/s of both and how many times faster ours is over
# all files and over the files whose date tags exist (those exiftool changed; the goal there is 50x), then runs
# both again on fresh copies of just those files.
#
# SET=stills takes only the still folders (jpeg, tiff, raw, png, webp; about half of the files are JPEGs), the
# JPEG-heavy set of bench/compare-readers.sh; COPIES=16 of it are 720 files.
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (default <repo>/../shared/fixtures/real), COPIES, SET
# (media, the default, or stills).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
build=${BUILD_DIR:-$repo/build}
fixtures=${FIXTURES:-$repo/../shared/fixtures/real}
copies=${COPIES:-20}
set_name=${SET:-media}
case $set_name in
media | stills) ;;
*) echo "compare-save: SET is media or stills" >&2; exit 2 ;;
esac
# Whether a fixture folder belongs to the set.
in_set() {
    case $set_name in
    media) [[ $1 != gpx && $1 != xmp ]] ;;
    stills) [[ $1 == jpeg || $1 == tiff || $1 == raw || $1 == png || $1 == webp ]] ;;
    esac
}
inspect=$build/tools/horavane-inspect

require_programs "build horavane-inspect, install exiftool" "$inspect" exiftool
require_fixtures "$fixtures"

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-compare-save.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The media folders of the fixtures, COPIES times, under $1.
make_copies() {
    local target
    for ((i = 0; i < copies; i++)); do
        target=$1/copy-$(printf '%02d' "$i")
        mkdir -p "$target"
        for folder in "$fixtures"/*/; do
            name=$(basename "$folder")
            in_set "$name" || continue
            cp -r "$folder" "$target/$name"
        done
    done
    chmod -R u+w "$1"
}

# Seconds (with nanoseconds) one command takes in the folder $1; exiftool fails on files it cannot write and still
# goes on with the rest, so the exit status does not matter here. Our output goes to $2.
seconds_in() {
    local dir=$1 out=$2 start end
    shift 2
    start=$(date +%s%N)
    (cd "$dir" && "$@" >"$out" 2>/dev/null) || true
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

# Times both programs over the relative paths in the file $1 on fresh copies made from $work/pristine; sets the
# globals count, ours_s, theirs_s and failed (items our save reported errors for).
time_both() {
    local list=$1 label=$2
    local ours=$work/ours-$label theirs=$work/theirs-$label
    mapfile -t files <"$list"
    count=${#files[@]}
    for dir in "$ours" "$theirs"; do
        mkdir -p "$dir"
        (cd "$work/pristine" && cp --parents "${files[@]}" "$dir")
        (cd "$dir" && cat "${files[@]}" >/dev/null)   # warms the page cache
    done
    # The copies are written out before the timing: our save ends by flushing its file system (syncfs, so that what it
    # wrote is on disk), which would otherwise also write out the benchmark's own fresh copies of both sets.
    sync
    ours_s=$(seconds_in "$ours" "$work/ours-$label.jsonl" "$inspect" --shift 3600 --save "${files[@]}")
    theirs_s=$(seconds_in "$theirs" /dev/null exiftool -AllDates+=1 -overwrite_original "${files[@]}")
    failed=$(grep -c -v '"saveErrors":\[\]' "$work/ours-$label.jsonl" || true)
}

make_copies "$work/pristine"
(cd "$work/pristine" && find . -type f | sort) >"$work/all.txt"

# One short run of each first, so that program start-up is warm too.
first=$(head -n 1 "$work/all.txt")
mkdir -p "$work/warm" && cp "$work/pristine/$first" "$work/warm/"
seconds_in "$work/warm" /dev/null "$inspect" --shift 3600 --save "$(basename "$first")" >/dev/null
seconds_in "$work/warm" /dev/null exiftool -AllDates+=1 -overwrite_original "$(basename "$first")" >/dev/null

time_both "$work/all.txt" all
all_count=$count all_ours=$ours_s all_theirs=$theirs_s all_failed=$failed

# The files whose date tags exist: those exiftool changed.
while IFS= read -r file; do
    cmp -s "$work/pristine/$file" "$work/theirs-all/$file" || echo "$file"
done <"$work/all.txt" >"$work/tagged.txt"
time_both "$work/tagged.txt" tagged

echo "copies: $copies of the $set_name fixtures in $work"
awk -v an="$all_count" -v ao="$all_ours" -v at="$all_theirs" -v af="$all_failed" \
    -v tn="$count" -v to="$ours_s" -v tt="$theirs_s" -v tf="$failed" 'BEGIN {
    printf "%-40s %6s %9s %10s\n", "run", "files", "seconds", "files/s"
    printf "%-40s %6d %9.3f %10.0f\n", "horavane-inspect --save, all files", an, ao, an / ao
    printf "%-40s %6d %9.3f %10.0f\n", "exiftool -AllDates+=1, all files", an, at, an / at
    printf "%-40s %6d %9.3f %10.0f\n", "horavane-inspect --save, tags exist", tn, to, tn / to
    printf "%-40s %6d %9.3f %10.0f\n", "exiftool -AllDates+=1, tags exist", tn, tt, tn / tt
    printf "ours vs exiftool, all files:        %6.1fx\n", at / ao
    printf "ours vs exiftool, files with tags:  %6.1fx (goal 50x)\n", tt / to
    printf "items our save reported errors for: %d of %d, %d of %d with tags\n", af, an, tf, tn
}'
