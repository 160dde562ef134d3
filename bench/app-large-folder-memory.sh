#!/usr/bin/env bash
# The application itself with a large folder: build/shell/horavane started with COUNT files (default 10000, the mix of
# bench/compare-large-folder.sh) on its command line, with fresh settings and data whose only values skip the sheets
# the import asks with, its window SIZE (default 1600x1000, the strip in front). The process is watched from outside
# (/proc, every 0.1 s) until it is idle: no more than IDLE_CPU (default 0.05) of a processor used for IDLE_S seconds
# (default 3) once it used MIN_CPU_S (default 5) processor seconds. Then it is ended (SIGKILL: quitting asks about the
# folder). RUNS runs (default 3) on each platform of PLATFORMS (default "offscreen xcb"; xcb under a private Xvfb with
# openbox where it is installed), the platforms alternated. Prints every run, then per platform the medians of: the
# peak resident memory (VmHWM), the resident memory once idle, the seconds from the start to the idle stretch, and the
# processor seconds used. Goals: peak under 600 MB, idle under 350 MB.
#
# Run it pinned away from the timing cores, as the other benchmarks: taskset -c 2-7 bench/app-large-folder-memory.sh
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (default <repo>/../shared/fixtures/real), COUNT, RUNS,
# PLATFORMS, SIZE, IDLE_S, IDLE_CPU, MIN_CPU_S, TIMEOUT_S (default 1200), FOLDER (an existing folder to open instead
# of generating one).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
count=${COUNT:-10000}
runs=${RUNS:-3}
platforms=${PLATFORMS:-offscreen xcb}
size=${SIZE:-1600x1000}
idle_s=${IDLE_S:-3}
idle_cpu=${IDLE_CPU:-0.05}
min_cpu_s=${MIN_CPU_S:-5}
timeout_s=${TIMEOUT_S:-1200}
app=$build/shell/horavane

