#!/bin/sh
# Draws the preview player's pictures with ImageMagick into the folder
# given: the seek bar (left cap, middle piece, right cap, 13 x 11, 3 x 11,
# 13 x 11), its thumb (normal, hot and pressed, 17 x 11 each, side by side),
# the button bar's pieces (5 x 33 each) and the image buttons (normal, hot
# and pressed side by side, magenta transparent): 26 x 24 each in the bar,
# 18 x 16 for the full-screen button, which sits in the status row. The
# buttons' pictures come from the Tango icon theme (cmake/tango-pictures.sh).
set -eu
OUT=$1
. "$(dirname "$0")/../../cmake/tango-pictures.sh"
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

# A button: three 26 x 24 states with the picture on each, a step down when
# pressed; the disabled picture is made grey from the normal one.
button() { # file icon
    icon=$(tango 16 "$2")
    convert -size 78x24 xc:magenta +antialias \
        -fill '#D3D7CF' -stroke '#555753' -draw 'roundrectangle 1,1 24,22 4,4' \
        -fill '#EEEEEC' -stroke '#729FCF' -draw 'roundrectangle 27,1 50,22 4,4' \
        -fill '#BABDB6' -stroke '#729FCF' -draw 'roundrectangle 53,1 76,22 4,4' \
        "$icon" -geometry +5+4 -composite "$icon" -geometry +31+4 -composite "$icon" -geometry +57+5 -composite \
        -type TrueColor "PNG24:$1"
}
button player_volume_on.png audio-volume-high
button player_volume_off.png audio-volume-muted
button player_play.png media-playback-start
button player_stop.png media-playback-stop
button player_pause.png media-playback-pause
button player_previous_frame.png media-skip-backward
button player_next_frame.png media-skip-forward
button player_snapshot.png camera-photo
fullscreen=$(tango 16 view-fullscreen)
convert $(keyed "$fullscreen") \( $(keyed "$fullscreen") -modulate 120 \) \( $(keyed "$fullscreen") -modulate 85 \) \
    -background none -gravity center -extent 18x16 +append $(on_key magenta) -type TrueColor PNG24:player_fullscreen.png
