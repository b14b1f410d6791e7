#!/usr/bin/env bash
# The real program starts in a folder of its own, shows its window and closes cleanly.
exe=$1
source "$(dirname "$0")/xsession.sh"

start_x
make_scratch "$exe"
start_game
end_game
echo "window appeared and closed cleanly"
