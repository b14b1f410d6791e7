#!/usr/bin/env bash
# A logout, `kill` or Ctrl+C (SIGTERM, SIGHUP, SIGINT) ends the game as its close box does,
# whenever it comes and whatever is open: status 0, gerapon.lock gone, the placement saved, and
# no box or window opening afterwards. One row a case: when × which signal × what is open.
# E2E_SIGNALS_ROUNDS=N runs the table N times (to count how often each row fails);
# E2E_SIGNALS_ROWS=TEXT runs only the rows whose names hold TEXT.
exe=$1
source "$(dirname "$0")/xsession.sh" || exit 1

start_x
make_scratch "$exe"
# Each row starts from a copy of the folder as installed.
pristine=$(scratch_dir)
copy_folder "$scratch" "$pristine"

# The placement a row starts with: an outer size of 640 × 420 at 100, 100, as an earlier
# version saved it.
seeded="0,-1,-1,-1,-1,100,100,740,520"

# fresh: the folder as installed, with the seeded placement and nothing else.
fresh() {
    make_scratch "$pristine/gerapon"
    printf '[Bounds]\nForm1.Bounds=%s\n' "$seeded" >"$scratch/gerapon.ini"
}

# launch_game [ENV_ARGS...]: starts the game as a desktop or a terminal does, with the three
# signals at their defaults (a script's background jobs start with SIGINT ignored), or as
# `env` ARGS say.
launch_game() {
    cd "$scratch"
    game_log=$scratch/stderr.txt
    env "${@:---default-signal=TERM,INT,HUP}" ./gerapon 2>"$game_log" &
    game=$!
    x_pids+=("$game")
}

# caught PID: whether the process catches SIGTERM yet (its handlers are in place).
caught() {
    local mask
    mask=$(sed -n 's/^SigCgt:\s*//p' "/proc/$1/status" 2>/dev/null) || return 1
    [[ -n $mask ]] && (((0x$mask >> 14) & 1))
}

main_window() {
    poll_output 15 windows_of "$game" NORMAL
}

# outer_rect ID: the window's rectangle as the placement writes it, "l,t,r,b": where its frame
# stands, the size of its client area in the designed frame (8 x 28 pixels with the menu bar).
outer_rect() {
    local x y w h l r t b
    read -r x y w h < <(client "$1")
    read -r l r t b < <(frame "$1")
    echo "$((x - l)),$((y - t)),$((x - l + w + 8)),$((y - t + h + 28))"
}

