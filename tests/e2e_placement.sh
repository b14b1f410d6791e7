#!/usr/bin/env bash
# The main window's placement is remembered in gerapon.ini beside the executable: written at
# the first close, the size kept exactly over reopenings, a new size restored and centred. The
# rectangle saved stands where the window's frame stood; its size is the client area's with the
# designed frame around it (4-pixel sides, 42 pixels above the playfield with the menu bar, 4
# below), so that the window first shown saves the designed 558 x 359.
exe=$1
source "$(dirname "$0")/xsession.sh"

# saved: the placement string saved beside the scratch copy.
saved() {
    saved_placement "$scratch/gerapon.ini"
}

# outer ID: the placement string's rectangle for the window: where its frame stands, with the
# size of the client area and the designed frame, "left,top,right,bottom". The menu bar is 18
# pixels high, and part of that frame.
outer() {
    local x y w h l r t b
    read -r x y w h < <(client "$1")
    read -r l r t b < <(frame "$1")
    echo "$((x - l)),$((y - t)),$((x - l + w + 8)),$((y - t + h + 28))"
}

# note: the size noted beside the placement, which says it counts the designed frame.
note() {
    sed -n 's/^Form1\.DesignedFrame=//p' "$scratch/gerapon.ini"
}

start_x
make_scratch "$exe"

# First run: nothing saved yet; closing writes the key.
start_game
framed "$window"
read -r _ _ w0 h0 < <(client "$window")
read -r l0 r0 t0 b0 < <(frame "$window")
rect=$(outer "$window")
end_game
[[ -f gerapon.ini ]] || fatal "no gerapon.ini beside the executable"
line=$(saved)
[[ "$line" == "0,-1,-1,-1,-1,$rect" ]] || fatal "saved '$line', expected 0,-1,-1,-1,-1,$rect"
[[ "$(note)" == "558,359" ]] || fatal "saved the note '$(note)', not 558,359"
echo "first run saved Form1.Bounds=$line, Form1.DesignedFrame=$(note) (client $w0 x $h0)"

# Five reopenings without touching the window: the size stays exactly as it was.
for run in 1 2 3 4 5; do
    start_game
    framed "$window"
    read -r _ _ w h < <(client "$window")
    end_game
    [[ "$w $h" == "$w0 $h0" ]] || fatal "reopening $run: client $w x $h, was $w0 x $h0"
    [[ "$(saved)" == "$line" ]] || fatal "reopening $run: saved '$(saved)', was '$line'"
done
echo "five reopenings kept $w0 x $h0"

# Closed maximized: state 2 with the normal rectangle, and the next start opens maximized.
# Closed minimized: state 1, which the main window does not resume.
wm_state() {
    xprop -id "$1" _NET_WM_STATE
}
# has_state ID STATE: whether the window manager lists STATE (e.g. MAXIMIZED_HORZ) for it.
has_state() {
    wm_state "$1" | grep -q "$2"
}
start_game
framed "$window"
wmctrl -i -r "$(printf '0x%x' "$window")" -b add,maximized_vert,maximized_horz
poll 5 has_state "$window" MAXIMIZED_HORZ || true
end_game
[[ "$(saved)" == "2,${line#0,}" ]] || fatal "closed maximized: saved '$(saved)'"
start_game
framed "$window"
wm_state "$window" | grep -q MAXIMIZED_HORZ || fatal "a saved maximized state was not applied"
wmctrl -i -r "$(printf '0x%x' "$window")" -b remove,maximized_vert,maximized_horz
poll 5 has_size "$window" "$w0" "$h0" ||
    fatal "restored from maximized to $(client "$window"), not $w0 x $h0"
xdotool windowminimize "$window"
poll 5 has_state "$window" HIDDEN || true
end_game
[[ "$(saved)" == "1,${line#0,}" ]] || fatal "closed minimized: saved '$(saved)'"
start_game
framed "$window"
wm_state "$window" | grep -q -E 'HIDDEN|MAXIMIZED' && fatal "a saved minimized state was resumed"
read -r _ _ w h < <(client "$window")
[[ "$w $h" == "$w0 $h0" ]] || fatal "opened at $w x $h after a minimized close"
end_game
echo "maximized and minimized closes saved states 2 and 1; only the maximized one came back"

