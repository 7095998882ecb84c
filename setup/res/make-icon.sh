#!/bin/sh
# Draws setup's icon (a box with an arrow into it) into $1.
set -eu
convert -size 32x32 xc:none -fill '#2b5f9e' -draw 'roundrectangle 3,12 28,29 3,3' \
    -fill '#f2f2f2' -draw 'polygon 16,22 9,14 13,14 13,3 19,3 19,14 23,14' \
    -define icon:auto-resize=32,16 "$1"
