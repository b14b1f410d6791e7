#!/usr/bin/env bash
# Configured as the README's recipe for other distributions configures it, with no build type,
# the game is compiled as a release, optimised (without which the fortified functions of Debian's
# hardening flags do nothing), with those flags, and linked with theirs.
set -euo pipefail
src=$1
source "$src/tests/support/check.sh"
need dpkg-buildflags
build=$(scratch_dir)
cmake -S "$src" -B "$build" -DBUILD_TESTING=OFF >"$build/configure.log" ||
    fatal "configuring failed: $(cat "$build/configure.log")"
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ $type == RelWithDebInfo ]] || fail "built as '$type', not RelWithDebInfo"
compile=$(grep -o '"command": "[^"]*app/main.cpp[^"]*"' "$build/compile_commands.json")
for flag in -O2 -g -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security; do
    grep -qF -- " $flag " <<<"$compile" || fail "main.cpp compiled without $flag: $compile"
done
link=$(cat "$build/CMakeFiles/gerapon.dir/link.txt")
for flag in -Wl,-z,relro -Wl,-z,now; do
    grep -qF -- "$flag" <<<"$link" || fail "gerapon linked without $flag: $link"
done
echo "ok   no build type: RelWithDebInfo, with Debian's hardening flags"
