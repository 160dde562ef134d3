#!/usr/bin/env bash
# Times horaVane's movie still export side by side with the ffmpeg and exiftool programs, whole-process wall time:
#
#   stills  100 JPEG stills of a 60 s 1080p30 movie at 100 positions (0.3 s, then every 0.597 s), with their dates,
#           make, model and location: ours is `MovieStillsBench --one=stills` (one process, the export's own run,
#           ending with what it wrote on disk), theirs a shell script that runs, per still,
#           `ffmpeg -ss T -i movie -frames:v 1 -q:v 5 out.jpg` and `exiftool` writing the dates and GPS (quality 5 is
#           about our default JPEG quality 75). Goal: ours at least 5x faster.
#   pair    one Live Photo pair with a 3 s clip at 30 s: ours is `MovieStillsBench --one=pair` (JPEG still and the clip
#           re-encoded as H.264 with AAC sound), theirs `ffmpeg -ss 28.5 -t 3 -i movie -c:v libx264 -b:v RATE
#           -c:a aac -ac 1 out.mov`, RATE the video bit rate of our clip. Both on 2 cores (`taskset -c $CPUS`, default 0,1).
#           Goal: ours under 2 s.
#
# The movie is MOVIE, or else made once by ffmpeg (as the benchmark makes it: H.264 with a key frame every second,
# AAC mono sound, creation date, make, model and location). ROUNDS rounds (default 5), the two commands of each job
# in alternating order, after one warm-up run of each (of theirs for the stills: one still); prints each round, the
# medians and the goals.
#
# Environment: BUILD_DIR (default <repo>/build), MOVIE, ROUNDS, CPUS, JOBS ("stills pair" unless set: the jobs to time).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/timing.sh"
source "$repo/bench/compare-common.sh"
rounds=${ROUNDS:-5}
jobs=" ${JOBS:-stills pair} "
times_job() { [[ $jobs == *" $1 "* ]]; }
ours_bench=$build/bench/MovieStillsBench

require_programs "build with -DHORAVANE_BUILD_BENCH=ON, install ffmpeg and exiftool" \
    "$ours_bench" ffmpeg ffprobe exiftool taskset

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-compare-stills.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/movie" "$work/theirs"
movie=$work/movie/bench-movie.mov
if [[ -n ${MOVIE:-} ]]; then
    cp "$MOVIE" "$movie"
else
    echo "making the 60 s 1080p30 movie..."
    ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=60 \
        -f lavfi -i sine=frequency=440:sample_rate=44100:duration=60 \
        -c:v libx264 -preset veryfast -b:v 12M -g 30 -pix_fmt yuv420p -c:a aac -ac 1 \
        -movflags use_metadata_tags -metadata creation_time=2021-06-01T08:00:12Z \
        -metadata com.apple.quicktime.creationdate=2021-06-01T08:00:12+0000 \
        -metadata com.apple.quicktime.make=Apple -metadata "com.apple.quicktime.model=iPhone 12" \
        -metadata "com.apple.quicktime.location.ISO6709=+48.8584+002.2945/" "$movie"
fi
cat "$movie" >/dev/null

# Theirs, one still after the other: the frame by ffmpeg, then the still's dates (the movie's creation date plus the
# position), make, model and location by exiftool.
theirs_stills=$work/theirs-stills.sh
{
    echo "set -e"
    awk -v movie="$movie" -v out="$work/theirs" 'BEGIN {
        base = 1622534412   # 2021-06-01 08:00:12 UTC
        for (i = 0; i < 100; i++) {
            t = 0.3 + 0.597 * i
            whole = int(t); ms = int((t - whole) * 1000 + 0.5)
            s = base + whole
            cmd = "date -u -d @" s " +%Y:%m:%d\\ %H:%M:%S"; cmd | getline d; close(cmd)
            name = sprintf("%s/%03d.jpg", out, i)
            printf "ffmpeg -nostdin -v error -y -ss %.3f -i \"%s\" -frames:v 1 -q:v 5 \"%s\"\n", t, movie, name
            printf "exiftool -q -overwrite_original \"-DateTimeOriginal=%s\" \"-CreateDate=%s\"", d, d
            printf " -SubSecTimeOriginal=%03d -SubSecTimeDigitized=%03d -OffsetTimeOriginal=+00:00", ms, ms
            printf " -GPSLatitude=48.8584 -GPSLatitudeRef=N -GPSLongitude=2.2945 -GPSLongitudeRef=E"
            printf " -Make=Apple \"-Model=iPhone 12\" \"%s\"\n", name
        }
    }'
} >"$theirs_stills"

