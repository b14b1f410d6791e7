#!/usr/bin/env bash
# The help menu of the real program: "Readmeを読む" opens the Readme viewer and "ﾊﾞｰｼﾞｮﾝ情報"
# the About box, each with its client size, centred on the screen; Escape leaves each open, and
# Enter closes each.
exe=$1
source "$(dirname "$0")/xsession.sh"

start_x 1024x768
make_scratch "$exe"
start_game

# gone TITLE: whether no window with that title is shown.
gone() {
    ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# check_dialog KEY TITLE WIDTH HEIGHT: opens the dialog from the help menu and looks at it.
check_dialog() {
    local dialog w h x y
    start_case "$2"
    dialog=$(open_help "$window" "$1" "$2") || {
        fail "did not open"
        return
    }
    sleep 0.3
    read -r x y w h < <(client "$dialog")
    if [[ "$w"x"$h" != "$3"x"$4" ]]; then
        fail "client ${w}x$h, expected $3x$4"
    else
        echo "ok   $2: client ${w}x$h"
    fi
    framed "$dialog" || fail "never framed"
    if centred "$dialog"; then
        echo "ok   $2: centred from its frame, client at $x,$y"
    else
        fail "not centred on the screen"
    fi
    xdotool key Escape
    sleep 0.5
    if gone "$2"; then
        fail "Escape closed it"
        dialog=$(open_help "$window" "$1" "$2") || return
    else
        echo "ok   $2: still open after Escape"
    fi
    xdotool windowactivate --sync "$dialog" key Return
    if ! poll 5 gone "$2"; then
        fail "Enter did not close it"
    else
        echo "ok   $2: closed with Enter"
    fi
}

check_dialog r "ゲラポンのReadme" 531 365
check_dialog a "ゲラポンのﾊﾞｰｼﾞｮﾝ情報" 188 68

start_case
end_game || fail "the game did not end cleanly"
