#!/bin/sh
# Draws the framework's pictures with ImageMagick into the folder given,
# the icons from the Tango icon theme (cmake/tango-pictures.sh): push-button
# and blink skins (three states side by side), the message box's icons, the
# task groups' expand and collapse images, the about box's logos, the log
# list's icons, the timeline's buttons, the link cursor and the file
# chooser's removing cursor. Magenta (#FF00FF) is the transparent colour of
# the skins and icons.
set -eu
OUT=$1
. "$(dirname "$0")/../../cmake/tango-pictures.sh"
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
message_icon() { # file icon
    convert $(keyed "$(tango 32 "$2")") $(on_key magenta) -type TrueColor "PNG24:$1"
}
message_icon kor_exclamation.png dialog-warning
message_icon kor_stop.png dialog-error
message_icon kor_information.png dialog-information
message_icon kor_question.png help-browser

# The task groups' buttons, four 16 x 16 images: collapsed, collapsed hot,
# expanded, expanded hot (the hot ones lighter).
convert $(keyed "$(tango 16 go-down)") \( $(keyed "$(tango 16 go-down)") -modulate 120 \) \
    $(keyed "$(tango 16 go-up)") \( $(keyed "$(tango 16 go-up)") -modulate 120 \) \
    +append $(on_key magenta) -type TrueColor BMP3:kor_groupbuttons.bmp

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

# The about box's two logos on the magenta key, hard edges only: the maker's
# and the partner's.
convert -size 96x40 xc:magenta +antialias -fill '#3465A4' -draw 'roundrectangle 2,4 93,35 8,8' \
    "$(tango 32 applications-multimedia)" -geometry +32+4 -composite -type TrueColor BMP3:kor_logo1.bmp
convert -size 96x32 xc:magenta +antialias -fill '#888A85' -draw 'ellipse 48,16 44,13 0,360' \
    "$(tango 22 system-users)" -geometry +37+5 -composite -type TrueColor BMP3:kor_logo2.bmp

# The log list's status icons, 16 x 16 on the magenta key: information,
# success, warning and error.
tick tick16.png 16
icon_strip kor_loglist.bmp magenta 16 dialog-information ./tick16.png dialog-warning dialog-error
rm -f tick16.png
# The timeline control: film strips (focused and not), the tool buttons
# (three 24 x 22 states side by side, the speed button 40 wide: its number
# is written by the control) and its grab, grabbing and insert pointers.
convert -size 16x8 xc:'#202020' -fill white -draw 'rectangle 5,2 10,5' -type TrueColor BMP3:kor_tl_strip_focus.bmp
convert -size 16x8 xc:'#606060' -fill '#C8C8C8' -draw 'rectangle 5,2 10,5' -type TrueColor BMP3:kor_tl_strip.bmp
tl_button() { # file width icon
    file=$1 w=$2 name=$3
    set --
    if [ -n "$name" ]; then
        icon=$(tango 16 "$name")
        set -- "$icon" -geometry +$(((w - 16) / 2))+3 -composite "$icon" -geometry +$((w + (w - 16) / 2))+3 -composite \
            "$icon" -geometry +$((2 * w + (w - 16) / 2))+4 -composite
    fi
    convert -size $((w * 3))x22 xc:magenta +antialias \
        -fill '#EEEEEC' -stroke '#888A85' -draw "roundrectangle 0,0 $((w - 1)),21 4,4" \
        -fill '#DDE8F4' -stroke '#3465A4' -draw "roundrectangle $w,0 $((2 * w - 1)),21 4,4" \
        -fill '#B7CDE8' -stroke '#204A87' -draw "roundrectangle $((2 * w)),0 $((3 * w - 1)),21 4,4" \
        "$@" -type TrueColor "PNG24:$file"
}
# The audio buttons show what they do: the "on" button mutes, the "off" one sounds.
tl_button kor_tl_audio_on.png 24 audio-volume-muted
tl_button kor_tl_audio_off.png 24 audio-volume-high
tl_button kor_tl_zoom_out.png 24 list-remove
tl_button kor_tl_zoom.png 24 edit-find
tl_button kor_tl_zoom_in.png 24 list-add
tl_button kor_tl_previous_range.png 24 media-skip-backward
tl_button kor_tl_next_range.png 24 media-skip-forward
tl_button kor_tl_reverse.png 24 media-seek-backward
tl_button kor_tl_stop.png 24 media-playback-stop
tl_button kor_tl_speed.png 40 ''
tl_button kor_tl_pause.png 24 media-playback-pause
tl_button kor_tl_play.png 24 media-playback-start
tl_button kor_tl_previous_key.png 24 go-previous
tl_button kor_tl_next_key.png 24 go-next
tl_cursor() { # file hot-x hot-y drawing
    convert -size 32x32 xc:none +antialias -fill white -stroke black -draw "$4" ICO:"$1"
    printf '\002' | dd of="$1" bs=1 seek=2 count=1 conv=notrunc 2>/dev/null
    printf "\\$(printf '%03o' "$2")\\000\\$(printf '%03o' "$3")\\000" | dd of="$1" bs=1 seek=10 count=4 conv=notrunc 2>/dev/null
}
tl_cursor kor_tl_grab.cur 15 15 'polygon 8,12 10,6 12,12 13,4 15,12 16,5 18,12 20,7 22,14 21,24 11,26 6,18'
tl_cursor kor_tl_grabbing.cur 15 15 'polygon 8,13 10,10 13,11 15,10 18,11 21,12 22,16 21,24 11,26 7,19'
tl_cursor kor_tl_insert.cur 15 15 'rectangle 14,4 16,26 rectangle 4,14 26,16'
