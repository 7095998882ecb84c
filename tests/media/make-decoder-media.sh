#!/bin/sh
# Makes the compressed streams of the audio decoder tests in folder $1: 2 s of
# a 1000 Hz sine in each codec, as bare streams without a container or tags,
# and beside each its decoding by the native ffmpeg (<stream>.wav), which the
# tests compare with. lpcm.raw holds the sine as 24-bit big-endian samples.
set -eu
OUT=$1
mkdir -p "$OUT"
cd "$OUT"
FF="ffmpeg -v error -y -nostdin"
sine() { sox -q -n -r "$1" -c "$2" -b 16 "$3" synth 2 sine 1000 vol 0.5; }

sine 44100 2 sine44.wav
sine 48000 2 sine48.wav
sine 48000 6 sine48-6.wav
sine 8000 1 sine8.wav
$FF -i sine44.wav -c:a aac -b:a 128k -f adts aac.adts
$FF -i sine48.wav -c:a ac3 -b:a 192k -f ac3 ac3.ac3
$FF -i sine48-6.wav -c:a ac3 -b:a 384k -f ac3 ac3-51.ac3
$FF -i sine48.wav -c:a dca -strict -2 -f dts dts.dts
$FF -i sine48.wav -c:a mp2 -b:a 192k -f mp2 mp2.mp2
$FF -i sine44.wav -c:a libmp3lame -b:a 128k -write_xing 0 -id3v2_version 0 -write_id3v1 0 -f mp3 mp3.mp3
sox -q sine8.wav -t amr-nb -C 7 amrnb.amr
for stream in aac.adts ac3.ac3 ac3-51.ac3 dts.dts mp2.mp2 mp3.mp3 amrnb.amr; do
    $FF -i "$stream" -c:a pcm_s16le "$stream.wav"
done
sox -q -n -r 48000 -c 2 -b 24 -e signed -B -t raw lpcm.raw synth 2 sine 1000 vol 0.5
sine 48000 2 lpcm.raw.wav
rm -f sine44.wav sine48.wav sine48-6.wav sine8.wav
