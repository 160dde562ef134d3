#!/usr/bin/env bash
# The movie player's exact seek side by side with the ffmpeg program's accurate seek, on the same 60 s 1080p30 H.264
# movie (a test pattern with one key frame a second, made once here): `ffmpeg -ss T -i F -frames:v 1` run for each of
# the benchmark's times (a whole process each, as a user would get one picture), beside MoviePlaybackBench's seeks in
# the player that holds the movie open, its frame steps and its frames per second playing at 1x. Both run on two
# cores (taskset -c $CPUS, default 0,1). Goals: a seek < 60 ms median, a step < 16 ms, playing at >= 30 frames per second.
# Environment: BUILD_DIR (default <repo>/build), ROUNDS (default 3), CPUS (default 0,1), MOVIE (a movie made as
# below, to skip making it again).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
# shellcheck source=bench/timing.sh
source "$repo/bench/timing.sh"
rounds=${ROUNDS:-3}
bench=$build/bench/MoviePlaybackBench
require_programs "build with -DHORAVANE_BUILD_BENCH=ON and install ffmpeg" "$bench" ffmpeg taskset

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
movie=${MOVIE:-$work/movie-1080p30.mp4}
[[ -n ${MOVIE:-} ]] || ffmpeg -v error -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=60 -c:v libx264 -preset veryfast \
    -pix_fmt yuv420p -g 30 -b:v 16M "$movie"

times=(1.5 7.25 13.9 19.47 24.63 31.2 36.81 42.05 47.93 52.4 55.55 58.77)
taken=()
for t in "${times[@]}"; do
    taken+=("$(fastest_of taskset -c "$cpus" ffmpeg -v error -ss "$t" -i "$movie" -frames:v 1 -f rawvideo -pix_fmt bgra -y "$work/frame.raw")")
done
reference=$(printf '%s\n' "${taken[@]}" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "ffmpeg -ss T -i F -frames:v 1 (accurate seek, one process per picture): median ${reference} s"

HORAVANE_BENCH_MOVIE=$movie taskset -c "$cpus" "$bench" --benchmark_counters_tabular=true 2>&1 | grep -E 'median|PlayTenSeconds|Benchmark'
