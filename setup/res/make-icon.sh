#!/bin/sh
# Draws setup's icon (the Tango icon theme's installer, cmake/tango-pictures.sh) into $1.
set -eu
. "$(dirname "$0")/../../cmake/tango-pictures.sh"
icon_file "$1" system-installer
