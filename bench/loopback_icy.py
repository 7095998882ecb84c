"""What the loopback stations of the radio benchmarks share: the answer to
a client's request, and the in-stream title blocks."""


def answer_request(conn, metaint):
    """Reads the client's request and answers as a 128 kbit/s MP3 station,
    with in-stream titles every metaint bytes when the client asks for them.
    Returns (requested path, titled); None when the client closed first."""
    request = b""
    while b"\r\n\r\n" not in request:
        chunk = conn.recv(4096)
        if not chunk:
            return None
        request += chunk
    titled = b"icy-metadata: 1" in request.lower()
    head = "HTTP/1.0 200 OK\r\ncontent-type: audio/mpeg\r\nicy-name: Loopback FM\r\nicy-br: 128\r\n"
    if titled:
        head += "icy-metaint: %d\r\n" % metaint
    conn.sendall((head + "\r\n").encode())
    return request.split(b" ")[1].decode(), titled


def metadata_block(title):
    """The block that names the title; an empty block for None."""
    if title is None:
        return b"\0"
    text = ("StreamTitle='%s';StreamUrl='';" % title).encode()
    text += b"\0" * (-len(text) % 16)
    return bytes([len(text) // 16]) + text
