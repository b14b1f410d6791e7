#!/usr/bin/env bash
# A whole attempt in the real program with the right mouse button: holding it on "ため" charges,
# letting go throws, the attempt ends with "リトライ", and clicking that starts the next one.
exe=$1
source "$(dirname "$0")/xsession.sh"

start_x
make_scratch "$exe"
start_game
read -r _ _ _ height < <(client "$window")
py=$((height - 313)) # the playfield's top, under the menu bar

# colour X Y: the colour of a playfield pixel, as RRGGBB.
colour() {
    import -window "$window" shot.png
    convert shot.png -format "%[hex:u.p{$1,$(($py + $2))}]" info:- | cut -c1-6
}
# wait_colour X Y [!]RRGGBB: waits up to 10 s for the pixel to become (or stop being) the colour.
wait_colour() {
    local i got
    for i in $(seq 50); do
        got=$(colour "$1" "$2")
        if [[ "$3" == !* ]]; then
            [[ "$got" != "${3#!}" ]] && return 0
        else
            [[ "$got" == "$3" ]] && return 0
        fi
        sleep 0.2
    done
    echo "FAIL: pixel $1,$2 is $got, waited for $3" >&2
    return 1
}

# The retry button covers 200,120 to 369,193; until it shows, its middle is the white playfield.
[[ "$(colour 230 156)" == "FFFFFF" ]] || { echo "FAIL: retry button shown at the start" >&2; exit 1; }
xdotool mousemove --window "$window" 485 $((py + 60)) mousedown 3
sleep 0.25
xdotool mouseup 3
wait_colour 230 156 '!FFFFFF'
echo "the attempt ended with the retry button"
[[ "$(colour 536 250)" == "FF0000" ]] || { echo "FAIL: the gauge did not grow" >&2; exit 1; }

xdotool mousemove --window "$window" 230 $((py + 156)) click 1
wait_colour 230 156 FFFFFF
[[ "$(colour 536 250)" == "FFFFFF" ]] || { echo "FAIL: the gauge was not put back" >&2; exit 1; }
echo "retry started the next attempt"
end_game
