#!/bin/sh
# Makes the small audio files of the audio source and encoding job tests in
# folder $1: 2 s of tone in each container and codec that the source reads,
# and a file of no known kind.
set -eu
OUT=$1
mkdir -p "$OUT"
cd "$OUT"
FF="ffmpeg -v error -y -nostdin"
TONE="-f lavfi -i sine=frequency=440:duration=2"

sox -q -n -r 8000 -c 1 -b 16 pcm.wav synth 2 sine 440
$FF $TONE -ar 44100 -ac 2 -c:a libmp3lame -b:a 128k -f wav layer3.wav
sox -q -n -r 44100 -c 2 -b 16 layer3-source.wav synth 2 sine 440
lame --quiet -b 128 layer3-source.wav layer3.mp3
rm -f layer3-source.wav
$FF $TONE -ar 44100 -ac 2 -c:a mp2 -b:a 128k -f mp2 layer2.mp2
$FF $TONE -ar 44100 -ac 2 -c:a libvorbis -q:a 2 tone.ogg
printf 'Neither sound nor picture: a plain text of no media kind.\n' > unknown.dat
