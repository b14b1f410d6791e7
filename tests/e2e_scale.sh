#!/usr/bin/env bash
# At any display scale the saved size is the size the next start shows: four starts keep the same
# size, each centred, with the ground strip whole. Scales by QT_SCALE_FACTOR and by a high-density
# desktop's Xft.dpi. A placement saved at 100 % opens at 200 % with the same logical size.
exe=$1
source "$(dirname "$0")/xsession.sh"
need xrdb

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

start_x 2048x1536
make_scratch "$exe"

# start_at SCALE: the game at QT_SCALE_FACTOR=SCALE (empty: Qt's own choice from Xft.dpi).
start_at() {
    if [[ -n "$1" ]]; then
        QT_SCALE_FACTOR=$1 start_game
    else
        start_game
    fi
    framed "$window"
}

# logical_centred ID SCALE: whether the outer frame stands in the middle of the screen to within
# a logical pixel, in Qt's logical pixels (Qt rounds the screen's size to whole ones).
logical_centred() {
    local x y w h l r t b sw sh
    read -r x y w h < <(client "$1")
    read -r l r t b < <(frame "$1")
    read -r sw sh < <(xdotool getdisplaygeometry)
    awk -v s="$2" -v x=$((x - l)) -v y=$((y - t)) -v w=$((w + l + r)) -v h=$((h + t + b)) \
        -v sw="$sw" -v sh="$sh" 'function centre(screen, size,   c) {
            c = (int(screen / s + 0.5) - size / s) / 2; return c < 0 ? 0 : c }
        function off(a, b) { return a > b ? a - b : b - a }
        BEGIN {
            cx = centre(sw, w); cy = centre(sh, h)
            if (off(x / s, cx) < 1 && off(y / s, cy) < 1) exit 0
            printf "frame at %.2f,%.2f logical, centred would be %.2f,%.2f\n", x / s, y / s, cx, cy > "/dev/stderr"
            exit 1 }'
}

# pixel ID X Y SCALE: the colour, as RRGGBB, of logical playfield pixel X, Y, placed from the
# bottom of the client area (the playfield's bottom row is 312), at its middle.
pixel() {
    local shot height at
    shot=$(mktemp --suffix=.png)
    import -window "$1" "$shot"
    height=$(identify -format %h "$shot")
    at=$(awk -v x="$2" -v y="$3" -v s="$4" -v h="$height" \
        'BEGIN {print int((x + 0.5) * s) "," h - int((313 - y - 0.5) * s) - 1}')
    convert "$shot" -format "%[hex:u.p{$at}]" info:- | cut -c1-6
    rm -f "$shot"
}

# ground_whole ID SCALE: the playfield's bottom rows are the ground strip, the rows just above
# its top are the white playfield.
ground_whole() {
    local bottom above
    bottom=$(pixel "$1" 400 312 "$2")
    above=$(pixel "$1" 400 294 "$2")
    [[ "$bottom $above" == "800000 FFFFFF" ]] && return 0
    echo "ground strip cut: bottom row #$bottom, above the ground #$above" >&2
    return 1
}

# row NAME SCALE [QT_SCALE_FACTOR]: four starts from no gerapon.ini.
row() {
    local name=$1 scale=$2 factor=${3:-} run sizes=() w h first
    rm -f "$scratch/gerapon.ini"
    for run in 1 2 3 4; do
        start_at "$factor"
        read -r _ _ w h < <(client "$window")
        sizes+=("${w}x$h")
        [[ $run -eq 1 ]] && first="$w $h"
        [[ "$w $h" == "$first" ]] || fail "$name, start $run: client $w x $h, first was $first"
        logical_centred "$window" "$scale" || fail "$name, start $run: not centred"
        ground_whole "$window" "$scale" || fail "$name, start $run"
        end_game
    done
    # The playfield is 550 logical pixels wide at every scale. At 150 % Qt 6.4 asks the window
    # manager for sizes in steps of 2 device pixels (its 1 logical pixel, rounded), so the width
    # may lose part of a logical pixel.
    read -r w _ <<<"$first"
    awk -v w="$w" -v s="$scale" 'BEGIN {exit !(w > 549 * s && w < 551 * s)}' ||
        fail "$name: client $w device pixels wide, not 550 logical"
    echo "$name: client sizes over four starts (device pixels) ${sizes[*]}; saved $(sed -n 's/^Form1\.Bounds=//p' "$scratch/gerapon.ini")"
}

row "scale 1" 1 1
row "QT_SCALE_FACTOR=1.25" 1.25 1.25
row "QT_SCALE_FACTOR=1.5" 1.5 1.5
row "QT_SCALE_FACTOR=2" 2 2
# Saved at 100 %, opened at 200 %: the same logical outer size, and the whole playfield shows.
# The window manager's frame does not grow with Qt's scale, so the client may be a little taller.
# saved_size: the saved outer size, "W H".
saved_size() {
    IFS=, read -r _ _ _ _ _ l t r b < <(sed -n 's/^Form1\.Bounds=//p' "$scratch/gerapon.ini")
    echo "$((r - l)) $((b - t))"
}
rm -f "$scratch/gerapon.ini"
start_at 1
read -r _ _ w1 h1 < <(client "$window")
end_game
outer1=$(saved_size)
start_at 2
read -r _ _ w2 h2 < <(client "$window")
end_game
((w2 >= 2 * w1 && h2 >= 2 * h1)) || fail "saved at 100 % as $w1 x $h1, opened at 200 % as $w2 x $h2"
[[ "$(saved_size)" == "$outer1" ]] ||
    fail "saved at 100 % as $outer1 logical, at 200 % as $(saved_size)"
echo "saved at 100 % as client $w1 x $h1, outer $outer1; opened at 200 % as client $w2 x $h2 device pixels, outer $(saved_size) logical"

# A high-density desktop: Qt takes its scale from Xft.dpi.
echo "Xft.dpi: 192" | xrdb -merge
row "Xft.dpi: 192" 2
xrdb -remove

[[ $failures -eq 0 ]] || exit 1
