#!/usr/bin/env bash
# What docks and task switchers see: an ASCII WM_CLASS on every window of the game (instance
# gerapon), the title ゲラポン, and the whole icon set, 16 to 256 pixels.
exe=$1
source "$(dirname "$0")/xsession.sh"

# icon_sizes ID: the sizes of the pictures in the window's _NET_WM_ICON, "16x16 22x22 ...".
icon_sizes() {
    xprop -len 4000000 -id "$1" _NET_WM_ICON | grep -a -o 'Icon ([0-9]* x [0-9]*)' |
        sed 's/Icon (\([0-9]*\) x \([0-9]*\))/\1x\2/' | tr '\n' ' ' | sed 's/ $//'
}

start_x
make_scratch "$exe"
start_game
framed "$window"
class=$(xprop -id "$window" WM_CLASS)
[[ "$class" == 'WM_CLASS(STRING) = "gerapon", "Gerapon"' ]] || fail "main window: $class"
[[ "$(xdotool getwindowname "$window")" == ゲラポン ]] || fail "title $(xdotool getwindowname "$window")"
sizes=$(icon_sizes "$window")
[[ "$sizes" == "16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256" ]] ||
    fail "icon sizes '$sizes'"
echo "main window: $class, title ゲラポン, icons $sizes"

about=$(open_help "$window" a ゲラポンのﾊﾞｰｼﾞｮﾝ情報) || fatal "no About box"
class=$(xprop -id "$about" WM_CLASS)
[[ "$class" == 'WM_CLASS(STRING) = "gerapon", "Gerapon"' ]] || fail "About box: $class"
echo "About box: $class"
xdotool windowactivate --sync "$about" key Return
end_game || fail "the game did not end cleanly"
