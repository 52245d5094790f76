#!/usr/bin/env python3
"""Byte-mutation pass over the binary data fixtures.

Each binary file of a data root (the zone editor root in binary form, the
battle root and its battle map) is copied into a fresh data folder, mutated
(bit flips, bytes set to edge values, lying 32-bit counts, cuts, inserted
and repeated runs) and loaded by `tolvane` the way a user would load it.
Every run must end within the time-out: normally, with a battle that
failed cleanly, or refused with exit status 1 and an error that names the
file it refused (the mutant, or a file whose reference the mutant broke).
A crash, a hang, any other exit status or a refusal that does not say
which file it refused fails the pass; with --keep the mutant is kept for
replay.

    python3 testdata/gen/mutate_fixtures.py --tolvane build/app/tolvane
        [--mutants 300] [--seed 1] [--jobs N] [--timeout 20]
        [--only NAME] [--keep DIR]

The mutants are the same for the same seed.
"""

import argparse
import concurrent.futures
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
TESTDATA = os.path.normpath(os.path.join(HERE, ".."))

EDGE_BYTES = [0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF]
EDGE_S32 = [0, -1, 1, 0x7FFFFFFF, -0x80000000, 0xFFFF, 0x10000, 100000, 100000000, -100]


def is_binary(path):
    with open(path, "rb") as f:
        head = f.read(512)
    if not head:
        return False
    if b"\0" in head:
        return True
    try:
        head.decode("utf-8")
    except UnicodeDecodeError:
        return True
    return False


def mutate(data, rng):
    """One to three mutations of `data`, chosen by `rng`."""
    out = bytearray(data)
    for _ in range(rng.randint(1, 3)):
        kind = rng.randrange(7)
        n = len(out)
        if n == 0:
            out += bytes([rng.randrange(256)])
            continue
        i = rng.randrange(n)
        if kind == 0:  # flip a bit
            out[i] ^= 1 << rng.randrange(8)
        elif kind == 1:  # an edge byte
            out[i] = rng.choice(EDGE_BYTES)
        elif kind == 2:  # a lying 32-bit count, little- or big-endian
            value = rng.choice(EDGE_S32) & 0xFFFFFFFF
            packed = struct.pack("<I" if rng.randrange(2) else ">I", value)
            out[i:i + 4] = packed
        elif kind == 3:  # cut
            del out[i:]
        elif kind == 4:  # insert random bytes
            out[i:i] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 8)))
        elif kind == 5:  # repeat a run
            j = min(n, i + rng.randint(1, 64))
            out[i:i] = out[i:j] * rng.randint(1, 4)
        else:  # drop a run
            del out[i:i + rng.randint(1, 16)]
    return bytes(out)


class Target:
    """A data folder to copy, the files in it to mutate, and how to load it."""

    def __init__(self, name, source, files, command, refers):
        self.name = name
        self.source = source    # folder copied for each run
        self.files = files      # paths relative to `source`
        self.command = command  # args after tolvane; {dir} is the copy
        self.refers = refers    # rel -> the names an error may give it


def file_names(rel):
    """How an error may name the file at `rel`: a path ending in the
    folder and name (a template at units/1001.xml is stored in binary form
    at units/1001.xml.xml, so either form), or the name with its
    extension. A bare number is not enough."""
    parts = rel.split("/")
    names = set()
    for cut in range(len(parts)):
        tail = "/".join(parts[cut:])
        forms = [tail]
        while os.path.splitext(forms[-1])[1]:
            forms.append(os.path.splitext(forms[-1])[0])
        for form in forms:
            if "/" in form or "." in form:
                names.add(form)
    return sorted(names)


def binary_files(root):
    out = []
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            path = os.path.join(folder, name)
            if is_binary(path):
                out.append(os.path.relpath(path, root))
    return sorted(out)


def targets():
    zone_root = os.path.join(TESTDATA, "zone", "editor_min_bin")
    battle = os.path.join(TESTDATA, "battle")
    battle_files = ["root/" + f for f in binary_files(os.path.join(battle, "root"))]
    return [
        Target("zone", zone_root, binary_files(zone_root),
               ["zone", "root", "--zone-data", "{parent}"], file_names),
        Target("battle", battle, battle_files,
               ["battle", "--battle-data", "{dir}", "--seed", "7"], file_names),
        Target("battle-map", battle, ["maps/tiny.map"],
               ["battle", "--battle-data", "{dir}", "--scene", "9101", "--seed", "7"],
               file_names),
    ]


