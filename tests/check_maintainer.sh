#!/usr/bin/env bash
# The package's maintainer is whoever builds it: DEBFULLNAME and DEBEMAIL when set (DEBEMAIL may
# hold "Name <address>"), else git's user.name and user.email; with neither, packaging stops and
# says what to set. Git reads only the configuration each case gives it.
set -euo pipefail
src=$1 bin=$2
source "$src/tests/support/check.sh"
need git cpack
tmp=$(scratch_dir)

cat >"$tmp/maintainer.cmake" <<CMAKE
include("$src/desktop/Maintainer.cmake")
gerapon_package_maintainer(maintainer "\${DIR}")
message("\${maintainer}")
CMAKE
# A folder outside any repository, and a repository whose own configuration names someone.
mkdir "$tmp/plain" "$tmp/repo"
git init -q "$tmp/repo"
git -C "$tmp/repo" config user.name "Git Name"
git -C "$tmp/repo" config user.email git@example.org
isolated=(env -u DEBFULLNAME -u DEBEMAIL HOME="$tmp" GIT_CONFIG_NOSYSTEM=1
    GIT_CONFIG_GLOBAL=/dev/null)

# expect DIR WANT [VAR=VALUE...]: the maintainer found in DIR with those variables set
expect() {
    local dir=$1 want=$2 got
    shift 2
    got=$("${isolated[@]}" "$@" cmake -DDIR="$dir" -P "$tmp/maintainer.cmake" 2>&1) || true
    [[ "$got" == "$want" ]] || fail "with ${*:-nothing set} in ${dir##*/}: '$got', not '$want'"
}
expect "$tmp/plain" "Deb Name <deb@example.org>" DEBFULLNAME="Deb Name" DEBEMAIL=deb@example.org
expect "$tmp/repo" "Deb Name <deb@example.org>" DEBFULLNAME="Deb Name" DEBEMAIL=deb@example.org
expect "$tmp/plain" "Both In <one@example.org>" DEBEMAIL="Both In <one@example.org>"
expect "$tmp/plain" "Deb Name <one@example.org>" DEBFULLNAME="Deb Name" \
    DEBEMAIL="Both In <one@example.org>"
expect "$tmp/repo" "Git Name <git@example.org>"
expect "$tmp/repo" "Deb Name <git@example.org>" DEBFULLNAME="Deb Name"
echo "ok   maintainer from DEBFULLNAME and DEBEMAIL, else git"

# refused DIR WORDS [VAR=VALUE...]: no maintainer, and a message holding WORDS
refused() {
    local dir=$1 words=$2 out
    shift 2
    if out=$("${isolated[@]}" "$@" cmake -DDIR="$dir" -P "$tmp/maintainer.cmake" 2>&1); then
        fail "with ${*:-nothing set} in ${dir##*/}: took '$out'"
    elif ! grep -q "$words" <<<"$(tr -s ' \n' ' ' <<<"$out")"; then
        fail "with ${*:-nothing set} in ${dir##*/}, the message does not say '$words': $out"
    fi
}
refused "$tmp/plain" "Set DEBFULLNAME and DEBEMAIL"
refused "$tmp/plain" "Set DEBFULLNAME and DEBEMAIL" DEBFULLNAME="Deb Name"
refused "$tmp/plain" "Not a maintainer" DEBFULLNAME="Deb Name" DEBEMAIL="no address"
refused "$tmp/plain" "Not a maintainer" DEBFULLNAME="A <b>" DEBEMAIL=deb@example.org
echo "ok   no maintainer without a name and an address"

# Packaging stops before anything is built or installed, saying what to set.
if out=$("${isolated[@]}" GIT_CONFIG_COUNT=2 GIT_CONFIG_KEY_0=user.name GIT_CONFIG_VALUE_0= \
    GIT_CONFIG_KEY_1=user.email GIT_CONFIG_VALUE_1= \
    cpack --config "$bin/CPackConfig.cmake" -B "$tmp/package" 2>&1); then
    fail "cpack made a package without a maintainer"
elif ! grep -q "DEBFULLNAME='Your Name' DEBEMAIL=you@example.org make package" <<<"$out"; then
    fail "cpack stopped without saying what to set: $out"
else
    echo "ok   packaging without a maintainer stops and says what to set"
fi
if ls "$tmp"/package/*.deb >/dev/null 2>&1; then fail "a package was left behind"; fi