# The rows' set-ups. Each starts the game and opens what the row names; it sets `expect` to the
# placement the game must save: "window RECT"; "written" (the window never showed: a placement
# written as it goes); or "kept" (in the first moments, when the window may not have been made:
# a placement still there). Where the window never showed, the rectangle is not compared: a
# window made but never shown does not always keep the size it was restored with (after a box
# before it, or on a busy machine), signal or not.
# open_shown: the main window as it first shows.
open_shown() {
    launch_game
    window=$(main_window) || return 1
    framed "$window"
    expect="window $(outer_rect "$window")"
}
# open_nothing: the main window given a size of its own, so that a placement saved is new.
open_nothing() {
    open_shown || return 1
    local size=$((600 + RANDOM % 100))
    xdotool windowsize "$window" "$size" 420
    poll 5 has_size "$window" "$size" 420 || return 1
    expect="window $(outer_rect "$window")"
}
open_about() {
    open_nothing || return 1
    open_help "$window" a ゲラポンのﾊﾞｰｼﾞｮﾝ情報 >/dev/null
}
open_readme() {
    open_nothing || return 1
    open_help "$window" r ゲラポンのReadme >/dev/null
}
open_reset_box() {
    open_nothing || return 1
    xdotool windowactivate --sync "$window" mousemove --window "$window" 40 10 click 1
    wait_window 確認 5 >/dev/null
}
# The Readme missing: its box is open, the viewer waiting to open once it is dismissed.
open_readme_box() {
    rm -f "$scratch/Readme.txt"
    open_nothing || return 1
    help_item "$window" r || return 1
    poll_output 20 boxes "$game" >/dev/null
}
# Best.dat unusable: its box opens before the main window, which waits to be shown. The window
# exists: its placement is written when it goes.
open_start_box() {
    rm -f "$scratch/Best.dat"
    mkdir "$scratch/Best.dat"
    launch_game
    poll_output 15 boxes "$game" >/dev/null || return 1
    touch -d '1 minute ago' "$scratch/gerapon.ini"
    touch "$scratch/before-signal"
    expect=written
}
# A second box waits behind the first: the lock's (a FIFO under its name, and no state folder to
# take it in instead) and the record's.
open_two_start_boxes() {
    rm -f "$scratch/gerapon.lock"
    mkfifo "$scratch/gerapon.lock"
    : >"$scratch/no-state"
    XDG_STATE_HOME=$scratch/no-state open_start_box
}
# A nested loop: the About box open and, over it, the box about a pose picture (the thrower's
# pose after a miss is missing): a ball is thrown, the About box opened while it flies, and the
# box comes when the ball lands.
open_box_over_about() {
    # At its first size, the playfield fills the window below the menu bar.
    rm -f "$scratch/Sippai.bmp" "$scratch/gerapon.ini"
    open_shown || return 1
    local top
    read -r _ _ _ top < <(client "$window")
    xdotool mousemove --window "$window" 485 $((top - 313 + 60)) mousedown 1
    sleep 0.05
    xdotool mouseup 1
    open_help "$window" a ゲラポンのﾊﾞｰｼﾞｮﾝ情報 >/dev/null || return 1
    poll_output 10 boxes "$game" >/dev/null || return 1
    # Both open, the box over the About box.
    wait_window ゲラポンのﾊﾞｰｼﾞｮﾝ情報 1 >/dev/null
}
# In the first moments: the handlers are in place (as soon as they can be), then the signal
# comes `delay` seconds later, before or while the game sets itself up.
open_early() {
    local i
    launch_game
    for i in $(seq 2000); do
        caught "$game" && break
        sleep 0.002
    done
    caught "$game" || return 1
    sleep "$delay"
    expect=kept
}
# Started with SIGHUP ignored, as `nohup` does.
open_nohup() {
    launch_game --default-signal=TERM,INT --ignore-signal=HUP
    window=$(main_window) || return 1
    framed "$window"
    expect="window $(outer_rect "$window")"
}

# ended PID: whether the process has ended (a zombie still takes signals), without a fork.
ended() {
    local lines
    { mapfile -t lines <"/proc/$1/status"; } 2>/dev/null || return 0
    # Gone altogether once the shell has reaped it.
    [[ ${lines[2]:-State: gone Z} == State:*Z* ]]
}

# send SIGNALS: each in turn. "+2ms" waits 2 ms; "storm" sends the three, mixed, one after the
# other until the game has ended;
# "HUP-ignored" sends SIGHUP and checks the game plays on.
send() {
    local s i kinds=(TERM HUP INT)
    for s in "$@"; do
        case $s in
        +2ms) sleep 0.002 ;;
        storm)
            # Until the game has ended: every moment of its closing gets signals.
            for i in $(seq 20000); do
                kill -s "${kinds[i % 3]}" "$game" 2>/dev/null || break
                ended "$game" && break
            done
            ;;
        HUP-ignored)
            kill -s HUP "$game"
            sleep 1
            kill -0 "$game" 2>/dev/null && [[ -n $(windows_of "$game" NORMAL) ]] ||
                problems+=("the game did not play on after an ignored SIGHUP")
            ;;
        *) kill -s "$s" "$game" 2>/dev/null || true ;;
        esac
    done
    return 0
}

# watch_until_gone BEFORE: the titles of the boxes and dialogs the game shows from now until it
# ends (10 s at most) that are not in BEFORE; sets `opened`, and `status` once it has ended. (A
# main window being shown as the signal comes may still appear; it closes at once.)
watch_until_gone() {
    local before=$1 id i
    opened=
    for i in $(seq 200); do
        ended "$game" && break
        for id in $(windows_of "$game" DIALOG); do
            [[ " $before " == *" $id "* ]] || opened+="$(xdotool getwindowname "$id" 2>/dev/null); "
            before+=" $id"
        done
        sleep 0.05
    done
    status=0
    if ! ended "$game"; then
        status="still running 10 s later"
        kill -9 "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
        return
    fi
    wait "$game" || status=$?
}

