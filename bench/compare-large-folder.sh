#!/usr/bin/env bash
# A large folder in the application's window, with the thumbnails in view first beside the same run in list order:
# COUNT files (default 10000), the real fixtures' stills and movies (jpeg, heic, raw, png, mov, mp4) copied round-robin
# into one folder, opened RUNS times (default 3) by bench/LargeFolderWindowBench in each order, the two orders
# alternated, each run in a process of its own with fresh settings and data. The files are read once first to warm
# the page cache. Prints every run, then per order the medians of: the import (seconds from the import options'
# confirmation to its end), the first screenful (every thumbnail in view shows its picture; seconds after the import
# ended), all thumbnails built, the peak and the idle resident memory (goals: first screenful under 1.5 s after the
# import for 10,000 files, peak under 600 MB, idle under 350 MB).
#
# Environment: BUILD_DIR (default <repo>/build), FIXTURES (default <repo>/../shared/fixtures/real), COUNT, RUNS,
# VIEW (strip, the default, or grid), SIZE (the window, default 1600x1000).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/compare-common.sh"
count=${COUNT:-10000}
runs=${RUNS:-3}
view=${VIEW:-strip}
size=${SIZE:-1600x1000}
bench=$build/bench/LargeFolderWindowBench

require_programs "build the benchmarks" "$bench"
require_fixtures "$fixtures"

work=$(mktemp -d "${TMPDIR:-/tmp}/horavane-compare-large-folder.XXXXXX")
trap 'rm -rf "$work"' EXIT
make_large_folder "$count" "$work/folder"
echo "files: $count ($large_folder_sources fixtures round-robin), view: $view, window: $size"

# One run of the benchmark in ORDER; a run that fails stops the script with the benchmark's last messages.
one_run() {
    local order=$1 home status=0
    home=$(mktemp -d "$work/home.XXXXXX")
    XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
        "$bench" "$work/folder" --order "$order" --view "$view" --size "$size" 2>"$work/stderr" || status=$?
    rm -rf "$home"
    if ((status != 0)); then
        echo "compare-large-folder: the $order run failed (status $status):" >&2
        tail -n 5 "$work/stderr" >&2
        return 1
    fi
}

lines=()
for ((run = 0; run < runs; run++)); do
    # The order that goes first changes from run to run.
    if ((run % 2 == 0)); then orders=(visible source); else orders=(source visible); fi
    for order in "${orders[@]}"; do
        line=$(one_run "$order") || exit 1
        echo "$line"
        lines+=("$line")
    done
done

printf '%s\n' "${lines[@]}" | awk "$awk_run_fields"'
{
    o = field("order"); n[o]++
    imp[o, n[o]] = field("import_s"); first[o, n[o]] = field("first_screenful_after_import_s")
    all[o, n[o]] = field("all_thumbs_s"); peak[o, n[o]] = field("peak_mb"); idle[o, n[o]] = field("idle_mb")
}
END {
    printf "\n%-8s %9s %22s %13s %9s %9s\n", "order", "import s", "first screenful s", "all thumbs s", "peak MB", "idle MB"
    split("visible source", orders, " ")
    for (k = 1; k <= 2; k++) {
        o = orders[k]
        if (!n[o]) continue
        for (i = 1; i <= n[o]; i++) { a[i] = imp[o, i]; b[i] = first[o, i]; c[i] = all[o, i]; d[i] = peak[o, i]; e[i] = idle[o, i] }
        printf "%-8s %9.2f %22.2f %13.1f %9.0f %9.0f\n", o, median(a, n[o]), median(b, n[o]), median(c, n[o]), median(d, n[o]), median(e, n[o])
    }
    print "(medians; first screenful after the import ended; goals: under 1.5 s, peak under 600 MB, idle under 350 MB)"
}'
