#!/usr/bin/env bash
# Start-up time of the application: from the moment the process is started to the moment the main window is
# shown with an empty state (no folders, no state to restore), RUNS times (default 20), with settings and data
# in a fresh temporary home. The application reports the wall-clock moment the window was shown (logging
# category horavane.startup) and quits on its own (--quit-after-launch). Prints every run's time, then the
# median and the slowest, in milliseconds, and the processor time the process used until then (on a busy machine
# the wall-clock time also counts the waits for a processor; the load average is printed with it). Goal: under
# 300 ms.
#
# Environment: BUILD_DIR (default <repo>/build), RUNS, QT_QPA_PLATFORM (default offscreen).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build}
runs=${RUNS:-20}
app=$build/shell/horavane
if [[ ! -x $app ]]; then
    echo "startup-time: $app not built" >&2
    exit 2
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
export QT_LOGGING_RULES="horavane.startup.info=true"

# One run first, unmeasured: the page cache holds the program and its libraries afterwards, as after any
# earlier start of the application.
"$app" --quit-after-launch >/dev/null 2>&1

times=()
cpus=()
for ((i = 0; i < runs; i++)); do
    rm -rf "$home/config" "$home/data"
    start=$(date +%s%6N)
    line=$("$app" --quit-after-launch 2>&1 | grep -m1 'window shown at' || true)
    read -r shown cpu < <(sed -E 's/.*window shown at ([0-9]+) processor time ([0-9]+).*/\1 \2/' <<<"$line")
    if [[ -z $line || -z $cpu ]]; then
        echo "startup-time: the application reported no shown window" >&2
        exit 1
    fi
    times+=($(((shown - start) / 1000)))
    cpus+=($((cpu / 1000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
sortedCpu=($(printf '%s\n' "${cpus[@]}" | sort -n))
echo "runs (ms): ${times[*]}"
echo "median: ${sorted[$((runs / 2))]} ms, slowest: ${sorted[$((runs - 1))]} ms (goal: under 300 ms)"
echo "processor time until shown (ms): median ${sortedCpu[$((runs / 2))]}, most ${sortedCpu[$((runs - 1))]}"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
