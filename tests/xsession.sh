# Shared by the end-to-end tests: a private X server with a window manager, and a scratch copy
# of the runnable folder. Source it; it ends the programs it started when the test ends (a
# clean-up the test gave `at_exit` before sourcing it runs after that).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/support/check.sh"
# The X server, the window tools and ImageMagick for the screenshots.
need Xvfb xdotool wmctrl xprop xwininfo import convert identify

x_pids=()
x_cleanup() {
    end_processes "${x_pids[@]}"
}
at_exit x_cleanup

# start_x [WxH [WINDOW_MANAGER...]]: Xvfb on the first free display, then the window manager's
# command (openbox unless given). Another X server may take a display number between the look
# and the start, so a display that does not come up is left for the next one.
start_x() {
    local geometry=${1:-1024x768} n i xpid wmpid
    local wm=("${@:2}")
    ((${#wm[@]})) || wm=(openbox)
    # every program of the command line (dbus-run-session -- xfwm4 ..., env HOME=... fluxbox)
    need $(printf '%s\n' "${wm[@]}" | grep -v -e '^-' -e '=')
    for n in $(seq 90 160); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 "${geometry}x24" -nolisten tcp >/dev/null 2>&1 &
        xpid=$!
        export DISPLAY=":$n"
        for i in $(seq 100); do
            kill -0 "$xpid" 2>/dev/null || break
            xdotool getdisplaygeometry >/dev/null 2>&1 && break
            sleep 0.1
        done
        if ! kill -0 "$xpid" 2>/dev/null; then
            wait "$xpid" 2>/dev/null || true
            continue
        fi
        "${wm[@]}" >/dev/null 2>&1 &
        wmpid=$!
        # the window manager is up once it has claimed the root window
        for i in $(seq 100); do
            if wmctrl -m >/dev/null 2>&1; then
                x_pids+=("$wmpid" "$xpid")
                return 0
            fi
            kill -0 "$wmpid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$wmpid" "$xpid" 2>/dev/null || true
        wait "$wmpid" "$xpid" 2>/dev/null || true
    done
    fatal "no X server with a window manager could be started"
}

# make_scratch EXE: sets `scratch` to a new scratch folder holding a copy of the executable and
# its data files; the one it named before goes.
make_scratch() {
    [[ -z ${scratch:-} ]] || drop_scratch "$scratch"
    scratch=$(scratch_dir)
    copy_folder "$(dirname "$1")" "$scratch"
    rm -f "$scratch"/*.ini "$scratch"/gerapon.lock
}

# wait_window TITLE [SECONDS]: prints the window id once a window with exactly that title is
# mapped; gives up after 15 seconds or as many as given.
wait_window() {
    local i id
    for i in $(seq $((${2:-15} * 10))); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window titled $1 appeared" >&2
    return 1
}

# poll SECONDS COMMAND...: runs the command every 0.1 s until it succeeds; fails after SECONDS.
poll() {
    local tries=$(($1 * 10)) i
    shift
    for i in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# has_size ID W H: whether the window's client area is W × H.
has_size() {
    local w h
    read -r _ _ w h < <(client "$1")
    [[ "$w $h" == "$2 $3" ]]
}

# close_window ID: asks the window to close, as its close box does.
close_window() {
    wmctrl -i -c "$(printf '0x%x' "$1")"
}

# wait_exit PID: waits up to 10 s for the process to end and returns its exit status.
wait_exit() {
    local i
    for i in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$1" 2>/dev/null; then
        echo "the game did not end" >&2
        kill -9 "$1"
        return 1
    fi
    wait "$1"
}

# start_game: starts the scratch copy of the game from its own folder and waits for its window;
# sets `game` (the process) and `window`.
start_game() {
    cd "$scratch"
    game_log=$scratch/stderr.txt
    ./gerapon 2>"$game_log" &
    game=$!
    x_pids+=("$game")
    window=$(wait_window ゲラポン)
}

# start_in DIR COMMAND...: starts COMMAND in DIR, its standard error in `game_log`; sets `game`.
# The test ends it if it has not ended by then.
start_in() {
    local dir=$1
    shift
    game_log=$(scratch_file)
    (cd "$dir" && exec "$@") 2>"$game_log" &
    game=$!
    x_pids+=("$game")
}

# launch DIR COMMAND...: starts the command in DIR, as a desktop starts the game, and waits for
# the game's main window; sets `game`, `window` and `game_log` as start_game does. COMMAND must
# end in the game by exec, keeping its process.
launch() {
    start_in "$@"
    window=$(poll_output 15 windows_of "$game" NORMAL) || {
        echo "the game showed no main window; it said: $(cat "$game_log")" >&2
        return 1
    }
}

# poll_output SECONDS COMMAND...: like poll, for a command that succeeds by printing something;
# prints its first line.
poll_output() {
    local tries=$(($1 * 10)) i out
    shift
    for i in $(seq "$tries"); do
        out=$("$@" 2>/dev/null | head -n 1 || true)
        [[ -n "$out" ]] && { echo "$out"; return 0; }
        sleep 0.1
    done
    return 1
}

# windows_of PID [TYPE]: the process's visible windows, of the window type (NORMAL, DIALOG;
# the first one a window names) when given, one id a line.
windows_of() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true); do
        if [[ -z "${2:-}" ]] || xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q "= [A-Z_]*_$2\b"; then
            echo "$id"
        fi
    done
}

# boxes PID: the message boxes the process shows (its dialogs titled ゲラポン, as the error boxes
# and the second copy's box are).
boxes() {
    local id
    for id in $(windows_of "$1" DIALOG); do
        [[ "$(xdotool getwindowname "$id")" == ゲラポン ]] && echo "$id"
    done
    return 0
}

# no_box PID: true when the process shows no message box for two seconds.
no_box() {
    local box
    box=$(poll_output 2 boxes "$1") || return 0
    echo "a box appeared: $(xdotool getwindowname "$box")" >&2
    return 1
}

# reset_record ID: 最高記録初期化 on the menu bar, answered yes; the game writes a record of 0.
reset_record() {
    local confirm
    xdotool windowactivate --sync "$1" mousemove --window "$1" 40 10 click 1
    confirm=$(wait_window 確認 5) || return 1
    xdotool windowactivate --sync "$confirm" key Return
}

# end_game: closes the window as its close box does; fails unless the game ends with status 0.
end_game() {
    close_window "$window"
    local status=0
    wait_exit "$game" || status=$?
    if [[ $status -ne 0 ]]; then
        echo "gerapon ended with status $status" >&2
        cat "$game_log" >&2
        return 1
    fi
}

# client ID: the inner window's screen position and size, "x y w h".
client() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                             /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# frame ID: the window manager's frame around it, "left right top bottom"; empty until framed.
frame() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= \([0-9, ]*\)$/\1/p' | tr -d ,
}

# framed ID: waits until the window manager has framed the window.
framed() {
    local i
    for i in $(seq 50); do
        [[ -n "$(frame "$1")" ]] && return 0
        sleep 0.1
    done
    echo "the window was never framed" >&2
    return 1
}

# centred ID: whether the window's outer frame stands in the middle of the screen (clamped to
# its top-left corner), as at the first showing; says where it is when not.
centred() {
    local x y w h l r t b sw sh cx cy
    read -r x y w h < <(client "$1")
    read -r l r t b < <(frame "$1")
    read -r sw sh < <(xdotool getdisplaygeometry)
    cx=$(((sw - (w + l + r)) / 2)) cy=$(((sh - (h + t + b)) / 2))
    ((cx < 0)) && cx=0
    ((cy < 0)) && cy=0
    if [[ "$((x - l)) $((y - t))" != "$cx $cy" ]]; then
        echo "frame at $((x - l)),$((y - t)), centred would be $cx,$cy" >&2
        return 1
    fi
}

# colour ID X Y: the colour of a pixel of the window's playfield (the bottom 313 rows, under the
# menu bar), as RRGGBB.
colour() {
    local shot height
    shot=$(scratch_file .png)
    import -window "$1" "$shot"
    height=$(identify -format %h "$shot")
    convert "$shot" -format "%[hex:u.p{$2,$((height - 313 + $3))}]" info:- | cut -c1-6
    rm -f "$shot"
}

# wait_colour ID X Y [!]RRGGBB: waits up to 10 s for the playfield pixel to become (or stop
# being) the colour.
wait_colour() {
    local i got
    for i in $(seq 50); do
        got=$(colour "$1" "$2" "$3")
        if [[ "$4" == !* ]]; then
            [[ "$got" != "${4#!}" ]] && return 0
        else
            [[ "$got" == "$4" ]] && return 0
        fi
        sleep 0.2
    done
    echo "pixel $2,$3 is $got, waited for $4" >&2
    return 1
}

# throw_ball ID [BUTTON]: one attempt: ため held a quarter of a second with the mouse button
# (1 unless given), then waits for the attempt to end with the retry button, whose middle is the
# white playfield until it shows. Shows every pose picture of a throw on the way.
throw_ball() {
    local top
    read -r _ _ _ top < <(client "$1")
    top=$((top - 313))
    xdotool mousemove --window "$1" 485 $((top + 60)) mousedown "${2:-1}"
    sleep 0.25
    xdotool mouseup "${2:-1}"
    wait_colour "$1" 230 156 '!FFFFFF'
}

# popup ID: whether the window manager leaves the window alone, as it does the open menus. Qt
# names a menu after the game when it has no title of its own.
popup() {
    [[ $(xwininfo -id "$1" 2>/dev/null) == *"Override Redirect State: yes"* ]]
}

# popups PID: the process's visible popups.
popups() {
    local id
    for id in $(windows_of "$1"); do
        popup "$id" && echo "$id"
    done
    return 0
}

# help_item ID KEY: opens the help menu of the game's window ID and chooses an item with its key
# once the menu shows. A key that arrives before the window is active is lost: it tries again.
help_item() {
    local pid attempt
    pid=$(xdotool getwindowpid "$1")
    for attempt in 1 2 3; do
        xdotool windowactivate --sync "$1" key --clearmodifiers alt+h
        if poll_output 10 popups "$pid" >/dev/null; then
            xdotool key "$2"
            return 0
        fi
        xdotool key Escape
    done
    echo "the help menu did not open" >&2
    return 1
}

# open_help ID KEY TITLE: opens a dialog from the help menu with its key and prints its id.
open_help() {
    help_item "$1" "$2" || return 1
    wait_window "$3" 20
}

# use_data_files ID PID: throws a ball, which shows the pose pictures, and opens the Readme, with
# no box on the way (the boxes that say a data file is missing or unreadable).
use_data_files() {
    local readme
    throw_ball "$1" || return 1
    no_box "$2" || return 1
    readme=$(open_help "$1" r ゲラポンのReadme) || return 1
    no_box "$2" || return 1
    xdotool windowactivate --sync "$readme" key Return
}
