#!/usr/bin/env bash
# Runs bench_startup under a private Xvfb and openbox, as players' desktops run the game.
# Usage: bench/startup.sh [BUILD_DIR] [rounds]   (BUILD_DIR: build unless given)
build=${1:-build}
source "$(dirname "$0")/../tests/xsession.sh"
start_x 1024x768
# A runtime folder of its own: Qt would otherwise say at each start that it has none.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
e2e_cleanup() { rm -rf "$XDG_RUNTIME_DIR"; }
"$build/bench/bench_startup" "$build/run/gerapon" "${2:-15}"
