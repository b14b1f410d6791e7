#!/usr/bin/env bash
# The installer for players under Wine, as a player without administrator rights runs it: a
# silent install (/S) puts the zip's files, the uninstaller, a Start-menu entry and the
# uninstaller's entry among the user's programs (HKCU, never HKLM) into the user's own folders;
# the game started from that entry plays in its folder and writes gerapon.ini beside
# gerapon.exe; an update keeps the player's Best.dat and gerapon.ini; the uninstaller refuses
# while the game runs, then removes everything else and keeps those two; installing again
# still keeps the record.
# Usage: e2e_installer.sh SETUP.exe ZIP REPOSITORY
setup=$1
zip=$2
repo=$3
source "$repo/tests/xsession.sh"
need /usr/lib/wine/wine64 /usr/lib/wine/wineserver unzip strings iconv
wine_run=$repo/scripts/wine-run
# A Wine prefix of its own, which the test installs into and cleans up.
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/gerapon/wine64}-setup
[[ -f $setup ]] || fatal "no installer at $setup (make windows builds it)"
[[ -f $zip ]] || fatal "no zip at $zip (make windows builds it)"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\gerapon'

start_case "the installer"
[[ $(strings "$setup") == *'<requestedExecutionLevel level="asInvoker"'* ]] ||
    fail "the installer asks for more than the user's rights"
