# The placement checks each X window manager is put through, at any display scale: four starts
# keep one size, each centred with the ground strip whole; a saved maximized state is taken or
# refused, and either way the normal rectangle saved stays; the About box opens centred; one
# gerapon.ini carried between scales, and between X11 and weston, keeps the client area. Source
# it after xsession.sh, with a scratch copy made; each check prints one line for the table, and
# a failure says what went wrong through check.sh's `fail`.
source "$(dirname "${BASH_SOURCE[0]}")/weston.sh"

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

# pixels ID SCALE X,Y...: the colours, as RRGGBB, of logical playfield pixels X, Y, placed from
# the bottom of the client area (the playfield's bottom row is 312), at their middles; one line
# each, from one screenshot.
pixels() {
    local id=$1 scale=$2 shot height at=() p
    shift 2
    shot=$(scratch_file .miff)
    import -window "$id" "$shot"
    height=$(identify -format %h "$shot")
    for p in "$@"; do
        at+=("%[hex:u.p{$(awk -v p="$p" -v s="$scale" -v h="$height" 'BEGIN {
            split(p, xy, ","); print int((xy[1] + 0.5) * s) "," h - int((313 - xy[2] - 0.5) * s) - 1
        }')}]")
    done
    convert "$shot" -depth 8 -format "$(printf '%s\n' "${at[@]}")" info:- | cut -c1-6
    rm -f "$shot"
}

