#!/usr/bin/env bash
# Under IceWM: at 100 % and 200 %, four starts keep one
# size, centred, with the ground strip whole; a saved maximized state; the About box centred.
exe=$1
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/wm_matrix.sh"

make_scratch "$exe"
# The window manager's own settings go to a scratch home, not the machine's.
mkdir "$scratch/home"
start_x 2048x1536 env HOME="$scratch/home" icewm

matrix "icewm at 100 %" 1 1
matrix "icewm at 200 %" 2 2
