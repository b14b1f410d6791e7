#!/usr/bin/env bash
# How long the first box of a start takes to show: from the About key of the help menu to the
# About box on the screen, once per start, under a private Xvfb and a window manager (openbox
# unless named). Window managers that never answer the frame request (fluxbox) should cost the
# box no more than those that do.
# Usage: bench/boxes.sh [BUILD_DIR [STARTS [WINDOW_MANAGER...]]]   (BUILD_DIR: build)
build=${1:-build}
starts=${2:-10}
source "$(dirname "$0")/../tests/xsession.sh"
manager=("${@:3}")
((${#manager[@]})) || manager=(openbox)
make_scratch "$build/run/gerapon"
home=$(scratch_dir)
start_x 2048x1536 env HOME="$home" "${manager[@]}"
about='ゲラポンのﾊﾞｰｼﾞｮﾝ情報'
times=()
for n in $(seq "$starts"); do
    start_game
    framed "$window"
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+h
    sleep 0.5
    t0=$(date +%s%N)
    xdotool key a
    # Looked for as fast as xdotool can: a few milliseconds each time.
    until box=$(xdotool search --onlyvisible --name "$about" 2>/dev/null); do :; done
    t1=$(date +%s%N)
    times+=("$(((t1 - t0) / 1000))")
    sleep 0.3
    xdotool windowactivate --sync "${box%%$'\n'*}" key Return
    sleep 0.3
    end_game
done
printf '%s\n' "${times[@]}" | sort -n | awk -v wm="${manager[*]}" '{ t[NR] = $1 / 1000 }
    END { printf "%s: the first box of a start shown in %.1f ms (median; %.1f to %.1f) over %d starts\n",
          wm, t[int((NR + 1) / 2)], t[1], t[NR], NR }'
