#!/bin/sh
# Draws the pictures of the component pack's tests into the folder given:
# toolbar strips on MFC's transparent grey, one plain colour per image.
set -eu
OUT=$1
mkdir -p "$OUT"
cd "$OUT"

# Four 16 x 16 images: red, green, blue and yellow squares.
convert -size 64x16 xc:'#C0C0C0' +antialias \
    -fill '#FF0000' -draw 'rectangle 2,2 13,13' -fill '#00FF00' -draw 'rectangle 18,2 29,13' \
    -fill '#0000FF' -draw 'rectangle 34,2 45,13' -fill '#FFFF00' -draw 'rectangle 50,2 61,13' \
    -type TrueColor BMP3:tools16.bmp
# One 24 x 24 image.
convert -size 24x24 xc:'#C0C0C0' -fill '#FF00FF' -draw 'rectangle 2,2 21,21' -type TrueColor BMP3:tools24.bmp
