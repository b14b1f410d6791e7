#!/usr/bin/env bash
# A box raised while a window is being created comes first: with Best.dat missing the box
# opens before the main window, and with Readme.txt missing before the Readme viewer; each
# window appears once its box is dismissed. The reset box's buttons stand in the order the
# desktop gives a yes and a no, each answering as its text says.
exe=$1
source "$(dirname "$0")/xsession.sh"

start_x 1024x768
make_scratch "$exe"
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

start_case "Best.dat missing"
rm -f "$scratch/Best.dat"
cd "$scratch"
game_log=$scratch/stderr.txt
./gerapon 2>"$game_log" &
game=$!
x_pids+=("$game")
box=$(poll_output 15 boxes "$game") || fail "no box"
sleep 0.5 # the window, were it coming with the box, would be up by now
echo "$case_name, with the box open: $(on_screen | paste -sd ';')"
[[ -z "$(windows_of "$game" NORMAL)" ]] && echo "ok   $case_name: no main window behind the box" ||
    fail "the main window shows behind the box"
[[ -n $box ]] && dismiss "$box"
window=$(poll_output 10 windows_of "$game" NORMAL) || fail "no main window after the box"
echo "$case_name, after the box: $(on_screen | paste -sd ';')"
[[ -n $window ]] && { framed "$window"; centred "$window" || fail "not centred"; }
end_game || fail "the game did not end cleanly"

start_case "Readme.txt missing"
cp -a "$(dirname "$exe")/Best.dat" "$scratch/Best.dat"
rm -f "$scratch/Readme.txt"
start_game
framed "$window"
box=
help_item "$window" r && box=$(poll_output 20 boxes "$game")
[[ -n $box ]] || fail "no box from the help menu"
sleep 0.5
echo "$case_name, with the box open: $(on_screen | paste -sd ';')"
visible ゲラポンのReadme && fail "the viewer shows behind the box" ||
    echo "ok   $case_name: no viewer behind the box"
[[ -n $box ]] && dismiss "$box"
viewer=$(wait_window ゲラポンのReadme 10) || fail "no viewer after the box"
echo "$case_name, after the box: $(on_screen | paste -sd ';')"
[[ -n $viewer ]] && xdotool windowactivate --sync "$viewer" key Return
poll 5 bash -c '! xdotool search --onlyvisible --name "^ゲラポンのReadme\$" >/dev/null 2>&1' ||
    fail "the viewer did not close"
end_game || fail "the game did not end cleanly"

# The reset box's buttons as they stand on the screen, found in a picture of the box: the lowest
# rows with long dark lines across are the bottom edges of their bevels. A desktop that puts
# yes first (as Windows does, and KDE, and Qt wherever it knows no other) shows はい on the left;
# GNOME puts it on the right. Each button is clicked in turn, and Enter and Escape pressed: the
# record is written back to 4 before each answer, so a reset shows as a record of 0.
#
# button_row ID: "Y X..." a row inside the box's buttons and the middle of each, left to right.
button_row() {
    import -window "$1" "$scratch/box.png"
    convert "$scratch/box.png" -colorspace gray -threshold 55% txt:- | awk -F'[,: ]+' '
        function finish() {
            if (run >= 20) mids = mids " " int(start + run / 2)
            if (mids != "") last = (y - 6) mids
        }
        /^#/ { next }
        $2 != y { finish(); y = $2; run = 0; mids = "" }
        index($0, "#000000") { if (!run) start = $1; run++; next }
        { if (run >= 20) mids = mids " " int(start + run / 2); run = 0 }
        END { finish(); print last }'
}
no_confirm_box() {
    ! xdotool search --onlyvisible --name '^確認$' >/dev/null 2>&1
}
# answered: what the last box answered, judged by the record.
answered() {
    [[ "$(od -An -tx1 "$scratch/Best.dat" | tr -d ' \n')" == 00000000 ]] && echo yes || echo no
}
for desktop in "" GNOME; do
    start_case "the reset box's buttons on ${desktop:-openbox alone}"
    XDG_CURRENT_DESKTOP=$desktop start_game
    framed "$window"
    answers= previous=
    for how in left right Return Escape; do
        xdotool windowactivate --sync "$window" mousemove --window "$window" 40 10 click 1
        box=$(wait_window 確認 5) || { fail "no reset box"; break; }
        # Handlers never overlap: with the box open, the last answer has been acted on.
        [[ -n $previous ]] && answers+="$previous:$(answered) "
        printf '\004\000\000\000' >"$scratch/Best.dat"
        if [[ $how == left || $how == right ]]; then
            read -r y buttons < <(button_row "$box")
            read -r -a xs <<<"$buttons"
            [[ ${#xs[@]} -eq 2 ]] || { fail "${#xs[@]} buttons found in the box"; break; }
            x=${xs[0]}
            [[ $how == right ]] && x=${xs[1]}
            xdotool windowactivate --sync "$box" mousemove --window "$box" "$x" "$y" click 1
        else
            xdotool windowactivate --sync "$box" key "$how"
        fi
        poll 5 no_confirm_box || { fail "the box did not close on $how"; break; }
        previous=$how
    done
    end_game || fail "the game did not end cleanly"
    answers+="$previous:$(answered)"
    expected="left:yes right:no Return:yes Escape:no"
    [[ $desktop == GNOME ]] && expected="left:no right:yes Return:yes Escape:no"
    [[ $answers == "$expected" ]] && echo "ok   $case_name: $answers" ||
        fail "answered $answers, not $expected"
done
