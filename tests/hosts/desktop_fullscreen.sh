#!/usr/bin/env bash
# Fullscreen with no window manager (a bare X server, as a kiosk has), driven through real X input
# (XTEST, via xdotool):
#   desktop_fullscreen.sh GAME OUT   --fullscreen fills the screen; the title's buttons, the four
#                                    patients and the exit question's buttons all lie on the screen
#                                    and answer the mouse; F11 returns to a window of the asked
#                                    size, F11 again fills the screen, and F11 once more returns to
#                                    the same window (place and size); "leave" then quits
# Run under xvfb-run. OUT gets the game's log.
set -euo pipefail
# shellcheck source=SCRIPTDIR/desktop_window.sh
source "$(dirname "$0")/desktop_window.sh"
game=$1 out=$2
places="@play1.png @sound1.png @sound2.png @more1.png #101 #102 #103 #104 #202"
start_game "$game" "$out" --fullscreen --size 480x720 --data "$out/data" --trace-places "$places"
# Waits up to 20 s for a log line matching a pattern after the first N lines (the sanitizer build
# on a busy machine draws a dense window slowly).
wait_log() {
    local pattern=$1 after=${2:-0}
    for _ in $(seq 200); do
        tail -n +"$((after + 1))" "$log" | grep -q -- "$pattern" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for '$pattern'"
        sleep 0.1
    done
    fail "no '$pattern' in the log"
}
lines() { wc -l <"$log"; }
geometry() { xdotool getwindowgeometry "$window" | sed -nE 's/.*Geometry: ([0-9]+x[0-9]+).*/\1/p'; }
position() { xdotool getwindowgeometry "$window" | sed -nE 's/.*Position: ([0-9]+,[0-9]+).*/\1/p'; }
# Where a place is in the last "places:" line, as "X Y"; empty when it is not shown.
place() {
    grep "places: " "$log" | tail -1 | grep -oE -- "$1 at [0-9]+,[0-9]+" | sed -E 's/.* at ([0-9]+),([0-9]+)/\1 \2/'
}
# Fails unless X Y lies inside a W x H window.
inside() {
    local x=$1 y=$2 size=$3 what=$4
    local w=${size%x*} h=${size#*x}
    [ "$x" -ge 0 ] && [ "$x" -lt "$w" ] && [ "$y" -ge 0 ] && [ "$y" -lt "$h" ] || fail "$what at $x,$y is outside $size"
}
# Waits (up to 20 s) until the places stop moving: no new "places:" line for a second, so that a
# slow fade is not taken for a still screen.
settle() {
    local before
    for _ in $(seq 20); do
        before=$(grep -c "places: " "$log" || true)
        sleep 1
        [ "$(grep -c "places: " "$log" || true)" = "$before" ] && return 0
    done
    fail "the places never settled"
}

screen=$(xdotool getdisplaygeometry | tr ' ' x)
focus_window --may-fail

# The title fills the screen, and every button is on it.
sleep 0.5
[ "$(geometry)" = "$screen" ] || fail "--fullscreen: the window is $(geometry), the screen $screen"
wait_log "places: .*@play1.png.*(window $screen)"
settle # the title drops in
for p in @play1.png @sound1.png; do
    xy=$(place "$p")
    [ -n "$xy" ] || fail "no $p on the title"
    inside $xy "$screen" "$p"
done
[ -z "$(place @more1.png)" ] || fail "more apps shows with no maker's page set"
# The sound button answers the mouse: it mutes, and again it plays.
mark=$(lines)
click_at "$(place @sound1.png)"
wait_log "places: .*@sound2.png" "$mark"
mark=$(lines)
click_at "$(place @sound2.png)"
wait_log "places: .*@sound1.png" "$mark"

# The patient choice: all four on the screen; the one on the far right takes the click.
mark=$(lines)
click_at "$(place @play1.png)"
wait_log "places: .*#104" "$mark"
settle
for p in "#101" "#102" "#103" "#104"; do
    xy=$(place "$p")
    [ -n "$xy" ] || fail "no patient $p"
    inside $xy "$screen" "patient $p"
done
mark=$(lines)
click_at "$(place "#104")"
wait_log "places: .*#202" "$mark"
settle # the fade is over: keys reach the examination room

# The exit question on the screen: "keep playing" keeps the game.
mark=$(lines)
xdotool key Escape
wait_log "exit question: shown" "$mark"
keep=$(question_button keep)
leave=$(question_button leave)
inside $keep "$screen" "keep playing"
inside $leave "$screen" "leave"
sleep 0.5
click_at "$keep"
wait_log "exit question: keep playing" "$mark"

# F11: a window of the asked size, laid out for it; F11 twice more: the screen, the same window.
mark=$(lines)
xdotool key F11
wait_log "layout: 480x720" "$mark"
[ "$(geometry)" = 480x720 ] || fail "F11 left a window of $(geometry), not 480x720"
left=$(position)
mark=$(lines)
xdotool key F11
wait_log "layout: $screen" "$mark"
[ "$(geometry)" = "$screen" ] || fail "F11 again: the window is $(geometry), the screen $screen"
mark=$(lines)
xdotool key F11
wait_log "layout: 480x720" "$mark"
[ "$(geometry)" = 480x720 ] && [ "$(position)" = "$left" ] ||
    fail "F11 came back to $(geometry) at $(position), not the window left (480x720 at $left)"

# In the window, "leave" quits.
mark=$(lines)
xdotool key Escape
wait_log "exit question: shown" "$mark"
leave=$(question_button leave)
inside $leave 480x720 "leave in the window"
sleep 0.5
click_at "$leave"
wait_exit
[ "$status" -eq 0 ] || fail "exit code $status after leave"
cat "$log"
echo "desktop fullscreen: passed"
