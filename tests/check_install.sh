#!/usr/bin/env bash
# A plain install (`cmake --install`, what a distribution packages) follows the prefix it is
# given: everything lands under it, the launcher, the desktop entry and the manual page name the
# game and its files where they are under it, and none of the per-user install or the Debian
# package's own files come with it. Installed for real under a prefix of its own, the launcher
# starts the installed game. The game's own three folders are those the build was configured
# with (bin/, libexec/gerapon/ and share/gerapon/ unless set, as debian/rules does).
set -euo pipefail
src=$1 bin=$2
source "$src/tests/support/check.sh"
tmp=$(scratch_dir)

cached() { sed -n "s/^$1:[A-Z]*=//p" "$bin/CMakeCache.txt"; }
bindir=$(cached GERAPON_INSTALL_BINDIR)
libexecdir=$(cached GERAPON_INSTALL_LIBEXECDIR)
datadir=$(cached GERAPON_INSTALL_DATADIR)

# As Flatpak builds: prefix /app, staged under DESTDIR.
root=$tmp/root
DESTDIR=$root cmake --install "$bin" --prefix /app >"$tmp/install.log"
outside=$(cd "$root" && find . -mindepth 1 ! -path ./app ! -path './app/*')
[[ -z "$outside" ]] || fail "installed outside the prefix: $outside"
want=("$bindir/gerapon" "$libexecdir/gerapon" share/applications/jp.gerapon.Gerapon.desktop
    share/metainfo/jp.gerapon.Gerapon.metainfo.xml share/man/man6/gerapon.6)
for f in "$src"/data/*; do want+=("$datadir/${f##*/}"); done
for f in "$src"/desktop/icons/hicolor/*/apps/*.png; do
    want+=("share/icons/${f#"$src"/desktop/icons/}")
done
for f in "${want[@]}"; do
    [[ -f "$root/app/$f" ]] || fail "no /app/$f"
done
got=$(cd "$root/app" && find . -type f | sed 's|^\./||' | sort)
extra=$(comm -23 <(echo "$got") <(printf '%s\n' "${want[@]}" | sort))
[[ -z "$extra" ]] || fail "installed beyond the game's files: $extra"
for f in "$bindir/gerapon" "$libexecdir/gerapon"; do
    [[ -x "$root/app/$f" ]] || fail "/app/$f is not executable"
done
echo "ok   $(wc -l <<<"$got") files, all under /app"

# Every path the installed files name lies under the prefix and is there.
launcher=$root/app/$bindir/gerapon
grep -qx "libdir='/app/$libexecdir'" "$launcher" || fail "launcher: $(grep '^libdir=' "$launcher")"
grep -qx "datadir='/app/$datadir'" "$launcher" || fail "launcher: $(grep '^datadir=' "$launcher")"
grep -qx "Exec=/app/$bindir/gerapon" "$root/app/share/applications/jp.gerapon.Gerapon.desktop" ||
    fail "desktop entry: $(grep '^Exec=' "$root/app/share/applications/jp.gerapon.Gerapon.desktop")"
named=$(grep -ohE '/(usr|app)/[^ "'\'']*' "$launcher" "$root/app/share/applications/"*.desktop \
    "$root/app/share/man/man6/gerapon.6" | sed 's|/$||' | sort -u)
for path in $named; do
    [[ $path == /usr ]] && continue # the manual says a game under /usr keeps gerapon.ini elsewhere
    [[ $path == /app/* && -e "$root$path" ]] || fail "names $path, which the install does not hold"
done
echo "ok   the launcher, the desktop entry and the manual name $(wc -w <<<"$named") paths" \
    "under /app"

# Installed for real under a prefix with a space, the launcher gives a user a folder with the
# prefix's files and starts the installed game, which answers --version without a display.
prefix="$tmp/a prefix"
cmake --install "$bin" --prefix "$prefix" >/dev/null
home=$tmp/home
mkdir "$home"
out=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$home" \
    "$prefix/$bindir/gerapon" --version 2>&1) || fail "the installed launcher failed: $out"
[[ $out == "ゲラポン "* ]] || fail "the installed game answered --version with: $out"
[[ $(readlink "$home/.local/share/gerapon/Tame.bmp") == "$prefix/$datadir/Tame.bmp" ]] ||
    fail "the user's folder does not link the prefix's pictures:" \
        "$(ls -l "$home/.local/share/gerapon")"
echo "ok   installed under '$prefix', the launcher started the game: $out"
