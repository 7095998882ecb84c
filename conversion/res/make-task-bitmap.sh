#!/bin/sh
# Draws the conversion progress dialog's top bitmap with ImageMagick: a blue
# band (480 x 88) with a film on the left and arrows towards a player on the
# right, pictures of the Tango icon theme (cmake/tango-pictures.sh), saved as
# a 24-bit BMP at the path given.
set -eu
OUT=$1
. "$(dirname "$0")/../../cmake/tango-pictures.sh"
mkdir -p "$(dirname "$OUT")"
convert -size 88x480 gradient:'#1E4F86'-'#7FB2E5' -rotate 90 \
    "$(tango 32 video-x-generic)" -geometry +52+28 -composite \
    "$(tango 32 go-next)" -geometry +160+28 -composite \
    "$(tango 32 go-next)" -geometry +250+28 -composite \
    "$(tango 32 multimedia-player)" -geometry +350+28 -composite \
    -type TrueColor BMP3:"$OUT"
