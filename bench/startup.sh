#!/usr/bin/env bash
# Runs bench_startup under a private Xvfb and a window manager (openbox unless named), as
# players' desktops run the game.
# Usage: bench/startup.sh [BUILD_DIR [ROUNDS [WINDOW_MANAGER...]]]   (BUILD_DIR: build)
build=${1:-build}
rounds=${2:-15}
source "$(dirname "$0")/../tests/xsession.sh"
# A runtime folder of its own (Qt would otherwise say at each start that it has none), and a
# home for the window manager's settings.
work=$(scratch_dir)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR" "$work/home"
manager=("${@:3}")
((${#manager[@]})) || manager=(openbox)
start_x 1024x768 env HOME="$work/home" "${manager[@]}"
"$build/bench/bench_startup" "$build/run/gerapon" "$rounds"
