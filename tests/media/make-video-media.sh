#!/bin/sh
# Makes the small files of the video decoder tests in folder $1: 2 s of a
# 160x120 test picture at 25 pictures a second whose top half changes colour
# every half second (red, green, blue, yellow), with a tone, in each
# container and video codec that the outside decoders read.
set -eu
OUT=$1
mkdir -p "$OUT"
cd "$OUT"
FF="ffmpeg -v error -y -nostdin"
box() { echo "drawbox=x=0:y=0:w=160:h=60:t=fill:c=$1:enable='gte(t,$2)*lt(t,$3)'"; }
PICTURE="-f lavfi -i testsrc=size=160x120:rate=25:duration=2,$(box red 0 0.5),$(box green 0.5 1),$(box blue 1 1.5),$(box yellow 1.5 2)"
TONE="-f lavfi -i sine=frequency=440:duration=2"

$FF $PICTURE $TONE -c:v mpeg1video -b:v 400k -c:a mp2 -b:a 64k -ar 44100 -f mpeg mpeg1.mpg
$FF $PICTURE $TONE -c:v mpeg2video -bf 2 -g 12 -b:v 400k -c:a mp2 -b:a 64k -ar 48000 -f vob mpeg2.mpg
$FF $PICTURE -c:v mpeg1video -b:v 400k -f mpeg1video mpeg1.m1v
$FF $PICTURE $TONE -c:v libx264 -preset fast -bf 2 -g 25 -pix_fmt yuv420p -c:a aac -b:a 64k h264.mp4
$FF $PICTURE $TONE -c:v libx264 -preset fast -g 25 -pix_fmt yuv420p -c:a libmp3lame -b:a 64k -ar 44100 h264.flv
$FF $PICTURE $TONE -c:v flv1 -b:v 300k -g 25 -c:a libmp3lame -b:a 64k -ar 44100 flv1.flv
$FF $PICTURE $TONE -c:v mpeg4 -bf 2 -g 25 -b:v 300k -c:a aac -b:a 64k mpeg4.mp4
