#!/usr/bin/env bash
# At any display scale the saved size is the size the next start shows: four starts keep the same
# size, each centred, with the ground strip whole, the window manager keeping the very size Qt
# asked for. Scales by QT_SCALE_FACTOR and by a high-density desktop's Xft.dpi. A placement saved
# at 100 % opens at 200 % with the same logical size.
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
# Saved at 100 %, opened at 200 %: the same logical outer size, and the whole playfield shows.
# The window manager's frame does not grow with Qt's scale, so the client may be a little taller.
rm -f "$scratch/gerapon.ini"
start_at 1
read -r _ _ w1 h1 < <(client "$window")
end_game
outer1=$(saved_size)
start_at 2
read -r _ _ w2 h2 < <(client "$window")
end_game
((w2 >= 2 * w1 && h2 >= 2 * h1)) || fail "saved at 100 % as $w1 x $h1, opened at 200 % as $w2 x $h2"
[[ "$(saved_size)" == "$outer1" ]] ||
    fail "saved at 100 % as $outer1 logical, at 200 % as $(saved_size)"
echo "saved at 100 % as client $w1 x $h1, outer $outer1; opened at 200 % as client $w2 x $h2 device pixels, outer $(saved_size) logical"

# A high-density desktop: Qt takes its scale from Xft.dpi.
echo "Xft.dpi: 192" | xrdb -merge
starts "Xft.dpi: 192" 2
xrdb -remove
