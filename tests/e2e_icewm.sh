#!/usr/bin/env bash
# Under IceWM: at 100 % and 200 %, four starts keep one size, centred, with the ground strip
# whole; a saved maximized state; the About box centred; one gerapon.ini carried between scales
# and between X11 and weston. On an 800 x 600 screen the window fits from the first start on,
# its 5-pixel sides too at 150 %, where Qt rounds each to 3 logical pixels.
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/wm_matrix.sh"
matrix_under icewm "$1" icewm
small_screen icewm "$1" icewm
