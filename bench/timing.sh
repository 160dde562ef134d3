# Shared by the comparison scripts: sourced, not run.

# Seconds (with nanoseconds) that one command takes; output and exit status do not matter here (the reference
# programs fail on some files and go on with the rest), except that a program that could not be started stops the
# calling script.
seconds_of() {
    local start end status=0
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || status=$?
    end=$(date +%s%N)
    if ((status == 126 || status == 127)); then
        echo "$(basename "$0" .sh): could not start $1" >&2
        exit 2
    fi
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

# The fastest of $rounds runs of one command.
fastest_of() {
    local best="" t
    for ((r = 0; r < rounds; r++)); do
        t=$(seconds_of "$@")
        if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}
