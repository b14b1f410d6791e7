#!/usr/bin/env bash
# Under fluxbox, which lists the frame request but never answers it: at 100 % and 200 %, four
# starts keep one size, centred, with the ground strip whole; a saved maximized state; the About
# box centred.
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/wm_matrix.sh"
matrix_under fluxbox "$1" fluxbox
