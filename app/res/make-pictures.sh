#!/bin/sh
# Draws Bravik's pictures into the folder given from the Tango icon theme
# (cmake/tango-pictures.sh): the program and recording icons, the splash, the
# task icons (one 16 x 16 picture per view number, magenta transparent), the
# task pane's bottom pictures, the about boxes' logos, the toolbars and the
# pages' section pictures. No fonts needed.
set -eu
OUT=$1
. "$(dirname "$0")/../../cmake/tango-pictures.sh"
mkdir -p "$OUT"
cd "$OUT"

icon_file bravik.ico applications-multimedia
icon_file recording.ico media-record
# Windows 2000 draws no alpha: the recording icon with a plain mask.
convert "$(tango 16 media-record)" "$(tango 32 media-record)" -channel A -threshold 50% +channel ICO:recording2000.ico

convert -size 400x240 gradient:'#FFFFFF'-'#9CB8D8' \
    "$(tango 32 network-wireless)" -geometry +104+104 -composite \
    "$(tango 32 media-optical)" -geometry +152+104 -composite \
    "$(tango 32 applications-multimedia)" -geometry +200+104 -composite \
    "$(tango 32 audio-input-microphone)" -geometry +248+104 -composite \
    -type TrueColor BMP3:splash.bmp

# The task icons by view number: radio, capture, editor, video conversion,
# audio conversion, (unused), disc recording, address, player, search, erase,
# (unused), extraction, settings, views, help, update, (two unused), about,
# Windows Media Player, iTunes.
icon_strip taskicons.bmp magenta 16 network-wireless audio-input-microphone edit-cut video-x-generic \
    audio-x-generic applications-other media-optical internet-web-browser media-playback-start system-search \
    edit-clear applications-other drive-optical preferences-system preferences-system-windows help-browser \
    system-software-update applications-other applications-other dialog-information applications-multimedia \
    multimedia-player

bottom() { # file gradient icon
    convert -size 205x48 gradient:"$2" "$(tango 32 "$3")" -geometry +8+8 -composite -type TrueColor "BMP3:$1"
}
bottom taskpane-bottom.bmp '#CDCDCD-#A8A8A8' applications-multimedia
bottom taskpane-recording.bmp '#E8C0C0-#C04040' media-record

# The about boxes' logos on the magenta key: a plate with a picture, hard
# edges only, so that no blend with the key is left around them.
logo() { # file colour icon
    convert -size 90x40 xc:magenta +antialias -fill "$2" -stroke '#202020' -draw 'roundrectangle 1,1 88,38 6,6' \
        "$(tango 32 "$3")" -geometry +29+4 -composite \
        -type TrueColor "BMP3:$1"
}
logo logo-maker.bmp '#D3D7CF' applications-multimedia
logo logo-codec.bmp '#D3D7CF' audio-x-generic
logo logo-partner.bmp '#D3D7CF' system-users

# Toolbar images (16 x 16 on MFC's transparent grey): the shell's menu
# commands (record, stop, restore, help, exit) and the file list's toolbar
# (add, delete, move up, move down).
icon_strip toolbar-menu.bmp '#C0C0C0' 16 media-record media-playback-stop window-new help-browser system-log-out
icon_strip toolbar-files.bmp '#C0C0C0' 16 list-add list-remove go-up go-down

# The radio page: section-heading pictures, the unmute, mute and "record
# this title" buttons (three states each), the page's toolbar (15 pictures in
# the order of its buttons) and the small add/delete toolbar of the list
# dialogs.
heading radio-heading-status.png audio-volume-high
heading radio-heading-stations.png network-wireless
heading radio-heading-settings.png preferences-system
heading radio-heading-station.png document-properties
heading radio-heading-splitting.png edit-cut
heading radio-heading-search.png system-search
states radio-unmuted.png audio-volume-high
states radio-muted.png audio-volume-muted
states radio-record-title.png media-record
# Play, previous, next, stop; record, stop recording; import a playlist, add
# by address, delete, properties, search; search online, update the list;
# organise the favourites, choose a favourite.
icon_strip toolbar-radio.bmp '#C0C0C0' 16 media-playback-start media-skip-backward media-skip-forward \
    media-playback-stop media-record process-stop document-open internet-web-browser edit-delete \
    document-properties edit-find system-search view-refresh emblem-favorite bookmark-new
icon_strip toolbar-list-edit.bmp '#C0C0C0' 16 list-add list-remove

# The update page's section pictures.
heading update-heading-version.png system-software-update
heading update-heading-security.png system-lock-screen
# The about page: the pictures of its hotline, e-mail and version labels.
heading about-hotline.png x-office-address-book
heading about-email.png internet-mail
heading about-version.png dialog-information
# The settings pages' section pictures.
heading settings-heading-taskspane.png preferences-system-windows
heading settings-heading-start.png go-home
heading settings-heading-radio.png network-wireless
heading settings-heading-record.png media-record
heading settings-heading-extract.png media-optical
heading settings-heading-convert.png video-x-generic

# The audio tool pages: the editor's and audio conversion's section picture
# and the editor's toolbars in the order of their buttons: new, open, save,
# cut, copy, paste, undo, redo, zoom in, zoom out, whole document, play,
# pause, stop, record; louder, softer, silence, normalise, fade in, fade out,
# invert, reverse.
heading audio-heading-edit.png audio-x-generic
icon_strip toolbar-audio-edit.bmp '#C0C0C0' 16 document-new document-open document-save edit-cut edit-copy \
    edit-paste edit-undo edit-redo list-add list-remove view-fullscreen media-playback-start \
    media-playback-pause media-playback-stop media-record
icon_strip toolbar-audio-effects.bmp '#C0C0C0' 16 go-up go-down audio-volume-muted format-justify-fill \
    format-indent-more format-indent-less go-jump media-seek-backward

# The capture page's section pictures.
heading audio-heading-capture-source.png audio-input-microphone
heading audio-heading-capture-output.png document-save

# The disc pages: the erase page's "Method" and "Recorder" section pictures
# (the recording page's writer label shares the latter), the recording
# page's "Files/Folders" picture in audio mode, its list's row pictures in
# audio mode on the window colour (file, folder) and the settings dialog's
# OK skin: three 78 x 26 states (normal, hot, pressed) side by side on the
# magenta key, drawn at their size in the button's bottom right corner.
heading disc-heading-method.png edit-clear
heading disc-heading-recorder.png drive-optical
heading disc-heading-audio-files.png audio-x-generic
icon_strip disc-audio-rows.bmp white 16 audio-x-generic folder
tick tick16.png 16
convert -size 234x26 xc:magenta +antialias \
    -fill '#EEEEEC' -stroke '#888A85' -draw 'roundrectangle 0,0 77,25 5,5' \
    -fill '#DDE8F4' -stroke '#3465A4' -draw 'roundrectangle 78,0 155,25 5,5' \
    -fill '#B7CDE8' -stroke '#204A87' -draw 'roundrectangle 156,0 233,25 5,5' \
    -antialias tick16.png -geometry +6+5 -composite tick16.png -geometry +84+5 -composite \
    tick16.png -geometry +163+6 -composite \
    -type TrueColor PNG24:disc-settings-ok.png
rm -f tick16.png
