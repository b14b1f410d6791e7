#!/usr/bin/env bash
# Under fluxbox, which lists the frame request but never answers it: at 100 % and 200 %, four
# starts keep one size, centred, with the ground strip whole; a saved maximized state; the About
# box centred; one gerapon.ini carried between scales and between X11 and weston. Closed
# maximized by fluxbox's own key, the normal size is saved; a frame noted for the next start
# that lies changes nothing; on an 800 x 600 screen the first window of the session fits, though
# its frame is known only once it is framed.
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/wm_matrix.sh"
matrix_under fluxbox "$1" fluxbox
maximized_close fluxbox 1 alt+F10
noted_frames fluxbox 1
small_screen fluxbox "$1" fluxbox
