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

# A DVD sub-picture unit (subpicture.spu): a white rectangle at 8,72 of 80x32
# (both fields' lines each one run of colour 1 to the line's end), shown at
# once for 88 ticks of 1024/90 ms. The MPEG-2 pictures with it as a
# sub-picture stream from 0.5 s on, by a VobSub pair that ffmpeg muxes.
perl -e '
print pack("n n", 66, 36), pack("n", 1) x 16,
  pack("n n", 0, 60), pack("C", 1), pack("C n", 3, 0x0010), pack("C n", 4, 0x00F0),
  pack("C C6", 5, 0x00, 0x80, 0x57, 0x04, 0x80, 0x67), pack("C n n", 6, 4, 4), pack("C", 0xFF),
  pack("n n", 88, 60), pack("C C", 2, 0xFF);
' > subpicture.spu
perl -e '
local $/; my $unit = <STDIN>;
print pack("H*", "000001BA4400040004010189C3F8"), pack("H8 n H*", "000001BD", 9 + length($unit), "818005210001000120"), $unit;
' < subpicture.spu > subpictures.sub
{
    echo "# VobSub index file, v7 (do not modify this line!)"
    echo "size: 160x120"
    echo "palette: 000000, ffffff, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000"
    echo "id: en, index: 0"
    echo "timestamp: 00:00:00:500, filepos: 000000000"
} > subpictures.idx
$FF -i mpeg2.mpg -i subpictures.idx -map 0:v -map 1:s -c copy -f vob mpeg2-subpictures.mpg
rm -f subpictures.sub subpictures.idx
