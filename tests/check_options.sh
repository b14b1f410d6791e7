#!/usr/bin/env bash
# gerapon --help and --version answer in Japanese on standard output, without a display, and end
# with status 0, wherever they stand among Qt's own options.
set -euo pipefail
src=$1 bin=$2
source "$src/tests/support/check.sh"
exe=$bin/run/gerapon
version=$(sed -n 's/^project(gerapon VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")

# answers WANT ARGS...: the game, run with ARGS and no display, prints WANT's first line first,
# prints WANT whole, says nothing on standard error and ends with status 0.
answers() {
    local want=$1 out err status=0
    shift
    err=$(scratch_file)
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" "$@" 2>"$err") || status=$?
    [[ $status -eq 0 ]] || fail "gerapon $*: status $status"
    [[ -s "$err" ]] && fail "gerapon $*: said on standard error: $(cat "$err")"
    [[ "$out" == "$want" ]] || fail "gerapon $*: printed '$out', not '$want'"
}

answers "ゲラポン $version" --version
answers "ゲラポン $version" -v
answers "ゲラポン $version" -platform xcb --version
# -reverse is one of Qt's options, not -v among others.
help=$(cat <<HELP
使い方: gerapon [オプション] [Qt のオプション...]

ゲラポン: ためボタンを押して離し、壁の向こうを歩くおやじに玉を当てるゲームです。

オプション:
  -h, --help     この説明を表示して終了します
  -v, --version  バージョンを表示して終了します

Qt の標準のオプション (-platform など) も使えます。
HELP
)
answers "$help" --help
answers "$help" -h
answers "$help" -reverse -h
echo "ok   --help and --version without a display"

# Qt's options alone start the game: without a display, Qt's own error, not an answer.
if out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" -reverse 2>&1); then
    fail "gerapon -reverse without a display ended with status 0: $out"
fi
grep -q 'ゲラポン' <<<"$out" && fail "gerapon -reverse answered as if asked: $out"
echo "ok   -reverse is left to Qt"
