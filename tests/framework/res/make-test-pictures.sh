#!/bin/sh
# Draws the pictures of the framework tests into the folder given; each has
# plain colours so that the tests can check pixels.
set -eu
OUT=$1
mkdir -p "$OUT"
cd "$OUT"

# A 90 x 20 skin: states red, green and blue, each with a magenta top-left pixel.
convert -size 90x20 xc:'#FF0000' +antialias \
    -fill '#00FF00' -draw 'rectangle 30,0 59,19' -fill '#0000FF' -draw 'rectangle 60,0 89,19' \
    -fill magenta -draw 'point 0,0' -draw 'point 30,0' -draw 'point 60,0' \
    -type TrueColor PNG24:skin90.png
convert skin90.png -type TrueColor BMP3:skin90.bmp
# An overlay strip of three 10 x 10 parts in yellow, cyan and white.
convert -size 30x10 xc:'#FFFF00' +antialias \
    -fill '#00FFFF' -draw 'rectangle 10,0 19,9' -fill '#FFFFFF' -draw 'rectangle 20,0 29,9' \
    -type TrueColor PNG24:overlay30.png
# The same id as a PNG (red) and as a bitmap (blue).
convert -size 8x8 xc:'#FF0000' -type TrueColor PNG24:red8.png
convert -size 8x8 xc:'#0000FF' -type TrueColor BMP3:blue8.bmp
# A background picture: magenta left half, blue right half.
convert -size 20x10 xc:magenta -fill '#0000FF' -draw 'rectangle 10,0 19,9' -type TrueColor PNG24:half20.png
# Caption images: left and right 12 x 24 with a magenta outer top corner, middle 4 x 24.
convert -size 12x24 xc:'#203080' -fill magenta -draw 'rectangle 0,0 2,2' -type TrueColor BMP3:caption_left.bmp
convert -size 4x24 xc:'#3050A0' -type TrueColor BMP3:caption_middle.bmp
convert -size 12x24 xc:'#203080' -fill magenta -draw 'rectangle 9,0 11,2' -type TrueColor BMP3:caption_right.bmp
# Caption button skin: three 18 x 18 states.
convert -size 54x18 xc:'#C0C0C0' -fill '#E0E0E0' -draw 'rectangle 18,0 35,17' -fill '#808080' -draw 'rectangle 36,0 53,17' \
    -type TrueColor PNG24:caption_button.png
# The splash: 120 x 80 green.
convert -size 120x80 xc:'#20A040' -type TrueColor BMP3:splash.bmp
# A 40 x 10 picture for labels.
convert -size 40x10 xc:'#804000' -type TrueColor PNG24:wide40.png
# The test programs' icon, large and small.
convert -size 32x32 xc:'#2040C0' -define icon:auto-resize=32,16 ICO:program.ico
