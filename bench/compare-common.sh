# Sourced by the compare-*.sh scripts (after they set `repo`, the source root): the build and fixture folders they
# use (BUILD_DIR, FIXTURES) and the checks they share. Each check stops the script with status 2 and a message that
# names the script.

# Absolute: the scripts run their programs from inside their work folders.
build=$(realpath -m "${BUILD_DIR:-$repo/build}")
fixtures=${FIXTURES:-$repo/../shared/fixtures/real}
# The two processors the timed programs are held to (taskset), CPUS: a list taskset reads, default "0,1".
cpus=${CPUS:-0,1}

# require_programs HINT PROGRAM...: every program is found (a path or a command), else the hint says what to do.
require_programs() {
    local hint=$1 program
    shift
    for program in "$@"; do
        if ! command -v "$program" >/dev/null 2>&1; then
            echo "$(basename "$0" .sh): $program not found ($hint)" >&2
            exit 2
        fi
    done
}

# require_fixtures DIR: the real fixtures are there.
require_fixtures() {
    if [[ ! -d $1 ]]; then
        echo "$(basename "$0" .sh): no fixtures at $1" >&2
        exit 2
    fi
}

# make_large_folder COUNT DIR: COUNT files in DIR, the real fixtures' stills and movies (jpeg, heic, raw, png, mov,
# mp4) copied round-robin under numbered names, then read once so that the page cache holds them. Sets
# large_folder_sources to the number of fixtures used.
make_large_folder() {
    local count=$1 folder=$2 i source
    local -a sources
    mkdir -p "$folder"
    mapfile -t sources < <(find "$fixtures/jpeg" "$fixtures/heic" "$fixtures/raw" "$fixtures/png" "$fixtures/mov" \
        "$fixtures/mp4" -maxdepth 1 -type f | sort)
    # One process for all copies where Python is there (a cp per file takes minutes on a busy machine).
    if command -v python3 >/dev/null 2>&1; then
        python3 - "$count" "$folder" "${sources[@]}" <<'PY'
import os, shutil, sys
count, folder, sources = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
for i in range(count):
    source = sources[i % len(sources)]
    shutil.copyfile(source, os.path.join(folder, "%05d-%s" % (i, os.path.basename(source))))
PY
    else
        for ((i = 0; i < count; i++)); do
            source=${sources[i % ${#sources[@]}]}
            cp "$source" "$folder/$(printf '%05d' "$i")-$(basename "$source")"
        done
    fi
    chmod -R u+w "$folder"
    cat "$folder"/* >/dev/null
    large_folder_sources=${#sources[@]}
}

# awk functions for summing up the runs' lines of key=value fields: field(name) of the current line, and the median of
# the first n entries of a list.
awk_run_fields='
function field(name,    i, kv) {
    for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == name) return kv[2] }
    return ""
}
function median(list, n,    sorted, i, j, t) {
    for (i = 1; i <= n; i++) sorted[i] = list[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (sorted[j] < sorted[i]) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
}
'
