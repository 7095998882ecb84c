#!/usr/bin/env python3
"""What the recorders of the radio recording benchmark kept of the stations.

tally.py MP3 AUDIO_BYTES SERVED KIND FOLDER

SERVED is the stations' log (see stations.py). For each connection whose
path starts with /KIND/, the recorded files of station <n> are read from
FOLDER/<n>/ (all files below it), their tags discounted (ID3v2 at the start,
ID3v1 at the end). The audio expected of a station is what was served from
its first title on. Prints one line:

  <expected bytes> <recorded bytes> <bytes lost> <stations whose files hold
  exactly the expected audio, in file-name order> <stations> <files>
"""
import os
import sys

from stations import station_audio


def without_tags(data):
    if data[:3] == b"ID3" and len(data) >= 10:
        size = (data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F)
        data = data[10 + size + (10 if data[5] & 0x10 else 0):]
    if data[-128:-125] == b"TAG":
        data = data[:-128]
    return data


def recorded_files(folder):
    paths = [os.path.join(top, name) for top, _, names in os.walk(folder) for name in names]
    return sorted(paths)


def main():
    mp3, size, served, kind, folder = sys.argv[1:6]
    audio = station_audio(mp3, int(size))
    expected_total = recorded_total = lost = intact = stations = files = 0
    with open(served) as log:
        for line in log:
            path, _, sent, before = line.split()
            if not path.startswith("/%s/" % kind):
                continue
            stations += 1
            expected = audio[int(before):int(sent)]
            paths = recorded_files(os.path.join(folder, path.rsplit("/", 1)[-1]))
            files += len(paths)
            recorded = b"".join(without_tags(open(p, "rb").read()) for p in paths)
            expected_total += len(expected)
            recorded_total += len(recorded)
            lost += max(0, len(expected) - len(recorded))
            intact += recorded == expected
    print(expected_total, recorded_total, lost, intact, stations, files)


if __name__ == "__main__":
    main()
