#!/usr/bin/env bash
# The player's files in the real program, played as a normal user (tests/support/as-player), whom
# a file's mode binds as root is not: a read-only Best.dat is refused at the start and never
# written, a read-only gerapon.ini is not rewritten at closing; a folder named in Shift_JIS bytes
# plays as any other, lock and placement included; a lock no running copy holds (empty, garbage,
# a link to nothing) does not keep the game out; and without a home folder the Debian launcher's
# game says so in a box.
exe=$1 src=$2
source "$(dirname "$0")/xsession.sh"

as_player=("$src/tests/support/as-player")
start_x
home=$(scratch_dir)
"${as_player[@]}" give "$home"

# play_from DIR: starts the game in DIR as the player, as the desktop would; sets `game`,
# `game_log` and `box` (a box shown before the main window, if any) or `window`.
play_from() {
    start_in "$1" "${as_player[@]}" run env -u XDG_STATE_HOME HOME="$home" \
        XDG_RUNTIME_DIR="$home" ./gerapon
    box= window=
    first_window() {
        box=$(boxes "$game")
        window=$(windows_of "$game" NORMAL)
        [[ -n $box || -n $window ]]
    }
    poll 15 first_window || { fail "the game showed no window: $(cat "$game_log")"; return 1; }
}
# said MESSAGE: whether the game reported that message (each box also goes to stderr).
said() {
    grep -qF "$1" "$game_log" || fail "never said '$1'; it said: $(cat "$game_log")"
}
# dismiss BOX: Enter on the box; waits until it has gone.
dismiss() {
    xdotool windowactivate --sync "$1" key Return
    gone() { [[ -z "$(boxes "$game")" ]]; }
    poll 5 gone || fail "the box did not close"
}
main_window() {
    window=$(poll_output 15 windows_of "$game" NORMAL) || fail "no main window"
    [[ -n $window ]]
}
# fresh_folder [NAME]: a scratch copy of the game, the player's; in a folder of that name (bytes)
# inside it when given. Sets `folder`.
fresh_folder() {
    make_scratch "$exe"
    folder=$scratch
    if [[ -n ${1:-} ]]; then
        folder=$scratch/$1
        mkdir "$folder"
        find "$scratch" -mindepth 1 -maxdepth 1 ! -name "$1" -exec mv -t "$folder" {} +
    fi
    "${as_player[@]}" give "$scratch"
}
record() { od -An -tx1 "$1" | tr -d ' '; }
# second_copy_refused DIR: a second copy started in DIR as the player is told that the game runs
# there already, and ends with status 1 once the box is closed.
second_copy_refused() {
    local second_log second status=0
    second_log=$(scratch_file)
    (cd "$1" && exec "${as_player[@]}" run env -u XDG_STATE_HOME HOME="$home" ./gerapon) \
        2>"$second_log" &
    second=$!
    x_pids+=("$second")
    box=$(poll_output 15 boxes "$second") || fail "the second copy showed no box"
    grep -qF "ゲラポンはこのフォルダーですでに起動しています。" "$second_log" ||
        fail "the second copy said: $(cat "$second_log")"
    [[ -n $box ]] && xdotool windowactivate --sync "$box" key Return
    wait_exit "$second" || status=$?
    [[ $status -eq 1 ]] || fail "the second copy ended with status $status"
}

start_case "a read-only Best.dat"
fresh_folder
printf '\x05\0\0\0' >"$folder/Best.dat"
chmod 444 "$folder/Best.dat"
if play_from "$folder"; then
    [[ -n $box && -z $window ]] || fail "no box before the main window"
    said "$folder/Best.dat を開けません: アクセスが拒否されました"
    [[ -n $box ]] && dismiss "$box"
    if main_window; then
        main=$window
        reset_record "$main" || fail "the menu did not answer"
        box=$(poll_output 10 boxes "$game") || fail "no box at the reset"
        said "$folder/Best.dat を書き込めません: アクセスが拒否されました"
        [[ -n $box ]] && dismiss "$box"
        window=$main
        end_game || fail "the game did not end cleanly"
    fi
