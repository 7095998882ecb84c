#!/bin/sh
# Draws the framework's pictures with ImageMagick into the folder given:
# push-button and blink skins (three states side by side), the message
# box's icons, the task groups' expand and collapse images, the link
# cursor and the file chooser's removing cursor. Magenta (#FF00FF) is the
# transparent colour of the skins and icons.
set -eu
OUT=$1
mkdir -p "$OUT"
cd "$OUT"

# A strip of three 24 x 22 button states: normal, hot, pressed.
button_strip() { # file fill1 border1 fill2 border2 fill3 border3
    convert -size 72x22 xc:magenta +antialias \
        -fill "$2" -stroke "$3" -draw 'roundrectangle 0,0 23,21 4,4' \
        -fill "$4" -stroke "$5" -draw 'roundrectangle 24,0 47,21 4,4' \
        -fill "$6" -stroke "$7" -draw 'roundrectangle 48,0 71,21 4,4' \
        -type TrueColor "PNG24:$1"
}
button_strip kor_button.png '#F2F2F2' '#707070' '#E3EEFA' '#3C7FB1' '#C4D9EF' '#2C628B'
button_strip kor_blink.png '#FFD280' '#B07000' '#FFB030' '#B07000' '#F09000' '#905000'

# The message box's icons, 32 x 32.
convert -size 32x32 xc:magenta +antialias \
    -fill '#F5C400' -stroke '#8A6D00' -draw 'polygon 16,2 30,29 2,29' \
    -fill black -stroke black -draw 'rectangle 15,10 17,20' -draw 'rectangle 15,23 17,25' \
    -type TrueColor PNG24:kor_exclamation.png
convert -size 32x32 xc:magenta +antialias \
    -fill '#D42020' -stroke '#801010' -draw 'circle 16,16 16,2' \
    -stroke white -strokewidth 3 -draw 'line 10,10 22,22' -draw 'line 22,10 10,22' \
    -type TrueColor PNG24:kor_stop.png
convert -size 32x32 xc:magenta +antialias \
    -fill '#2A62C8' -stroke '#153A80' -draw 'circle 16,16 16,2' \
    -fill white -stroke white -draw 'rectangle 15,8 17,10' -draw 'rectangle 15,13 17,24' \
    -type TrueColor PNG24:kor_information.png
convert -size 32x32 xc:magenta +antialias \
    -fill '#2A62C8' -stroke '#153A80' -draw 'circle 16,16 16,2' \
    -fill white -stroke white -draw 'rectangle 11,8 21,10' -draw 'rectangle 19,10 21,16' \
    -draw 'rectangle 15,15 20,17' -draw 'rectangle 15,17 17,20' -draw 'rectangle 15,23 17,25' \
    -type TrueColor PNG24:kor_question.png

# The task groups' buttons, four 16 x 16 images: collapsed, collapsed hot,
# expanded, expanded hot (double chevrons down and up).
convert -size 64x16 xc:magenta +antialias -fill none -strokewidth 1 \
    -stroke '#404040' -draw 'polyline 4,4 8,8 12,4' -draw 'polyline 4,8 8,12 12,8' \
    -stroke '#0050C0' -draw 'polyline 20,4 24,8 28,4' -draw 'polyline 20,8 24,12 28,8' \
    -stroke '#404040' -draw 'polyline 36,8 40,4 44,8' -draw 'polyline 36,12 40,8 44,12' \
    -stroke '#0050C0' -draw 'polyline 52,8 56,4 60,8' -draw 'polyline 52,12 56,8 60,12' \
    -type TrueColor BMP3:kor_groupbuttons.bmp

# The link cursor: a pointing hand, written as an icon and turned into a
# cursor (resource type 2, hot spot 8,1 in the directory entry).
convert -size 32x32 xc:none +antialias -fill white -stroke black \
    -draw 'polygon 7,1 10,1 10,10 20,10 23,13 23,24 19,29 11,29 5,22 3,16 7,16 7,1' \
    ICO:kor_link.cur
printf '\002' | dd of=kor_link.cur bs=1 seek=2 count=1 conv=notrunc 2>/dev/null
printf '\010\000\001\000' | dd of=kor_link.cur bs=1 seek=10 count=4 conv=notrunc 2>/dev/null

# The file chooser's cursor while chosen rows are dragged out of the list
# to remove them: an arrow with a red cross (hot spot 1,1).
convert -size 32x32 xc:none +antialias -fill white -stroke black \
    -draw 'polygon 1,1 1,19 5,15 8,22 11,21 8,14 13,14 1,1' \
    -fill none -stroke '#D00000' -strokewidth 3 -draw 'line 16,16 28,28' -draw 'line 28,16 16,28' \
    ICO:kor_remove.cur
printf '\002' | dd of=kor_remove.cur bs=1 seek=2 count=1 conv=notrunc 2>/dev/null
printf '\001\000\001\000' | dd of=kor_remove.cur bs=1 seek=10 count=4 conv=notrunc 2>/dev/null

# The about box's two logos on the magenta key: the maker's and the partner's.
convert -size 96x40 xc:magenta +antialias -fill '#1F4E99' -draw 'roundrectangle 2,4 93,35 8,8' \
    -fill white -draw 'rectangle 14,14 81,25' -type TrueColor BMP3:kor_logo1.bmp
