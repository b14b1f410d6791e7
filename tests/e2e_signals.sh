#!/usr/bin/env bash
# A logout, `kill` or Ctrl+C (SIGTERM, SIGHUP, SIGINT) closes the game as its close box does: the
# placement is saved, gerapon.lock is gone and the program ends with status 0, also with the
# About box open.
exe=$1
source "$(dirname "$0")/xsession.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_x
make_scratch "$exe"

# start_plain: starts the game as a desktop or a terminal does, with the three signals at their
# defaults (a script's background jobs otherwise start with SIGINT ignored).
start_plain() {
    cd "$scratch"
    game_log=$scratch/stderr.txt
    env --default-signal=TERM,INT,HUP ./gerapon 2>"$game_log" &
    game=$!
    x_pids+=("$game")
    window=$(wait_window ゲラポン)
    framed "$window"
}

# stop_by SIGNAL [DIALOG_KEY DIALOG_TITLE]: a resized window, a dialog opened when given, then the
# signal.
stop_by() {
    local signal=$1 size=$((600 + RANDOM % 100)) status=0 rect l r t b x y w h
    rm -f "$scratch/gerapon.ini"
    start_plain
    [[ -f "$scratch/gerapon.lock" ]] || fail "no gerapon.lock while the game runs"
    xdotool windowsize "$window" "$size" 420
    poll 5 has_size "$window" "$size" 420 || fail "the window did not take $size x 420"
    if [[ -n "${2:-}" ]]; then
        open_help "$window" "$2" "$3" >/dev/null || fail "$3 did not open"
    fi
    read -r x y w h < <(client "$window")
    read -r l r t b < <(frame "$window")
    rect="$((x - l)),$((y - t)),$((x + w + r)),$((y + h + b))"
    kill -s "$signal" "$game"
    wait_exit "$game" || status=$?
    [[ $status -eq 0 ]] || fail "SIG$signal: the game ended with status $status: $(cat "$game_log")"
    [[ ! -e "$scratch/gerapon.lock" ]] || fail "SIG$signal: gerapon.lock was left"
    [[ "$(sed -n 's/^Form1\.Bounds=//p' "$scratch/gerapon.ini")" == "0,-1,-1,-1,-1,$rect" ]] ||
        fail "SIG$signal: saved '$(cat "$scratch/gerapon.ini")', expected the rectangle $rect"
    echo "SIG$signal${3:+ over $3}: status 0, lock released, saved $(sed -n 's/^Form1\.Bounds=//p' "$scratch/gerapon.ini")"
}

stop_by TERM
stop_by INT
stop_by HUP
stop_by TERM a ゲラポンのﾊﾞｰｼﾞｮﾝ情報
