#!/bin/sh
# Draws the conversion progress dialog's top bitmap with ImageMagick: a blue
# band (480 x 88) with film frames on the left and arrows towards a page on
# the right, saved as a 24-bit BMP at the path given.
set -eu
OUT=$1
mkdir -p "$(dirname "$OUT")"
convert -size 88x480 gradient:'#1E4F86'-'#7FB2E5' -rotate 90 \
    -fill '#10243C' -draw 'roundrectangle 24,14 112,74 6,6' \
    -fill '#D8E6F4' -draw 'rectangle 34,24 62,40' -draw 'rectangle 74,24 102,40' \
    -draw 'rectangle 34,48 62,64' -draw 'rectangle 74,48 102,64' \
    -fill '#FFFFFF' -draw 'polygon 140,36 190,36 190,26 214,44 190,62 190,52 140,52' \
    -draw 'polygon 230,36 280,36 280,26 304,44 280,62 280,52 230,52' \
    -fill '#F4F8FC' -stroke '#10243C' -draw 'polygon 330,12 382,12 398,28 398,76 330,76' \
    -fill '#9CC0E6' -stroke none -draw 'rectangle 342,40 386,44' -draw 'rectangle 342,52 386,56' \
    -draw 'rectangle 342,64 372,68' \
    -type TrueColor BMP3:"$OUT"
