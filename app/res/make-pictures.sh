#!/bin/sh
# Draws Bravik's pictures with ImageMagick into the folder given: the
# program and recording icons, the splash, the task icons (one 16 x 16
# image per view number, magenta transparent), the task pane's bottom
# pictures and the about boxes' logos. Shapes only: no fonts needed.
set -eu
OUT=$1
mkdir -p "$OUT"
cd "$OUT"

icon() { # file fill mark
    convert -size 32x32 xc:none +antialias -fill "$2" -stroke '#303030' -draw 'circle 16,16 16,2' \
        -fill "$3" -stroke "$3" -draw 'polygon 12,9 24,16 12,23' -define icon:auto-resize=32,16 "ICO:$1"
}
icon bravik.ico '#2F6DB5' white
icon recording.ico '#C02020' white
icon recording2000.ico '#A01818' '#FFE0E0'

convert -size 400x240 gradient:'#FFFFFF'-'#9CB8D8' -fill '#2F6DB5' -stroke '#1F3F6F' \
    -draw 'circle 200,110 200,50' -fill white -draw 'polygon 180,80 240,110 180,140' -type TrueColor BMP3:splash.bmp

# 22 task icons: a coloured square with a darker border per view.
set --
for i in $(seq 0 21); do
    x=$((i * 16))
    hue=$(( (i * 47) % 360 ))
    set -- "$@" -fill "hsl($hue,60%,55%)" -stroke "hsl($hue,60%,30%)" -draw "rectangle $((x + 2)),2 $((x + 13)),13"
done
convert -size 352x16 xc:magenta +antialias "$@" -type TrueColor BMP3:taskicons.bmp

convert -size 205x48 gradient:'#CDCDCD'-'#A8A8A8' -fill '#2F6DB5' -draw 'circle 24,24 24,10' \
    -type TrueColor BMP3:taskpane-bottom.bmp
convert -size 205x48 gradient:'#E8C0C0'-'#C04040' -fill '#FF2020' -draw 'circle 24,24 24,10' \
    -type TrueColor BMP3:taskpane-recording.bmp

logo() { # file colour
    convert -size 90x40 xc:magenta -fill "$2" -stroke '#202020' -draw 'roundrectangle 1,1 88,38 6,6' \
        -type TrueColor "BMP3:$1"
}
logo logo-maker.bmp '#2F6DB5'
logo logo-codec.bmp '#3A8A3A'
logo logo-partner.bmp '#8A5A2A'

# Toolbar images (16 x 16 on MFC's transparent grey): the shell's menu
# commands (record, stop, restore, help, exit) and the file list's toolbar
# (add, delete, move up, move down).
convert -size 80x16 xc:'#C0C0C0' +antialias \
    -fill '#D02020' -stroke '#801010' -draw 'circle 7,7 7,2' \
    -fill '#404040' -stroke '#202020' -draw 'rectangle 19,3 28,12' \
    -fill white -stroke '#2F6DB5' -draw 'rectangle 34,3 45,12' -fill '#2F6DB5' -draw 'rectangle 34,3 45,5' \
    -fill '#2F6DB5' -stroke '#1F3F6F' -draw 'circle 55,7 55,1' -fill white -stroke white -draw 'rectangle 54,4 56,10' \
    -stroke '#C02020' -strokewidth 2 -draw 'line 67,3 76,12' -draw 'line 76,3 67,12' \
    -type TrueColor BMP3:toolbar-menu.bmp
convert -size 64x16 xc:'#C0C0C0' +antialias \
    -fill '#2A9A2A' -stroke '#1A6A1A' -draw 'rectangle 6,2 9,13' -draw 'rectangle 2,6 13,9' \
    -fill '#C02020' -stroke '#801010' -draw 'rectangle 18,6 29,9' \
    -fill '#2F6DB5' -stroke '#1F3F6F' -draw 'polygon 39,2 45,10 33,10' -draw 'rectangle 37,10 41,13' \
    -draw 'polygon 55,13 61,5 49,5' -draw 'rectangle 53,2 57,5' \
    -type TrueColor BMP3:toolbar-files.bmp

