#!/usr/bin/env bash
# On native Wayland (a headless weston, Qt drawing the window's frame itself), at scales 1 and 2:
# starts keep the same size, with the ground strip whole and nothing under it, and a SIGTERM
# saves the placement. Each start waits for a screen with no window on it, so that what is
# measured is always the window just started.
exe=$1
set -euo pipefail
source "$(dirname "$0")/support/check.sh"
need weston weston-screenshooter convert

work=$(scratch_dir)
pids=()
stop_all() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    return 0
}
at_exit stop_all

# weston's own folder; screenshots are allowed with --debug.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=gerapon-e2e
unset DISPLAY
# No animations: a closed window would otherwise fade out over the next start for half a second,
# and be measured. No panel, and one background colour: a screen with no window on it is a
# screen of one colour.
cat >"$work/weston.ini" <<'END'
[shell]
close-animation=none
startup-animation=none
animation=none
focus-animation=none
panel-position=none
background-color=0xff336699
END
weston --config="$work/weston.ini" --backend=headless-backend.so --use-pixman --debug \
    --width=2048 --height=1536 --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
for i in $(seq 100); do
    [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] && break
    sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] || fatal "weston did not start: $(cat "$work/weston.log")"

scratch=$(scratch_dir)
copy_folder "$(dirname "$exe")" "$scratch"
rm -f "$scratch"/*.ini "$scratch"/gerapon.lock
mkdir "$work/shots"

# screenshot: the whole screen as a picture file's name; nothing when weston took none.
screenshot() {
    rm -f "$work"/shots/*.png
    (cd "$work/shots" && weston-screenshooter >/dev/null 2>&1) || return 0
    ls "$work"/shots/*.png 2>/dev/null | head -n 1
}

# ground: the ground strip's box on the screen, "WxH+X+Y"; empty while none shows.
ground() {
    local shot
    shot=$(screenshot)
    [[ -n "$shot" ]] || return 0
    convert "$shot" -fill white +opaque '#800000' -format '%@' info:- 2>/dev/null |
        grep -v '^0x0' || true
}

# bare: whether the screen shows no window at all, not even one on its way out.
bare() {
    local shot
    shot=$(screenshot)
    [[ -n "$shot" && "$(convert "$shot" -format '%k' info:- 2>/dev/null)" == 1 ]]
}

# start: the game on Wayland from its folder, once no window is on the screen; waits until its
# ground strip shows.
start() {
    for i in $(seq 50); do
        bare && break
        sleep 0.2
    done
    bare || fatal "a window is still on the screen before the next start"
    (cd "$scratch" && QT_QPA_PLATFORM=wayland exec ./gerapon) 2>"$work/game.log" &
    game=$!
    pids+=("$game")
    box=
    for i in $(seq 75); do
        box=$(ground)
        [[ -n "$box" ]] && break
        kill -0 "$game" 2>/dev/null || fatal "the game ended: $(cat "$work/game.log")"
        sleep 0.2
    done
    [[ -n "$box" ]] || fatal "no window with the ground strip appeared"
}

# stop: SIGTERM, then the status must be 0 and the lock gone.
stop() {
    local status=0
    kill -TERM "$game"
    wait "$game" || status=$?
    [[ $status -eq 0 ]] || fatal "the game ended with status $status: $(cat "$work/game.log")"
    [[ ! -e "$scratch/gerapon.lock" ]] || fatal "gerapon.lock was left"
}

saved() {
    saved_placement "$scratch/gerapon.ini"
}
# saved_size: the saved outer size, "W H".
saved_size() {
    local l t r b
    IFS=, read -r _ _ _ _ _ l t r b <<<"$(saved)"
    echo "$((r - l)) $((b - t))"
}

# starts SCALE N: N starts at QT_SCALE_FACTOR=SCALE from no gerapon.ini, each with the ground
# strip the playfield's full width and its 16 rows under the bevel, and the same saved size;
# SIGTERM ends each.
starts() {
    local scale=$1 n=$2 run boxes=() sizes=() w h gw gh
    rm -f "$scratch/gerapon.ini"
    for run in $(seq "$n"); do
        QT_SCALE_FACTOR=$scale start
        # At 200 % Qt's 3-pixel borders are 1.5 logical pixels: the content may come out half a
        # logical pixel larger, never smaller.
        IFS=x+ read -r gw gh _ <<<"$box"
        ((gw >= 550 * scale && gw <= 551 * scale && gh >= 16 * scale && gh <= 17 * scale)) ||
            fatal "scale $scale, start $run: the ground strip shows as $box"
        stop
        [[ -n "$(saved)" ]] || fatal "scale $scale, start $run: SIGTERM saved nothing"
        boxes+=("$box")
        sizes+=("$(saved_size | tr ' ' x)")
        [[ "${sizes[-1]}" == "${sizes[0]}" ]] ||
            fatal "scale $scale, start $run: saved ${sizes[-1]}, first ${sizes[0]}"
    done
    read -r w h <<<"$(saved_size)"
    # Qt's frame is the window's outer edge: the saved size holds it around the playfield.
    ((w > 550 && h > 313)) || fatal "scale $scale: saved $w x $h leaves out the frame"
    echo "wayland at scale $scale: ground strip ${boxes[*]}; saved outer sizes ${sizes[*]}; last saved $(saved)"
}

starts 1 4
starts 2 2
