#!/usr/bin/env bash
# Under Xfce's window manager, which refuses to maximize a window without a maximize box and yet
# lists it maximized: at 100 % and 150 %, four starts keep one size, centred, with the ground
# strip whole; a saved maximized state gives a normal window at the saved normal size, and the
# next save writes state 0; the About box centred; one gerapon.ini carried between scales and
# between X11 and weston.
exe=$1
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/wm_matrix.sh"

start_x 2048x1536 dbus-run-session -- xfwm4 --compositor=off --sm-client-disable
make_scratch "$exe"

matrix "xfwm4 at 100 %" 1 1
matrix "xfwm4 at 150 %" 1.5 1.5
transitions_matrix xfwm4
grep -q "maximized state refused" <(maximized_start "xfwm4 once more" 1 1) ||
    fail "xfwm4 maximized the window: the refusal this test is for did not happen"
