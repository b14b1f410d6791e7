#!/usr/bin/env bash
# The real program starts in a folder of its own, shows its window and closes cleanly.
exe=$1
source "$(dirname "$0")/xsession.sh"

start_x
make_scratch "$exe"
cd "$scratch"
./gerapon 2>stderr.txt &
game=$!
x_pids+=($game)
window=$(wait_window ゲラポン)
close_window "$window"
status=0
wait_exit "$game" || status=$?
if [[ $status -ne 0 ]]; then
    echo "gerapon ended with status $status" >&2
    cat stderr.txt >&2
    exit 1
fi
echo "window appeared and closed cleanly"
