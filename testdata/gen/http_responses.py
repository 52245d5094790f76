#!/usr/bin/env python3
"""Writes testdata/netlib/, the canned HTTP responses the network library's
HTTP client tests, fuzzers and benchmark replay from a loopback server or
from memory. Each *.http file is one response exactly as a server sends it;
"{origin}" in a Location header stands for the test server's
scheme://host:port and is replaced at test time. page.html is the page the
gzip responses carry.

    python3 testdata/gen/http_responses.py           # rewrite
    python3 testdata/gen/http_responses.py --check   # exit 1 if it differs

gzip output is made with mtime 0, so the files are the same on every run.
"""
import gzip
import io
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "netlib")


def head(status, *lines):
    return ("HTTP/1.1 " + status + "\r\n" + "".join(l + "\r\n" for l in lines) + "\r\n").encode()


def chunked(data, size):
    out = b""
    for i in range(0, len(data), size):
        piece = data[i:i + size]
        out += b"%x\r\n" % len(piece) + piece + b"\r\n"
    return out + b"0\r\n\r\n"


def gz(data):
    buf = io.BytesIO()
    with gzip.GzipFile(fileobj=buf, mode="wb", mtime=0, compresslevel=6) as f:
        f.write(data)
    return buf.getvalue()


def page():
    rows = "".join("<tr><td>row %d</td><td>%s</td></tr>\n" % (i, "value-%05d" % (i * 7919 % 100000))
                   for i in range(4000))
    return ("<html><head><title>canned</title></head><body><table>\n" + rows +
            "</table></body></html>\n").encode()


def files():
    text = page()
    packed = gz(text)
    return {
        "page.html": text,
        "chunked_4_5.http": head("200 OK", "Content-Type: text/plain", "Transfer-Encoding: chunked")
        + b"4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n",
        "chunk_ext.http": head("200 OK", "Transfer-Encoding: chunked") + b"4;name=v\r\nWiki\r\n0\r\n\r\n",
        "length_body.http": head("200 OK", "Content-Type: text/html; charset=utf-8", "Content-Length: 5")
        + b"hello",
        "no_length.http": head("200 OK", "Content-Type: text/html") + b"hello, no length",
        "redirect_302.http": head("302 Found", "Location: {origin}/next", "Content-Length: 4") + b"gone",
        "redirect_301.http": head("301 Moved Permanently", "Location: {origin}/moved", "Content-Length: 0"),
        "set_cookie.http": head("200 OK", "Set-Cookie: a=1; Path=/", "Set-Cookie: a=2; Path=/",
                                "Set-Cookie: sid=xyz; HttpOnly", "Content-Length: 2") + b"ok",
        "gzip_body.http": head("200 OK", "Content-Type: text/html; charset=utf-8", "Content-Encoding: gzip",
                               "Content-Length: %d" % len(packed)) + packed,
        "gzip_chunked.http": head("200 OK", "Content-Type: text/html", "Content-Encoding: gzip",
                                  "Transfer-Encoding: chunked") + chunked(packed, 4000),
    }


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    differs = []
    for name, data in sorted(files().items()):
        path = os.path.join(OUT, name)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            differs.append(name)
            if not check:
                with open(path, "wb") as f:
                    f.write(data)
    if check and differs:
        print("differs: " + ", ".join(differs))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
