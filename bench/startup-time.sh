#!/usr/bin/env bash
# Start-up time of the application: from the moment the process is started to the moment the main window is
# shown with an empty state (no folders, no state to restore), RUNS times (default 20), with settings and data
# in a fresh temporary home. The application reports the wall-clock moment the window was shown (logging
# category horavane.startup) and quits on its own (--quit-after-launch). Prints every run's time, then the
# median and the slowest, in milliseconds, and the processor time the process used until then (on a busy machine
# the wall-clock time also counts the waits for a processor; the load average is printed with it). Goal: under
# 300 ms.
#
# A minimal Qt window (bench/MinimalWindowStart, when it is built) is started the same way, its runs alternated with
# the application's, as the reference. With REFERENCE_BUILD_DIR other builds' applications (an earlier version, say; several separated by ":") run too,
# their runs alternated with these, and every median is printed.
#
# Environment: BUILD_DIR (default <repo>/build), REFERENCE_BUILD_DIR, RUNS, QT_QPA_PLATFORM (default offscreen),
# APP_ARGS (arguments for the applications, not the minimal window: "--preview PACKAGE" times the preview window).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${BUILD_DIR:-$repo/build}")
runs=${RUNS:-20}
apps=("$build/shell/horavane")
# The reference: a minimal Qt window, started the same way (bench/MinimalWindowStart.cpp), when it is built.
if [[ -x $build/bench/MinimalWindowStart ]]; then
    apps+=("$build/bench/MinimalWindowStart")
fi
if [[ -n ${REFERENCE_BUILD_DIR:-} ]]; then
    IFS=: read -r -a references <<<"$REFERENCE_BUILD_DIR"
    for reference in "${references[@]}"; do
        apps+=("$reference/shell/horavane")
    done
fi
for app in "${apps[@]}"; do
    if [[ ! -x $app ]]; then
        echo "startup-time: $app not built" >&2
        exit 2
    fi
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
export QT_LOGGING_RULES="horavane.startup.info=true"

# The applications' own arguments (APP_ARGS); the minimal window takes none.
app_args() {
    [[ $1 == */MinimalWindowStart ]] || echo "${APP_ARGS:-}"
}

# One run of each first, unmeasured: the page cache holds the program and its libraries afterwards, as after any
# earlier start of the application.
for app in "${apps[@]}"; do
    "$app" $(app_args "$app") --quit-after-launch >/dev/null 2>&1
done

# One measured start of the program: "wall-ms cpu-ms".
one_start() {
    local start line shown cpu
    rm -rf "$home/config" "$home/data"
    start=$(date +%s%6N)
    line=$("$1" $(app_args "$1") --quit-after-launch 2>&1 | grep -m1 'window shown at' || true)
    read -r shown cpu < <(sed -E 's/.*window shown at ([0-9]+) processor time ([0-9]+).*/\1 \2/' <<<"$line")
    if [[ -z $line || -z $cpu ]]; then
        echo "startup-time: $1 reported no shown window" >&2
        exit 1
    fi
    echo "$(((shown - start) / 1000)) $((cpu / 1000))"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
slowest() { printf '%s\n' "$@" | sort -n | tail -1; }

declare -A times cpus
for ((i = 0; i < runs; i++)); do
    for ((a = 0; a < ${#apps[@]}; a++)); do
        result=$(one_start "${apps[a]}")
        read -r wall cpu <<<"$result"
        times[$a]+="$wall "
        cpus[$a]+="$cpu "
    done
done
for ((a = 0; a < ${#apps[@]}; a++)); do
    read -r -a t <<<"${times[$a]}"
    read -r -a c <<<"${cpus[$a]}"
    echo "${apps[a]}"
    echo "  runs (ms): ${t[*]}"
    echo "  median: $(median "${t[@]}") ms, slowest: $(slowest "${t[@]}") ms (goal: under 300 ms)"
    echo "  processor time until shown (ms): median $(median "${c[@]}"), most $(slowest "${c[@]}")"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