# The radio page: section-heading images (16 x 16 PNG), the mute, unmute and
# "record this title" buttons, the page's toolbar (15 images in the order of
# its buttons) and the small add/delete toolbar of the list dialogs.
heading() { # file fill
    convert -size 16x16 xc:none +antialias -fill "$2" -stroke '#303030' -draw 'roundrectangle 1,1 14,14 3,3' "PNG32:$1"
}
heading radio-heading-status.png '#2F6DB5'
heading radio-heading-stations.png '#3A8A3A'
heading radio-heading-settings.png '#8A5A2A'
heading radio-heading-station.png '#5A5AAA'
heading radio-heading-splitting.png '#AA5A5A'
heading radio-heading-search.png '#2A8A8A'
# Button overlays are three 16 x 16 states side by side: normal, hot, pressed.
overlay() { # file draw-arguments-for-one-cell...
    file=$1; shift
    convert -size 16x16 xc:none +antialias "$@" PNG32:overlay-cell.png
    convert overlay-cell.png overlay-cell.png overlay-cell.png +append "PNG32:$file"
    rm -f overlay-cell.png
}
overlay radio-unmuted.png -fill '#404040' -draw 'polygon 2,6 5,6 9,2 9,14 5,10 2,10' \
    -stroke '#2F6DB5' -fill none -draw 'arc 7,4 15,12 -60,60'
overlay radio-muted.png -fill '#404040' -draw 'polygon 2,6 5,6 9,2 9,14 5,10 2,10' \
    -stroke '#C02020' -draw 'line 11,5 15,11' -draw 'line 15,5 11,11'
overlay radio-record-title.png -fill '#D02020' -stroke '#801010' -draw 'circle 8,8 8,2'
set --
i=0
for colour in '#2A9A2A' '#2F6DB5' '#2F6DB5' '#404040' '#D02020' '#802020' '#8A5A2A' '#3A8A3A' '#C02020' \
    '#5A5AAA' '#2A8A8A' '#2A6A9A' '#6A8A2A' '#D0A020' '#A0A0A0'; do
    x=$((i * 16))
    set -- "$@" -fill "$colour" -stroke '#202020' -draw "roundrectangle $((x + 2)),2 $((x + 13)),13 2,2"
    i=$((i + 1))
done
convert -size 240x16 xc:'#C0C0C0' +antialias "$@" -type TrueColor BMP3:toolbar-radio.bmp
convert -size 32x16 xc:'#C0C0C0' +antialias \
    -fill '#2A9A2A' -stroke '#1A6A1A' -draw 'rectangle 6,2 9,13' -draw 'rectangle 2,6 13,9' \
    -fill '#C02020' -stroke '#801010' -draw 'rectangle 18,6 29,9' \
    -type TrueColor BMP3:toolbar-list-edit.bmp

# The update page: its two section-heading images.
heading update-heading-version.png '#2F6DB5'
heading update-heading-security.png '#3A8A3A'
# The about page: the images of its hotline, e-mail and version labels (16 x 16 PNG).
heading about-hotline.png '#2F6DB5'
heading about-email.png '#3A8A3A'
heading about-version.png '#8A5A2A'
# The settings pages: section-heading images (16 x 16 PNG).
heading settings-heading-taskspane.png '#4A7AC0'
heading settings-heading-start.png '#3A9A6A'
heading settings-heading-radio.png '#C08A2A'
heading settings-heading-record.png '#B03A3A'
heading settings-heading-extract.png '#6A4AA0'
heading settings-heading-convert.png '#2A8AA0'

# The audio tool pages: the section-heading picture of the editor and
# audio conversion pages (16 x 16 PNG).
heading audio-heading-edit.png '#7A4AB0'
# The audio editor's toolbars (16 x 16 images in the order of their buttons):
# document, clipboard, undo, zoom and player commands above, effects below.
toolbar() { # file colours...
    file=$1; shift
    width=$(($# * 16))
    i=0
    for colour in "$@"; do
        x=$((i * 16))
        set -- "$@" -fill "$colour" -stroke '#202020' -draw "roundrectangle $((x + 2)),2 $((x + 13)),13 2,2"
        i=$((i + 1))
    done
    shift "$i"
    convert -size "${width}x16" xc:'#C0C0C0' +antialias "$@" -type TrueColor "BMP3:$file"
}
toolbar toolbar-audio-edit.bmp '#F0F0F0' '#D0A020' '#2F6DB5' '#C02020' '#2A8A8A' '#3A8A3A' '#8A5A2A' '#AA7A4A' \
    '#5A5AAA' '#7A7ACA' '#A0A0A0' '#2A9A2A' '#404040' '#802020' '#D02020'
toolbar toolbar-audio-effects.bmp '#E07020' '#A05010' '#606060' '#2A6A9A' '#3AAA5A' '#2A6A3A' '#AA2AAA' '#6A8A2A'

# The capture page's section-heading pictures (16 x 16 PNG).
heading audio-heading-capture-source.png '#2F8AB5'
heading audio-heading-capture-output.png '#B5702F'
