# The start and the end the desktop window tests share (sourced, not run): the game in the
# background with its log, its window found on the X server that xvfb-run gave the test, real X
# input through xdotool, and a failure that shows the log.
#   source desktop_window.sh
#   start_game GAME OUT ARG...   empties OUT, starts GAME ARG... with its log in $log (pid in $pid)
#                                and waits up to 20 s for its window ($window)
#   focus_window [--may-fail]    gives the window the keyboard; fails if X refuses, unless
#                                --may-fail (then the test goes on with the focus X left)
#   fail MESSAGE, alive MESSAGE  fail with the log; fail unless the game still runs
#   click_at "X Y"               a left click at window pixels X, Y
#   question_button keep|leave   "X Y" of that button in the last "exit question: shown" line
#   wait_exit                    waits up to 10 s for the game to quit; its exit code in $status
# shellcheck shell=bash disable=SC2034  # log, pid, window, status: for the sourcing script

fail() {
    echo "FAIL: $*"
    echo "--- game log"
    cat "$log"
    kill "$pid" 2>/dev/null || true
    exit 1
}

alive() { kill -0 "$pid" 2>/dev/null || fail "$1"; }

start_game() {
    local game=$1 out=$2
    shift 2
    [ -n "${DISPLAY:-}" ] || { echo "FAIL: no X display; run this under xvfb-run"; exit 1; }
    rm -rf "$out"
    mkdir -p "$out"
    log=$out/log
    "$game" "$@" >"$log" 2>&1 &
    pid=$!
    # A test that stops early (set -e) leaves no game behind on the display.
    trap 'kill "$pid" 2>/dev/null || true' EXIT
    window=$(timeout 20 xdotool search --sync --class pocket-clinic | head -1 || true)
    [ -n "$window" ] || fail "no window"
}

focus_window() {
    if [ "${1:-}" = --may-fail ]; then
        xdotool windowfocus --sync "$window" || true
    else
        xdotool windowfocus --sync "$window" || fail "the window cannot take the keyboard"
    fi
}

click_at() {
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $1
    sleep 0.2
    xdotool click 1
}

question_button() {
    local line
    line=$(grep "exit question: shown" "$log" | tail -1)
    case $1 in
        keep) sed -E 's/.*keep playing at ([0-9]+),([0-9]+).*/\1 \2/' <<<"$line" ;;
        leave) sed -E 's/.*leave at ([0-9]+),([0-9]+).*/\1 \2/' <<<"$line" ;;
    esac
}

wait_exit() {
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "leave did not quit"
    status=0
    wait "$pid" || status=$?
    trap - EXIT
}
