#!/usr/bin/env bash
# At any display scale the saved size is the size the next start shows: four starts keep the same
# size, each centred, with the ground strip whole, the window manager keeping the very size Qt
# asked for. Scales by QT_SCALE_FACTOR and by a high-density desktop's Xft.dpi. One gerapon.ini
# carried from scale to scale and between X11 and weston keeps the client area; a frame noted
# for the next start that lies changes nothing; on an 800 x 600 screen the window fits from the
# first start on. Under openbox, which says what frame it will draw.
exe=$1
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/wm_matrix.sh"
need xrdb

start_x 2048x1536
make_scratch "$exe"

starts "scale 1" 1 1
starts "QT_SCALE_FACTOR=1.25" 1.25 1.25
starts "QT_SCALE_FACTOR=1.5" 1.5 1.5
starts "QT_SCALE_FACTOR=1.75" 1.75 1.75
starts "QT_SCALE_FACTOR=2" 2 2
# One gerapon.ini from scale to scale, and between X11 and weston: the same client area.
transitions_matrix openbox
# The frame noted for the next start is only a hint.
noted_frames openbox 1
# A high-density desktop: Qt takes its scale from Xft.dpi.
echo "Xft.dpi: 192" | xrdb -merge
starts "Xft.dpi: 192" 2
xrdb -remove

# A screen too small for the window: it fits, from the first start on.
small_screen openbox "$exe" openbox