class Workspace(threading.local):
    """Each worker's own copy of every target's folder, made once; a run
    writes its mutant over one file and puts the original back after."""

    def __init__(self, top):
        self.top = top
        self.copies = {}

    def copy_of(self, target):
        if target.name not in self.copies:
            work = tempfile.mkdtemp(prefix="mutants-", dir=self.top)
            shutil.copytree(target.source, os.path.join(work, "root"), symlinks=True)
            self.copies[target.name] = work
        return self.copies[target.name]


def run_one(tolvane, space, target, rel, index, data, original, timeout, keep):
    work = space.copy_of(target)
    copy = os.path.join(work, "root")
    path = os.path.join(copy, rel)
    with open(path, "wb") as f:
        f.write(data)
    try:
        args = [tolvane, "--json"] + [a.replace("{dir}", copy).replace("{parent}", work)
                                      for a in target.command]
        try:
            proc = subprocess.run(args, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            return failure(target, rel, index, data, keep, "hang: no end within %ss" % timeout)
        err = proc.stderr.decode("utf-8", "replace")
        if proc.returncode == 0:
            return None
        if proc.returncode != 1:
            return failure(target, rel, index, data, keep,
                           "exit status %d: %s" % (proc.returncode, err.strip()[-400:]))
        try:
            result = json.loads(proc.stdout.decode("utf-8"))
        except ValueError:
            return failure(target, rel, index, data, keep, "no JSON object: " + err.strip()[-400:])
        if result.get("result") == "failed":
            return None  # the data loaded and the battle failed cleanly
        said = str(result.get("error", ""))
        # The refused file is the mutant, or a file whose reference the
        # mutant broke (a formation naming a unit that is no more).
        if not any(name in said for name in target.refers(rel)) and copy not in said:
            return failure(target, rel, index, data, keep,
                           "refusal does not name the file: " + said[-400:])
        return None
    finally:
        with open(path, "wb") as f:
            f.write(original)


def failure(target, rel, index, data, keep, why):
    kept = ""
    if keep:
        name = "%s-%s-%d" % (target.name, rel.replace("/", "_"), index)
        os.makedirs(keep, exist_ok=True)
        path = os.path.join(keep, name)
        with open(path, "wb") as f:
            f.write(data)
        kept = " (kept as %s)" % path
    return "%s %s mutant %d: %s%s" % (target.name, rel, index, why, kept)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tolvane", required=True)
    parser.add_argument("--mutants", type=int, default=300, help="mutants per file")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--timeout", type=float, default=20.0, help="seconds per run")
    parser.add_argument("--only", help="run only the target of this name")
    parser.add_argument("--keep", help="folder for failing mutants")
    args = parser.parse_args()
    tolvane = os.path.abspath(args.tolvane)

    jobs = []
    for target in targets():
        if args.only and target.name != args.only:
            continue
        for rel in target.files:
            with open(os.path.join(target.source, rel), "rb") as f:
                original = f.read()
            rng = random.Random("%d/%s/%s" % (args.seed, target.name, rel))
            for index in range(args.mutants):
                jobs.append((target, rel, index, mutate(original, rng), original))

    failures = []
    top = tempfile.mkdtemp(prefix="tolvane-mutants-")
    try:
        space = Workspace(top)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = [pool.submit(run_one, tolvane, space, t, rel, i, data, original,
                                   args.timeout, args.keep)
                       for t, rel, i, data, original in jobs]
            for future in futures:
                result = future.result()
                if result is not None:
                    failures.append(result)
    finally:
        shutil.rmtree(top, ignore_errors=True)

    files = len({(job[0].name, job[1]) for job in jobs})
    print("mutate_fixtures: %d mutants of %d files, %d failed" % (len(jobs), files, len(failures)))
    # The first failure of each file, then how many more it had.
    seen = {}
    for line in failures:
        key = tuple(line.split(" ", 2)[:2])
        seen.setdefault(key, []).append(line)
    for key, lines in seen.items():
        print("  " + lines[0])
        if len(lines) > 1:
            print("    ... and %d more of %s %s" % (len(lines) - 1, key[0], key[1]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