unpacked=$(scratch_dir)
unzip -q "$zip" -d "$unpacked" || fatal "the zip does not unpack"
zipped=$(echo "$unpacked"/gerapon-*-win64)
start_x 1024x768
# The user's folders as Windows names them, and where they are here.
windows_var() { "$wine_run" cmd /c "echo %$1%" | tr -d '\r'; }
unix_path() { "$wine_run" winepath -u "$1" | tr -d '\r'; }
winst="$(windows_var LOCALAPPDATA)\\Programs\\gerapon"
inst=$(unix_path "$winst")
lnk=$(unix_path "$(windows_var APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")/ゲラポン.lnk
[[ -n $inst && $inst == "$WINEPREFIX"/* ]] || fatal "the install folder is $inst"
# What an earlier run left.
rm -rf -- "$inst" "$lnk"
"$wine_run" reg delete "$key" /f >/dev/null 2>&1 || true

# install: the installer, silent; fails unless it ends with status 0.
install() {
    "$wine_run" "$setup" /S || fail "the installer ended with status $?"
}
# same_files: the installed folder holds the zip's files, as they are, and the uninstaller.
same_files() {
    local listed
    listed=$(diff <(cd "$zipped" && find . -type f | sort) \
        <(cd "$inst" && find . -type f ! -name uninstall.exe ! -name gerapon.ini | sort)) ||
        fail "the installed files differ from the zip's: $listed"
    (cd "$zipped" && find . -type f ! -name Best.dat ! -exec cmp -s {} "$inst/{}" \; -print) |
        grep . && fail "these files differ from the zip's"
    [[ -f $inst/uninstall.exe ]] || fail "no uninstall.exe"
}
# registered NAME: the value of the uninstaller's entry, as text.
registered() {
    local out
    out=$("$wine_run" reg query "$key" /v "$1" 2>/dev/null) || return 0
    printf '%s' "$out" | iconv -f CP932 -t UTF-8 | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}
# ends_with TEXT: whether a line of standard input ends with TEXT (backslashes as they are).
ends_with() {
    TEXT=$1 awk 'substr($0, length($0) - length(ENVIRON["TEXT"]) + 1) == ENVIRON["TEXT"] {
        found = 1 } END { exit !found }'
}
# gone PATH: waits up to 30 s for the file to go.
gone() {
    poll 30 test ! -e "$1"
}

install
same_files
[[ $(od -An -tx1 "$inst/Best.dat") == " 00 00 00 00" ]] || fail "the first Best.dat is not 0"
[[ -f $lnk ]] || fail "no entry in the Start menu"
# The entry starts the game in its own folder, where it looks its files up.
strings -el "$lnk" | ends_with "$winst" || fail "the entry does not start in $winst"
[[ $(registered DisplayName) == ゲラポン ]] || fail "the uninstaller's entry is $(registered DisplayName)"
[[ $(registered UninstallString) == "\"$winst\\uninstall.exe\"" ]] ||
    fail "the uninstaller is named $(registered UninstallString)"
[[ $(registered InstallLocation) == "$winst" ]] || fail "the install folder is named otherwise"
if "$wine_run" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\gerapon' \
    >/dev/null 2>&1; then
    fail "the installer wrote to HKLM"
fi

start_case "the game from the Start menu"
# As the Start menu starts it: the shortcut, through the system's shell. `start /wait` may end
# a moment before the game has: the game is done when its lock has gone.
start_in / "$wine_run" start /wait /unix "$lnk"
window=$(wait_window ゲラポン 120) || fatal "the game showed no window: $(cat "$game_log")"
wait_colour "$window" 284 200 808080 || fail "no wall on the playfield"
end_game || fail "the game did not end cleanly"
gone "$inst/gerapon.lock" || fail "gerapon.lock stayed"
[[ $(saved_placement "$inst/gerapon.ini") == 0,* ]] ||
    fail "no placement beside gerapon.exe: $(cat -A "$inst/gerapon.ini" 2>&1)"
[[ ! -e $(unix_path "$(windows_var LOCALAPPDATA)\\gerapon") ]] ||
    fail "the game took its folder for one it may not write"
# The player's own record and placement, which no install or uninstall may touch.
printf '\x05\x00\x00\x00' >"$inst/Best.dat"
printf '[Bounds]\r\nForm1.Bounds=0,-1,-1,-1,-1,10,20,560,351\r\n' >"$inst/gerapon.ini"
record=$(od -An -tx1 "$inst/Best.dat")
placement=$(od -An -tx1 "$inst/gerapon.ini")

start_case "an update"
install
same_files
[[ $(od -An -tx1 "$inst/Best.dat") == "$record" ]] || fail "the update replaced Best.dat"
[[ $(od -An -tx1 "$inst/gerapon.ini") == "$placement" ]] || fail "the update replaced gerapon.ini"

start_case "the uninstaller while the game runs"
start_in "$inst" "$wine_run" gerapon.exe
window=$(wait_window ゲラポン 60) || fatal "the game showed no window"
# In its own folder (_?=), the uninstaller runs there and then, not from a copy of itself.
status=0
"$wine_run" "$inst/uninstall.exe" /S "_?=$winst" || status=$?
[[ $status == 2 ]] || fail "the uninstaller ended with status $status, not 2 (stopped)"
[[ -f $inst/gerapon.exe && -f $inst/Qt6Core.dll && -f $lnk && -n $(registered DisplayName) ]] ||
    fail "the uninstaller removed the game while it ran"
end_game || fail "the game did not end cleanly"
# The game wrote its own placement as it ended.
placement=$(od -An -tx1 "$inst/gerapon.ini")

start_case "the uninstaller"
# As Windows' list of programs runs it: from a copy of itself in the temporary folder, which it
# starts and leaves at once.
"$wine_run" "$inst/uninstall.exe" /S || fail "the uninstaller ended with status $?"
gone "$inst/uninstall.exe" || fail "the uninstaller did not finish"
/usr/lib/wine/wineserver --wait
left=$(cd "$inst" && find . | sort | tr '\n' ' ')
[[ $left == ". ./Best.dat ./gerapon.ini " ]] || fail "left in the folder: $left"
[[ $(od -An -tx1 "$inst/Best.dat") == "$record" ]] || fail "Best.dat changed"
[[ $(od -An -tx1 "$inst/gerapon.ini") == "$placement" ]] || fail "gerapon.ini changed"
[[ ! -e $lnk ]] || fail "the Start-menu entry stayed"
[[ -z $(registered DisplayName) ]] || fail "the uninstaller's entry stayed"

start_case "installing again"
install
[[ $(od -An -tx1 "$inst/Best.dat") == "$record" ]] || fail "the install replaced Best.dat"
same_files
