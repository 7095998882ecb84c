#!/bin/sh
# Draws the conversion pages' pictures with ImageMagick into the folder
# given, from the Tango icon theme (cmake/tango-pictures.sh).
set -eu
OUT=$1
. "$(dirname "$0")/../../cmake/tango-pictures.sh"
mkdir -p "$OUT"
cd "$OUT"

# The conversion page: its DVD, Add and Del buttons (normal, hot and pressed,
# 18 x 18 each, side by side, magenta transparent), the list's collapsed and
# expanded images (16 x 16 each, magenta the mask) and the heading picture
# of "Source Files".
page_button() { # file icon
    icon=$(tango 16 "$2")
    convert -size 54x18 xc:magenta +antialias \
        -fill '#EEEEEC' -stroke '#888A85' -draw 'roundrectangle 0,0 17,17 3,3' \
        -fill '#DDE8F4' -stroke '#3465A4' -draw 'roundrectangle 18,0 35,17 3,3' \
        -fill '#B7CDE8' -stroke '#204A87' -draw 'roundrectangle 36,0 53,17 3,3' \
        "$icon" -geometry +1+1 -composite "$icon" -geometry +19+1 -composite "$icon" -geometry +37+1 -composite \
        -type TrueColor "PNG24:$1"
}
page_button convert_dvd.png media-optical
page_button convert_add.png list-add
page_button convert_delete.png list-remove
icon_strip convert_list_images.bmp magenta 16 list-add list-remove
heading convert_heading_source.png video-x-generic

# The extraction page's heading picture of "Selection".
heading extract_heading_selection.png edit-select-all
