#!/usr/bin/env bash
# Files a player can break, in the real program. Something other than a regular file where
# Best.dat, Readme.txt or a picture should be, or a Readme far larger than the viewer shows, is
# refused at once with a box naming it, the game goes on and the file is left as it was; a box raised while
# "ため" is held opens only once it is let go, so the release still throws.
exe=$1
source "$(dirname "$0")/xsession.sh"

start_x

# role ID: "main" for the main window, "box" for a message box, nothing for anything else (a
# menu, which the window manager leaves alone, or a window already gone). Told by the window's
# type, as a box's width depends on its text.
role() {
    popup "$1" && return 0
    case $(xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null) in
    *"= _NET_WM_WINDOW_TYPE_NORMAL"*) echo main ;;
    *"= _NET_WM_WINDOW_TYPE_DIALOG"*) echo box ;;
    esac
}
# The shown windows titled like the game: the main window and its error boxes.
titled() {
    local id
    for id in $(xdotool search --onlyvisible --name '^ゲラポン$' 2>/dev/null); do
        [[ -n $(role "$id") ]] && echo "$id"
    done
    return 0
}
shown() {
    [[ $(titled | wc -l) -eq $1 ]]
}
# find_main: sets `window` to the main window and `box` to any box.
find_main() {
    local id
    window= box=
    for id in $(xdotool search --onlyvisible --name '^ゲラポン$' 2>/dev/null); do
        case $(role "$id") in
        main) window=$id ;;
        box) box=$id ;;
        esac
    done
    [[ -n $window ]]
}
# close_box: Enter on the error box; waits until it has gone.
close_box() {
    find_main
    [[ -n $box ]] || { fail "no error box to close"; return; }
    xdotool windowactivate --sync "$box" key Return
    poll 15 shown 1 || fail "the error box did not close"
}
# said MESSAGE: whether the game reported that message (each box also goes to stderr).
said() {
    grep -qF "$1" "$scratch/stderr.txt" || fail "never reported '$1'; stderr: $(cat "$scratch/stderr.txt")"
}
retry_shown() {
    [[ "$(colour "$window" 230 156)" != "FFFFFF" ]]
}

# start_broken SETUP...: a fresh scratch copy broken by SETUP, then the game started in it.
start_broken() {
    make_scratch "$exe"
    cd "$scratch"
    "$@"
    game_log=$scratch/stderr.txt
    ./gerapon 2>"$game_log" &
    game=$!
    x_pids+=("$game")
}
# begin SETUP...: start_broken, then fails when no main window shows within 15 s (a blocking
# open would keep it from ever showing).
begin() {
    start_broken "$@"
    poll 15 find_main
}
finish() {
    end_game || fail "the game did not end cleanly"
}

# Best.dat that is no regular file: refused at start-up with a box before the main window
# shows (a blocking open would keep both from ever showing), then the game plays on, and the
# file is left as it was.
record_case() {
    local setup=$1 check=$2 first
    start_case "Best.dat, $3"
    start_broken bash -c "$setup"
    poll 15 shown 1 || { fail "no error box: start-up blocked"; return; }
    find_main && fail "the main window showed before the box"
    said "$scratch/Best.dat を開けません: 通常のファイルではありません"
    first=$(titled | head -n 1)
    xdotool windowactivate --sync "$first" key Return
    poll 15 find_main || { fail "no main window after the box"; return; }
    shown 1 || fail "the error box did not close"
    bash -c "$check" || fail "Best.dat was changed"
    finish
    echo "done $case_name"
}
record_case "rm Best.dat && mkfifo Best.dat" "[[ -p Best.dat ]]" "a FIFO"
record_case "rm Best.dat && ln -s /dev/zero Best.dat" \
    "[[ -L Best.dat && \$(readlink Best.dat) == /dev/zero ]]" "a link to a device"

# A Readme.txt the viewer must not wait on: it opens at once with a box, and the game is still
# there behind it.
readme_case() {
    local setup=$1 check=$2 message=$3
    start_case "Readme.txt, $4"
    begin bash -c "$setup" || { fail "no window"; return; }
    help_item "$window" r || { fail "no help menu"; finish; return; }
    poll 20 shown 2 || fail "no error box: the viewer is stuck opening the file"
    said "$scratch/Readme.txt $message"
    close_box
    viewer=$(wait_window "ゲラポンのReadme" 20) || fail "no viewer"
    [[ -n $viewer ]] && xdotool windowactivate --sync "$viewer" key Return
    bash -c "$check" || fail "Readme.txt was changed"
    finish
    echo "done $case_name"
}
readme_case "rm Readme.txt && mkfifo Readme.txt" "[[ -p Readme.txt ]]" \
    "を開けません: 通常のファイルではありません" "a FIFO"
