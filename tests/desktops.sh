#!/usr/bin/env bash
# `make test-desktops`: the game under the desktops too large to install for every test run,
# KWin and mutter (each on X11 and on native Wayland) and sway, at 100 % and 200 %. On X11 the
# placement matrix of the end-to-end tests (tests/wm_matrix.sh), with its transitions between
# scales and to weston; on Wayland, where a program cannot see where its window stands: four
# starts keep one saved size, the playfield in the designed frame, a saved maximized state keeps
# its normal size, and a tiled window does not save its tile; one gerapon.ini carried between
# the compositor and X11 (openbox) keeps the client area. Prints a table of what it saw, and
# fails when any desktop failed.
# Usage: tests/desktops.sh GERAPON [DESKTOP...]   (all of kwin-x11 mutter-x11 kwin-wayland
# mutter-wayland sway unless named; the small ones the suite tests, openbox fluxbox icewm xfwm4,
# may be named too)
exe=$(realpath "$1")
shift
here=$(dirname "$(realpath "$0")")
desktops=("$@")
((${#desktops[@]})) || desktops=(kwin-x11 mutter-x11 kwin-wayland mutter-wayland sway)

table=()
status=0

# x11 DESKTOP COMMAND...: the X11 matrix under the window manager COMMAND starts, in a session of
# its own.
x11() {
    local name=$1
    shift
    (
        source "$here/xsession.sh"
        source "$here/wm_matrix.sh"
        matrix_under "$name" "$exe" "$@"
    ) 2>&1 | tee "$log"
    return "${PIPESTATUS[0]}"
}

# The Wayland checks, in a session of their own: COMPOSITOR names a start_COMPOSITOR function
# that starts it on the socket $WAYLAND_DISPLAY.
wayland() {
    (wayland_checks "$1") 2>&1 | tee "$log"
    return "${PIPESTATUS[0]}"
}

wayland_checks() {
    set -euo pipefail
    source "$here/support/check.sh"
    source "$here/wm_matrix.sh" # saved, saved_size, scaled
    work=$(scratch_dir)
    chmod 755 "$work"
    pids=()
    stop_all() {
        end_processes "${pids[@]}"
    }
    at_exit stop_all
    export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=gerapon-desktops
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset DISPLAY
    scratch=$work/game
    mkdir "$scratch"
    copy_folder "$(dirname "$exe")" "$scratch"
    rm -f "$scratch"/*.ini "$scratch"/gerapon.lock
    "start_$1"
    for i in $(seq 100); do
        [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] && break
        # sway names its socket itself.
        if socket=$(ls "$XDG_RUNTIME_DIR" | grep -E '^wayland-[0-9]+$'); then
            WAYLAND_DISPLAY=$socket
            break
        fi
        sleep 0.1
    done
    [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] || fatal "$1 did not start"
    sleep 1

    # run SCALE: the game for a moment at the scale, ended by SIGTERM, which saves.
    run() {
        (cd "$scratch" && QT_SCALE_FACTOR=$1 QT_QPA_PLATFORM=wayland exec ./gerapon) \
            2>"$work/game.log" &
        local game=$! status=0
        sleep 2
        kill -TERM "$game"
        wait "$game" || status=$?
        [[ $status -eq 0 ]] || fail "the game ended with status $status: $(cat "$work/game.log")"
    }

    local scale name w h sizes
    for scale in 1 2; do
        name="$1 at $((scale * 100)) %"
        rm -f "$scratch/gerapon.ini"
        sizes=()
        for i in 1 2 3 4; do
            run "$scale"
            sizes+=("$(saved_size | tr ' ' x)")
            [[ "${sizes[-1]}" == "${sizes[0]}" ]] || fail "$name, start $i: saved ${sizes[-1]}, first ${sizes[0]}"
        done
        [[ "$(saved_size)" == "558 359" ]] ||
            fail "$name: saved $(saved_size), not the playfield in the designed frame, 558 x 359"
        echo "$name: saved outer sizes over four starts ${sizes[*]}; saved $(saved)"
        printf '[Bounds]\nForm1.Bounds=2,-1,-1,-1,-1,10,20,610,420\nForm1.DesignedFrame=600,400\n' \
            >"$scratch/gerapon.ini"
        run "$scale"
        [[ "$(saved)" =~ ^[02],-1,-1,-1,-1, && "$(saved_size)" == "600 400" ]] ||
            fail "$name: a saved maximized state, then saved $(saved)"
        echo "$name: a saved maximized state, then saved $(saved)"
    done

    # Between the compositor and X11: the size saved on one is the client area on the other.
    source "$here/xsession.sh"
    export QT_QPA_PLATFORM=xcb
    start_x 2048x1536
    rm -f "$scratch/gerapon.ini"
    start_at 1
    read -r _ _ WIDTH_1 HEIGHT_1 < <(client "$window")
    end_game
    local step shown=()
    rm -f "$scratch/gerapon.ini"
    for step in wayland:2 1.25 wayland:1 2; do
        if [[ $step == wayland:* ]]; then
            run "${step#wayland:}"
            [[ "$(saved_size)" == "558 359" ]] ||
                fail "$1, $(percent "$step") after X11: saved $(saved_size), not 558 x 359"
            shown+=("$1 $(percent "${step#wayland:}"): saved $(saved_size | tr ' ' x)")
        else
            start_at "$step"
            shown+=("X11 $(percent "$step"): $(expect_client "$window" "$step" "$1, X11 at $(percent "$step") after $1")")
            end_game
        fi
    done
    echo "$1 and X11 in turn: ${shown[*]}"
}

start_kwin-wayland() {
    # kwin_wayland carries a file capability, which a container may refuse to start a program
    # with: a copy without it runs the same.
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    session_bus
    "$work/kwin_wayland" --virtual --width 2048 --height 1536 --socket "$WAYLAND_DISPLAY" \
        --no-lockscreen --no-global-shortcuts >"$work/kwin.log" 2>&1 &
    pids+=($!)
}

# A session bus of its own, which stop_all ends with the compositor. (Through dbus-run-session,
# ending it left mutter running.)
session_bus() {
    dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$work/bus"
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
    pids+=("$(sed -n 2p "$work/bus")")
}

start_mutter-wayland() {
    session_bus
    mutter --headless --wayland --no-x11 --virtual-monitor 2048x1536 \
        --wayland-display "$WAYLAND_DISPLAY" >"$work/mutter.log" 2>&1 &
    pids+=($!)
}

start_sway() {
    # sway refuses to run as root: it runs as nobody, in a runtime folder of nobody's.
    chown nobody "$XDG_RUNTIME_DIR"
    printf 'output HEADLESS-1 mode 2048x1536\n' >"$work/sway.conf"
    chmod 644 "$work/sway.conf"
    setpriv --reuid=nobody --regid=nogroup --clear-groups env -u WAYLAND_DISPLAY HOME=/nonexistent \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
    pids+=($!)
}

for desktop in "${desktops[@]}"; do
    log=$(mktemp)
    case $desktop in
    kwin-x11) x11 "$desktop" dbus-run-session -- kwin_x11 ;;
    mutter-x11) x11 "$desktop" dbus-run-session -- mutter --x11 ;;
    openbox | fluxbox | icewm) x11 "$desktop" "$desktop" ;;
    xfwm4) x11 "$desktop" dbus-run-session -- xfwm4 --compositor=off --sm-client-disable ;;
    kwin-wayland | mutter-wayland | sway) wayland "$desktop" ;;
    *)
        echo "tests/desktops.sh: no desktop called $desktop" >&2
        exit 2
        ;;
    esac
    result=$?
    ((result == 0)) || status=1
    table+=("$(printf '%-15s %s' "$desktop" "$( ((result == 0)) && echo pass || echo FAIL)")")
    while IFS= read -r line; do table+=("                  $line"); done < <(grep -v '^frame at' "$log")
    rm -f "$log"
done
echo
echo "desktop         result"
printf '%s\n' "${table[@]}"
exit $status