fi
[[ $(record "$folder/Best.dat") == 05000000 ]] || fail "the record became $(record "$folder/Best.dat")"
[[ $(stat -c %a "$folder/Best.dat") == 444 ]] || fail "the record's mode became $(stat -c %a "$folder/Best.dat")"
[[ -z "$(ls -A "$folder" | grep '^\.gerapon-')" ]] || fail "left beside it: $(ls -A "$folder")"
echo "done $case_name"

# Another user's record the player may write (a shared folder's): saved, and still theirs. The
# file is written in place, since a new file of the player's could not be given to them.
start_case "another user's writable Best.dat"
if [[ $(id -u) -ne 0 ]]; then
    echo "skip $case_name: only root can give a record to another user"
else
    fresh_folder
    printf '\x05\0\0\0' >"$folder/Best.dat"
    chown 4242:4242 "$folder/Best.dat"
    chmod 666 "$folder/Best.dat"
    inode=$(stat -c %i "$folder/Best.dat")
    if play_from "$folder" && [[ -z $box ]]; then
        reset_record "$window" || fail "the menu did not answer"
        poll 5 bash -c '[[ $(od -An -tx1 "$1" | tr -d " ") == 00000000 ]]' _ "$folder/Best.dat" ||
            fail "the record was not saved: $(record "$folder/Best.dat")"
        no_box "$game" || fail "a box at the reset: $(cat "$game_log")"
        end_game || fail "the game did not end cleanly"
    else
        fail "no main window, or a box at the start: $(cat "$game_log")"
    fi
    [[ $(stat -c '%u %a %i' "$folder/Best.dat") == "4242 666 $inode" ]] ||
        fail "the record is now $(stat -c '%u %a, inode %i' "$folder/Best.dat"), was inode $inode"
fi
echo "done $case_name"

start_case "a read-only gerapon.ini"
fresh_folder
printf '[Bounds]\r\nForm1.Bounds=0,-1,-1,-1,-1,0,0,700,500\r\n' >"$folder/gerapon.ini"
chmod 444 "$folder/gerapon.ini"
cp "$folder/gerapon.ini" "$home/ini.before"
if play_from "$folder" && [[ -z $box ]]; then
    xdotool windowsize "$window" 640 480
    poll 5 has_size "$window" 640 480 || fail "the window did not take 640 x 480"
    end_game || fail "the game did not end cleanly"
    said "$folder/gerapon.ini を書き込めません: アクセスが拒否されました"
else
    fail "a box at the start"
fi
cmp -s "$folder/gerapon.ini" "$home/ini.before" || fail "gerapon.ini was rewritten: $(cat "$folder/gerapon.ini")"
[[ $(stat -c %a "$folder/gerapon.ini") == 444 ]] || fail "gerapon.ini's mode changed"
[[ -z "$(ls -A "$folder" | grep '^\.gerapon-')" ]] || fail "left beside it: $(ls -A "$folder")"
echo "done $case_name"

start_case "a folder named in Shift_JIS bytes"
sjis=$'\x83\x51\x83\x89\x83\x7c\x83\x93' # ゲラポン
fresh_folder "$sjis"
printf '\x07\0\0\0' >"$folder/Best.dat"
if play_from "$folder" && [[ -z $box ]]; then
    first=$game main=$window
    no_box "$first" || fail "a box at the start"
    [[ -f "$folder/gerapon.lock" ]] || fail "no gerapon.lock: a second copy could play here"
    second_copy_refused "$folder"
    game=$first window=$main
    reset_record "$main" || fail "the menu did not answer"
    poll 5 bash -c '[[ $(od -An -tx1 "$1" | tr -d " ") == 00000000 ]]' _ "$folder/Best.dat" ||
        fail "the record was not saved: $(record "$folder/Best.dat")"
    no_box "$game" || fail "a box at the reset: $(cat "$game_log")"
    xdotool windowsize "$window" 640 480
    poll 5 has_size "$window" 640 480 || fail "the window did not take 640 x 480"
    end_game || fail "the game did not end cleanly"
    [[ -n $(saved_placement "$folder/gerapon.ini") ]] || fail "no placement saved beside the game"
    [[ ! -e "$folder/gerapon.lock" ]] || fail "the lock stayed after the game ended"
    [[ -z "$(find "$home" -name '*.ini')" ]] || fail "placement written elsewhere: $(find "$home" -name '*.ini')"
