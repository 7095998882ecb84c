#!/bin/sh
# Draws the preview player's pictures with ImageMagick into the folder
# given: the seek bar (left cap, middle piece, right cap, 13 x 11, 3 x 11,
# 13 x 11), its thumb (normal, hot and pressed, 17 x 11 each, side by side),
# the button bar's pieces (5 x 33 each) and the image buttons (normal, hot
# and pressed side by side, magenta transparent): 26 x 24 each in the bar,
# 18 x 16 for the full-screen button, which sits in the status row.
set -eu
OUT=$1
mkdir -p "$OUT"
cd "$OUT"

# The seek bar: a dark groove with a lighter track line along its middle.
convert -size 13x11 xc:'#202020' -fill '#707070' -draw 'rectangle 6,4 12,6' \
    -fill '#909090' -draw 'rectangle 6,5 12,5' -type TrueColor PNG24:player_seek_left.png
convert -size 3x11 xc:'#202020' -fill '#707070' -draw 'rectangle 0,4 2,6' \
    -fill '#909090' -draw 'rectangle 0,5 2,5' -type TrueColor PNG24:player_seek_middle.png
convert -size 13x11 xc:'#202020' -fill '#707070' -draw 'rectangle 0,4 6,6' \
    -fill '#909090' -draw 'rectangle 0,5 6,5' -type TrueColor PNG24:player_seek_right.png

# The thumb: a rounded knob on a transparent ground.
convert -size 51x11 xc:none +antialias \
    -fill '#C8C8C8' -stroke '#606060' -draw 'roundrectangle 4,0 12,10 3,3' \
    -fill '#E8F2FC' -stroke '#3C7FB1' -draw 'roundrectangle 21,0 29,10 3,3' \
    -fill '#9CC0E6' -stroke '#2C628B' -draw 'roundrectangle 38,0 46,10 3,3' \
    PNG32:player_thumb.png

# The button bar: a vertical gradient with a darker edge on each cap.
for piece in left middle right; do
    convert -size 5x33 gradient:'#4A4A4A'-'#1A1A1A' "PNG24:player_bar_$piece.png"
done
convert player_bar_left.png -fill '#101010' -draw 'line 0,0 0,32' PNG24:player_bar_left.png
convert player_bar_right.png -fill '#101010' -draw 'line 4,0 4,32' PNG24:player_bar_right.png

# A button: three 26 x 24 states with the glyph drawn on each; the
# disabled picture is made grey from the normal one.
button() { # file glyph
    convert -size 78x24 xc:magenta +antialias \
        -fill '#24466A' -stroke '#4A78A8' -draw 'roundrectangle 1,1 24,22 4,4' \
        -fill '#3A6EA5' -stroke '#8FB4D8' -draw 'roundrectangle 27,1 50,22 4,4' \
        -fill '#1B3550' -stroke '#8FB4D8' -draw 'roundrectangle 53,1 76,22 4,4' \
        -fill '#F0F0F0' -stroke '#F0F0F0' \
        -draw "$2" -draw "translate 26,0 $2" -draw "translate 52,0 $2" \
        -type TrueColor "PNG24:$1"
}
SPEAKER='polygon 6,10 9,10 13,6 13,18 9,14 6,14'
button player_volume_on.png "$SPEAKER line 16,9 17,11 line 17,13 16,15 line 19,7 20,11 line 20,13 19,17"
button player_volume_off.png "$SPEAKER line 16,9 21,15 line 21,9 16,15"
button player_play.png 'polygon 10,6 10,18 18,12'
button player_stop.png 'rectangle 8,7 17,16'
button player_pause.png 'rectangle 8,6 10,17 rectangle 15,6 17,17'
button player_previous_frame.png 'rectangle 7,7 8,16 polygon 18,7 18,16 10,11'
button player_next_frame.png 'polygon 7,7 7,16 15,11 rectangle 17,7 18,16'
button player_snapshot.png 'rectangle 6,9 19,17 rectangle 10,7 14,9 fill #3A3A3A circle 12,13 12,11'
convert -size 54x16 xc:magenta +antialias \
    -fill '#24466A' -stroke '#4A78A8' -draw 'roundrectangle 0,0 17,15 3,3' \
    -fill '#3A6EA5' -stroke '#8FB4D8' -draw 'roundrectangle 18,0 35,15 3,3' \
    -fill '#1B3550' -stroke '#8FB4D8' -draw 'roundrectangle 36,0 53,15 3,3' \
    -fill none -stroke '#F0F0F0' \
    -draw 'rectangle 4,4 13,11' -draw 'rectangle 22,4 31,11' -draw 'rectangle 40,4 49,11' \
    -type TrueColor PNG24:player_fullscreen.png

# The conversion page: its DVD, Add and Del buttons (normal, hot and pressed,
# 18 x 18 each, side by side, magenta transparent), the list's collapsed and
# expanded images (16 x 16 each, magenta the mask) and the heading picture
# of "Source Files".
page_button() { # file glyph
    convert -size 54x18 xc:magenta +antialias \
        -fill '#F2F2F2' -stroke '#707070' -draw 'roundrectangle 0,0 17,17 3,3' \
        -fill '#E3EEFA' -stroke '#3C7FB1' -draw 'roundrectangle 18,0 35,17 3,3' \
        -fill '#C4D9EF' -stroke '#2C628B' -draw 'roundrectangle 36,0 53,17 3,3' \
        -fill '#24466A' -stroke '#24466A' \
        -draw "$2" -draw "translate 18,0 $2" -draw "translate 36,0 $2" \
        -type TrueColor "PNG24:$1"
}
page_button convert_dvd.png 'fill none circle 9,9 9,3 fill #24466A circle 9,9 9,8'
page_button convert_add.png 'rectangle 8,4 9,13 rectangle 4,8 13,9'
page_button convert_delete.png 'rectangle 4,8 13,9'
convert -size 32x16 xc:magenta +antialias -fill white -stroke '#707070' \
    -draw 'rectangle 3,3 12,12' -draw 'rectangle 19,3 28,12' -stroke '#24466A' \
    -draw 'line 5,7 10,7 line 7,5 7,10' -draw 'line 21,7 26,7' \
    -type TrueColor BMP3:convert_list_images.bmp
convert -size 16x16 xc:none +antialias -fill '#3A6EA5' -stroke '#24466A' \
    -draw 'rectangle 2,3 13,13' -fill white -draw 'rectangle 4,5 11,7' PNG32:convert_heading_source.png

# The extraction page's heading picture of "Selection".
convert -size 16x16 xc:none +antialias -fill '#8A5A2A' -stroke '#24466A' \
    -draw 'rectangle 2,3 13,13' -fill white -draw 'rectangle 4,5 11,6 rectangle 4,8 11,9 rectangle 4,11 8,11' \
    PNG32:extract_heading_selection.png