require_programs "build horavane" "$app"
if [[ $platforms == *xcb* ]]; then
    require_programs "install Xvfb, or set PLATFORMS=offscreen" Xvfb
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-app-large-folder.XXXXXX")
xvfb_pid=
wm_pid=
cleanup() {
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if [[ -n ${FOLDER:-} ]]; then
    folder=$(realpath "$FOLDER")
    echo "folder: $folder ($(find "$folder" -maxdepth 1 -type f | wc -l) files), window: $size"
else
    require_fixtures "$fixtures"
    folder=$work/folder
    make_large_folder "$count" "$folder"
    echo "files: $count ($large_folder_sources fixtures round-robin), window: $size"
fi

# A private X server for the xcb runs, on the first free display from 20.
display=
if [[ $platforms == *xcb* ]]; then
    for ((n = 20; n < 100; n++)); do
        if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
            display=:$n
            break
        fi
    done
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        [[ -e /tmp/.X11-unix/X${display#:} ]] && break
        sleep 0.05
    done
    if command -v openbox >/dev/null 2>&1; then
        DISPLAY=$display openbox >/dev/null 2>&1 &
        wm_pid=$!
    fi
fi

ticks_per_s=$(getconf CLK_TCK)

# Processor ticks (user and system) of the process; empty once it is gone.
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }   # the fields after the program's name
    read -r -a fields <<<"$stat"
    echo $((fields[11] + fields[12]))
}

# A field of /proc/PID/status in kB.
status_kb() { awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status" 2>/dev/null; }

# One run on PLATFORM: prints "platform=... peak_mb=... idle_mb=... idle_after_s=... cpu_s=...".
one_run() {
    local platform=$1 home pid start now elapsed ticks
    local -a history_t=() history_c=()
    home=$(mktemp -d "$work/home.XXXXXX")
    mkdir -p "$home/config/horaVane"
    {
        echo '[General]'
        printf '%s=1\n' isAlwaysShowOptionsDisabled useMovieOptionsQTValuesWithoutShowingSheet skipEmptyTagImportOptions
    } >"$home/config/horaVane/horaVane.ini"
    (
        export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
        if [[ $platform == xcb ]]; then
            export DISPLAY=$display QT_QPA_PLATFORM=xcb
        else
            export QT_QPA_PLATFORM=$platform
        fi
        exec "$app" -qwindowgeometry "$size+0+0" "$folder" >"$work/stdout" 2>"$work/stderr"
    ) &
    pid=$!
    start=$(date +%s%N)
    local idle_since= idle_mb= result=
    while :; do
        sleep 0.1
        now=$(date +%s%N)
        elapsed=$(((now - start) / 1000000))   # ms
        ticks=$(cpu_ticks "$pid")
        if [[ -z $ticks ]]; then
            result="ended"
            break
        fi
        history_t+=("$elapsed")
        history_c+=("$ticks")
        # The processor share over the last IDLE_S seconds, once the process has that much history.
        local first=0 k
        for ((k = ${#history_t[@]} - 1; k >= 0; k--)); do
            if ((elapsed - history_t[k] >= idle_s * 1000)); then
                first=$k
                break
            fi
        done
        if ((first > 0 || elapsed - history_t[0] >= idle_s * 1000)); then
            local used_s share
            used_s=$(awk -v t="$((ticks - history_c[first]))" -v hz="$ticks_per_s" 'BEGIN { print t / hz }')
            share=$(awk -v u="$used_s" -v ms="$((elapsed - history_t[first]))" 'BEGIN { print u / (ms / 1000) }')
            if awk -v s="$share" -v limit="$idle_cpu" -v total="$ticks" -v hz="$ticks_per_s" -v min="$min_cpu_s" \
                'BEGIN { exit !(s <= limit && total / hz >= min) }'; then
                idle_since=${history_t[first]}
                idle_mb=$(awk -v kb="$(status_kb "$pid" VmRSS)" 'BEGIN { printf "%.0f", kb / 1024 }')
                break
            fi
        fi
        if ((elapsed > timeout_s * 1000)); then
            result="timeout"
            break
        fi
    done
    local peak_kb cpu
    peak_kb=$(status_kb "$pid" VmHWM)
    cpu=$(awk -v t="$(cpu_ticks "$pid")" -v hz="$ticks_per_s" 'BEGIN { printf "%.1f", t / hz }')
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$home"
    if [[ -n $result ]]; then
        echo "app-large-folder-memory: the $platform run $result before it was idle:" >&2
        tail -n 5 "$work/stderr" >&2
        return 1
    fi
    printf 'platform=%s peak_mb=%.0f idle_mb=%s idle_after_s=%.1f cpu_s=%s\n' "$platform" \
        "$(awk -v kb="$peak_kb" 'BEGIN { print kb / 1024 }')" "$idle_mb" \
        "$(awk -v ms="$idle_since" 'BEGIN { print ms / 1000 }')" "$cpu"
}

lines=()
read -r -a platform_list <<<"$platforms"
for ((run = 0; run < runs; run++)); do
    for ((p = 0; p < ${#platform_list[@]}; p++)); do
        # The platform that goes first changes from run to run.
        platform=${platform_list[(p + run) % ${#platform_list[@]}]}
        line=$(one_run "$platform") || exit 1
        echo "$line"
        lines+=("$line")
    done
done

printf '%s\n' "${lines[@]}" | awk "$awk_run_fields"'
{
    p = field("platform"); if (!(p in n)) order[++platforms] = p; n[p]++
    peak[p, n[p]] = field("peak_mb"); idle[p, n[p]] = field("idle_mb"); after[p, n[p]] = field("idle_after_s")
    cpu[p, n[p]] = field("cpu_s")
}
END {
    printf "\n%-10s %9s %9s %14s %7s\n", "platform", "peak MB", "idle MB", "idle after s", "cpu s"
    for (k = 1; k <= platforms; k++) {
        p = order[k]
        for (i = 1; i <= n[p]; i++) { a[i] = peak[p, i]; b[i] = idle[p, i]; c[i] = after[p, i]; d[i] = cpu[p, i] }
        printf "%-10s %9.0f %9.0f %14.1f %7.1f\n", p, median(a, n[p]), median(b, n[p]), median(c, n[p]), median(d, n[p])
    }
    print "(medians; goals: peak under 600 MB, idle under 350 MB)"
}'
