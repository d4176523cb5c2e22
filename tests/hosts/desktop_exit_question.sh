#!/usr/bin/env bash
# The drawn exit question in the real window, answered through real X input (XTEST, via xdotool):
#   desktop_exit_question.sh GAME OUT mouse   Escape shows the question; Escape keeps playing;
#                                             a click on "keep playing" keeps the game; a click on
#                                             "leave" quits with exit code 0
#   desktop_exit_question.sh GAME OUT keys    with --kiosk, by keys only: M mutes the game (kept
#                                             in the settings store), Escape shows the question,
#                                             Right moves to "leave", Return asks the parental
#                                             gate, the number row rolled (1234567890) and a
#                                             wrong answer keep the game, and after leave again
#                                             the asked number typed passes the gate and quits
# Run under xvfb-run. OUT gets the game's log and question.png, the window's last frame (the
# question, as the player left it).
set -euo pipefail
# shellcheck source=SCRIPTDIR/desktop_window.sh
source "$(dirname "$0")/desktop_window.sh"
game=$1 out=$2 mode=$3
options=(--size 480x720 --data "$out/data" --selftest-shot "$out/question.png")
[ "$mode" = keys ] && options+=(--kiosk)
start_game "$game" "$out" "${options[@]}"
# Waits up to 10 s for the N-th line of the log matching a pattern.
wait_log() {
    local pattern=$1 count=${2:-1}
    for _ in $(seq 100); do
        [ "$(grep -c -- "$pattern" "$log" || true)" -ge "$count" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for '$pattern'"
        sleep 0.1
    done
    fail "no '$pattern' (x$count) in the log"
}
focus_window
sleep 1.5   # the title drops in

# Clicks the button named in the last "shown" line: keep or leave.
click() { click_at "$(question_button "$1")"; }

if [ "$mode" = mouse ]; then
    xdotool key Escape
    wait_log "exit question: shown" 1
    xdotool key Escape
    wait_log "exit question: keep playing" 1
    sleep 0.5
    alive "Escape on the question quit the game"

    xdotool key Escape
    wait_log "exit question: shown" 2
    click keep
    wait_log "exit question: keep playing" 2
    sleep 0.5
    alive "keep playing quit the game"

    xdotool key Escape
    wait_log "exit question: shown" 3
    sleep 0.5
    click leave
else
    xdotool key m
    xdotool key Escape
    wait_log "exit question: shown" 1
    xdotool key Right
    sleep 0.3
    xdotool key Return
    wait_log "parent gate: shown" 1
    # A hand rolled along the number row.
    xdotool key 1 2 3 4 5 6 7 8 9 0
    wait_log "parent gate: failed" 1
    sleep 0.5
    alive "the number row passed the parental gate"
    xdotool key Escape
    wait_log "parent gate: cancelled" 1
    xdotool key Escape
    wait_log "exit question: shown" 2
    xdotool key Right
    sleep 0.3
    xdotool key Return
    wait_log "parent gate: shown" 2
    # The grown-up reads the question (the log names its answer) and types it.
    answer=$(grep "parent gate: question" "$log" | tail -1 | sed -E 's/.*question ([0-9]+).*/\1/')
    # shellcheck disable=SC2046
    xdotool key --delay 150 $(sed -E 's/(.)/\1 /g' <<<"$answer")
fi
wait_exit
cat "$log"
grep -q "exit question: leave" "$log" || fail "no leave in the log"
[ "$status" -eq 0 ] || fail "exit code $status after leave"
if [ "$mode" = keys ]; then
    grep -q "PocketClinic_Sound_Muted.*1" "$out/data/settings.txt" || fail "M did not mute the game: $(cat "$out/data/settings.txt")"
fi
echo "exit question ($mode): passed"
