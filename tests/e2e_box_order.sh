#!/usr/bin/env bash
# A box raised while a window is being created comes first: with Best.dat missing the box
# opens before the main window, and with Readme.txt missing before the Readme viewer; each
# window appears once its box is dismissed.
exe=$1
source "$(dirname "$0")/xsession.sh"

start_x 1024x768
make_scratch "$exe"
failures=0
fail() {
    echo "FAIL $case: $*"
    failures=$((failures + 1))
}
# on_screen: the game's visible windows, "title (type)" each.
on_screen() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$game" 2>/dev/null || true); do
        echo "$(xdotool getwindowname "$id") ($(xprop -id "$id" _NET_WM_WINDOW_TYPE |
            sed 's/^[^=]*= _NET_WM_WINDOW_TYPE_\([A-Z_]*\).*/\1/'))"
    done
}
# visible TITLE: whether a window with exactly that title is shown.
visible() {
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}
# dismiss BOX: Enter on the box; waits until it has gone.
dismiss() {
    xdotool windowactivate --sync "$1" key Return
    poll 5 no_box_now || fail "the box did not close"
}
no_box_now() {
    [[ -z "$(boxes "$game")" ]]
}

case="Best.dat missing"
rm -f "$scratch/Best.dat"
cd "$scratch"
game_log=$scratch/stderr.txt
./gerapon 2>"$game_log" &
game=$!
x_pids+=("$game")
box=$(poll_output 15 boxes "$game") || fail "no box"
sleep 0.5 # the window, were it coming with the box, would be up by now
echo "$case, with the box open: $(on_screen | paste -sd ';')"
[[ -z "$(windows_of "$game" NORMAL)" ]] && echo "ok   $case: no main window behind the box" ||
    fail "the main window shows behind the box"
[[ -n $box ]] && dismiss "$box"
window=$(poll_output 10 windows_of "$game" NORMAL) || fail "no main window after the box"
echo "$case, after the box: $(on_screen | paste -sd ';')"
[[ -n $window ]] && { framed "$window"; centred "$window" || fail "not centred"; }
end_game || fail "the game did not end cleanly"

case="Readme.txt missing"
cp -a "$(dirname "$exe")/Best.dat" "$scratch/Best.dat"
rm -f "$scratch/Readme.txt"
start_game
framed "$window"
box=
for attempt in 1 2 3; do
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+h
    sleep 0.3
    xdotool key r
    box=$(poll_output 5 boxes "$game") && break
    xdotool key Escape Escape
done
[[ -n $box ]] || fail "no box from the help menu"
sleep 0.5
echo "$case, with the box open: $(on_screen | paste -sd ';')"
visible ゲラポンのReadme && fail "the viewer shows behind the box" ||
    echo "ok   $case: no viewer behind the box"
[[ -n $box ]] && dismiss "$box"
viewer=$(wait_window ゲラポンのReadme 10) || fail "no viewer after the box"
echo "$case, after the box: $(on_screen | paste -sd ';')"
[[ -n $viewer ]] && xdotool windowactivate --sync "$viewer" key Return
poll 5 bash -c '! xdotool search --onlyvisible --name "^ゲラポンのReadme\$" >/dev/null 2>&1' ||
    fail "the viewer did not close"
end_game || fail "the game did not end cleanly"

[[ $failures -eq 0 ]]