# ground_whole ID SCALE: the playfield's bottom rows are the ground strip, the rows just above
# its top are the white playfield.
ground_whole() {
    local bottom above
    { read -r bottom && read -r above; } < <(pixels "$1" "$2" 400,312 400,294)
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

# matrix_under NAME EXE COMMAND...: the matrix at 100 % and 200 %, then the transitions, for a
# scratch copy of EXE under the X window manager COMMAND starts, its settings in a scratch home,
# not the machine's.
matrix_under() {
    local name=$1 exe=$2
    shift 2
    make_scratch "$exe"
    mkdir "$scratch/home"
    start_x 2048x1536 env HOME="$scratch/home" "$@"
    matrix "$name at 100 %" 1 1
    matrix "$name at 200 %" 2 2
    transitions_matrix "$name"
}

# transitions_matrix NAME: one gerapon.ini carried through the changes a player makes between
# two games: 200 % → 125 % → 200 % → 100 % → 175 % → 100 %, then from X11 to weston, and back to
# X11 at 125 %; then a file an earlier version saved on a Wayland desktop that draws the frame
# itself (KWin, sway), where it saw none, at 125 %. Needs `starts` first (WIDTH_1, HEIGHT_1);
# starts a weston for the test unless one runs.
transitions_matrix() {
    [[ -n ${weston_dir:-} ]] || start_weston
    transitions "$1" 2 1.25 2 1 1.75 1 wayland:1 1.25
    printf '[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,0,0,%d,%d\n' "$WIDTH_1" "$HEIGHT_1" \
        >"$scratch/gerapon.ini"
    start_at 1.25
    echo "$1: an earlier version's file from Wayland, $(saved), at 125 %:" \
        "$(expect_client "$window" 1.25 "$1, an earlier version's file from Wayland")"
    end_game
}

# percent STEP: a step of `transitions` as a player would name it: "125 %", "weston 100 %".
percent() {
    local where=
    [[ $1 == wayland:* ]] && where="weston "
    awk -v w="$where" -v s="${1#wayland:}" 'BEGIN { printf "%s%g %%", w, s * 100 }'
}

# transitions NAME STEP...: one gerapon.ini carried from start to start, each STEP a display
# scale on X11 (2, 1.25) or under the test's weston (wayland:1; see weston.sh): every start shows
# the whole ground strip, on X11 in a client area of the size of the first of `starts` (WIDTH_1
# x HEIGHT_1 logical) to the device pixel, centred, and the saved size stays the same.
transitions() {
    local name=$1 step prev= label scale w h want shown=() first=
    shift
    rm -f "$scratch/gerapon.ini"
    for step in "$@"; do
        if [[ -n $prev ]]; then
            label="$name, $(percent "$prev") → $(percent "$step")"
        else
            label="$name, first start at $(percent "$step")"
        fi
        scale=${step#wayland:}
        if [[ $step == wayland:* ]]; then
            weston_start "$scratch" "$scale" || true
            whole_ground "$box" "$scale" || fail "$label: the ground strip shows as $box"
            shown+=("$(percent "$step"): ground $box")
            weston_stop "$scratch"
        else
            want="$(scaled "${WIDTH_1:?}" "$scale") $(scaled "${HEIGHT_1:?}" "$scale")"
            start_at "$scale"
            poll 5 has_size "$window" $want || true
            read -r _ _ w h < <(client "$window")
            [[ "$w $h" == "$want" ]] ||
                fail "$label: client $w x $h device pixels, not ${want/ / x }"
            ground_whole "$window" "$scale" || fail "$label"
            settles logical_centred "$window" "$scale" || fail "$label: not centred"
            shown+=("$(percent "$step"): ${w}x$h")
            end_game
        fi
        [[ -n $first ]] || first=$(saved_size)
        [[ "$(saved_size)" == "$first" ]] || fail "$label: saved $(saved_size), first $first"
        prev=$step
    done
    echo "$name: ${shown[*]}; saved $(saved)"
}

# expect_client ID SCALE LABEL: fails unless the window's client area is the one of the first of
# `starts` at SCALE to the device pixel, with the ground strip whole; prints its size, "WxH".
expect_client() {
    local want w h
    want="$(scaled "${WIDTH_1:?}" "$2") $(scaled "${HEIGHT_1:?}" "$2")"
    poll 5 has_size "$1" $want || true
    read -r _ _ w h < <(client "$1")
    [[ "$w $h" == "$want" ]] || fail "$3: client $w x $h device pixels, not ${want/ / x }"
    ground_whole "$1" "$2" || fail "$3"
    echo "${w}x$h"
}

# maximized_close NAME SCALE [KEY]: the game maximized by the window manager (by its KEY, as a
# player does, or else asked to by wmctrl) and closed so saves state 2 with the normal size it
# saved before; the next start is maximized, and restored (the same way) it shows that size and
# saves state 0. A window manager that does not maximize the window saves state 0 with the same
# size.
maximized_close() {
    local name=$1 scale=$2 key=${3:-} normal shown
    normal=$(saved_size)
    start_at "$scale"
    if [[ -n $key ]]; then
        xdotool windowactivate --sync "$window" key "$key"
    else
        wmctrl -i -r "$(printf '0x%x' "$window")" -b add,maximized_vert,maximized_horz
    fi
    if ! poll 5 maximize_settled_wide "$window"; then
        end_game
        [[ "$(saved)" =~ ^0, && "$(saved_size)" == "$normal" ]] ||
            fail "$name: not maximized, then saved '$(saved)', not state 0 at $normal"
        echo "$name: maximizing refused; saved $(saved)"
        return
    fi
    end_game
    [[ "$(saved)" =~ ^2, && "$(saved_size)" == "$normal" ]] ||
        fail "$name: closed maximized, saved '$(saved)', not state 2 with the normal size $normal"
    echo "$name: closed maximized, saved $(saved)"
    start_at "$scale"
    poll 5 maximize_settled_wide "$window" || fail "$name: a saved maximized state not applied"
    if [[ -n $key ]]; then
        xdotool windowactivate --sync "$window" key "$key"
    else
        wmctrl -i -r "$(printf '0x%x' "$window")" -b remove,maximized_vert,maximized_horz
    fi
    shown=$(expect_client "$window" "$scale" "$name, restored after a maximized close")
    end_game
    [[ "$(saved)" =~ ^0, && "$(saved_size)" == "$normal" ]] ||
        fail "$name: restored and closed, saved '$(saved)', not state 0 at $normal"
    echo "$name: the next start maximized, restored to client $shown; saved $(saved)"
}

# maximize_settled_wide ID: whether the window is listed maximized and wider than it is normally.
maximize_settled_wide() {
    local w
    read -r _ _ w _ < <(client "$1")
    xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED && ((w > WIDTH_1 * 2))
}

# manager: the running window manager's check window, in decimal.
manager() {
    printf '%d' "$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')"
}

# noted: the main window's frame noted on the root window, "MANAGER,LEFT,RIGHT,TOP,BOTTOM".
noted() {
    xprop -root _GERAPON_MAIN_WINDOW_FRAME 2>/dev/null | sed -n 's/.*= //p' | tr -d ' '
}

# note VALUES: notes a frame on the root window, as another program could.
note() {
    xprop -root -f _GERAPON_MAIN_WINDOW_FRAME 32c -set _GERAPON_MAIN_WINDOW_FRAME "$1"
}

# noted_frames NAME SCALE: the frame noted on the root window is only a hint. A note that names
# the running window manager with a frame the window does not get (another program's, a theme's
# since changed), one of the wrong length or larger than the screen: each start shows the same
# client area, centred, saves the same size, and leaves the real frame noted. So does the next
# start without a note. Starts from the gerapon.ini and the note the starts before left.
noted_frames() {
    local name=$1 scale=$2 wm normal real l r t b forged label shown
    wm=$(manager)
    normal=$(saved_size)
    # The frame the game's window had at its last start.
    real=$(noted)
    [[ $real == "$wm",* ]] || fatal "$name: no frame noted by the starts before: '$real'"
    IFS=, read -r _ l r t b <<<"$real"
    for forged in "$wm,300,300,300,300" "$wm,$l,$r,$((t + 12)),$((b + 4))" \
        "$wm,$((l + 40)),$((r + 40)),$((t + 40)),$((b + 40)),0" "$wm,5000,5000,5000,5000" none; do
        if [[ $forged == none ]]; then
            xprop -root -remove _GERAPON_MAIN_WINDOW_FRAME
            label="$name, no note"
        else
            note "$forged"
            label="$name, noted $forged"
        fi
        start_at "$scale"
        shown=$(expect_client "$window" "$scale" "$label")
        settles logical_centred "$window" "$scale" || fail "$label: not centred"
        end_game
        [[ "$(saved_size)" == "$normal" ]] || fail "$label: saved $(saved), not $normal"
        [[ "$(noted)" == "$real" ]] || fail "$label: left the note $(noted), not $real"
        echo "$label: client $shown, saved $(saved), then noted $(noted)"
    done
}

# fits ID: whether the window with its frame lies within the screen; says where it is when not.
fits() {
    local x y w h l r t b sw sh
    read -r x y w h < <(client "$1")
    read -r l r t b < <(frame "$1")
    read -r sw sh < <(xdotool getdisplaygeometry)
    ((x - l >= 0 && y - t >= 0 && x + w + r <= sw && y + h + b <= sh)) && return 0
    echo "frame $((x - l)),$((y - t)) to $((x + w + r)),$((y + h + b)) on a $sw x $sh screen" >&2
    return 1
}

# small_screen NAME EXE COMMAND...: on an 800 x 600 screen under the X window manager COMMAND
# starts, in an X session of its own: the first start at 200 % fits the screen, and so does the
# next; so does a first start at 150 %.
small_screen() {
    local name=$1 exe=$2 which factor label
    shift 2
    make_scratch "$exe"
    mkdir "$scratch/home"
    start_x 800x600 env HOME="$scratch/home" "$@"
    for which in "first 2" "next 2" "first 1.5"; do
        read -r which factor <<<"$which"
        [[ $which == next ]] || rm -f "$scratch/gerapon.ini"
        label="$name, 800 x 600, $which start at $(percent "$factor")"
        start_at "$factor"
        settles fits "$window" || fail "$label: the window does not fit the screen"
        echo "$label: client $(client "$window"), frame $(frame "$window")"
        end_game
    done
}
