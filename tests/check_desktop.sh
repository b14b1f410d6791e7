#!/usr/bin/env bash
# The desktop entry and the metainfo pass their validators. The entry is checked as a
# system-wide install has it and as the per-user install writes it for folders with awkward
# names, where a desktop must read back exactly the folder and the executable in it.
set -euo pipefail
src=$1 bin=$2
source "$src/tests/support/check.sh"
need desktop-file-validate appstreamcli
source "$src/tests/support/desktop.sh"
tmp=$(scratch_dir)

validate() {
    local out
    if out=$(desktop-file-validate "$1" 2>&1) && [[ -z "$out" ]]; then
        echo "ok   desktop-file-validate $2"
    else
        fail "desktop-file-validate $2: $out"
    fi
}

# The entry as a system-wide install under /usr writes it (that of the Debian package), starting
# the command in the folder the build was configured to put it.
DESTDIR="$tmp/root" cmake --install "$bin" --prefix /usr >/dev/null
system_entry=$tmp/root/usr/share/applications/jp.gerapon.Gerapon.desktop
bindir=$(sed -n 's/^GERAPON_INSTALL_BINDIR:[A-Z]*=//p' "$bin/CMakeCache.txt")
validate "$system_entry" "(system-wide)"
desktop_command "$system_entry"
[[ "${command[*]}" == "/usr/$bindir/gerapon" ]] || fail "system-wide: Exec runs '${command[*]}'"
desktop_key "$system_entry" Path >/dev/null && fail "system-wide: a Path key"

cat >"$tmp/entry.cmake" <<CMAKE
include("$src/desktop/DesktopEntry.cmake")
gerapon_desktop_entry("\${OUT}" "\${EXE}" "\${DIR}")
CMAKE
n=0
for dir in "/home/player/.local/share/gerapon" "/home/a player/ゲーム/gerapon" \
    '/tmp/q"uote/$HOME/`cmd`/back\slash/100%/gerapon'; do
    n=$((n + 1))
    entry="$tmp/$n.desktop"
    cmake -DOUT="$entry" -DEXE="$dir/gerapon" -DDIR="$dir" -P "$tmp/entry.cmake"
    validate "$entry" "(per-user, $dir)"
    desktop_command "$entry"
    [[ ${#command[@]} -eq 1 && "${command[0]}" == "$dir/gerapon" ]] ||
        fail "Exec reads back as $(printf '[%s]' "${command[@]}"), not [$dir/gerapon]"
    [[ "$(desktop_key "$entry" Path)" == "$dir" ]] ||
        fail "Path reads back as '$(desktop_key "$entry" Path)', not '$dir'"
done

if out=$(appstreamcli validate --no-net "$bin/jp.gerapon.Gerapon.metainfo.xml" 2>&1); then
    echo "ok   appstreamcli validate"
else
    fail "appstreamcli validate: $out"
fi
