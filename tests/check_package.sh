#!/usr/bin/env bash
# The Debian package built for the tests (the `package` test) has its files where a Debian game
# keeps them and passes lintian without errors.
set -euo pipefail
src=$1 bin=$2
deb=$(ls "$bin"/tests/package/gerapon_*.deb)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

contents=$(dpkg-deb -c "$deb")
# has MODE PATH: the package holds PATH with that mode
has() {
    grep -qE "^$1 root/root +[0-9]+ [-0-9]+ [:0-9]+ \./${2//./\\.}\$" <<<"$contents" ||
        fail "no $1 $2"
}
has -rwxr-xr-x usr/lib/games/gerapon/gerapon
has -rwxr-xr-x usr/games/gerapon
for f in "$src"/data/*; do
    has -rw-r--r-- "usr/share/games/gerapon/${f##*/}"
done
has -rw-r--r-- usr/share/applications/jp.gerapon.Gerapon.desktop
has -rw-r--r-- usr/share/metainfo/jp.gerapon.Gerapon.metainfo.xml
for icon in "$src"/desktop/icons/hicolor/*/apps/*.png; do
    has -rw-r--r-- "usr/share/icons/${icon#"$src"/desktop/icons/}"
done
has -rw-r--r-- usr/share/man/man6/gerapon.6.gz
has -rw-r--r-- usr/share/doc/gerapon/copyright
has -rw-r--r-- usr/share/doc/gerapon/changelog.Debian.gz
echo "package contents checked: $(grep -c -v '/$' <<<"$contents") files"

# The launcher points at the installed binary and data.
launcher=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/games/gerapon)
grep -qx "libdir='/usr/lib/games/gerapon'" <<<"$launcher" || fail "launcher libdir"
grep -qx "datadir='/usr/share/games/gerapon'" <<<"$launcher" || fail "launcher datadir"

# The copyright file is machine-readable and says what LICENSE says.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/gerapon/copyright)
head -n 1 <<<"$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright: no Format line"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$src/LICENSE")" <<<"$copyright" ||
    fail "copyright: the holder differs from LICENSE"
[[ $(grep -c '^License: MIT$' <<<"$copyright") -eq 2 ]] || fail "copyright: not MIT twice"
diff <(sed -n '/^Permission/,$p' "$src/LICENSE" | tr -s ' \n' ' ') \
    <(sed -n '/^ Permission/,$p' <<<"$copyright" | sed 's/^ \.\?//' | tr -s ' \n' ' ') >/dev/null ||
    fail "copyright: the licence text differs from LICENSE"

lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[[ -n "$lintian_out" ]] && echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then
    fail "lintian reports errors"
else
    echo "ok   lintian: no errors"
fi

[[ $failures -eq 0 ]]