# Resized by the player: the new size comes back at the next start, centred from its frame.
start_game
framed "$window"
xdotool windowsize "$window" 700 450
poll 5 has_size "$window" 700 450 ||
    fatal "the window did not take 700 x 450 (it is $(client "$window"))"
rect=$(outer "$window")
end_game
[[ "$(saved)" == "0,-1,-1,-1,-1,$rect" ]] || fatal "saved '$(saved)' after resizing, expected $rect"
start_game
framed "$window"
read -r x y w h < <(client "$window")
read -r l r t b < <(frame "$window")
echo "saved after resizing: Form1.Bounds=$(saved); reopened client $x,$y $w x $h, frame $l $r $t $b"
[[ "$w $h" == "700 450" ]] || fatal "reopened at $w x $h, not 700 x 450"
centred "$window" || fatal "not centred"
end_game
echo "700 x 450 restored and centred"

# The file is named after the executable wherever the program is started from.
mkdir "$scratch/bin"
cp "$scratch/gerapon" "$scratch/bin/gerapon"
cd "$scratch"
./bin/gerapon 2>stderr.txt &
game=$!
x_pids+=("$game")
window=$(wait_window ゲラポン)
framed "$window"
end_game
[[ -n "$(saved_placement "$scratch/bin/gerapon.ini")" ]] || fatal "no key in bin/gerapon.ini"
echo "started from another folder: bin/gerapon.ini written"

# A placement that cannot be written is reported on the console; the program still ends well.
rm -f gerapon.ini
mkdir gerapon.ini
start_game
framed "$window"
end_game
grep -q "gerapon.ini を書き込めません" stderr.txt || fatal "no report of the failed write"
echo "failed write reported: $(grep 'gerapon.ini' stderr.txt)"
rmdir gerapon.ini

# Started maximized from a saved 600 x 400 normal rectangle: whether closed maximized or after
# minimizing, the saved normal rectangle stays 600 x 400, centred, and un-maximizing shows it:
# a client area of 592 x 372.
# centred_rect W H: the placement string's rectangle of a client area of W x H centred on the
# screen in the window manager's frame around a normal window, with the designed frame counted
# around it.
centred_rect() {
    local sw sh x y
    read -r sw sh < <(xdotool getdisplaygeometry)
    x=$(((sw - $1 - l0 - r0) / 2)) y=$(((sh - $2 - t0 - b0) / 2))
    echo "$x,$y,$((x + $1 + 8)),$((y + $2 + 28))"
}
expected=$(centred_rect 592 372)
maximized_file='[Bounds]\nForm1.Bounds=2,-1,-1,-1,-1,10,20,610,420\nForm1.DesignedFrame=600,400\n'
printf "$maximized_file" >"$scratch/gerapon.ini"
start_game
framed "$window"
poll 5 has_state "$window" MAXIMIZED_HORZ || fatal "a saved maximized state was not applied"
end_game
echo "closed maximized after a maximized start: Form1.Bounds=$(saved)"
[[ "$(saved)" == "2,-1,-1,-1,-1,$expected" ]] || fatal "closed maximized: saved '$(saved)', expected 2,-1,-1,-1,-1,$expected"
start_game
framed "$window"
poll 5 has_state "$window" MAXIMIZED_HORZ || fatal "not maximized at the second start"
xdotool windowminimize "$window"
poll 5 has_state "$window" HIDDEN || true
end_game
echo "closed minimized after a maximized start: Form1.Bounds=$(saved)"
[[ "$(saved)" == "1,-1,-1,-1,-1,$expected" ]] || fatal "closed minimized: saved '$(saved)', expected 1,-1,-1,-1,-1,$expected"
printf "$maximized_file" >"$scratch/gerapon.ini"
start_game
framed "$window"
poll 5 has_state "$window" MAXIMIZED_HORZ || fatal "not maximized at the third start"
wmctrl -i -r "$(printf '0x%x' "$window")" -b remove,maximized_vert,maximized_horz
poll 5 has_size "$window" 592 372 || fatal "un-maximized to $(client "$window"), not 592 x 372"
end_game
echo "a maximized start keeps its 600 x 400 normal size"

