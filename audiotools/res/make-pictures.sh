#!/bin/sh
# Draws the audio conversion page's source list row images into the folder
# given: three 16 x 16 pictures on white, the window colour that masks them:
# waiting, converted, failed (cmake/tango-pictures.sh).
set -eu
OUT=$1
. "$(dirname "$0")/../../cmake/tango-pictures.sh"
mkdir -p "$OUT"
cd "$OUT"

tick tick16.png 16
icon_strip convert_audio_row_states.bmp white 16 appointment ./tick16.png dialog-error
rm -f tick16.png