readme_case "truncate -s 100M Readme.txt" "[[ \$(stat -c %s Readme.txt) == 104857600 ]]" \
    "を最後まで表示できません: 空白も改行もない部分が長すぎます（65,536 文字まで）" "100 MB"

# A broken Tame.bmp while "ため" is held: no box until the button is let go, then the throw.
start_case "Tame.bmp broken while charging"
if begin bash -c "echo not a bitmap >Tame.bmp"; then
    read -r _ _ _ height < <(client "$window")
    xdotool mousemove --window "$window" 485 $((height - 313 + 60)) mousedown 1
    sleep 0.4
    shown 1 || fail "a box opened while the button was held"
    xdotool mouseup 1
    poll 5 shown 2 || fail "no error box after the release"
    said "画像 $scratch/Tame.bmp を読み込めません: 正しいビットマップではありません"
    close_box
    poll 10 retry_shown || fail "the release was lost: no throw, no retry button"
    finish
else
    fail "no window"
fi
echo "done $case_name"

# Minimized while "ため" is held: the release is taken then, though the button is still down. The
# box held meanwhile opens, and the ball is thrown with the power charged so far.
start_case "minimized while charging"
if begin bash -c "echo not a bitmap >Tame.bmp"; then
    main=$window
    read -r _ _ _ height < <(client "$main")
    xdotool mousemove --window "$main" 485 $((height - 313 + 60)) mousedown 1
    sleep 0.3
    shown 1 || fail "a box opened while the button was held"
    xdotool windowminimize "$main"
    box_up() { find_main || true; [[ -n $box ]]; }
    poll 5 box_up || fail "the held box did not open when the window was minimized"
    said "画像 $scratch/Tame.bmp を読み込めません: 正しいビットマップではありません"
    [[ -n $box ]] && xdotool windowactivate --sync "$box" key Return
    sleep 2.5 # the throw and the flight, with the button still down
    xdotool windowactivate --sync "$main"
    window=$main
    poll 10 retry_shown || fail "no throw before the button was let go: the release was lost"
    xdotool mouseup 1
    finish
else
    fail "no window"
fi
echo "done $case_name"

# Run by root in a player's folder where the player planted Best.dat and gerapon.ini as links to
# root's own files: nothing is written through them. The game says so at start (gerapon.ini),
# before its window shows, and at the reset (Best.dat), naming each file.
start_case "another user's links, the game run by root"
if [[ $(id -u) -ne 0 ]]; then
    echo "skip $case_name: only root can play in another user's folder"
else
    victims=$(scratch_dir)
    printf '\x07\0\0\0' >"$victims/record"
    printf '; root only\n' >"$victims/settings"
    chmod 600 "$victims/record" "$victims/settings"
    plant() {
        rm -f Best.dat
        ln -s "$victims/record" Best.dat
        ln -s "$victims/settings" gerapon.ini
        chown -h 4242:4242 Best.dat gerapon.ini
        chown 4242:4242 .
    }
    start_broken plant
    if poll 15 shown 1; then
        find_main && fail "the main window showed before the box about gerapon.ini"
        said "$scratch/gerapon.ini にはウィンドウの大きさを保存しません: ほかのユーザーのリンクです"
        xdotool windowactivate --sync "$(titled | head -n 1)" key Return
    else
        fail "no box at start about gerapon.ini: start-up blocked"
    fi
    if poll 15 find_main; then
        main=$window
        reset_record "$main" || fail "the menu did not answer"
        poll 10 shown 2 || fail "no box about Best.dat at the reset"
        said "$scratch/Best.dat を書き込めません: ほかのユーザーのリンクです"
        close_box
        window=$main
        finish
        [[ $(od -An -tx1 "$victims/record") == " 07 00 00 00" ]] || fail "root's record was written"
        [[ $(cat "$victims/settings") == "; root only" ]] || fail "root's settings were written"
        [[ -L Best.dat && -L gerapon.ini ]] || fail "the planted links were replaced"
        [[ -z "$(ls -A "$victims" | grep -v -e '^record$' -e '^settings$')" ]] ||
            fail "left beside root's files: $(ls -A "$victims")"
    else
        fail "no window"
    fi
    drop_scratch "$victims"
fi
echo "done $case_name"