# The rest of gerapon.ini is kept byte for byte: CR LF line ends, comments, other sections,
# spacing, a line without '='. The note joins the placement's section, with the file's line end.
printf '; mine\r\n[Other]\r\nno equals sign\r\nA = 1\r\nA=2\r\n\r\n[bounds]\r\nform1.bounds = 0,-1,-1,-1,-1,0,0,700,500\r\nKeep=this\r\n' >"$scratch/gerapon.ini"
before=$(od -An -c "$scratch/gerapon.ini")
start_game
end_game
grep -v -i '^form1\.\(bounds\|designedframe\)=' "$scratch/gerapon.ini" >"$scratch/after.txt"
printf '; mine\r\n[Other]\r\nno equals sign\r\nA = 1\r\nA=2\r\n\r\n[bounds]\r\nKeep=this\r\n' >"$scratch/expected.txt"
cmp -s "$scratch/after.txt" "$scratch/expected.txt" || fatal "gerapon.ini changed beyond its placement line: $(od -An -c "$scratch/gerapon.ini")"
grep -q $'^form1\\.bounds=0,-1,-1,-1,-1,[-0-9,]*\r$' "$scratch/gerapon.ini" || fatal "placement line not rewritten in place: $(od -An -c "$scratch/gerapon.ini")"
grep -q $'^Form1\\.DesignedFrame=[0-9]*,[0-9]*\r$' "$scratch/gerapon.ini" || fatal "no note with its CR LF: $(od -An -c "$scratch/gerapon.ini")"
echo "gerapon.ini before:"; echo "$before"
echo "gerapon.ini after:"; od -An -c "$scratch/gerapon.ini"

# A size the window cannot take: it still shows at a size it can take, closes from the desktop,
# and saves a rectangle it can take again: a client area within the screen, in the designed
# frame.
for bad in "0,-1,-1,-1,-1,500,500,100,100" "2,-1,-1,-1,-1,0,0,2,2" \
    "0,-1,-1,-1,-1,-2147483648,-2147483648,2147483647,2147483647" "0,-1,-1,-1,-1,0,0,99999,99999"; do
    printf '[Bounds]\nForm1.Bounds=%s\n' "$bad" >"$scratch/gerapon.ini"
    start_game
    framed "$window"
    read -r _ _ w h < <(client "$window")
    read -r sw sh < <(xdotool getdisplaygeometry)
    ((w >= 100 && h >= 100 && w <= sw && h <= sh)) || fatal "saved $bad: client $w x $h"
    end_game
    IFS=, read -r _ _ _ _ _ l t r b <<<"$(saved)"
    ((r - l >= 100 && b - t >= 100 && r - l - 8 <= sw && b - t - 28 <= sh)) ||
        fatal "saved $bad: then saved $(saved)"
    echo "saved $bad: shown at $w x $h, then saved $(saved)"
done

# A gerapon.ini that is a FIFO neither holds the start up nor is replaced at closing.
rm -f "$scratch/gerapon.ini"
mkfifo "$scratch/gerapon.ini"
start_game
framed "$window"
end_game
[[ -p "$scratch/gerapon.ini" ]] || fatal "the FIFO named gerapon.ini was replaced"
grep -q "gerapon.ini を書き込めません: 通常のファイルではありません" "$scratch/stderr.txt" ||
    fatal "no report of the refused write: $(cat "$scratch/stderr.txt")"
echo "a FIFO named gerapon.ini: started at once, left in place, the write refused"
