#!/usr/bin/env python3
"""Writes the seeds of cli_json_fuzzer and mail_filing_fuzzer.

cli_json: one byte picking the reader (0 seed, 1 scenario, 2 mails, 3 home
records, 4 touch script, 5 language table), then a bundled file of that
kind; and for each reader texts that nest past the readers' bound of 256
levels, as a whole document and inside a member the reader looks at.
mail_filing: records of four bytes (id, config and flag, status bits,
batch end), a short and a long run.
"""
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
READERS = [
    ("seed", "chat/seed.json", "users"),
    ("scenario", "chat/scenario.json", "channels"),
    ("mails", "chat/mails.json", "mails"),
    ("home_records", "home/home_records.json", "homeInfo"),
    ("touches", "app/map_touches.json", "frames"),
    ("lang", "app/lang.json", "1"),
]


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    cli = os.path.join(ROOT, "fuzz", "cli_json")
    for pick, (name, source, member) in enumerate(READERS):
        with open(os.path.join(ROOT, source), "rb") as f:
            write(cli, name + ".json", bytes([pick]) + f.read())
        deep = "[" * 2000 + "]" * 2000
        write(cli, name + "_deep.json", bytes([pick]) + deep.encode())
        inside = '{"%s":%s}' % (member, "[{\"a\":" * 150 + "1" + "}]" * 150)
        write(cli, name + "_deep_member.json", bytes([pick]) + inside.encode())

    filing = os.path.join(ROOT, "fuzz", "mail_filing")
    rng = random.Random(7)
    for name, count in (("short", 12), ("long", 250)):
        out = bytearray()
        for _ in range(count):
            out += bytes([rng.randrange(256), rng.randrange(256), rng.randrange(256), rng.randrange(8) == 0])
        write(filing, name + ".bin", bytes(out))


if __name__ == "__main__":
    main()
