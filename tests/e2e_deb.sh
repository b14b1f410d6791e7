#!/usr/bin/env bash
# The Debian package, installed with dpkg and played by a normal user started as the desktop
# entry starts the game: no box, the record written in the user's folder, the placement saved at
# closing, both found at the next start. Purging the package and removing the user afterwards
# leaves the machine as it was. Needs root; skipped otherwise.
exe=$1 src=$2 bin=$3
set -euo pipefail
source "$src/tests/support/check.sh"
[[ $(id -u) -eq 0 ]] || skip "installing a package and adding a user need root"
need dpkg apt-get useradd userdel setpriv

deb=$(ls "$bin"/tests/package/gerapon_*.deb)
user=gerapon-e2e
installed() {
    [[ "$(dpkg-query -W -f='${Status}' gerapon 2>/dev/null)" == "install ok installed" ]]
}

# The user exists only while this test runs: when it is there, an interrupted run left it and its
# package behind. A package installed otherwise is not this test's to touch.
if id "$user" >/dev/null 2>&1; then
    echo "cleaning up after an interrupted run"
elif installed; then
    skip "gerapon is installed on this machine; the test leaves it alone"
fi
remove_package_and_user() {
    if id "$user" >/dev/null 2>&1; then userdel -r "$user" 2>/dev/null || true; fi
    if installed; then apt-get purge -y -q -o DPkg::Lock::Timeout=120 gerapon >/dev/null; fi
}
remove_package_and_user
# Given before the X session starts, so that it runs once the user's game has ended.
at_exit remove_package_and_user
source "$(dirname "$0")/xsession.sh"
source "$src/tests/support/desktop.sh"

# dpkg has no lock timeout of its own: wait while another installation holds its lock.
for i in $(seq 60); do
    out=$(dpkg -i "$deb" 2>&1) && break
    grep -qi lock <<<"$out" || fatal "dpkg -i failed: $out"
    sleep 2
done
installed || fatal "the package did not install: $out"
useradd --create-home --shell /bin/sh "$user"
home=$(getent passwd "$user" | cut -d: -f6)
echo "installed $(basename "$deb"); playing as $user in $home"

# As the desktop starts it: the entry's command, in the home folder as it names no Path.
entry=/usr/share/applications/jp.gerapon.Gerapon.desktop
desktop_command "$entry"
desktop_key "$entry" Path >/dev/null && fail "the package's desktop entry names a Path"
start_x
as_player=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --init-groups
    env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games
    DISPLAY="$DISPLAY" LANG=C.UTF-8)
folder=$home/.local/share/gerapon

launch "$home" "${as_player[@]}" "${command[@]}"
no_box "$game" || fail "the game showed a box at its start"
[[ -f "$folder/Best.dat" && ! -L "$folder/Best.dat" ]] || fail "no record of the user's own in $folder"
use_data_files "$window" "$game" || fail "the data files were not all there"
printf '\x07\0\0\0' >"$folder/Best.dat"
reset_record "$window" || fail "the menu did not answer"
poll 5 bash -c '[[ $(od -An -tx1 "$1") == " 00 00 00 00" ]]' _ "$folder/Best.dat" ||
    fail "the game did not write its record in $folder"
[[ $(stat -c %U "$folder/Best.dat") == "$user" ]] || fail "the record is not the user's"
xdotool windowsize "$window" 700 450
poll 5 has_size "$window" 700 450 || fail "the window did not take 700 x 450"
end_game || fail "the game did not end cleanly"
# Waits for the placement fallback beside the executable's read-only folder.
[[ -f "$home/.local/state/gerapon/gerapon.ini" ]] ||
    fail "no placement in ~/.local/state/gerapon/gerapon.ini; the game said: $(cat "$game_log")"
echo "first start: played with no box, wrote the record in $folder"

launch "$home" "${as_player[@]}" "${command[@]}"
no_box "$game" || fail "the second start showed a box"
framed "$window"
read -r _ _ w h < <(client "$window")
# Waits for the placement fallback, as above.
[[ "$w $h" == "700 450" ]] || fail "the second start did not find its placement: opened at $w x $h"
end_game || fail "the second start did not end cleanly"
echo "second start: no box, opened at $w x $h"

# Run by root, the packaged game writes nothing under /usr: root's placement goes to its own
# state folder, like everyone's, and no other user ever opens at root's size.
root_home=$(scratch_dir)
launch "$root_home" env -i HOME="$root_home" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
    DISPLAY="$DISPLAY" LANG=C.UTF-8 "${command[@]}"
no_box "$game" || fail "the game run by root showed a box"
end_game || fail "the game run by root did not end cleanly"
[[ -z "$(find /usr/lib/games/gerapon /usr/share/games/gerapon -newer "$root_home" \
    -o -name '*.ini')" ]] || fail "the game run by root wrote under /usr: $(ls -A /usr/lib/games/gerapon)"
[[ -f "$root_home/.local/state/gerapon/gerapon.ini" ]] || fail "root's placement is not in its state folder"
drop_scratch "$root_home"
echo "run by root: nothing written under /usr, the placement in root's state folder"

# A file where the user's folder should be: the game says so in a box and ends, and the file
# stays as it was.
mv "$folder" "$folder.away"
echo mine >"$folder"
chown "$user:" "$folder"
start_in "$home" "${as_player[@]}" "${command[@]}"
if box=$(poll_output 15 boxes "$game"); then
    [[ -z "$(windows_of "$game" NORMAL)" ]] || fail "a main window opened without a folder"
    xdotool windowactivate --sync "$box" key Return
    status=0
    wait_exit "$game" || status=$?
    [[ $status -eq 1 ]] || fail "the game without a folder ended with status $status, not 1"
else
    fail "no box when the folder is a file; the launcher said: $(cat "$game_log")"
fi
[[ -f "$folder" && $(cat "$folder") == mine ]] || fail "the file in the folder's place changed"
rm "$folder"
mv "$folder.away" "$folder"
echo "a file for a folder: a box, and the file left alone"

remove_package_and_user
installed && fail "the package is still installed"
id "$user" >/dev/null 2>&1 && fail "the user is still there"
for path in /usr/games/gerapon /usr/lib/games/gerapon /usr/share/games/gerapon "$home" \
    /usr/share/applications/jp.gerapon.Gerapon.desktop; do
    [[ ! -e "$path" ]] || fail "$path is left after purging"
done
echo "purged the package and removed the user"
