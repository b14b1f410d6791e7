#!/usr/bin/env bash
# Runs the Debian launcher (gerapon-launcher.in) against a fake install in a temporary folder,
# with a HOME holding a space, and checks what it leaves in the user's folder and how it starts
# the game.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/support/check.sh"
tmp=$(scratch_dir)

# The fake install: a binary that reports where it runs, its arguments and what it can read.
libdir="$tmp/lib dir/gerapon"
datadir="$tmp/share dir/gerapon"
emptydir="$tmp/empty data"
mkdir -p "$libdir" "$datadir" "$emptydir"
cat >"$libdir/gerapon" <<'BIN'
#!/bin/sh
echo "cwd=$PWD"
[ -z "${GERAPON_UNUSABLE_FOLDER:-}" ] || echo "unusable=$GERAPON_UNUSABLE_FOLDER"
for a in "$@"; do echo "arg=$a"; done
for f in *; do [ -r "$f" ] && echo "sees=$f"; done
exit 0
BIN
chmod +x "$libdir/gerapon"
pictures=(Tame.bmp Nage1.bmp Oyaji.bmp)
for p in "${pictures[@]}"; do echo "picture $p" >"$datadir/$p"; done
echo "readme" >"$datadir/Readme.txt"
printf '\0\0\0\0' >"$datadir/Best.dat"
# As read-only as an installed file can be: the user's copy must still be writable.
chmod a-w "$datadir/Best.dat"

# The launcher for that install, with its placeholders filled. Neither path holds a '|'.
make_launcher() { # DATADIR OUT
  sed -e "s|@LIBDIR@|$libdir|g" -e "s|@DATADIR@|$1|g" "$here/gerapon-launcher.in" >"$2"
  chmod +x "$2"
  if grep -q '@[A-Z]*@' "$2"; then fail "placeholders left in $2"; fi
}
launcher="$tmp/gerapon"
make_launcher "$datadir" "$launcher"
empty_launcher="$tmp/gerapon-empty"
make_launcher "$emptydir" "$empty_launcher"

# run HOME LAUNCHER ARGS...: runs it from an unrelated folder; its output goes to $out.
out="$tmp/out"
run() {
  local home=$1 l=$2
  shift 2
  if ! (cd / && env -u XDG_DATA_HOME HOME="$home" "$l" "$@") >"$out" 2>&1; then
    fail "launcher exited non-zero: $(cat "$out")"
  fi
}
expect_line() { # LINE WHAT
  grep -qxF -- "$1" "$out" || fail "$2: no line '$1' in: $(tr '\n' ' ' <"$out")"
}
expect_link() { # PATH TARGET
  if [[ ! -L "$1" ]]; then
    fail "$1 is not a link"
  elif [[ $(readlink "$1") != "$2" ]]; then
    fail "$1 points at $(readlink "$1"), not $2"
  fi
}

# A first start in a new home: links to every picture and the Readme, a fresh record, the game
# started in the user's folder with its arguments untouched.
home="$tmp/first home"
mkdir -p "$home"
run "$home" "$launcher" "two words" -x ''
user="$home/.local/share/gerapon"
for f in "${pictures[@]}" Readme.txt; do
  expect_link "$user/$f" "$datadir/$f"
  expect_line "sees=$f" "first start"
done
if [[ -L "$user/Best.dat" || ! -f "$user/Best.dat" ]]; then
  fail "Best.dat is not a regular file"
elif ! cmp -s "$user/Best.dat" "$datadir/Best.dat"; then
  fail "Best.dat is not the shipped one"
fi
# Checked on the mode bits, since root may write anything.
(($(stat -c '%#a' "$user/Best.dat") & 0200)) || fail "Best.dat is not writable by its owner"
expect_line "cwd=$user" "first start"
expect_line "sees=Best.dat" "first start"
[[ $(grep -c '^arg=' "$out") == 3 ]] || fail "arguments: $(grep '^arg=' "$out" | tr '\n' ' ')"
expect_line "arg=two words" "arguments"
expect_line "arg=-x" "arguments"
expect_line "arg=" "arguments"

