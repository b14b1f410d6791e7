#!/usr/bin/env bash
# The Debian package, installed with dpkg and played by a normal user started as the desktop
# entry starts the game: no box, the record written in the user's folder, the placement saved at
# closing, both found at the next start. Purging the package and removing the user afterwards
# leaves the machine as it was. Needs root; skipped (77) otherwise.
exe=$1 src=$2 bin=$3
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: installing a package and adding a user need root"
    exit 77
fi
source "$(dirname "$0")/xsession.sh"
source "$src/tests/support/desktop.sh"

deb=$(ls "$bin"/tests/package/gerapon_*.deb)
user=gerapon-e2e
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
installed() {
    [[ "$(dpkg-query -W -f='${Status}' gerapon 2>/dev/null)" == "install ok installed" ]]
}

# The user exists only while this test runs: when it is there, an interrupted run left it and its
# package behind. A package installed otherwise is not this test's to touch.
if id "$user" >/dev/null 2>&1; then
    echo "cleaning up after an interrupted run"
elif installed; then
    echo "SKIP: gerapon is installed on this machine; the test leaves it alone"
    exit 77
fi
e2e_cleanup() {
    if id "$user" >/dev/null 2>&1; then userdel -r "$user" 2>/dev/null || true; fi
    if installed; then apt-get purge -y -q -o DPkg::Lock::Timeout=120 gerapon >/dev/null; fi
}
e2e_cleanup

# dpkg has no lock timeout of its own: wait while another installation holds its lock.
for i in $(seq 60); do
    out=$(dpkg -i "$deb" 2>&1) && break
    grep -qi lock <<<"$out" || { echo "$out" >&2; exit 1; }
    sleep 2
done
installed || { echo "the package did not install: $out" >&2; exit 1; }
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

e2e_cleanup
installed && fail "the package is still installed"
id "$user" >/dev/null 2>&1 && fail "the user is still there"
for path in /usr/games/gerapon /usr/lib/games/gerapon /usr/share/games/gerapon "$home" \
    /usr/share/applications/jp.gerapon.Gerapon.desktop; do
    [[ ! -e "$path" ]] || fail "$path is left after purging"
done
echo "purged the package and removed the user"
[[ $failures -eq 0 ]]
