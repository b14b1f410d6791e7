# The placement checks each X window manager is put through, at any display scale: four starts
# keep one size, each centred with the ground strip whole; a saved maximized state is taken or
# refused, and either way the normal rectangle saved stays; the About box opens centred. Source it
# after xsession.sh, with a scratch copy made; each check prints one line for the table, and a
# failure says what went wrong through check.sh's `fail`.

# saved: the saved placement string.
saved() {
    sed -n 's/^Form1\.Bounds=//p' "$scratch/gerapon.ini" 2>/dev/null || true
}

# saved_size: the saved outer size, "W H".
saved_size() {
    local l t r b
    IFS=, read -r _ _ _ _ _ l t r b <<<"$(saved)"
    echo "$((r - l)) $((b - t))"
}

# settles CHECK...: whether the check passes within 5 seconds: a window manager that did not say
# what frame it would draw leaves the window to be corrected once framed. Says why not when not.
settles() {
    poll 5 "$@" 2>/dev/null || "$@"
}

# start_at FACTOR: the game at QT_SCALE_FACTOR=FACTOR (empty: Qt's own choice from Xft.dpi),
# once framed.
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
    shot=$(scratch_file .png)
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

# scaled SIZE SCALE: a logical size in device pixels as Qt rounds it.
scaled() {
    awk -v n="$1" -v s="$2" 'BEGIN {printf "%d", int(n * s + 0.5)}'
}

# starts NAME SCALE [FACTOR]: four starts from no gerapon.ini at QT_SCALE_FACTOR=FACTOR (Qt's
# own scale when empty), each the same size, centred, with the ground strip whole. The window
# manager keeps the very size Qt asked for: the client area is the 100 % one (WIDTH_1 x HEIGHT_1,
# when set) scaled, to the device pixel.
starts() {
    local name=$1 scale=$2 factor=${3:-} run sizes=() w h first
    rm -f "$scratch/gerapon.ini"
    for run in 1 2 3 4; do
        start_at "$factor"
        settles logical_centred "$window" "$scale" || fail "$name, start $run: not centred"
        if ((run > 1)); then
            poll 5 has_size "$window" $first || true
        fi
        read -r _ _ w h < <(client "$window")
        sizes+=("${w}x$h")
        [[ $run -eq 1 ]] && first="$w $h"
        [[ "$w $h" == "$first" ]] || fail "$name, start $run: client $w x $h, first was $first"
        ground_whole "$window" "$scale" || fail "$name, start $run"
        end_game
    done
    read -r w h <<<"$first"
    if [[ -z "${WIDTH_1:-}" ]]; then
        WIDTH_1=$w HEIGHT_1=$h
    fi
    [[ "$w $h" == "$(scaled "$WIDTH_1" "$scale") $(scaled "$HEIGHT_1" "$scale")" ]] ||
        fail "$name: client $w x $h device pixels, not $WIDTH_1 x $HEIGHT_1 logical"
    echo "$name: client sizes over four starts (device pixels) ${sizes[*]}; saved $(saved)"
}

# maximized_start NAME SCALE [FACTOR]: a saved maximized state with a 600 x 400 normal
# rectangle, a client area of 592 x 372 in the designed frame. A window manager that maximizes
# the window lists it so, larger than that; one that refuses shows a normal window of that
# client area, centred. Closing saves the same normal rectangle, with state 2 or 0.
maximized_start() {
    local name=$1 scale=$2 factor=${3:-} outcome state
    printf '[Bounds]\nForm1.Bounds=2,-1,-1,-1,-1,10,20,610,420\nForm1.DesignedFrame=600,400\n' \
        >"$scratch/gerapon.ini"
    start_at "$factor"
    # Once shown, a window manager may still take a moment to maximize or refuse.
    if ! poll 5 maximize_settled "$window" "$scale"; then
        fail "$name: a saved maximized state: neither maximized nor a normal window of 592 x 372: client $(client "$window"), frame $(frame "$window"), $(xprop -id "$window" _NET_WM_STATE)"
        outcome=unsettled state=.
    elif xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED; then
        outcome=maximized state=2
    else
        outcome=refused state=0
        settles logical_centred "$window" "$scale" || fail "$name: refused maximized, not centred"
    fi
    end_game
    [[ "$(saved)" =~ ^$state,-1,-1,-1,-1,-?[0-9]+,-?[0-9]+,-?[0-9]+,-?[0-9]+$ && "$(saved_size)" == "600 400" ]] ||
        fail "$name: $outcome, then saved '$(saved)', not state $state with a 600 x 400 normal rectangle"
    echo "$name: a saved maximized state $outcome; then saved $(saved)"
}

# maximize_settled ID SCALE: whether the window is listed maximized and larger than a client
# area of 592 x 372 logical, or not listed so and a normal window of that client area.
maximize_settled() {
    local w h
    read -r _ _ w h < <(client "$1")
    if xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED; then
        ((w > $(scaled 592 "$2") && h > $(scaled 372 "$2")))
    else
        [[ "$w $h" == "$(scaled 592 "$2") $(scaled 372 "$2")" ]]
    fi
}

# about_box NAME SCALE [FACTOR]: the About box opens centred on the screen.
about_box() {
    local name=$1 scale=$2 factor=${3:-} about
    rm -f "$scratch/gerapon.ini"
    start_at "$factor"
    if about=$(open_help "$window" a ゲラポンのﾊﾞｰｼﾞｮﾝ情報); then
        framed "$about"
        settles logical_centred "$about" "$scale" || fail "$name: the About box is not centred"
        echo "$name: the About box at $(client "$about"), frame $(frame "$about")"
        xdotool windowactivate --sync "$about" key Return
    else
        fail "$name: no About box"
    fi
    end_game
}

# matrix NAME SCALE [FACTOR]: all of the above.
matrix() {
    starts "$@"
    maximized_start "$@"
    about_box "$@"
}

# matrix_under NAME EXE COMMAND...: the matrix at 100 % and 200 % for a scratch copy of EXE under
# the X window manager COMMAND starts, its settings in a scratch home, not the machine's.
matrix_under() {
    local name=$1 exe=$2
    shift 2
    make_scratch "$exe"
    mkdir "$scratch/home"
    start_x 2048x1536 env HOME="$scratch/home" "$@"
    matrix "$name at 100 %" 1 1
    matrix "$name at 200 %" 2 2
}
