#!/usr/bin/env bash
# gerapon --help and --version answer in Japanese on standard output, without a display, and end
# with status 0, wherever they stand among Qt's own options; the game itself, without a display,
# says so in Japanese and ends with status 1.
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

# Without a display (none named, one that refuses, one that is no display name), the game says
# so in one Japanese sentence and ends with status 1: no abort, no English line of Qt's. Qt's
# options alone (-reverse) start the game, and so meet the same end.
no_display() {
    local want=$1 out err status=0
    shift
    err=$(scratch_file)
    out=$("$@" 2>"$err") || status=$?
    [[ $status -eq 1 ]] || fail "${*: -2}: status $status, not 1"
    [[ -z "$out" ]] || fail "${*: -2}: printed '$out'"
    [[ "$(cat "$err")" == "$want" ]] || fail "${*: -2}: said '$(cat "$err")', not '$want'"
}
unset_all=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
none="画面に接続できないため、ゲラポンを起動できません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。"
no_display "$none" "${unset_all[@]}" "$exe"
# A Wayland session's start without its display. (Without a runtime folder, libwayland itself
# writes a line of its own first.)
runtime=$(scratch_dir)
chmod 700 "$runtime"
no_display "$none" "${unset_all[@]}" XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$runtime" "$exe"
no_display "$none" "${unset_all[@]}" "$exe" -reverse
no_display 画面に接続できないため、ゲラポンを起動できません（DISPLAY=:4711）。 \
    "${unset_all[@]}" DISPLAY=:4711 "$exe"
no_display 画面に接続できないため、ゲラポンを起動できません（DISPLAY=no-display-here）。 \
    "${unset_all[@]}" DISPLAY=no-display-here "$exe"
echo "ok   without a display: one Japanese sentence and status 1"
