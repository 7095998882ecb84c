#!/bin/sh
# Makes the clips of the source tests that the shared media lack, in folder $1.
set -eu
mkdir -p "$1"
cd "$1"
FF="ffmpeg -v error -y -nostdin"
$FF -f lavfi -i testsrc=size=160x120:rate=25:duration=2 -f lavfi -i sine=frequency=440:duration=2 \
    -c:v libx264 -pix_fmt yuv420p -c:a aac -b:a 64k h264.mp4
$FF -f lavfi -i sine=frequency=440:duration=2 -c:a libvorbis -q:a 2 tone.ogg
# Sound in AVI that no decoder of the system takes.
$FF -f lavfi -i testsrc=size=64x48:rate=25:duration=1 -f lavfi -i sine=frequency=440:duration=1 \
    -c:v rawvideo -pix_fmt bgr24 -c:a flac -ar 8000 -ac 1 raw-flac.avi
$FF -f lavfi -i testsrc=size=64x48:rate=25:duration=1 -f lavfi -i sine=frequency=440:duration=1 \
    -c:v rawvideo -pix_fmt bgr24 -c:a adpcm_g726 -ar 8000 -ac 1 raw-g726.avi
