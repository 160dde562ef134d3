#!/usr/bin/env bash
# Times horaVane's in-place save side by side with exiftool: every date of the real fixtures' files moved one hour
# later, on the files copied COPIES times. Ours is `horavane-inspect --shift 3600 --save` (the application's save, one
# process over all files, ending with what it wrote on disk: exiftool does not wait for that), theirs
# `exiftool -AllDates+=1 -overwrite_original` (one process). ROUNDS rounds (default 5), each on fresh identical copies
# for both, the two commands in alternating order, after the files have been read once to warm the page cache and the
# copies have been written out; whole-process wall time. Prints each round, the medians, and how many times faster
# ours is by the medians (the goal is 50x), and how many files each changed.
#
# SET=stills (the default) takes the still folders (jpeg, tiff, raw, png, webp; about half of the files are JPEGs),
# the JPEG-heavy set of bench/compare-readers.sh; SET=media every media folder (not the GPX tracks nor the XMP
# sidecars). COPIES=10 of the stills are 450 files.
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (default <repo>/../shared/fixtures/real), COPIES (default
# 10), ROUNDS, SET.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
copies=${COPIES:-10}
rounds=${ROUNDS:-5}
set_name=${SET:-stills}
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
# Our save keeps its undo journal in the support folder: a folder of the benchmark's own.
export XDG_DATA_HOME=$work/data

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
# goes on with the rest, so the exit status does not matter here (a program that could not be started stops the
# script). Its output goes to $2.
seconds_in() {
    local dir=$1 out=$2 start end status=0
    shift 2
    start=$(date +%s%N)
    (cd "$dir" && "$@" >"$out" 2>/dev/null) || status=$?
    end=$(date +%s%N)
    if ((status == 126 || status == 127)); then
        echo "compare-save: could not start $1" >&2
        exit 2
    fi
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

# Fresh copies of the pristine files in $1, read once and written out.
fresh_copy() {
    rm -rf "$1"
    cp -r "$work/pristine" "$1"
    (cd "$1" && cat "${files[@]}" >/dev/null)
}

# Files of the pristine set that differ in the folder $1.
changed_in() {
    local count=0
    for file in "${files[@]}"; do
        cmp -s "$work/pristine/$file" "$1/$file" || count=$((count + 1))
    done
    echo "$count"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

make_copies "$work/pristine"
mapfile -t files < <(cd "$work/pristine" && find . -type f | sort)
jpegs=$(printf '%s\n' "${files[@]}" | grep -ciE '\.jpe?g$' || true)

# One short run of each first, so that program start-up is warm too.
mkdir -p "$work/warm" && cp "$work/pristine/${files[0]}" "$work/warm/"
seconds_in "$work/warm" /dev/null "$inspect" --shift 3600 --save "$(basename "${files[0]}")" >/dev/null
seconds_in "$work/warm" /dev/null exiftool -AllDates+=1 -overwrite_original "$(basename "${files[0]}")" >/dev/null

echo "set: $set_name, $copies copies: ${#files[@]} files ($jpegs JPEG) in $work"
printf '%-6s %12s %12s %8s\n' round "ours s" "exiftool s" ratio
ours_all=() theirs_all=()
for ((round = 1; round <= rounds; round++)); do
    fresh_copy "$work/ours"
    fresh_copy "$work/theirs"
    sync
    if ((round % 2)); then
        ours=$(seconds_in "$work/ours" "$work/ours.jsonl" "$inspect" --shift 3600 --save "${files[@]}")
        theirs=$(seconds_in "$work/theirs" /dev/null exiftool -AllDates+=1 -overwrite_original "${files[@]}")
    else
        theirs=$(seconds_in "$work/theirs" /dev/null exiftool -AllDates+=1 -overwrite_original "${files[@]}")
        ours=$(seconds_in "$work/ours" "$work/ours.jsonl" "$inspect" --shift 3600 --save "${files[@]}")
    fi
    ours_all+=("$ours") theirs_all+=("$theirs")
    awk -v r="$round" -v o="$ours" -v t="$theirs" 'BEGIN { printf "%-6d %12.3f %12.3f %7.1fx\n", r, o, t, t / o }'
done
ours_median=$(printf '%s\n' "${ours_all[@]}" | median)
theirs_median=$(printf '%s\n' "${theirs_all[@]}" | median)
failed=$(grep -c -v '"saveErrors":\[\]' "$work/ours.jsonl" || true)
awk -v o="$ours_median" -v t="$theirs_median" -v n="${#files[@]}" 'BEGIN {
    printf "medians: ours %.3f s (%.0f files/s), exiftool %.3f s (%.0f files/s)\n", o, n / o, t, n / t
    printf "ours vs exiftool: %.1fx (goal 50x)\n", t / o
}'
echo "files changed: ours $(changed_in "$work/ours") of ${#files[@]}, exiftool $(changed_in "$work/theirs");" \
    "items our save reported errors for: $failed"