# row NAME SET-UP SIGNAL...: one case, with its verdict on a line.
row() {
    local name=$1 setup=$2 attempt problems saved before
    shift 2
    [[ $name == *"${E2E_SIGNALS_ROWS:-}"* ]] || return 0
    # A set-up that did not reach the state (a window manager slower than usual) is tried again;
    # the verdict only ever looks at a game in the state the row names.
    for attempt in 1 2 3; do
        fresh
        expect=
        window=
        if $setup 2>>"${E2E_SIGNALS_LOG:-/dev/null}"; then
            break
        fi
        kill -9 "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
        expect=
    done
    start_case "$name"
    if [[ -z $expect ]]; then
        fail "the set-up did not come about"
        return
    fi
    before=$(windows_of "$game" DIALOG | paste -sd ' ')
    problems=()
    send "$@"
    watch_until_gone "$before"
    [[ $status == 0 ]] || problems+=("status $status")
    [[ -e "$scratch/gerapon.lock" && ! -p "$scratch/gerapon.lock" ]] && problems+=("lock left")
    [[ -n $opened ]] && problems+=("opened after the signal: ${opened%; }")
    saved=$(saved_placement "$scratch/gerapon.ini")
    case $expect in
    window\ *) [[ "$saved" == "0,-1,-1,-1,-1,${expect#window }" ]] ||
        problems+=("saved '$saved', the window was ${expect#window }") ;;
    written) [[ "$scratch/gerapon.ini" -nt "$scratch/before-signal" && $saved == 0,-1,-1,-1,-1,* ]] ||
        problems+=("the placement was not written") ;;
    kept) [[ $saved == 0,-1,-1,-1,-1,* ]] || problems+=("the placement is gone: '$saved'") ;;
    esac
    [[ -d "$scratch/Best.dat" ]] || cmp -s "$scratch/Best.dat" "$pristine/Best.dat" ||
        problems+=("Best.dat changed")
    if ((${#problems[@]})); then
        fail "$(printf '%s; ' "${problems[@]}")$(grep -v XDG_RUNTIME "$game_log" | head -3)"
    else
        echo "ok   $name: status 0, no lock, saved $saved"
    fi
}

table() {
    row "SIGTERM, nothing open" open_nothing TERM
    row "SIGINT, nothing open" open_nothing INT
    row "SIGHUP, nothing open" open_nothing HUP
    row "SIGTERM over the About box" open_about TERM
    row "SIGINT over the Readme viewer" open_readme INT
    row "SIGHUP over the reset box" open_reset_box HUP
    row "SIGTERM over the Readme's box, the viewer waiting" open_readme_box TERM
    row "SIGHUP over the Readme's box, the viewer waiting" open_readme_box HUP
    row "SIGTERM over the start-up box" open_start_box TERM
    row "SIGINT over the start-up box" open_start_box INT
    row "SIGHUP over the start-up box, another waiting" open_two_start_boxes HUP
    row "SIGTERM over a box over the About box" open_box_over_about TERM
    for delay in 0 0.01 0.02 0.03 0.05 0.1 0.2 0.3 0.4; do
        row "SIGTERM ${delay}s after the handlers are in place" open_early TERM
    done
    delay=0.02
    row "SIGHUP ${delay}s after the handlers are in place" open_early HUP
    delay=0.2
    row "SIGINT ${delay}s after the handlers are in place" open_early INT
    row "SIGTERM then SIGHUP 2 ms later" open_nothing TERM +2ms HUP
    row "SIGTERM then SIGHUP 2 ms later, over the About box" open_about TERM +2ms HUP
    delay=0.05
    row "SIGTERM then SIGHUP 2 ms later, ${delay}s in" open_early TERM +2ms HUP
    row "a storm of all three" open_nothing storm
    row "a storm of all three over the Readme's box" open_readme_box storm
    delay=0.03
    row "a storm of all three ${delay}s in" open_early storm
    row "SIGHUP ignored from the start (nohup), then SIGTERM" open_nohup HUP-ignored TERM
}

for round in $(seq "${E2E_SIGNALS_ROUNDS:-1}"); do
    table
done
