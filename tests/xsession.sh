# Shared by the end-to-end tests: a private X server with a window manager, and a scratch copy
# of the runnable folder. Source it; it cleans up after itself on exit.
set -euo pipefail

x_pids=()
x_cleanup() {
    local p
    for p in "${x_pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${x_pids[@]}"; do wait "$p" 2>/dev/null || true; done
    [[ -n "${scratch:-}" ]] && rm -rf "$scratch"
    return 0
}
trap x_cleanup EXIT

# start_x [WxH]: Xvfb on the first free display, then openbox. Another X server may take a
# display number between the look and the start, so a display that does not come up is left
# for the next one.
start_x() {
    local geometry=${1:-1024x768} n i xpid wmpid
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
        openbox >/dev/null 2>&1 &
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
    echo "no X server with a window manager could be started" >&2
    return 1
}

# make_scratch EXE: a scratch folder holding a copy of the executable and its data files.
make_scratch() {
    scratch=$(mktemp -d)
    cp -a "$(dirname "$1")"/. "$scratch"/
    rm -f "$scratch"/*.ini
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
    ./gerapon 2>stderr.txt &
    game=$!
    x_pids+=("$game")
    window=$(wait_window ゲラポン)
}

# end_game: closes the window as its close box does; fails unless the game ends with status 0.
end_game() {
    close_window "$window"
    local status=0
    wait_exit "$game" || status=$?
    if [[ $status -ne 0 ]]; then
        echo "gerapon ended with status $status" >&2
        cat "$scratch/stderr.txt" >&2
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
