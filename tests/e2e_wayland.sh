#!/usr/bin/env bash
# On native Wayland (a headless weston, Qt drawing the window's frame itself), at scales 1 and 2:
# starts keep the same size, with the ground strip whole and nothing under it, and a SIGTERM
# saves the placement. Each start waits for a screen with no window on it, so that what is
# measured is always the window just started.
exe=$1
set -euo pipefail
source "$(dirname "$0")/support/check.sh"
source "$(dirname "$0")/weston.sh"

start_weston
scratch=$(scratch_dir)
copy_folder "$(dirname "$exe")" "$scratch"
rm -f "$scratch"/*.ini "$scratch"/gerapon.lock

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
    local scale=$1 n=$2 run boxes=() sizes=()
    rm -f "$scratch/gerapon.ini"
    for run in $(seq "$n"); do
        weston_start "$scratch" "$scale" || fatal "scale $scale, start $run"
        whole_ground "$box" "$scale" || fatal "scale $scale, start $run: the ground strip shows as $box"
        weston_stop "$scratch"
        [[ -n "$(saved)" ]] || fatal "scale $scale, start $run: SIGTERM saved nothing"
        boxes+=("$box")
        sizes+=("$(saved_size | tr ' ' x)")
        [[ "${sizes[-1]}" == "${sizes[0]}" ]] ||
            fatal "scale $scale, start $run: saved ${sizes[-1]}, first ${sizes[0]}"
    done
    # The saved size counts the window's designed frame around the playfield, whatever frame
    # Qt draws here.
    [[ "$(saved_size)" == "558 359" ]] || fatal "scale $scale: saved $(saved_size), not 558 x 359"
    echo "wayland at scale $scale: ground strip ${boxes[*]}; saved outer sizes ${sizes[*]}; last saved $(saved)"
}

starts 1 4
starts 2 2
