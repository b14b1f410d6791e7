#!/usr/bin/env bash
# gerapon.ini files as players have them, in the real program: a value in quotes, lines ending
# in CR alone, a file saved "as Unicode" (UTF-16 LE with its mark), minimized and maximized
# positions, and items that are not numbers. The saved size opens (these files count the frame
# the window manager drew, as earlier versions saved them), and closing rewrites only the
# placement's line and the note beside it, in the file's own encoding and line ends: the client
# area the window had with the designed frame around it (8 x 28 pixels with the menu bar).
exe=$1
source "$(dirname "$0")/xsession.sh"

start_x 1024x768
make_scratch "$exe"
ini=$scratch/gerapon.ini

# outer_size: the main window's outer frame, "W H".
outer_size() {
    local w h l r t b
    read -r _ _ w h < <(client "$window")
    read -r l r t b < <(frame "$window")
    echo "$((w + l + r)) $((h + t + b))"
}
# shown_outer W H: whether the main window opened with that outer size.
shown_outer() {
    [[ "$(outer_size)" == "$1 $2" ]]
}
# run_with FILE W H: writes gerapon.ini from the bytes of FILE, starts the game, waits for an
# outer size of W x H, notes the outer size in `opened` and the size it saves in `designed`,
# and closes it.
run_with() {
    cp "$1" "$ini"
    echo "$case_name, before:"
    od -An -c "$ini"
    start_game
    framed "$window"
    poll 5 shown_outer "$2" "$3" || true
    opened=$(outer_size)
    read -r _ _ w h < <(client "$window")
    designed="$((w + 8)) $((h + 28))"
    echo "$case_name: opened with an outer frame of $opened"
    end_game || fail "the game did not end cleanly"
    echo "$case_name, after:"
    od -An -c "$ini"
}
# check_rest EXPECTED ACTUAL: the texts agree once the placement line's value and the note are
# set aside.
check_rest() {
    local blank='s/^\(Form1\.Bounds=\)[-0-9,]*/\1…/; /^Form1\.DesignedFrame=/d'
    [[ "$(sed "$blank" <<<"$1")" == "$(sed "$blank" <<<"$2")" ]] ||
        fail "bytes beyond the placement line changed"
}
# check_saved TEXT: the placement saved in TEXT has the size `designed`, and the note says so.
check_saved() {
    local l t r b
    IFS=, read -r _ _ _ _ _ l t r b <<<"$(saved_placement <<<"$1")"
    [[ "$((r - l)) $((b - t))" == "$designed" ]] ||
        fail "saved $(saved_placement <<<"$1"), not the size $designed"
    grep -q "^Form1\.DesignedFrame=${designed/ /,}\$" <<<"$1" ||
        fail "no note of the size $designed: $1"
}

# One pair of quotes around the value is no part of it.
for quote in '"' "'"; do
    start_case "quoted with $quote"
    printf '[Bounds]\r\nForm1.Bounds=%s0,-1,-1,-1,-1,0,0,700,575%s\r\n' "$quote" "$quote" >"$scratch/in"
    run_with "$scratch/in" 700 575
    [[ $opened == "700 575" ]] || fail "opened at $opened, not 700 575"
    line=$(grep -a -c '^Form1\.Bounds=0,-1,-1,-1,-1,[-0-9]*,[-0-9]*,[-0-9]*,[-0-9]*'$'\r''$' "$ini" || true)
    [[ $line == 1 ]] || fail "the key was not rewritten once, unquoted, with its CR LF"
    [[ $(grep -a -c $'^Form1\\.DesignedFrame=[0-9]*,[0-9]*\r$' "$ini") == 1 ]] ||
        fail "the note was not added with its CR LF"
    [[ $(wc -l <"$ini") == 3 && $(head -n 1 "$ini") == $'[Bounds]\r' ]] || fail "other lines changed"
    check_saved "$(tr -d '\r' <"$ini")"
done

# Lines ending in CR alone are lines: the size is read, and the save rewrites the one key.
start_case "CR line ends"
printf '; mine\r[Bounds]\rForm1.Bounds=0,-1,-1,-1,-1,0,0,700,500\r[Next]\rA=1\r' >"$scratch/in"
run_with "$scratch/in" 700 500
[[ $opened == "700 500" ]] || fail "opened at $opened, not 700 500"
after=$(tr '\r' '\n' <"$ini")
[[ $(grep -c '^Form1\.Bounds=' <<<"$after") == 1 ]] || fail "not one key: $after"
[[ $(tr -cd '\n' <"$ini" | wc -c) == 0 ]] || fail "a LF was written into a file of CR line ends"
check_rest "$(tr '\r' '\n' <"$scratch/in")" "$after"
check_saved "$after"

# A file saved "as Unicode": UTF-16 LE with its mark, read and written as such.
start_case "UTF-16 LE"
{
    printf '\xFF\xFE'
    printf '; ゲラポンの位置\r\n[Bounds]\r\nForm1.Bounds=0,-1,-1,-1,-1,0,0,640,420\r\n[次]\r\nA=𝄞\r\n' |
        iconv -f UTF-8 -t UTF-16LE
} >"$scratch/in"
run_with "$scratch/in" 640 420
[[ $opened == "640 420" ]] || fail "opened at $opened, not 640 420"
[[ $(head -c 2 "$ini" | od -An -tx1 | tr -d ' ') == fffe ]] || fail "the mark was lost"
((($(stat -c %s "$ini") % 2) == 0)) || fail "an odd number of bytes: not UTF-16 throughout"
after=$(tail -c +3 "$ini" | iconv -f UTF-16LE -t UTF-8) || fail "no longer UTF-16 LE"
echo "$case_name, after, as text:"
echo "$after"
check_rest "$(tail -c +3 "$scratch/in" | iconv -f UTF-16LE -t UTF-8)" "$after"
check_saved "$(tr -d '\r' <<<"$after")"

# Minimized and maximized positions go back unchanged.
start_case "positions"
printf '[Bounds]\nForm1.Bounds=0,5,6,7,8,100,100,702,475\n' >"$scratch/in"
run_with "$scratch/in" 602 375
[[ $opened == "602 375" ]] || fail "opened at $opened, not 602 375"
[[ $(saved_placement "$ini") == 0,5,6,7,8,* ]] || fail "saved $(saved_placement "$ini")"

# An item that is not a number keeps the window's designed value: its top 175.
start_case "item not a number"
printf '[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,100,x,702,520\n' >"$scratch/in"
run_with "$scratch/in" 602 345
[[ $opened == "602 345" ]] || fail "opened at $opened, not 602 345"
check_saved "$(cat "$ini")"
