#!/usr/bin/env bash
# The release tarball (make dist) stores every file rw-r--r-- or rwxr-xr-x, not git's rw-rw-r--:
# a per-user install made from it copies the first Best.dat, and a group-writable record would
# follow.
set -euo pipefail
src=$1
source "$src/tests/support/check.sh"
need git
if [[ ! -e "$src/.git" ]]; then
    # Built from the tarball itself: there is no commit to make one of.
    echo "ok   not a git checkout: no tarball to make"
    exit 0
fi
out=$(scratch_dir)
make -s -C "$src" dist BUILD_DIR="$out" >/dev/null 2>&1 || fatal "make dist failed"
tarball=$(find "$out" -name 'gerapon-*.tar.gz')
[[ -n $tarball ]] || fatal "no tarball in $out"
modes=$(tar tvzf "$tarball" | awk '$1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x)$/')
[[ -z "$modes" ]] || fail "stored with other modes: $modes"
echo "ok   $(tar tzf "$tarball" | wc -l) entries, none writable but by its owner"
