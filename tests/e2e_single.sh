#!/usr/bin/env bash
# One copy per folder in the real program: a second start in the folder of a running game shows
# a box, touches no file and ends when the box is closed, while the first plays on with its record;
# a copy that was killed does not keep the next start out.
exe=$1
source "$(dirname "$0")/xsession.sh"
# snapshot: every file in the scratch folder but the console logs, with its bytes' checksum,
# inode and time of change.
snapshot() {
    (cd "$scratch" && find . -type f ! -name '*.txt' -printf '%p %i %C@ ' -exec md5sum {} \; | sort)
}

start_x
make_scratch "$exe"
printf '\x07\0\0\0' >"$scratch/Best.dat"
start_game
first=$game first_window=$window
no_box "$first" || fatal "the first copy showed a box"
[[ -f gerapon.lock ]] || fatal "the first copy holds no gerapon.lock"
before=$(snapshot)

./gerapon 2>second.txt &
second=$!
x_pids+=("$second")
box=$(poll_output 15 windows_of "$second" DIALOG) || fatal "the second copy showed no box"
[[ $(xdotool getwindowname "$box") == ゲラポン ]] || fatal "the box is titled $(xdotool getwindowname "$box")"
[[ -z "$(windows_of "$second" NORMAL)" ]] || fatal "the second copy opened a main window"
echo "the second copy showed its box"
[[ "$(snapshot)" == "$before" ]] || fatal "files changed while the box was up: $(diff <(echo "$before") <(snapshot))"
xdotool windowactivate --sync "$box" key Return
status=0
wait_exit "$second" || status=$?
[[ $status -eq 1 ]] || fatal "the second copy ended with status $status, not 1"
[[ "$(snapshot)" == "$before" ]] || fatal "files changed: $(diff <(echo "$before") <(snapshot))"
echo "the second copy ended with status 1 and touched no file"

# The first plays on: its record is its own and it still writes it.
kill -0 "$first" || fatal "the first copy ended"
[[ $(od -An -tx1 Best.dat) == " 07 00 00 00" ]] || fatal "the record changed: $(od -An -tx1 Best.dat)"
reset_record "$first_window" || fatal "the first copy's menu did not answer"
poll 5 bash -c '[[ $(od -An -tx1 Best.dat) == " 00 00 00 00" ]]' || fatal "the first copy did not write its record"
end_game || fatal "the first copy did not end cleanly"
[[ ! -e gerapon.lock ]] || fatal "gerapon.lock left after a clean end"
echo "the first copy kept its record, wrote it and ended cleanly"

# Killed, as in a crash: the lock stays behind, and the next start takes it over.
start_game
kill -9 "$game"
wait "$game" 2>/dev/null || true
[[ -f gerapon.lock ]] || fatal "no lock left by the killed copy"
start_game
[[ -n "$(windows_of "$game" NORMAL)" ]] || fatal "the start after a crash showed no main window"
no_box "$game" || fatal "the start after a crash showed a box"
end_game
echo "a lock left by a killed copy did not keep the next start out"

# A FIFO named gerapon.lock would hold a start that reads it up for ever: it is left as it is, and
# the lock is taken in the player's state folder instead, where a second copy meets it.
export XDG_STATE_HOME=$scratch/state
rm -f gerapon.lock
mkfifo gerapon.lock
start_game
no_box "$game" || fatal "a box at the start: $(cat "$game_log")"
[[ -n $(find "$XDG_STATE_HOME/gerapon" -name 'folder-*.lock') ]] || fatal "no lock in the state folder"
./gerapon 2>second.txt &
second=$!
x_pids+=("$second")
box=$(poll_output 15 windows_of "$second" DIALOG) || fatal "the second copy showed no box"
xdotool windowactivate --sync "$box" key Return
status=0
wait_exit "$second" || status=$?
[[ $status -eq 1 ]] || fatal "the second copy ended with status $status, not 1"
[[ -p gerapon.lock ]] || fatal "the FIFO named gerapon.lock was replaced"
end_game || fatal "the game with a FIFO for a lock did not end cleanly"
[[ -p gerapon.lock ]] || fatal "the FIFO named gerapon.lock was removed at the end"
[[ -z $(find "$XDG_STATE_HOME/gerapon" -name 'folder-*.lock') ]] || fatal "the state folder's lock stayed"
echo "a FIFO named gerapon.lock: left in place, the lock taken in the state folder"
