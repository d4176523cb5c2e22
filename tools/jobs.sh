# Sourced by tools/test.sh and tools/play.sh: build_jobs prints how many jobs to run, JOBS when it
# is set (a whole number from 1), else every core.
build_jobs() {
    local jobs=${JOBS:-}
    if [ -z "$jobs" ]; then
        nproc
    elif [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
        echo "$jobs"
    else
        echo "JOBS wants a whole number from 1, not '$jobs'" >&2
        exit 2
    fi
}