else
    fail "no main window, or a box at the start: $(cat "$game_log")"
fi
echo "done $case_name"

# A folder the player may not write, as one installed by root, with a record the player may: the
# lock goes into the player's state folder, named after the game's folder, and keeps a second
# copy out there, one started through a link to the folder too; the record is written in place.
start_case "a folder the player may not write"
fresh_folder
printf '\x07\0\0\0' >"$folder/Best.dat"
chmod 555 "$folder"
ln -s "$folder" "$scratch.link"
if play_from "$folder" && [[ -z $box ]]; then
    first=$game main=$window
    no_box "$first" || fail "a box at the start: $(cat "$game_log")"
    [[ ! -e "$folder/gerapon.lock" ]] || fail "a gerapon.lock was made in the folder"
    state_locks() { find "$home/.local/state/gerapon" -name 'folder-*.lock' 2>/dev/null; }
    [[ $(state_locks | wc -l) -eq 1 ]] || fail "no lock in the state folder: $(ls -AR "$home")"
    second_copy_refused "$scratch.link"
    game=$first window=$main
    reset_record "$main" || fail "the menu did not answer"
    poll 5 bash -c '[[ $(od -An -tx1 "$1" | tr -d " ") == 00000000 ]]' _ "$folder/Best.dat" ||
        fail "the record was not saved: $(record "$folder/Best.dat")"
    end_game || fail "the game did not end cleanly"
    [[ -z $(state_locks) ]] || fail "the lock stayed after the game ended: $(state_locks)"
else
    fail "no main window, or a box at the start: $(cat "$game_log")"
fi
chmod 755 "$folder"
echo "done $case_name"

# Left by a copy killed between making its lock and writing it, garbage, or a link to nothing:
# no running copy holds it, and the game plays.
for kind in empty garbage "dangling link"; do
    start_case "gerapon.lock, $kind"
    fresh_folder
    case $kind in
    empty) : >"$folder/gerapon.lock" ;;
    garbage) printf '\xff\xfe\x00junk' >"$folder/gerapon.lock" ;;
    "dangling link") ln -s "$folder/nowhere" "$folder/gerapon.lock" ;;
    esac
    "${as_player[@]}" give "$folder"
    if play_from "$folder" && [[ -z $box ]]; then
        no_box "$game" || fail "a box at the start: $(cat "$game_log")"
        [[ -f "$folder/gerapon.lock" && ! -L "$folder/gerapon.lock" ]] || fail "the lock was not taken over"
        end_game || fail "the game did not end cleanly"
        [[ ! -e "$folder/gerapon.lock" && ! -L "$folder/gerapon.lock" ]] || fail "the lock stayed"
        [[ ! -e "$folder/nowhere" ]] || fail "written through the link"
    else
        fail "kept out: $(cat "$game_log")"
    fi
    echo "done $case_name"
done

# The Debian launcher with no home folder: the game says so in a box and ends once it is closed.
start_case "the launcher without HOME"
fresh_folder
sed -e "s|@LIBDIR@|$folder|g" -e "s|@DATADIR@|$folder|g" "$src/desktop/gerapon-launcher.in" \
    >"$folder/launcher"
chmod +x "$folder/launcher"
start_in "$folder" "${as_player[@]}" run env -u HOME -u XDG_DATA_HOME ./launcher
if box=$(poll_output 15 boxes "$game"); then
    [[ -z "$(windows_of "$game" NORMAL)" ]] || fail "a main window showed"
    xdotool windowactivate --sync "$box" key Return
    status=0
    wait_exit "$game" || status=$?
    [[ $status -eq 1 ]] || fail "ended with status $status"
    [[ -z "$(ls -A "$folder" | grep -e '^~' -e '^\.local')" ]] || fail "made under the current folder: $(ls -A "$folder")"
else
    fail "no box: $(cat "$game_log")"
fi
echo "done $case_name"
