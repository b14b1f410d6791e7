#!/usr/bin/env bash
# A whole attempt in the real program with the right mouse button: holding it on "ため" charges,
# letting go throws, the attempt ends with "リトライ", and clicking that starts the next one.
exe=$1
source "$(dirname "$0")/xsession.sh"

start_x
make_scratch "$exe"
start_game
# The retry button covers 200,120 to 369,193; until it shows, its middle is the white playfield.
[[ "$(colour "$window" 230 156)" == "FFFFFF" ]] || fatal "retry button shown at the start"
throw_ball "$window" 3 || fatal "the attempt did not end with the retry button"
echo "the attempt ended with the retry button"
[[ "$(colour "$window" 536 250)" == "FF0000" ]] || fatal "the gauge did not grow"

read -r _ _ _ height < <(client "$window")
xdotool mousemove --window "$window" 230 $((height - 313 + 156)) click 1
wait_colour "$window" 230 156 FFFFFF || fatal "retry did not clear the playfield"
[[ "$(colour "$window" 536 250)" == "FFFFFF" ]] || fatal "the gauge was not put back"
echo "retry started the next attempt"
end_game
