#!/bin/sh
# Draws the audio conversion page's source list row images with
# ImageMagick into the folder given: three 16 x 16 images on white, the
# window colour that masks them: waiting, converted, failed.
set -eu
OUT=$1
mkdir -p "$OUT"
cd "$OUT"

convert -size 48x16 xc:white +antialias \
    -fill '#D8D8D8' -stroke '#707070' -draw 'circle 8,8 8,3' -draw 'line 8,8 8,5 line 8,8 10,8' \
    -stroke '#2A8A2A' -strokewidth 2 -draw 'line 19,8 22,11 line 22,11 28,4' \
    -stroke '#B03A3A' -draw 'line 36,4 43,11 line 43,4 36,11' \
    -type TrueColor BMP3:convert_audio_row_states.bmp
