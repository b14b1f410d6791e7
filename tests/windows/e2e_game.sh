#!/usr/bin/env bash
# The Windows game as a player unpacks it from the zip, under Wine on an X server with openbox:
# the zip holds every DLL the game loads beyond the system's; the playfield is drawn; a throw,
# and a hit that writes Best.dat as 4 little-endian bytes; gerapon.ini written at closing beside
# gerapon.exe in CR LF lines that Windows' own GetPrivateProfileStringW reads back; a read-only
# Best.dat (attrib +r) refused with its box at the start and at a save, and kept; a second copy
# in the same folder refused with its box. The first screenshot is kept in OUT for a person to
# compare with the Linux game's.
# Usage: e2e_game.sh ZIP REPOSITORY INI_PROBE.exe OUT
zip=$1
repo=$2
probe=$3
out=$4
source "$repo/tests/xsession.sh"
need /usr/lib/wine/wine64 unzip x86_64-w64-mingw32-objdump od
wine_run=$repo/scripts/wine-run
# A Wine prefix of its own: the Windows programs of one prefix share its desktop process, which
# stays on the display of the first of them, and other tests may run on another display.
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/gerapon/wine64}-e2e
# What the game says goes to the debugger on Windows (a program of the desktop has no console):
# Wine writes it on the standard error as its own warnings, each line quoted in the ANSI code page
# with C escapes.
export WINEDEBUG=-all,warn+seh
[[ -f $zip ]] || fatal "no zip at $zip (make windows builds it)"

