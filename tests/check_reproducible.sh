#!/usr/bin/env bash
# The package is reproducible: the sources copied to another folder, configured as the test
# build was in a build folder of their own, and packaged again give a byte-identical .deb. Only
# the package's own targets are built again, and without a compiler cache: a cache could hand
# back the first build's objects, and ccache's base_dir writes relative paths into the debug
# information. When the test build itself went through a compiler launcher, its package is not
# a fair reference, and a first one is built here the same way. The two are built under different
# umasks (077 and 022), which must not change a mode in the package. On a difference, names the
# members that differ.
set -euo pipefail
src=$1 bin=$2
source "$src/tests/support/check.sh"
need cpack
work=$bin/tests/rebuild
rm -rf "$work"
mkdir -p "$work"

# What the test build was configured with, and the date it gave the package.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$bin/CMakeCache.txt"; }
epoch=$(sed -n 's/^set(CPACK_GERAPON_SOURCE_DATE_EPOCH "\([0-9]*\)")$/\1/p' \
    "$bin/CPackConfig.cmake")
[[ -n "$epoch" ]] || fatal "no source date in $bin/CPackConfig.cmake"

# package_copy DIR BUILD UMASK: the sources copied to DIR/src, built in DIR/BUILD (relative to
# DIR) and packaged in DIR/package under UMASK; prints the package's path.
package_copy() {
    local dir=$1 build=$1/$2
    umask "$3"
    mkdir -p "$dir/src"
    # The working tree as it is, changes and all, without version control or builds.
    if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$src" ls-files -z --cached --others --exclude-standard |
            tar -C "$src" --null -T - --ignore-failed-read -cf - 2>/dev/null |
            tar -C "$dir/src" -xf -
    else
        tar -C "$src" --exclude-vcs --exclude='./build*' -cf - . | tar -C "$dir/src" -xf -
    fi
    (
        unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
        export SOURCE_DATE_EPOCH=$epoch
        cmake -S "$dir/src" -B "$build" -DCMAKE_BUILD_TYPE="$(cached CMAKE_BUILD_TYPE)" \
            -DCMAKE_CXX_COMPILER="$(cached CMAKE_CXX_COMPILER)" \
            -DCMAKE_CXX_FLAGS="$(cached CMAKE_CXX_FLAGS)" \
            -DCMAKE_EXE_LINKER_FLAGS="$(cached CMAKE_EXE_LINKER_FLAGS)" \
            -DGERAPON_DEB_BUILDFLAGS="$(cached GERAPON_DEB_BUILDFLAGS)"
        cmake --build "$build" -j "$(nproc)" --target gerapon
        cpack --config "$build/CPackConfig.cmake" -B "$dir/package"
    ) >"$dir/build.log" 2>&1 || {
        tail -n 20 "$dir/build.log" >&2
        fatal "building in $build failed; its log is $dir/build.log"
    }
    ls "$dir"/package/gerapon_*.deb
}

start=$SECONDS
launcher=$(cached CMAKE_CXX_COMPILER_LAUNCHER)
if [[ -n "$launcher" ]]; then
    echo "the test build went through $launcher: building the first package here too"
    first=$(package_copy "$work/first" src/build 022)
    first_umask=022
else
    first=$(ls "$bin"/tests/package/gerapon_*.deb)
    first_umask=$(umask)
fi
second_umask=077
[[ $((8#$first_umask)) -eq $((8#077)) ]] && second_umask=022
second=$(package_copy "$work/second" build "$second_umask")
echo "the first built under umask $first_umask, the second under $second_umask"
echo "built and packaged again in $((SECONDS - start)) s"
sha256sum "$first" "$second"

if cmp -s "$first" "$second"; then
    echo "ok   the two packages are identical"
    rm -rf "$work"
    exit 0
fi

# Which members differ, and within the archives which entries (their listing shows the mode,
# owner, size and time of each) and which files' contents.
fail "the two packages differ; both are kept in $work"
n=0
for deb in "$first" "$second"; do
    n=$((n + 1))
    mkdir -p "$work/ar$n"
    (cd "$work/ar$n" && ar x "$deb")
done
diff <(ar tv "$first") <(ar tv "$second") || echo "the archives' member lists differ (above)"
for member in $(ar t "$first"); do
    cmp -s "$work/ar1/$member" "$work/ar2/$member" && continue
    echo "differs: $member"
    [[ $member == *.tar* ]] || continue
    for n in 1 2; do
        mkdir -p "$work/x$n/$member"
        tar -C "$work/x$n/$member" -xf "$work/ar$n/$member"
    done
    diff <(tar --full-time -tvf "$work/ar1/$member") <(tar --full-time -tvf "$work/ar2/$member") |
        sed "s|^|  $member: |" || true
    diff -rq "$work/x1/$member" "$work/x2/$member" | sed "s|^|  $member: |" || true
done
if command -v diffoscope >/dev/null; then
    diffoscope --text - "$first" "$second" | head -n 200 || true
fi