# Asked for the help or the version, wherever among the arguments: the game answers from the
# folder the launcher was run in, and nothing is made in the home folder.
for asked in --help -h --version -v; do
  home="$tmp/answer home"
  mkdir -p "$home"
  run "$home" "$launcher" -reverse "$asked"
  expect_line "cwd=/" "$asked"
  expect_line "arg=$asked" "$asked"
  [[ -z "$(ls -A "$home")" ]] || fail "$asked: made in the home folder: $(ls -AR "$home")"
  rm -rf "$home"
done

# A later start: the record and the user's own files stay, links are refreshed and come back.
home="$tmp/later home"
user="$home/.local/share/gerapon"
mkdir -p "$user"
printf '\x2a\0\0\0' >"$user/Best.dat"
cp "$user/Best.dat" "$tmp/record"
echo "my own notes" >"$user/Readme.txt"
mkdir -p "$tmp/old install"
echo "old picture" >"$tmp/old install/Tame.bmp"
ln -s "$tmp/old install/Tame.bmp" "$user/Tame.bmp"
run "$home" "$launcher"
cmp -s "$user/Best.dat" "$tmp/record" || fail "the record was overwritten"
[[ ! -L "$user/Readme.txt" && $(cat "$user/Readme.txt") == "my own notes" ]] ||
  fail "the user's Readme.txt was replaced"
expect_link "$user/Tame.bmp" "$datadir/Tame.bmp"
expect_link "$user/Oyaji.bmp" "$datadir/Oyaji.bmp"
expect_line "cwd=$user" "later start"
grep -q '^arg=' "$out" && fail "arguments appeared from nowhere: $(grep '^arg=' "$out")"

# A Best.dat that is a dangling link is a record gone: a fresh one takes the link's place, and
# nothing is written through it.
home="$tmp/link home"
user="$home/.local/share/gerapon"
mkdir -p "$user"
ln -s "$tmp/nowhere/Best.dat" "$user/Best.dat"
run "$home" "$launcher"
[[ ! -e "$tmp/nowhere" ]] || fail "the Best.dat link was followed"
if [[ -L "$user/Best.dat" || ! -f "$user/Best.dat" ]]; then
  fail "the dangling Best.dat link was not replaced by a file"
elif ! cmp -s "$user/Best.dat" "$datadir/Best.dat"; then
  fail "the fresh Best.dat is not the shipped one"
fi
[[ -z "$(ls -A "$user" | grep -v -e '\.bmp$' -e '^Readme.txt$' -e '^Best.dat$')" ]] ||
  fail "left beside the record: $(ls -A "$user")"
# A link to a record elsewhere is the user's own: kept.
echo "kept" >"$tmp/elsewhere.dat"
ln -sfn "$tmp/elsewhere.dat" "$user/Best.dat"
run "$home" "$launcher"
[[ -L "$user/Best.dat" && $(cat "$tmp/elsewhere.dat") == kept ]] ||
  fail "the user's Best.dat link was replaced or written through"

# Where the folder cannot be made (a file or a dangling link in its place) the game is still
# started, told which folder, so it can say so; the thing in the way stays as it was.
for kind in file link; do
  home="$tmp/$kind in the way"
  user="$home/.local/share/gerapon"
  mkdir -p "$home/.local/share"
  if [[ $kind == file ]]; then echo "mine" >"$user"; else ln -s "$tmp/no folder" "$user"; fi
  run "$home" "$launcher" go
  expect_line "unusable=$user" "folder that is a $kind"
  expect_line "arg=go" "folder that is a $kind"
  grep -qxF "cwd=$user" "$out" && fail "the game was started in the folder: $(cat "$out")"
  if [[ $kind == file ]]; then
    [[ -f "$user" && $(cat "$user") == mine ]] || fail "the file in the folder's place changed"
  else
    [[ -L "$user" && ! -e "$tmp/no folder" ]] || fail "the dangling folder link changed"
  fi
