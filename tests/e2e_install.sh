#!/usr/bin/env bash
# The per-user install (what `make install` runs), into a home folder whose name holds a space:
# the game starts as its desktop entry says and plays with no box, writes its record and its
# placement in its own folder, finds both at the next start, and uninstalling takes away
# everything else.
exe=$1 src=$2 bin=$3
source "$(dirname "$0")/xsession.sh"
source "$src/tests/support/desktop.sh"

home=$(scratch_dir "gerapon home.XXXX")
player_env=(env -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME HOME="$home")
game_dir=$home/.local/share/gerapon

"${player_env[@]}" "$src/scripts/user-install" "$bin" >"$home/install.txt"
rm "$home/install.txt"
entry=$home/.local/share/applications/jp.gerapon.Gerapon.desktop
desktop_command "$entry"
dir=$(desktop_key "$entry" Path)
[[ "${command[*]}" == "$game_dir/gerapon" && "$dir" == "$game_dir" ]] ||
    fail "the desktop entry runs '${command[*]}' in '$dir'"
for f in gerapon Best.dat "$src"/data/*; do
    [[ -f "$game_dir/${f##*/}" ]] || fail "no ${f##*/} in $game_dir"
done
[[ -x "$game_dir/gerapon" ]] || fail "the game is not executable"
# Only the player may write them, whatever the modes of the files installed from.
modes=$(cd "$game_dir" && stat -c '%a %n' -- * | grep -vx -e '755 gerapon' -e '644 .*' || true)
[[ -z "$modes" ]] || fail "installed with other modes: $modes"

start_x
printf '\x07\0\0\0' >"$game_dir/Best.dat"
launch "$dir" "${player_env[@]}" "${command[@]}"
no_box "$game" || fail "the installed game showed a box at its start"
use_data_files "$window" "$game" || fail "the data files were not all there"
reset_record "$window" || fail "the menu did not answer"
poll 5 bash -c '[[ $(od -An -tx1 "$1") == " 00 00 00 00" ]]' _ "$game_dir/Best.dat" ||
    fail "no record written in $game_dir"
xdotool windowsize "$window" 700 450
poll 5 has_size "$window" 700 450 || fail "the window did not take 700 x 450"
end_game || fail "the game did not end cleanly"
[[ -n $(saved_placement "$game_dir/gerapon.ini") ]] || fail "no placement saved in $game_dir"
echo "first start: played with no box, record and placement written in $game_dir"

launch "$dir" "${player_env[@]}" "${command[@]}"
no_box "$game" || fail "the second start showed a box"
framed "$window"
has_size "$window" 700 450 || fail "the second start did not find its placement: $(client "$window")"
end_game || fail "the second start did not end cleanly"
echo "second start: found the record and the placement"

# Installing again keeps the record and the placement, replaces the game in one step (a new file
# renamed over the old one, never rewritten in place) and puts files of its own where the Debian
# launcher left links into the package.
printf '\x2a\0\0\0' >"$game_dir/Best.dat"
cp "$game_dir/gerapon.ini" "$home/placement"
mkdir "$home/package"
cp "$game_dir/Tame.bmp" "$game_dir/Readme.txt" "$home/package/"
for f in Tame.bmp Readme.txt; do ln -sfn "$home/package/$f" "$game_dir/$f"; done
old_game=$(stat -c %i "$game_dir/gerapon")
"${player_env[@]}" "$src/scripts/user-install" "$bin" >/dev/null
[[ $(od -An -tx1 "$game_dir/Best.dat") == " 2a 00 00 00" ]] || fail "installing again replaced the record"
cmp -s "$game_dir/gerapon.ini" "$home/placement" || fail "installing again changed the placement"
rm "$home/placement"
for f in Tame.bmp Readme.txt; do
    [[ -f "$game_dir/$f" && ! -L "$game_dir/$f" ]] || fail "$f is still a link after installing again"
done
rm -r "$home/package"
[[ $(stat -c %i "$game_dir/gerapon") != "$old_game" ]] || fail "the game was rewritten in place"
[[ -x "$game_dir/gerapon" ]] || fail "the game installed again is not executable"
[[ -z "$(ls -A "$game_dir" | grep '^\.')" ]] || fail "left in $game_dir: $(ls -A "$game_dir")"
echo "installed again: files of its own, the game renamed into place"

# Killed while the new game is being stripped into its place (as by a logout or `kill`), the
# install leaves nothing of it behind: no part of the game, no strip's temporary, and the game
# in place still whole. The strip is quick: installs are started until three were caught in it.
caught=0
for attempt in $(seq 20); do
    partial=$game_dir/.gerapon-gerapon.install
    setsid "${player_env[@]}" "$src/scripts/user-install" "$bin" >/dev/null 2>&1 &
    install=$!
    while kill -0 "$install" 2>/dev/null && [[ ! -e $partial ]]; do :; done
    if [[ -e $partial ]]; then
        kill -TERM -- "-$install"
        wait "$install" && fail "attempt $attempt: the install was not killed"
        caught=$((caught + 1))
    else
        wait "$install" || fail "attempt $attempt: an install not killed failed"
    fi
    left=$(ls -A "$game_dir" | grep -e '^\.' -e '^st' || true)
    [[ -z "$left" ]] || fail "attempt $attempt: a killed install left $left"
    [[ -x "$game_dir/gerapon" && $(head -c 4 "$game_dir/gerapon") == $'\x7fELF' ]] ||
        fail "attempt $attempt: no whole game left in place"
    ((caught < 3)) || break
done
((caught == 3)) || fail "only $caught of 20 installs were caught copying the game"
echo "killed while stripping ($attempt installs): nothing left behind"

# A folder the desktop entry cannot name is refused before anything is written.
for bad in "per%cent" "back\\slash" $'line\nbreak'; do
    data="$home/$bad"
    if out=$(env HOME="$home" XDG_DATA_HOME="$data" "$src/scripts/user-install" "$bin" 2>&1); then
        fail "installed into '$data'"
    fi
    grep -q "Not installing" <<<"$out" || fail "no clear message for '$data': $out"
    [[ ! -e "$data" ]] || fail "installing into '$data' wrote $(find "$data" | tr '\n' ' ')"
done
echo "refused folders holding %, \\ and a line break, writing nothing"

# Uninstalling while the game runs leaves its lock: no second copy can play there meanwhile.
launch "$dir" "${player_env[@]}" "${command[@]}"
out=$("${player_env[@]}" "$src/scripts/user-install" --uninstall 2>&1)
[[ -f "$game_dir/gerapon.lock" ]] || fail "uninstalling took the running game's lock"
grep -qF "still running" <<<"$out" || fail "uninstalling did not say the game runs: $out"
end_game || fail "the game did not end cleanly after uninstalling"
[[ ! -e "$game_dir/gerapon.lock" ]] || fail "the lock stayed after the game ended"
grep -qF "Kept in $game_dir: Best.dat" <<<"$out" || fail "uninstalling did not say what it kept: $out"
left=$(cd "$home" && find . -type f | sort | tr '\n' ' ')
[[ "$left" == "./.local/share/gerapon/Best.dat ./.local/share/gerapon/gerapon.ini " ]] ||
    fail "left after uninstalling: $left"
echo "uninstalled, leaving $left"
