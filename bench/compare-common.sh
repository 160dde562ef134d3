# Sourced by the compare-*.sh scripts (after they set `repo`, the source root): the build and fixture folders they
# use (BUILD_DIR, FIXTURES) and the checks they share. Each check stops the script with status 2 and a message that
# names the script.

# Absolute: the scripts run their programs from inside their work folders.
build=$(realpath -m "${BUILD_DIR:-$repo/build}")
fixtures=${FIXTURES:-$repo/../shared/fixtures/real}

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
