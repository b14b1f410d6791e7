#!/usr/bin/env bash
# The Debian package built for the tests (the `package` test) has its files where a Debian game
# keeps them, depends on what it uses, names no address but its builder's, carries the source's
# date throughout, holds a hardened binary without build paths, and passes lintian without an
# error, a warning or a hardening note. GERAPON_TEST_MAINTAINER is the maintainer the `package`
# test built it with.
set -euo pipefail
src=$1 bin=$2
source "$src/tests/support/check.sh"
need dpkg-deb lintian hardening-check
deb=$(ls "$bin"/tests/package/gerapon_*.deb)
tmp=$(scratch_dir)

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

# Depends: what the shared-library scan found, and the fonts the game asks for by name.
field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
grep -q 'libqt6gui6' <<<"$depends" || fail "Depends: no libqt6gui6, which holds the X plugin"
grep -q 'qt6-qpa-plugins' <<<"$depends" && fail "Depends: qt6-qpa-plugins, which is not used"
for font in fonts-ipafont-gothic fonts-mplus; do
    grep -qw "$font" <<<"$depends" || fail "Depends: no $font"
done
[[ $(field Recommends) == qt6-translations-l10n ]] || fail "Recommends: $(field Recommends)"
echo "Depends: $depends"

# No address but the maintainer's, who is whoever built the package.
[[ $(field Maintainer) == "$GERAPON_TEST_MAINTAINER" ]] ||
    fail "Maintainer: '$(field Maintainer)', not the builder '$GERAPON_TEST_MAINTAINER'"
for name in Homepage Bugs Vcs-Browser Vcs-Git; do
    [[ -z $(field "$name") ]] || fail "control names a $name: $(field "$name")"
done
mkdir "$tmp/root"
dpkg-deb -x "$deb" "$tmp/root"
gunzip -c "$tmp/root/usr/share/doc/gerapon/changelog.Debian.gz" >"$tmp/changelog"
urls=$(grep -rhoaE '(https?|ftp)://[^ "<>]*' "$tmp/root/usr/share" "$tmp/changelog" | sort -u |
    grep -vx 'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || true)
[[ -z "$urls" ]] || fail "the package names addresses: $urls"
address=$(sed 's/.*<\(.*\)>$/\1/' <<<"$GERAPON_TEST_MAINTAINER")
mails=$(grep -rhoaE '[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]+' "$tmp/root/usr/share" \
    "$tmp/changelog" | sort -u | grep -vxF "$address" || true)
[[ -z "$mails" ]] || fail "the package names e-mail addresses: $mails"

# Every time stamp is the source's date: the archive's members, their files, the changelog's
# signature and the release in the metainfo.
before=$(failure_count)
epoch=$(sed -n 's/^set(CPACK_GERAPON_SOURCE_DATE_EPOCH "\([0-9]*\)")$/\1/p' \
    "$bin/CPackConfig.cmake")
if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && git -C "$src" rev-parse HEAD >/dev/null 2>&1; then
    [[ $epoch == "$(git -C "$src" log -1 --format=%ct)" ]] ||
        fail "source date $epoch is not the commit's"
fi
mkdir "$tmp/ar"
(cd "$tmp/ar" && ar x "$deb")
stamps=$(ar tv "$deb" | awk '{ print $4, $5, $6, $7 }' | sort -u)
[[ $stamps == "$(LC_ALL=C date -u -d "@$epoch" '+%b %e %H:%M %Y')" ]] ||
    fail "archive members dated $stamps, not at the source's date"
for tarball in "$tmp"/ar/*.tar*; do
    stamps=$(tar --full-time --utc -tvf "$tarball" | awk '{ print $4, $5 }' | sort -u)
    [[ $stamps == "$(date -u -d "@$epoch" '+%F %T')" ]] ||
        fail "${tarball##*/}: files dated $stamps, not at the source's date"
done
signature=" -- $GERAPON_TEST_MAINTAINER  $(LC_ALL=C date -u -R -d "@$epoch")"
[[ $(tail -n 1 "$tmp/changelog") == "$signature" ]] ||
    fail "changelog not signed by the builder at the source's date: $(tail -n 1 "$tmp/changelog")"
grep -q "<release version=\"[0-9.]*\" date=\"$(date -u -d "@$epoch" +%F)\"/>" \
    "$tmp/root/usr/share/metainfo/jp.gerapon.Gerapon.metainfo.xml" || fail "metainfo release date"
[[ $(failure_count) -eq $before ]] && echo "ok   dated $(date -u -d "@$epoch" '+%F %T') throughout"

# The binary: built with Debian's hardening, and nothing in it says where it was built.
# Control-flow protection is asked of Debian's flags only where dpkg-buildflags offers it (not
# on Debian 12).
exe=$tmp/root/usr/lib/games/gerapon/gerapon
options=()
DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS |
    grep -q -- -fcf-protection || options+=(--nocfprotection)
# Fortify Source shows in a binary only as the calls it could protect, wherever they are: the
# compile flags of the game and of each of its libraries say it for the rest.
for flags in "$bin"/CMakeFiles/gerapon.dir/flags.make \
    "$bin"/{app,dialogs,forms,game,placement,platform/{core,windowmanager,widgets},record}/CMakeFiles/gerapon_*.dir/flags.make; do
    grep -q -- -D_FORTIFY_SOURCE=2 "$flags" || fail "not compiled with Fortify Source: $flags"
done
if out=$(hardening-check "${options[@]}" "$exe" 2>&1); then
    echo "ok   hardening-check ${options[*]}"
    sed -n 's/^ /     /p' <<<"$out"
else
    fail "hardening-check: $out"
fi
for path in "$src" "$bin"; do
    grep -qaF "$path" "$exe" && fail "the binary names the build path $path"
done

# Debian 12's lintian gives its hardening notes as information: show that level too.
lintian_out=$(lintian -I --tag-display-limit 0 "$deb" 2>&1 |
    grep -v 'running with root privileges' || true)
[[ -n "$lintian_out" ]] && echo "$lintian_out"
if grep -qE '^(E|W):' <<<"$lintian_out"; then
    fail "lintian reports errors or warnings"
elif grep -qE '^.: gerapon[^:]*: hardening-' <<<"$lintian_out"; then
    fail "lintian finds hardening missing"
else
    echo "ok   lintian: no error, warning or hardening note"
fi
