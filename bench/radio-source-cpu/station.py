#!/usr/bin/env python3
"""Loopback radio stations for the CPU benchmark.

station.py MP3 PORTFILE LIFETIME

Listens on a free port of 127.0.0.1 (written to PORTFILE) and streams the
MP3 file in a loop to every connection at 128 kbit/s in 20 ms ticks, after a
first burst of half a second, as a station does. A client that asks for
in-stream titles ("Icy-MetaData: 1") gets a metadata block every 16000 bytes:
the title once, then empty blocks (no title changes). Ends after LIFETIME
seconds.
"""
import os
import socket
import sys
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from loopback_icy import answer_request, metadata_block  # noqa: E402

BYTES_PER_SECOND = 16000
META_INTERVAL = 16000
TICK = 0.02


def serve(conn, audio, deadline):
    with conn:
        answered = answer_request(conn, META_INTERVAL)
        if answered is None:
            return
        titled = answered[1]
        start = time.monotonic()
        sent = 0
        since_meta = 0
        first_block = True
        while time.monotonic() < deadline:
            allowed = BYTES_PER_SECOND // 2 + int((time.monotonic() - start) * BYTES_PER_SECOND)
            if sent >= allowed:
                time.sleep(TICK)
                continue
            take = allowed - sent
            if titled:
                take = min(take, META_INTERVAL - since_meta)
            piece = bytearray()
            for i in range(take):
                piece.append(audio[(sent + i) % len(audio)])
            sent += take
            since_meta += take
            if titled and since_meta == META_INTERVAL:
                since_meta = 0
                piece += metadata_block("Loopback Artist - Loopback Song") if first_block else b"\0"
                first_block = False
            try:
                conn.sendall(piece)
            except OSError:
                return


def main():
    audio = open(sys.argv[1], "rb").read()
    deadline = time.monotonic() + float(sys.argv[3])
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    listener.settimeout(0.5)
    with open(sys.argv[2], "w") as portfile:
        portfile.write(str(listener.getsockname()[1]))
    while time.monotonic() < deadline:
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        threading.Thread(target=serve, args=(conn, audio, deadline), daemon=True).start()


if __name__ == "__main__":
    main()
