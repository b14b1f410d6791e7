#!/usr/bin/env bash
# A plain install (`cmake --install`, what a distribution packages) follows the prefix it is
# given: everything lands under it, the launcher, the desktop entry and the manual page name the
# game and its files where they are under it, and none of the per-user install or the Debian
# package's own files come with it, and every mode is one every user may read, whatever the
# umask. Installed for real under a prefix of its own, the launcher starts the installed game. The game's own three folders are those the build was configured
# with (bin/, libexec/gerapon/ and share/gerapon/ unless set, as debian/rules does).
set -euo pipefail
src=$1 bin=$2
source "$src/tests/support/check.sh"
tmp=$(scratch_dir)

cached() { sed -n "s/^$1:[A-Z]*=//p" "$bin/CMakeCache.txt"; }
bindir=$(cached GERAPON_INSTALL_BINDIR)
libexecdir=$(cached GERAPON_INSTALL_LIBEXECDIR)
datadir=$(cached GERAPON_INSTALL_DATADIR)

# As Flatpak builds: prefix /app, staged under DESTDIR; by root under a umask that lets no one
# else in, which no mode installed may show.
root=$tmp/root
(umask 077 && DESTDIR=$root cmake --install "$bin" --prefix /app >"$tmp/install.log")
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

# Folders rwxr-xr-x, the two programs too, every other file rw-r--r--, whatever the umask.
modes=$(cd "$root" && find app -printf '%m %p\n' | while read -r mode path; do
    want=644
    [[ -d $path || $path == "app/$bindir/gerapon" || $path == "app/$libexecdir/gerapon" ]] && want=755
    [[ $mode == "$want" ]] || echo "$path $mode"
done)
[[ -z "$modes" ]] || fail "installed under umask 077 with other modes: $modes"
echo "ok   folders and programs 755, other files 644 under umask 077"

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

# Installed for real under a prefix with a space, the launcher answers --help and --version
# without touching the user's folders, gives a user a folder with the prefix's files and starts
# the installed game, which says in Japanese that it found no display.
prefix="$tmp/a prefix"
cmake --install "$bin" --prefix "$prefix" >/dev/null
home=$tmp/home
mkdir "$home"
launch() {
    (cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$home" \
        "$prefix/$bindir/gerapon" "$@" 2>&1)
}
for asked in --version --help; do
    out=$(launch "$asked") || fail "the installed launcher failed on $asked: $out"
    [[ $out == *ゲラポン* ]] || fail "the installed game answered $asked with: $out"
done
[[ -z "$(ls -A "$home")" ]] || fail "--help or --version made in the home folder: $(ls -AR "$home")"
status=0
out=$(launch) || status=$?
[[ $status -eq 1 && $out == 画面に接続できないため、ゲラポンを起動できません* ]] ||
    fail "the installed game without a display: status $status, said: $out"
[[ $(readlink "$home/.local/share/gerapon/Tame.bmp") == "$prefix/$datadir/Tame.bmp" ]] ||
    fail "the user's folder does not link the prefix's pictures:" \
        "$(ls -l "$home/.local/share/gerapon")"
echo "ok   installed under '$prefix', the launcher answered without touching the home folder," \
    "and started the game"