convert -size 96x32 xc:magenta +antialias -fill '#5A5A5A' -draw 'ellipse 48,16 44,13 0,360' \
    -type TrueColor BMP3:kor_logo2.bmp

# The log list's status icons, 16 x 16 on the magenta key: information,
# success, warning and error.
convert -size 64x16 xc:magenta +antialias \
    -fill '#2A62C8' -stroke '#153A80' -draw 'circle 7,7 7,0' \
    -fill white -stroke white -draw 'rectangle 7,3 8,4' -draw 'rectangle 7,6 8,11' \
    -fill '#20A040' -stroke '#106020' -draw 'circle 23,7 23,0' \
    -fill none -stroke white -strokewidth 2 -draw 'polyline 19,8 22,11 27,4' \
    -strokewidth 1 -fill '#F5C400' -stroke '#8A6D00' -draw 'polygon 39,0 47,15 32,15' \
    -fill black -stroke black -draw 'rectangle 39,5 40,10' -draw 'rectangle 39,12 40,13' \
    -fill '#D42020' -stroke '#801010' -draw 'circle 55,7 55,0' \
    -fill none -stroke white -strokewidth 2 -draw 'line 52,4 58,10' -draw 'line 58,4 52,10' \
    -type TrueColor BMP3:kor_loglist.bmp
# The timeline control: film strips (focused and not), the tool buttons
# (three 24 x 22 states side by side, the speed button 40 wide: its number
# is written by the control) and its grab, grabbing and insert pointers.
convert -size 16x8 xc:'#202020' -fill white -draw 'rectangle 5,2 10,5' -type TrueColor BMP3:kor_tl_strip_focus.bmp
convert -size 16x8 xc:'#606060' -fill '#C8C8C8' -draw 'rectangle 5,2 10,5' -type TrueColor BMP3:kor_tl_strip.bmp
tl_button() { # file width glyph
    w=$2
    convert -size $((w * 3))x22 xc:magenta +antialias \
        -fill '#E8E8E8' -stroke '#707070' -draw "roundrectangle 0,0 $((w - 1)),21 4,4" \
        -fill '#DDEBF8' -stroke '#3C7FB1' -draw "roundrectangle $w,0 $((2 * w - 1)),21 4,4" \
        -fill '#B8D2EE' -stroke '#2C628B' -draw "roundrectangle $((2 * w)),0 $((3 * w - 1)),21 4,4" \
        -fill '#303030' -stroke '#303030' \
        -draw "$3" -draw "translate $w,0 $3" -draw "translate $((2 * w)),0 $3" \
        -type TrueColor "PNG24:$1"
}
SPEAKER='polygon 4,9 7,9 11,5 11,17 7,13 4,13'
tl_button kor_tl_audio_on.png 24 "$SPEAKER line 14,8 19,14 line 19,8 14,14"
tl_button kor_tl_audio_off.png 24 "$SPEAKER line 14,8 16,11 line 16,11 14,14 line 17,6 20,11 line 20,11 17,16"
tl_button kor_tl_zoom_out.png 24 "fill none circle 10,10 10,5 line 14,14 19,19 line 7,10 13,10"
tl_button kor_tl_zoom.png 24 "fill none circle 10,10 10,5 line 14,14 19,19 line 7,10 13,10 line 10,7 10,13"
tl_button kor_tl_zoom_in.png 24 "fill none circle 10,10 10,5 line 14,14 19,19 line 10,7 10,13"
tl_button kor_tl_previous_range.png 24 'rectangle 6,6 7,16 polygon 17,6 17,16 9,11'
tl_button kor_tl_next_range.png 24 'polygon 7,6 7,16 15,11 rectangle 16,6 17,16'
tl_button kor_tl_reverse.png 24 'polygon 16,6 16,16 8,11'
tl_button kor_tl_stop.png 24 'rectangle 8,7 16,15'
tl_button kor_tl_speed.png 40 'translate 0,0'
tl_button kor_tl_pause.png 24 'rectangle 8,6 10,16 rectangle 14,6 16,16'
tl_button kor_tl_play.png 24 'polygon 9,6 9,16 17,11'
tl_button kor_tl_previous_key.png 24 'polygon 12,6 12,16 5,11 polygon 19,6 19,16 12,11'
tl_button kor_tl_next_key.png 24 'polygon 5,6 5,16 12,11 polygon 12,6 12,16 19,11'
tl_cursor() { # file hot-x hot-y drawing
    convert -size 32x32 xc:none +antialias -fill white -stroke black -draw "$4" ICO:"$1"
    printf '\002' | dd of="$1" bs=1 seek=2 count=1 conv=notrunc 2>/dev/null
    printf "\\$(printf '%03o' "$2")\\000\\$(printf '%03o' "$3")\\000" | dd of="$1" bs=1 seek=10 count=4 conv=notrunc 2>/dev/null
}
tl_cursor kor_tl_grab.cur 15 15 'polygon 8,12 10,6 12,12 13,4 15,12 16,5 18,12 20,7 22,14 21,24 11,26 6,18'
tl_cursor kor_tl_grabbing.cur 15 15 'polygon 8,13 10,10 13,11 15,10 18,11 21,12 22,16 21,24 11,26 7,19'
tl_cursor kor_tl_insert.cur 15 15 'rectangle 14,4 16,26 rectangle 4,14 26,16'
