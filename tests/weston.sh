# A headless weston for the end-to-end tests, on native Wayland with Qt drawing the window's
# frame itself: no animations, no panel and one background colour, so that a screen with no
# window on it is a screen of one colour. Source it after support/check.sh (or xsession.sh); it
# ends weston and the games it started when the test ends. Its settings stay with its own
# programs: an X11 game started beside it sees none of them.
need weston weston-screenshooter convert

weston_pids=()
weston_cleanup() {
    end_processes "${weston_pids[@]}"
}
at_exit weston_cleanup

# start_weston: weston on a 2048 x 1536 screen of its own, with screenshots allowed (--debug).
start_weston() {
    weston_dir=$(scratch_dir)
    weston_runtime=$weston_dir/runtime
    weston_socket=gerapon-e2e
    mkdir -m 700 "$weston_runtime" "$weston_dir/shots"
    cat >"$weston_dir/weston.ini" <<'END'
[shell]
close-animation=none
startup-animation=none
animation=none
focus-animation=none
panel-position=none
background-color=0xff336699
END
    XDG_RUNTIME_DIR=$weston_runtime weston --config="$weston_dir/weston.ini" \
        --backend=headless-backend.so --use-pixman --debug --width=2048 --height=1536 \
        --socket="$weston_socket" --idle-time=0 >"$weston_dir/weston.log" 2>&1 &
    weston_pids+=($!)
    local i
    for i in $(seq 100); do
        [[ -S "$weston_runtime/$weston_socket" ]] && return 0
        sleep 0.1
    done
    fatal "weston did not start: $(cat "$weston_dir/weston.log")"
}

# on_weston COMMAND...: runs the command as a client of weston, not of any X server.
on_weston() {
    env -u DISPLAY XDG_RUNTIME_DIR="$weston_runtime" WAYLAND_DISPLAY="$weston_socket" "$@"
}

# weston_screenshot: the whole screen as a picture file's name; nothing when weston took none.
weston_screenshot() {
    rm -f "$weston_dir"/shots/*.png
    (cd "$weston_dir/shots" && on_weston weston-screenshooter >/dev/null 2>&1) || return 0
    ls "$weston_dir"/shots/*.png 2>/dev/null | head -n 1
}

# weston_ground: the ground strip's box on the screen, "WxH+X+Y"; empty while none shows.
weston_ground() {
    local shot
    shot=$(weston_screenshot)
    [[ -n "$shot" ]] || return 0
    convert "$shot" -fill white +opaque '#800000' -format '%@' info:- 2>/dev/null |
        grep -v '^0x0' || true
}

# weston_bare: whether the screen shows no window at all, not even one on its way out.
weston_bare() {
    local shot
    shot=$(weston_screenshot)
    [[ -n "$shot" && "$(convert "$shot" -format '%k' info:- 2>/dev/null)" == 1 ]]
}

# weston_start DIR [SCALE]: the game of the folder DIR on Wayland at QT_SCALE_FACTOR=SCALE (1
# unless given), from its folder, once no window is on the screen; sets `game`. Waits until its
# ground strip shows, and sets `box` to the strip's box on the screen; fails, `box` empty, when
# none shows within 15 seconds. The game is left running either way.
weston_start() {
    local dir=$1 scale=${2:-1} i
    for i in $(seq 50); do
        weston_bare && break
        sleep 0.2
    done
    weston_bare || fatal "a window is still on the screen before the next start"
    weston_log=$dir/wayland-stderr.txt
    (cd "$dir" && QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=wayland exec env -u DISPLAY \
        XDG_RUNTIME_DIR="$weston_runtime" WAYLAND_DISPLAY="$weston_socket" ./gerapon) \
        2>"$weston_log" &
    game=$!
    weston_pids+=("$game")
    box=
    for i in $(seq 75); do
        box=$(weston_ground)
        [[ -n "$box" ]] && return 0
        kill -0 "$game" 2>/dev/null || fatal "the game ended: $(cat "$weston_log")"
        sleep 0.2
    done
    echo "no window with the ground strip appeared" >&2
    return 1
}

# weston_stop DIR: SIGTERM, as a logout sends; the game must end with status 0, its lock gone.
weston_stop() {
    local status=0
    kill -TERM "$game"
    wait "$game" || status=$?
    [[ $status -eq 0 ]] || fatal "the game ended with status $status: $(cat "$weston_log")"
    [[ ! -e "$1/gerapon.lock" ]] || fatal "gerapon.lock was left"
}

# whole_ground BOX SCALE: whether the ground strip's box is the playfield's full width and its
# 16 rows under the bevel. At 200 % Qt's 3-pixel borders are 1.5 logical pixels: the content may
# come out half a logical pixel larger, never smaller.
whole_ground() {
    local gw gh
    IFS=x+ read -r gw gh _ <<<"$1"
    awk -v w="$gw" -v h="$gh" -v s="$2" \
        'BEGIN { exit !(w >= 550 * s && w <= 551 * s && h >= 16 * s && h <= 17 * s) }'
}