# What a run of ours wrote next to the movie.
clear_ours() { find "$work/movie" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +; }
clear_theirs() { rm -rf "$work/theirs" && mkdir -p "$work/theirs"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm-up, and our pair's bit rate for theirs.
if times_job stills; then
    "$ours_bench" --one=stills "$movie"
    clear_ours
fi
"$ours_bench" --one=pair "$movie"
pair_movie=$(find "$work/movie" -mindepth 2 -name '*.mov' | head -n 1)
rate=$(ffprobe -v error -select_streams v:0 -show_entries stream=bit_rate -of default=noprint_wrappers=1:nokey=1 \
    "$pair_movie")
echo "our clip: $(ffprobe -v error -select_streams v:0 -show_entries stream=width,height,nb_frames \
    -of csv=p=0 "$pair_movie") (width,height,frames), video bit rate $rate b/s"
clear_ours
if times_job stills; then
    head -n 3 "$theirs_stills" >"$work/theirs-first.sh"
    bash "$work/theirs-first.sh" >/dev/null 2>&1   # the first still
    clear_theirs
fi
theirs_pair=(taskset -c "$cpus" ffmpeg -nostdin -v error -y -ss 28.5 -t 3 -i "$movie" -c:v libx264 -b:v "$rate" -c:a aac -ac 1
    "$work/theirs/pair.mov")
"${theirs_pair[@]}"
clear_theirs

printf '%-6s %12s %12s %8s   %12s %12s\n' round "stills ours" "theirs s" ratio "pair ours" "theirs s"
stills_ours=() stills_theirs=() pair_ours=() pair_theirs=()
for ((round = 1; round <= rounds; round++)); do
    sync
    so=nan st=nan po=nan pt=nan
    if times_job stills; then
        if ((round % 2)); then
            so=$(seconds_of "$ours_bench" --one=stills "$movie")
            st=$(seconds_of bash "$theirs_stills")
        else
            st=$(seconds_of bash "$theirs_stills")
            so=$(seconds_of "$ours_bench" --one=stills "$movie")
        fi
    fi
    if times_job pair; then
        if ((round % 2)); then
            po=$(seconds_of taskset -c "$cpus" "$ours_bench" --one=pair "$movie")
            pt=$(seconds_of "${theirs_pair[@]}")
        else
            pt=$(seconds_of "${theirs_pair[@]}")
            po=$(seconds_of taskset -c "$cpus" "$ours_bench" --one=pair "$movie")
        fi
    fi
    ours_written=$(find "$work/movie" -mindepth 2 -name '*.jpg' | wc -l)
    theirs_written=$(find "$work/theirs" -name '*.jpg' | wc -l)
    clear_ours
    clear_theirs
    stills_ours+=("$so") stills_theirs+=("$st") pair_ours+=("$po") pair_theirs+=("$pt")
    awk -v r="$round" -v so="$so" -v st="$st" -v po="$po" -v pt="$pt" \
        'BEGIN { printf "%-6d %12.3f %12.3f %7.1fx   %12.3f %12.3f\n", r, so, st, (so > 0 ? st / so : 0), po, pt }'
done
so=$(printf '%s\n' "${stills_ours[@]}" | median)
st=$(printf '%s\n' "${stills_theirs[@]}" | median)
po=$(printf '%s\n' "${pair_ours[@]}" | median)
pt=$(printf '%s\n' "${pair_theirs[@]}" | median)
times_job stills && awk -v so="$so" -v st="$st" 'BEGIN {
    printf "stills medians: ours %.3f s, ffmpeg+exiftool %.3f s: ours %.1fx faster (goal 5x)\n", so, st, st / so
}'
times_job pair && awk -v po="$po" -v pt="$pt" 'BEGIN {
    printf "pair medians on 2 cores: ours %.3f s (goal < 2 s), ffmpeg libx264 %.3f s\n", po, pt
}'
echo "files of the last round: ours $ours_written stills (pair files included), theirs $theirs_written stills"
