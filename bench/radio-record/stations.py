#!/usr/bin/env python3
"""Loopback ICY stations for the radio recording benchmark.

stations.py MP3 FOLDER AUDIO_BYTES RATE METAINT TITLE_BYTES

Listens on a free port of 127.0.0.1, written to FOLDER/port. Every
connection to /<anything>/<n> gets the MP3 file (whole frames) in a loop
for AUDIO_BYTES audio bytes, then the server closes it. A client that asks
for in-stream titles ("Icy-MetaData: 1") gets a metadata block after every
METAINT audio bytes: a title "Station <n> Artist - Song <k>" in the first
and then every TITLE_BYTES, else an empty block.

The first METAINT audio bytes go at once; the rest waits until FOLDER/go
exists (FOLDER/waiting holds the number of connections that wait there) and
then goes at RATE bytes a second, sent every 20 ms. When a connection ends,
a line "<path> <titled 0|1> <audio bytes sent> <audio bytes before the
first title>" is appended to FOLDER/served. Runs until it is killed.
"""
import os
import socket
import sys
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from loopback_icy import answer_request, metadata_block  # noqa: E402

TICK = 0.02


def station_audio(mp3, size):
    """The audio of every station: the file's bytes repeated up to size."""
    with open(mp3, "rb") as f:
        frames = f.read()
    return (frames * (size // len(frames) + 1))[:size]


class Stations:
    def __init__(self, audio, folder, rate, metaint, title_bytes):
        self.audio = memoryview(audio)
        self.folder = folder
        self.rate = rate
        self.metaint = metaint
        self.title_bytes = title_bytes
        self.lock = threading.Lock()
        self.waiting = 0

    def path(self, name):
        return os.path.join(self.folder, name)

    def wait_for_go(self):
        with self.lock:
            self.waiting += 1
            with open(self.path("waiting.new"), "w") as f:
                f.write(str(self.waiting))
            os.replace(self.path("waiting.new"), self.path("waiting"))
        while not os.path.exists(self.path("go")):
            time.sleep(TICK)

    def title_after(self, station, sent):
        """The metadata block that follows the audio up to sent: titles start at the first block."""
        into = sent - self.metaint
        if into % self.title_bytes:
            return metadata_block(None)
        return metadata_block("Station %s Artist - Song %03d" % (station, into // self.title_bytes + 1))

    def serve(self, conn):
        sent = 0
        titled = False
        target = "?"
        try:
            answered = answer_request(conn, self.metaint)
            if answered is None:
                return
            target, titled = answered
            station = target.rstrip("/").rsplit("/", 1)[-1]
            total = len(self.audio)
            sent = self.send_audio(conn, 0, min(self.metaint, total), titled, station)
            self.wait_for_go()
            start = time.monotonic()
            # What the clock allows goes once a tick, as a station sends.
            while sent < total:
                time.sleep(TICK)
                allowed = min(total, self.metaint + int((time.monotonic() - start) * self.rate))
                sent = self.send_audio(conn, sent, allowed, titled, station)
        except OSError:
            pass
        finally:
            conn.close()
            with self.lock, open(self.path("served"), "a") as log:
                log.write("%s %d %d %d\n" % (target, titled, sent, self.metaint if titled else 0))

    def send_audio(self, conn, sent, end, titled, station):
        """Sends the audio from sent to end with the metadata blocks within; the new sent."""
        while sent < end:
            stop = min(end, (sent // self.metaint + 1) * self.metaint) if titled else end
            conn.sendall(self.audio[sent:stop])
            sent = stop
            if titled and sent % self.metaint == 0 and sent < len(self.audio):
                conn.sendall(self.title_after(station, sent))
        return sent


def main():
    mp3, folder, size, rate, metaint, title_bytes = sys.argv[1:7]
    stations = Stations(station_audio(mp3, int(size)), folder, int(rate), int(metaint), int(title_bytes))
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(128)
    with open(stations.path("port.new"), "w") as f:
        f.write(str(listener.getsockname()[1]))
    os.replace(stations.path("port.new"), stations.path("port"))
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=stations.serve, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    main()
