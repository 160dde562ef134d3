#!/usr/bin/env bash
# Times horaVane's thumbnail building side by side with vipsthumbnail: COUNT files (default 1000), the real fixtures'
# jpeg/ and heic/ files copied round-robin into one folder, both with THREADS threads (default 4). Ours is the
# thumbnail benchmark (MySinglePic::buildThumb for every file on a queue of THREADS threads, at the cached side 252),
# under /usr/bin/time -v for its peak memory; theirs is `vipsthumbnail -s 252` in THREADS processes at once, each
# with one libvips thread, over a share of the files. The files are read once first to warm the page cache. Prints
# files/s of both, the ratio (goal: ours within 1.2x of vipsthumbnail's time) and our peak memory (goal: under 500 MB).
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (default <repo>/../shared/fixtures/real), COUNT, THREADS.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
count=${COUNT:-1000}
threads=${THREADS:-4}
bench=$build/bench/ThumbsBuildBench

require_programs "build the benchmarks, install libvips-tools and time" "$bench" vipsthumbnail /usr/bin/time
if [[ ! -d $fixtures/jpeg || ! -d $fixtures/heic ]]; then
    echo "compare-thumbs: no jpeg/ and heic/ fixtures under $fixtures" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-compare-thumbs.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files" "$work/vips"

mapfile -t sources < <(find "$fixtures/jpeg" "$fixtures/heic" -maxdepth 1 -type f | sort)
for ((i = 0; i < count; i++)); do
    source=${sources[i % ${#sources[@]}]}
    cp "$source" "$work/files/$(printf '%04d' "$i")-$(basename "$source")"
done
chmod -R u+w "$work/files"
mapfile -t files < <(find "$work/files" -type f | sort)
cat "${files[@]}" >/dev/null
echo "files: ${#files[@]} (${#sources[@]} fixtures round-robin), threads: $threads"

now() { date +%s%N; }
seconds_between() { awk -v ns=$(($2 - $1)) 'BEGIN { printf "%.3f", ns / 1e9 }'; }

# vipsthumbnail: THREADS processes, each over every THREADS-th file.
vips_one_share() {
    local share=$1
    local list=()
    for ((i = share; i < ${#files[@]}; i += threads)); do list+=("${files[i]}"); done
    vipsthumbnail --vips-concurrency=1 -s 252 -o "$work/vips/%s.jpg" "${list[@]}" 2>/dev/null || true
}
vips_all() {
    local pids=()
    for ((share = 0; share < threads; share++)); do
        vips_one_share "$share" &
        pids+=($!)
    done
    wait "${pids[@]}"
}
vips_all   # once to warm libvips' start-up
rm -f "$work/vips"/*
start=$(now)
vips_all
end=$(now)
vips_seconds=$(seconds_between "$start" "$end")
vips_made=$(find "$work/vips" -type f | wc -l)

# Ours, one iteration over all files, under /usr/bin/time -v.
start=$(now)
HORAVANE_BENCH_DIR="$work/files" HORAVANE_BENCH_THREADS=$threads /usr/bin/time -v -o "$work/time.txt" \
    "$bench" --benchmark_filter='^BuildThumbnails' --benchmark_min_time=0.000001 >"$work/bench.txt" 2>&1
end=$(now)
ours_process=$(seconds_between "$start" "$end")
ours_seconds=$(awk '/^BuildThumbnails/ { print $2 / 1000; exit }' "$work/bench.txt")
ours_built=$(grep -o 'built=[0-9.k]*' "$work/bench.txt" | head -1)
peak_kb=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/time.txt")

cat "$work/bench.txt" | grep -E '^(BuildThumbnails|thumbnails of)' || true
awk -v n="${#files[@]}" -v vs="$vips_seconds" -v vm="$vips_made" -v os="$ours_seconds" -v op="$ours_process" \
    -v kb="$peak_kb" -v built="$ours_built" 'BEGIN {
    printf "%-44s %9s %10s\n", "program", "seconds", "files/s"
    printf "%-44s %9.3f %10.0f   (%d thumbnails written)\n", "vipsthumbnail -s 252 (processes in parallel)", vs, n / vs, vm
    printf "%-44s %9.3f %10.0f   (%s)\n", "ThumbsBuildBench BuildThumbnails", os, n / os, built
    printf "%-44s %9.3f %10.0f\n", "  the whole benchmark process", op, n / op
    printf "ours / vipsthumbnail time: %.2fx (goal: at most 1.2x)\n", os / vs
    printf "peak memory of ours: %.1f MB (goal: under 500 MB)\n", kb / 1024
}'
