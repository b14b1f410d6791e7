#!/usr/bin/env bash
# The real program's look: in the first frame a white playfield, the wall and the ground in their
# colours at their places and red text in the streak label; the gauge red once charging.
exe=$1
source "$(dirname "$0")/xsession.sh"

start_x 1024x768
make_scratch "$exe"
start_game
sleep 0.5 # let the first frame be painted
import -window "$window" shot.png

# The playfield is the bottom 313 rows of the window's client area, under the menu bar.
px=0
py=$(($(identify -format %h shot.png) - 313))
failures=0
# pixel NAME X Y EXPECTED: playfield coordinates, colour as #RRGGBB
pixel() {
    local got
    got=$(convert shot.png -format "%[hex:u.p{$(($px + $2)),$(($py + $3))}]" info:- | cut -c1-6)
    if [[ "#$got" != "$4" ]]; then
        echo "FAIL $1 at $2,$3: #$got, expected $4"
        failures=$((failures + 1))
    else
        echo "ok   $1 at $2,$3: $4"
    fi
}
pixel "background" 200 60 "#FFFFFF"
pixel "background" 400 200 "#FFFFFF"
pixel "wall" 284 200 "#808080"
pixel "wall" 284 120 "#808080"
pixel "ground" 100 305 "#800000"
pixel "ground" 400 305 "#800000"

# Red pixels inside the streak label (24, 32; 143 × 27).
red=$(convert shot.png -crop "143x27+$((px + 24))+$((py + 32))" -fuzz 20% -fill black \
    -opaque "#FF0000" -fill white +opaque black -format "%[fx:int(w*h*(1-mean))]" info:-)
if [[ $red -lt 100 ]]; then
    echo "FAIL streak label: only $red red pixels"
    failures=$((failures + 1))
else
    echo "ok   streak label: $red red pixels"
fi

# The gauge is one pixel high until the charge button is held; hold it and look inside.
xdotool mousemove --window "$window" $((px + 485)) $((py + 60)) mousedown 1
sleep 0.4
xdotool mouseup 1
import -window "$window" shot.png
pixel "gauge" 536 280 "#FF0000"
pixel "gauge" 536 250 "#FF0000"

end_game
[[ $failures -eq 0 ]]