done

# XDG_DATA_HOME, when absolute, holds the user's folder.
home="$tmp/xdg home"
mkdir -p "$home"
(cd / && HOME="$home" XDG_DATA_HOME="$tmp/xdg data" "$launcher") >"$out" 2>&1 ||
  fail "launcher with XDG_DATA_HOME exited non-zero: $(cat "$out")"
expect_line "cwd=$tmp/xdg data/gerapon" "XDG_DATA_HOME"
expect_link "$tmp/xdg data/gerapon/Tame.bmp" "$datadir/Tame.bmp"
[[ ! -e "$home/.local" ]] || fail "XDG_DATA_HOME set, yet the launcher wrote under HOME"

# A relative XDG_DATA_HOME is ignored.
home="$tmp/relative home"
mkdir -p "$home"
(cd "$tmp" && HOME="$home" XDG_DATA_HOME="xdg relative" "$launcher") >"$out" 2>&1 ||
  fail "launcher with a relative XDG_DATA_HOME exited non-zero: $(cat "$out")"
expect_line "cwd=$home/.local/share/gerapon" "relative XDG_DATA_HOME"
[[ ! -e "$tmp/xdg relative" ]] || fail "a relative XDG_DATA_HOME was used"

# An install without data files still starts the game, and no pattern ends up as a file name.
home="$tmp/empty home"
mkdir -p "$home"
run "$home" "$empty_launcher" go
user="$home/.local/share/gerapon"
expect_line "cwd=$user" "empty install"
expect_line "arg=go" "empty install"
leftovers=$(ls -A "$user")
[[ -z "$leftovers" ]] || fail "empty install left: $leftovers"

# Without a home folder (HOME unset, or no absolute path) there is nowhere to play: the game is
# started to say so in a box, and nothing is made under the current folder.
for how in unset relative; do
  mkdir -p "$tmp/cwd $how"
  if [[ $how == unset ]]; then
    (cd "$tmp/cwd $how" && env -u HOME -u XDG_DATA_HOME "$launcher" go) >"$out" 2>&1
  else
    (cd "$tmp/cwd $how" && env -u XDG_DATA_HOME HOME=home "$launcher" go) >"$out" 2>&1
  fi || fail "launcher with HOME $how exited non-zero: $(cat "$out")"
  expect_line "unusable=~/.local/share/gerapon" "HOME $how"
  expect_line "arg=go" "HOME $how"
  [[ -z "$(ls -A "$tmp/cwd $how")" ]] || fail "HOME $how: made $(ls -A "$tmp/cwd $how")"
done

# Two launchers at once in a new home: both start the game, the record is the shipped one and
# nothing of the launchers' is left beside it. Tried many times, for the moments to vary.
for round in $(seq 40); do
  home="$tmp/race $round"
  user="$home/.local/share/gerapon"
  mkdir -p "$home"
  (cd / && env -u XDG_DATA_HOME HOME="$home" "$launcher") >"$out.1" 2>&1 &
  first=$!
  (cd / && env -u XDG_DATA_HOME HOME="$home" "$launcher") >"$out.2" 2>&1 &
  second=$!
  for launch in "$first 1" "$second 2"; do
    read -r pid n <<<"$launch"
    wait "$pid" || fail "round $round: launcher $n exited non-zero: $(cat "$out.$n")"
    grep -qxF "cwd=$user" "$out.$n" || fail "round $round: launcher $n did not start the game"
  done
  if [[ -L "$user/Best.dat" || ! -f "$user/Best.dat" ]] ||
    ! cmp -s "$user/Best.dat" "$datadir/Best.dat"; then
    fail "round $round: Best.dat is not the shipped one"
  fi
  left=$(ls -A "$user" | grep -v -e '\.bmp$' -e '^Readme.txt$' -e '^Best.dat$' || true)
  [[ -z "$left" ]] || fail "round $round: left beside the record: $left"
done
