# Shell functions for the picture scripts: they take their pictures from the
# Tango icon theme (Debian's tango-icon-theme, public domain) and lay them out
# with ImageMagick in the formats the resources need. Source it, then call.

TANGO_DIR=${TANGO_DIR:-/usr/share/icons/Tango}

# tango SIZE NAME: the path of the theme's SIZE x SIZE picture NAME (a path
# that does not exist when the theme lacks it, so that convert fails).
tango() {
    for path in "$TANGO_DIR/${1}x${1}"/*/"$2.png"; do
        if [ -f "$path" ]; then
            echo "$path"
            return
        fi
    done
    echo "$TANGO_DIR/${1}x${1}/missing/$2.png"
}

# A colour one step off a key colour: pixels of a picture that happen to have
# the key's colour get it, so that only the background is transparent.
near_key() {
    case $1 in
    magenta | '#FF00FF') echo '#FE00FE' ;;
    white | '#FFFFFF') echo '#FEFEFE' ;;
    *) echo '#C1C1C1' ;;
    esac
}

# keyed PATH: ImageMagick arguments that read a picture as one with only
# opaque and clear pixels: its colours over white (a light edge, and glass
# parts stay visible), clear where it is almost clear. Put on a key colour, it
# leaves no blend with the key around its edges.
keyed() {
    echo "( $1 -background white -alpha remove -alpha off ( $1 -alpha extract -threshold 5% )" \
        "-compose CopyOpacity -composite -compose Over )"
}

# on_key KEY: ImageMagick arguments that put the pictures read before on the
# key colour; their own pixels of the key's colour are moved off it.
on_key() {
    echo "-alpha off -fill $(near_key "$1") -opaque $1 -alpha on -background $1 -alpha remove -alpha off"
}

# icon_strip FILE KEY SIZE NAME...: the named pictures (or picture files
# given by path) side by side as a 24-bit BMP on the key colour.
icon_strip() {
    file=$1 key=$2 size=$3
    shift 3
    pictures=
    for name in "$@"; do
        case $name in
        */*) pictures="$pictures $(keyed "$name")" ;;
        *) pictures="$pictures $(keyed "$(tango "$size" "$name")")" ;;
        esac
    done
    # shellcheck disable=SC2046,SC2086
    convert $pictures +append $(on_key "$key") -type TrueColor "BMP3:$file"
}

# heading FILE NAME: a section label's 16 x 16 picture, a PNG with alpha.
heading() {
    convert "$(tango 16 "$2")" PNG32:"$1"
}

# states FILE NAME: the 16 x 16 picture three times side by side (normal, hot,
# pressed), a PNG with alpha.
states() {
    icon=$(tango 16 "$2")
    convert "$icon" "$icon" "$icon" +append PNG32:"$1"
}

# icon_file FILE NAME: an icon with the 16 and 32 pixel pictures.
icon_file() {
    convert "$(tango 16 "$2")" "$(tango 32 "$2")" ICO:"$1"
}

# tick FILE SIZE: a green tick on a transparent ground in Tango's colours, for
# the states that mean "done" (the theme has no such picture).
tick() {
    s=$2
    convert -size "${s}x${s}" xc:none -fill none -stroke '#4E9A06' -strokewidth $((s / 6 + 1)) \
        -draw "polyline $((s * 3 / 16)),$((s / 2)) $((s * 7 / 16)),$((s * 3 / 4)) $((s * 13 / 16)),$((s / 4))" \
        PNG32:"$1"
}
