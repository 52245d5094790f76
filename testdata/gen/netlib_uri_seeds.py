#!/usr/bin/env python3
"""Writes testdata/netlib_uri/, the seeds of the HTTP address fuzzer: an
address as the clients are given it, a line break, then a redirect's
Location as a server sends it (absolute, from the root, relative, with a
query or a fragment).

    python3 testdata/gen/netlib_uri_seeds.py           # rewrite
    python3 testdata/gen/netlib_uri_seeds.py --check   # exit 1 if it differs
"""
import os
import sys

from wire import put_seed_files

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "netlib_uri")

SEEDS = {
    "absolute.txt": b"http://example.com/a/b?x=1\nhttps://other.example:8443/c#top",
    "from_root.txt": b"HTTPS://User@Example.COM:443/dir/page\n/next?q=2",
    "relative.txt": b"http://h/dir/page.html\nsub/other.html?k",
    "query_only.txt": b"http://h/dir/\n?only=query",
    "fragment.txt": b"http://h:8080/p#frag\n/q#again",
    "ipv6.txt": b"http://[::1]:8080/v6\n//ignored/path",
    "bad_port.txt": b"http://h:99999/\n/x",
    "empty_location.txt": b"http://h/a/b\n",
}

if __name__ == "__main__":
    sys.exit(put_seed_files(OUT, SEEDS, sys.argv))
