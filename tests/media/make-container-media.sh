#!/bin/sh
# Makes the small media files of the detection and source tests in folder $1:
# one file per container and codec mix, and five DVD-Video folders: one with
# two titles, two AC-3 audio languages and a declared subtitle stream, one
# whose title has no sound, and one with two title sets of AC-3 and MP2 audio
# and a subtitle picture; one title of 16 s with AC-3 and MP2 audio; and one
# title of 20 s whose first chapter lasts 16 s.
set -eu
OUT=$1
mkdir -p "$OUT"
cd "$OUT"
FF="ffmpeg -v error -y -nostdin"
PICTURE="-f lavfi -i testsrc=size=160x120:rate=25:duration=2"
TONE="-f lavfi -i sine=frequency=440:duration=2"
TONE2="-f lavfi -i sine=frequency=660:duration=2"

$FF $PICTURE $TONE $TONE2 -map 0:v -map 1:a -map 2:a -c:v mpeg2video -b:v 300k -c:a mp2 -b:a 64k -ar 48000 -f vob program.mpg
$FF $PICTURE $TONE -c:v mpeg1video -b:v 300k -c:a mp2 -b:a 64k -ar 44100 -f mpeg system.mpg
$FF $TONE -c:a mp2 -b:a 64k -ar 44100 -f mpeg audio-only.mpg
$FF $PICTURE -c:v mpeg1video -b:v 300k -f mpeg1video elementary.m1v
$FF $PICTURE $TONE -c:v mpeg4 -b:v 200k -c:a aac -b:a 64k clip.mp4
$FF $PICTURE $TONE -c:v flv1 -b:v 200k -c:a libmp3lame -b:a 64k -ar 44100 clip.flv
$FF $PICTURE $TONE -c:v msvideo1 -c:a pcm_s16le -ar 22050 msvideo1.avi
$FF $PICTURE $TONE -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le -ar 22050 raw.avi
$FF $PICTURE $TONE -c:v mjpeg -q:v 10 -c:a pcm_s16le -ar 22050 mjpeg.avi
$FF $PICTURE $TONE -c:v mpeg4 -vtag XVID -b:v 200k -c:a libmp3lame -b:a 64k -ar 44100 xvid.avi
$FF -f lavfi -i testsrc=size=720x576:rate=25:duration=0.2 -f lavfi -i sine=frequency=440:duration=0.2 \
    -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ar 48000 dv.avi
$FF $PICTURE $TONE -c:v wmv2 -b:v 200k -c:a wmav2 -b:a 64k clip.wmv
$FF $TONE -c:a pcm_s16le -ar 22050 -ac 1 tone.wav

# DVD-Video: title 1 of 2 s with chapters at 0 and 1 s, title 2 of 1 s.
for title in 1 2; do
    $FF -f lavfi -i testsrc=size=352x288:rate=25:duration=$((3 - title)) \
        -f lavfi -i sine=frequency=440:duration=$((3 - title)) -f lavfi -i sine=frequency=660:duration=$((3 - title)) \
        -map 0:v -map 1:a -map 2:a -c:v mpeg2video -b:v 500k -maxrate 1M -bufsize 224k -g 12 \
        -c:a ac3 -b:a 96k -ar 48000 -f dvd title$title.vob
done
cat > dvd.xml <<'XML'
<dvdauthor dest="DVD">
  <vmgm />
  <titleset>
    <titles>
      <video format="pal" resolution="352x288" aspect="4:3" />
      <audio lang="en" />
      <audio lang="de" />
      <subpicture lang="en" />
      <pgc><vob file="title1.vob" chapters="0,0:01" /></pgc>
      <pgc><vob file="title2.vob" /></pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
rm -rf DVD
VIDEO_FORMAT=PAL dvdauthor -x dvd.xml >dvdauthor.log 2>&1
mv title1.vob dvd-program.mpg
rm -f title2.vob dvd.xml dvdauthor.log

# DVD-Video without sound: one title of 1 s.
$FF -f lavfi -i testsrc=size=352x288:rate=25:duration=1 -c:v mpeg2video -b:v 500k -maxrate 1M -bufsize 224k -g 12 \
    -f dvd silent.vob
cat > silent.xml <<'XML'
<dvdauthor dest="DVD-SILENT">
  <vmgm />
  <titleset>
    <titles>
      <video format="pal" resolution="352x288" aspect="4:3" />
      <pgc><vob file="silent.vob" /></pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
rm -rf DVD-SILENT
VIDEO_FORMAT=PAL dvdauthor -x silent.xml >dvdauthor.log 2>&1
rm -f silent.vob silent.xml dvdauthor.log

# DVD-Video of two title sets: title 1 of 2 s with chapters at 0 and 1 s, AC-3
# (440 Hz) and MP2 (660 Hz) audio and a subtitle picture from 0.2 to 1.5 s;
# title 2 of 1.6 s with chapters at 0 and 0.8 s and MP2 audio (880 Hz).
VIDEO="-c:v mpeg2video -b:v 500k -maxrate 1M -bufsize 224k -g 12"
$FF -f lavfi -i testsrc=size=352x288:rate=25:duration=2 \
    -f lavfi -i sine=frequency=440:duration=2 -f lavfi -i sine=frequency=660:duration=2 \
    -map 0:v -map 1:a -map 2:a $VIDEO -c:a:0 ac3 -c:a:1 mp2 -b:a 96k -ar 48000 -f dvd mixed1-plain.vob
