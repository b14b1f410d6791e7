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
# pixel NAME X Y EXPECTED: playfield coordinates, colour as #RRGGBB
pixel() {
    local got
    got=$(convert shot.png -format "%[hex:u.p{$(($px + $2)),$(($py + $3))}]" info:- | cut -c1-6)
    if [[ "#$got" != "$4" ]]; then
        fail "$1 at $2,$3: #$got, expected $4"
    else
        echo "ok   $1 at $2,$3: $4"
    fi
}
# The playfield is exactly 313 rows: its top row is white and the row above is the menu bar.
pixel "playfield's top row" 200 0 "#FFFFFF"
above=$(convert shot.png -format "%[hex:u.p{200,$((py - 1))}]" info:- | cut -c1-6)
if [[ "$above" == "FFFFFF" ]]; then
    fail "the row above the playfield is white: the playfield is taller than 313"
else
    echo "ok   menu bar above the playfield: #$above"
fi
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
    fail "streak label: only $red red pixels"
else
    echo "ok   streak label: $red red pixels"
fi

# Where each label's ink lies, in playfield coordinates: from the top of its box at 24, 32 and
# 40, 8, no lower.
ink_box() { # X Y W H: the bounding box of the pixels that are not white inside the rectangle
    convert shot.png -crop "$3x$4+$((px + $1))+$((py + $2))" +repage -fuzz 3% -fill white \
        -opaque white -format "%@" info:- |
        tr 'x+' '  ' | awk -v x="$1" -v y="$2" '{print $1, $2, $3 + x, $4 + y}'
}
read -r w h x y < <(ink_box 0 30 250 40)
echo "streak label ink: ${w} x ${h} at $x,$y"
[[ $y -eq 32 ]] || fail "streak label ink starts at row $y, not 32"
read -r w h x y < <(ink_box 0 0 250 31)
echo "best label ink: ${w} x ${h} at $x,$y"
[[ $y -eq 8 ]] || fail "best label ink starts at row $y, not 8"

# The gauge is one pixel high until the charge button is held; hold it and look inside.
xdotool mousemove --window "$window" $((px + 485)) $((py + 60)) mousedown 1
sleep 0.4
xdotool mouseup 1
import -window "$window" shot.png
pixel "gauge" 536 280 "#FF0000"
pixel "gauge" 536 250 "#FF0000"

end_game || fail "the game did not end cleanly"
