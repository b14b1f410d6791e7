#!/usr/bin/env bash
# make clean removes the build but keeps the player's record and window placement in the run
# folder, byte for byte, and says so; with neither there, the build folder goes entirely.
set -euo pipefail
src=$1
source "$src/tests/support/check.sh"
need make
tmp=$(scratch_dir)

# fake_build DIR: a build folder as a build leaves it, with a game played in it.
fake_build() {
    mkdir -p "$1/run" "$1/CMakeFiles/gerapon.dir" "$1/tests"
    touch "$1/CMakeCache.txt" "$1/CMakeFiles/gerapon.dir/main.o" "$1/tests/tst_game"
    touch "$1/run/gerapon" "$1/run/Tame.bmp" "$1/run/Readme.txt"
}

build=$tmp/build
fake_build "$build"
printf '\x2a\0\0\0' >"$build/run/Best.dat"
printf '[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,10,20,570,390\n' >"$build/run/gerapon.ini"
cp "$build/run/Best.dat" "$build/run/gerapon.ini" "$tmp/"
# The fuzz and sanitizer builds are named too, so the real ones beside the sources stay.
out=$(make -s -C "$src" clean BUILD_DIR="$build" FUZZ_DIR="$tmp/fuzz" ASAN_DIR="$tmp/asan")
left=$(cd "$build" && find . -mindepth 1 | sort | tr '\n' ' ')
[[ "$left" == "./run ./run/Best.dat ./run/gerapon.ini " ]] || fail "left behind: $left"
cmp -s "$build/run/Best.dat" "$tmp/Best.dat" || fail "Best.dat changed"
cmp -s "$build/run/gerapon.ini" "$tmp/gerapon.ini" || fail "gerapon.ini changed"
grep -q "kept $build/run/Best.dat" <<<"$out" && grep -q "kept $build/run/gerapon.ini" <<<"$out" ||
    fail "make clean did not say what it kept: $out"
echo "ok   make clean kept the record and the placement: $out"

rm -rf "$build"
fake_build "$build"
make -s -C "$src" clean BUILD_DIR="$build" FUZZ_DIR="$tmp/fuzz" ASAN_DIR="$tmp/asan" >/dev/null
[[ ! -e "$build" ]] || fail "a build without player files was not removed: $(find "$build")"
echo "ok   make clean removed a build without player files"