$FF -f lavfi -i "color=c=black:s=352x288,drawbox=x=40:y=220:w=270:h=40:color=white:t=fill" \
    -frames:v 1 -pix_fmt rgb24 subtitle.png
cat > subtitle.xml <<'XML'
<subpictures>
  <stream>
    <spu start="00:00:00.20" end="00:00:01.50" image="subtitle.png" transparent="000000" force="yes" />
  </stream>
</subpictures>
XML
spumux -s 0 subtitle.xml <mixed1-plain.vob >mixed1.vob 2>spumux.log
$FF -f lavfi -i testsrc=size=352x288:rate=25:duration=1.6 -f lavfi -i sine=frequency=880:duration=1.6 \
    $VIDEO -c:a mp2 -b:a 96k -ar 48000 -f dvd mixed2.vob
cat > mixed.xml <<'XML'
<dvdauthor dest="MixedDVD">
  <vmgm />
  <titleset>
    <titles>
      <video format="pal" resolution="352x288" aspect="4:3" />
      <audio lang="en" />
      <audio lang="fr" />
      <subpicture lang="en" />
      <pgc><vob file="mixed1.vob" chapters="0,0:01" /></pgc>
    </titles>
  </titleset>
  <titleset>
    <titles>
      <video format="pal" resolution="352x288" aspect="4:3" />
      <audio lang="de" />
      <pgc><vob file="mixed2.vob" chapters="0,0:00.800" /></pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
rm -rf MixedDVD
VIDEO_FORMAT=PAL dvdauthor -x mixed.xml >dvdauthor.log 2>&1
rm -f mixed1-plain.vob mixed1.vob mixed2.vob subtitle.png subtitle.xml spumux.log mixed.xml dvdauthor.log

# DVD-Video of one title of 16 s (above the extraction's 15 s minimum): a
# still grey picture at a low rate, AC-3 (440 Hz) and MP2 (660 Hz) audio.
$FF -f lavfi -i color=c=gray:s=352x288:r=25:d=16 \
    -f lavfi -i sine=frequency=440:duration=16 -f lavfi -i sine=frequency=660:duration=16 \
    -map 0:v -map 1:a -map 2:a -c:v mpeg2video -b:v 100k -maxrate 1M -bufsize 224k -g 25 \
    -c:a:0 ac3 -c:a:1 mp2 -b:a 96k -ar 48000 -f dvd long.vob
cat > long.xml <<'XML'
<dvdauthor dest="LongDVD">
  <vmgm />
  <titleset>
    <titles>
      <video format="pal" resolution="352x288" aspect="4:3" />
      <audio lang="en" />
      <audio lang="fr" />
      <pgc><vob file="long.vob" chapters="0,0:08" /></pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
rm -rf LongDVD
VIDEO_FORMAT=PAL dvdauthor -x long.xml >dvdauthor.log 2>&1
rm -f long.vob long.xml dvdauthor.log

# DVD-Video of one title of 20 s in two chapters, the first of 16 s (above the
# extraction's 15 s minimum): a still grey picture and MP2 audio (880 Hz).
$FF -f lavfi -i color=c=gray:s=352x288:r=25:d=20 -f lavfi -i sine=frequency=880:duration=20 \
    -c:v mpeg2video -b:v 100k -maxrate 1M -bufsize 224k -g 25 -c:a mp2 -b:a 96k -ar 48000 -f dvd chapters.vob
cat > chapters.xml <<'XML'
<dvdauthor dest="ChapterDVD">
  <vmgm />
  <titleset>
    <titles>
      <video format="pal" resolution="352x288" aspect="4:3" />
      <audio lang="en" />
      <pgc><vob file="chapters.vob" chapters="0,0:16" /></pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
rm -rf ChapterDVD
VIDEO_FORMAT=PAL dvdauthor -x chapters.xml >dvdauthor.log 2>&1
rm -f chapters.vob chapters.xml dvdauthor.log

# A video CD's stream: MPEG-1 system packs of one 2324-byte sector each, with padding.
$FF -f lavfi -i testsrc=size=352x288:rate=25 -f lavfi -i sine -t 2 -target pal-vcd vcd.mpg
# The same stream as a video CD's "MPEGAV\AVSEQ01.DAT" holds it: RIFF CDXA, one pack per 2352-byte
# sector behind its 24 bytes of sync, address and sub-header, followed by 4 bytes of error detection.
perl - vcd.mpg vcd.dat <<'PERL'
use strict;
my ($in, $out) = @ARGV;
open(my $src, '<:raw', $in) or die "$in: $!";
my ($data, $sector) = ('', 0);
while (read($src, my $pack, 2324)) {
    $pack .= "\0" x (2324 - length $pack);
    my $lba = 150 + $sector++;
    my $msf = pack('C3', map { int($_ / 10) * 16 + $_ % 10 } int($lba / 4500), int($lba / 75) % 60, $lba % 75);
    $data .= "\x00" . ("\xFF" x 10) . "\x00" . $msf . "\x02" . pack('C4', 1, 1, 0x62, 0x0F) x 2 . $pack . "\0" x 4;
}
my $fmt = pack('v3 a2 C x7', 0, 0, 0x1555, 'XA', 1);
open(my $dst, '>:raw', $out) or die "$out: $!";
print $dst 'RIFF', pack('V', 4 + 8 + length($fmt) + 8 + length $data), 'CDXA', 'fmt ', pack('V', length $fmt), $fmt,
    'data', pack('V', length $data), $data;
PERL