# said: what the game last started said (`game_log`), as UTF-8 lines; Qt's own warnings among
# them (Wine lacks some of the system's newer calls).
said() {
    local line
    sed -n 's/^[0-9a-f]*:warn:seh:OutputDebugStringA "\(.*\)"$/\1/p' "$game_log" |
        while IFS= read -r line; do
            line=${line//\\\"/\"}
            printf '%b' "$line"
        done | iconv -f CP932 -t UTF-8
}

# wine_boxes PID [MAIN]: the message boxes the process shows. Wine gives a box no window type of
# its own: they are its windows titled ゲラポン other than the main window MAIN.
wine_boxes() {
    local id
    for id in $(windows_of "$1"); do
        [[ $id != "${2:-}" && "$(xdotool getwindowname "$id")" == ゲラポン ]] && echo "$id"
    done
    return 0
}

# answer BOX: presses Return in the box and waits for it to go.
answer() {
    xdotool windowactivate --sync "$1" key Return
    local i
    for i in $(seq 50); do
        xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.1
    done
    echo "the box $1 stayed" >&2
    return 1
}

start_case "the zip"
unpacked=$(scratch_dir)
unzip -q "$zip" -d "$unpacked" || fatal "the zip does not unpack"
folder=$(echo "$unpacked"/gerapon-*-win64)
[[ -f $folder/gerapon.exe ]] || fatal "no gerapon.exe in the zip"
for file in Best.dat Readme.txt Nage1.bmp Nage2.bmp Nage3.bmp Tame.bmp Seiko.bmp Sippai.bmp \
    Oyaji.bmp Die.bmp platforms/qwindows.dll LICENSE.txt; do
    [[ -f $folder/$file ]] || fail "$file is not in the zip"
done
[[ $(od -An -tx1 "$folder/Best.dat") == " 00 00 00 00" ]] || fail "the zip's Best.dat is not 0"
[[ $(head -c 200 "$folder/Readme.txt" | od -An -c | tr -d ' \n') == *'\r\n'* ]] ||
    fail "Readme.txt has no CR LF lines"
start_x 1024x768
# The game from its own folder, as Explorer starts it; its console words on `game_log`.
play() {
    start_in "$folder" "$wine_run" gerapon.exe
    # The first start of a Wine prefix makes it: a minute or so.
    window=$(wait_window ゲラポン 120) || return 1
    # The first frame painted.
    wait_colour "$window" 284 200 808080
}

start_case "the playfield"
play || fatal "the game showed no playfield: $(cat "$game_log")"
first=$game
mkdir -p "$out"
import -window "$window" "$out/wine-playfield.png"
for point in "wall 284 200 808080" "ground 100 305 800000" "background 400 200 FFFFFF" \
    "gauge 536 280 FFFFFF"; do
    read -r what x y want <<<"$point"
    got=$(colour "$window" "$x" "$y")
    [[ $got == "$want" ]] || fail "$what at $x,$y: #$got, expected #$want"
done
echo "the playfield: $(identify -format '%wx%h' "$out/wine-playfield.png"), $out/wine-playfield.png"

start_case "the zip's DLLs"
# Every DLL imported on the way from gerapon.exe and the platform plugin is in the folder or is
# the system's (in Wine's system32, or an API set, api-ms-* and ext-ms-*, which the system's
# loader maps to its own DLLs); none in the folder is left unused.
system32=$WINEPREFIX/drive_c/windows/system32
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'; }
declare -A used=()
todo=("$folder/gerapon.exe" "$folder/platforms/qwindows.dll")
while ((${#todo[@]})); do
    file=${todo[0]}
    todo=("${todo[@]:1}")
    for dll in $(imports "$file"); do
        key=${dll,,}
        [[ -n ${used[$key]:-} || $key == api-ms-* || $key == ext-ms-* ]] && continue
        used[$key]=1
        shipped=$(find "$folder" -maxdepth 1 -iname "$dll" | head -n 1)
        if [[ -n $shipped ]]; then
            todo+=("$shipped")
        elif [[ -z $(find "$system32" -maxdepth 1 -iname "$dll") ]]; then
            fail "$(basename "$file") needs $dll, which is neither in the zip nor the system's"
        fi
    done
done
for dll in "$folder"/*.dll; do
    [[ -n ${used[$(basename "${dll,,}")]:-} ]] || fail "$(basename "$dll") is in the zip unused"
done


start_case "a throw and a hit"
# The man walks: throws of every power the hand gives in a quarter of a second and so, until
# one hits and writes the new best.
# Wine now and then loses a click that comes with the pointer's move: the pointer rests on the
# button first, and a click the playfield does not answer is given again.
white_at_retry() {
    [[ $(colour "$window" 230 156) == FFFFFF ]]
}
retry() {
    local try
    for try in 1 2 3; do
        xdotool mousemove --window "$window" 230 $((height - 313 + 156)) sleep 0.2 click 1
        poll 5 white_at_retry && return 0
    done
    return 1
}
hit=
for attempt in $(seq 40); do
    hold=$(printf '0.%03d' $((150 + (attempt * 37) % 120)))
    read -r _ _ _ height < <(client "$window")
    xdotool mousemove --window "$window" 485 $((height - 313 + 60)) sleep 0.2 mousedown 1
    sleep "$hold"
    xdotool mouseup 1
    wait_colour "$window" 230 156 '!FFFFFF' || fatal "attempt $attempt did not end"
    if [[ $(od -An -tx1 "$folder/Best.dat") == " 01 00 00 00" ]]; then
        hit=$attempt
        break
    fi
    retry || fatal "retry did not clear the playfield"
done
[[ -n $hit ]] || fail "no hit in 40 throws: Best.dat is $(od -An -tx1 "$folder/Best.dat")"
echo "a hit at the throw $hit: Best.dat is$(od -An -tx1 "$folder/Best.dat")"
import -window "$window" "$out/wine-hit.png"

start_case "a second copy"
start_in "$folder" "$wine_run" gerapon.exe
second=$game
box=$(poll_output 60 wine_boxes "$second") || fail "the second copy showed no box"
if [[ -n $box ]]; then
    answer "$box" || fail "the second copy's box did not close"
    status=0
    wait_exit "$second" || status=$?
    [[ $status == 1 ]] || fail "the second copy ended with status $status, not 1"
    said | grep -qFx 'ゲラポンはこのフォルダーですでに起動しています。' ||
        fail "the second copy said: $(said)"
fi

start_case "gerapon.ini"
game=$first
close_window "$window"
status=0
wait_exit "$game" || status=$?
[[ $status == 0 ]] || fail "the game ended with status $status"
ini=$folder/gerapon.ini
if [[ ! -f $ini ]]; then
    fail "no gerapon.ini beside gerapon.exe"
else
    od -c "$ini" | grep -q '\\r  \\n' || fail "gerapon.ini has no CR LF lines: $(od -c "$ini")"
    [[ $(tr -d '\r' <"$ini" | grep -c .) == 3 && $(head -n 1 "$ini") == $'[Bounds]\r' ]] ||
        fail "gerapon.ini holds more than its section and two keys: $(cat -A "$ini")"
    ours=$(saved_placement "$ini")
    theirs=$("$wine_run" "$probe" read "Z:$ini" Bounds Form1.Bounds) ||
        fail "GetPrivateProfileStringW did not read Form1.Bounds"
    [[ $theirs == "$ours" ]] || fail "Windows reads $theirs where we wrote $ours"
    echo "gerapon.ini: Form1.Bounds=$ours, read back by Windows as $theirs"
    frame=$("$wine_run" "$probe" read "Z:$ini" Bounds Form1.DesignedFrame) ||
        fail "GetPrivateProfileStringW did not read Form1.DesignedFrame"
    [[ $frame == 558,359 ]] || fail "Windows reads Form1.DesignedFrame=$frame, not 558,359"
fi
[[ ! -e $folder/gerapon.lock ]] || fail "gerapon.lock stayed"

start_case "a read-only Best.dat"
"$wine_run" attrib +r "Z:$folder\\Best.dat" || fail "attrib +r failed"
before=$(od -An -tx1 "$folder/Best.dat")
start_in "$folder" "$wine_run" gerapon.exe
box=$(poll_output 60 wine_boxes "$game") || fail "no box about the read-only Best.dat at the start"
if [[ -n $box ]]; then
    [[ $(said) == *'Best.dat を開けません: アクセスが拒否されました'* ]] ||
        fail "the start's box said: $(said)"
    answer "$box" || fail "the start's box did not close"
    window=$(poll_output 30 wine_boxes "$game") || fatal "the game showed no window after its box"
    reset_record "$window" || fail "the reset was not confirmed"
    box=$(poll_output 15 wine_boxes "$game" "$window") || fail "no box about the refused save"
    [[ -z $box ]] || answer "$box" || fail "the save's box did not close"
    [[ $(said) == *'Best.dat を書き込めません: アクセスが拒否されました'* ]] ||
        fail "the save's box said: $(said)"
    end_game || fail "the game did not end cleanly"
fi
[[ $(od -An -tx1 "$folder/Best.dat") == "$before" ]] || fail "the read-only Best.dat changed"
attributes=$("$wine_run" attrib "Z:$folder\\Best.dat" | tr -d '\r')
[[ $attributes == *R*Best.dat* ]] || fail "Best.dat lost its read-only attribute: $attributes"
[[ -z $(find "$folder" -maxdepth 1 -name '.gerapon-*') ]] || fail "a temporary stayed"
