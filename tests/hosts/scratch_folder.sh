#!/usr/bin/env bash
# The headless run's scratch folder leaves nothing behind:
#   scratch_folder.sh GAME OUT   with TMPDIR=OUT/tmp: a normal run, one ended by SIGTERM and one by
#                                SIGINT leave no folder; a run's start sweeps the folder of a dead
#                                process and an old unnamed one, and keeps a live process's, a
#                                fresh unnamed one and anything else
set -euo pipefail
game=$1 out=$2
rm -rf "$out"
mkdir -p "$out/tmp"
export TMPDIR=$out/tmp
fail() { echo "FAIL: $*"; ls -la "$TMPDIR"; exit 1; }
left() { find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'pocket-clinic-*' | wc -l; }

"$game" --headless --frames 5 >"$out/normal.log" 2>&1 || { cat "$out/normal.log"; fail "a normal run failed"; }
[ "$(left)" -eq 0 ] || fail "a normal run left its folder"

for sig in TERM INT; do
    "$game" --headless --frames 1000000 >"$out/$sig.log" 2>&1 &
    pid=$!
    for _ in $(seq 200); do
        [ -n "$(find "$TMPDIR" -maxdepth 1 -name "pocket-clinic-$pid-*")" ] && break
        sleep 0.05
    done
    [ -n "$(find "$TMPDIR" -maxdepth 1 -name "pocket-clinic-$pid-*")" ] || fail "no folder of $pid"
    sleep 0.5 # into the frame loop, with the GL driver's threads running
    kill -"$sig" "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -ne 0 ] || fail "SIG$sig: exit code 0"
    [ "$(left)" -eq 0 ] || fail "SIG$sig left the folder"
done

# A process that has ended, and one that lives while the sweep runs.
sh -c 'exit 0' &
dead=$!
wait "$dead"
sleep 1000 &
live=$!
trap 'kill $live 2>/dev/null || true' EXIT
mkdir -p "$TMPDIR/pocket-clinic-$dead-abcdef/data" "$TMPDIR/pocket-clinic-$live-abcdef" \
         "$TMPDIR/pocket-clinic-Ab12Cd" "$TMPDIR/pocket-clinic-Zz98Yy" "$TMPDIR/pocket-clinic-notes"
touch "$TMPDIR/pocket-clinic-$dead-abcdef/data/settings.txt"
touch -d '2 days ago' "$TMPDIR/pocket-clinic-Ab12Cd"
"$game" --headless --frames 5 >"$out/sweep.log" 2>&1 || { cat "$out/sweep.log"; fail "the sweeping run failed"; }
[ ! -e "$TMPDIR/pocket-clinic-$dead-abcdef" ] || fail "the dead process's folder stays"
[ ! -e "$TMPDIR/pocket-clinic-Ab12Cd" ] || fail "the old unnamed folder stays"
for kept in "pocket-clinic-$live-abcdef" pocket-clinic-Zz98Yy pocket-clinic-notes; do
    [ -d "$TMPDIR/$kept" ] || fail "$kept was swept"
done
echo "scratch folder: passed"
