#!/usr/bin/env bash
# Under Xfce's window manager: four starts keep the same size, centred; a saved maximized state,
# which xfwm4 refuses for a window without a maximize box, gives a normal window at the saved
# normal size, and the next save writes state 0.
exe=$1
source "$(dirname "$0")/xsession.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# saved: the saved placement string.
saved() {
    sed -n 's/^Form1\.Bounds=//p' "$scratch/gerapon.ini"
}

# outer_size ID: the outer frame's size, "W H".
outer_size() {
    local w h l r t b
    read -r _ _ w h < <(client "$1")
    read -r l r t b < <(frame "$1")
    echo "$((w + l + r)) $((h + t + b))"
}

start_x 1024x768 dbus-run-session -- xfwm4 --compositor=off --sm-client-disable
make_scratch "$exe"

sizes=()
for run in 1 2 3 4; do
    start_game
    framed "$window"
    read -r _ _ w h < <(client "$window")
    sizes+=("${w}x$h")
    [[ $run -eq 1 ]] && first="$w $h"
    [[ "$w $h" == "$first" ]] || fail "start $run: client $w x $h, first was $first"
    centred "$window" || fail "start $run: not centred"
    end_game
done
echo "xfwm4: client sizes over four starts ${sizes[*]}; saved $(saved)"

printf '[Bounds]\nForm1.Bounds=2,-1,-1,-1,-1,10,20,610,420\n' >"$scratch/gerapon.ini"
start_game
framed "$window"
# The window is shown again without the state it was refused.
poll 5 bash -c "! xprop -id $window _NET_WM_STATE | grep -q MAXIMIZED" ||
    fail "still listed maximized: $(xprop -id "$window" _NET_WM_STATE)"
poll 5 bash -c "xwininfo -id $window | grep -q 'Map State: IsViewable'" || fail "not shown again"
framed "$window"
[[ "$(outer_size "$window")" == "600 400" ]] ||
    fail "refused maximized: the frame is $(outer_size "$window"), not the saved 600 400"
centred "$window" || fail "refused maximized: not centred"
end_game
[[ "$(saved)" =~ ^0,-1,-1,-1,-1,[0-9]+,[0-9]+,[0-9]+,[0-9]+$ ]] || fail "then saved '$(saved)'"
IFS=, read -r _ _ _ _ _ l t r b <<<"$(saved)"
[[ "$((r - l)) $((b - t))" == "600 400" ]] || fail "then saved '$(saved)', not 600 x 400"
echo "xfwm4 refused a saved maximized state: a normal 600 x 400 window, then saved $(saved)"
