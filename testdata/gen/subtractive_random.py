#!/usr/bin/env python3
"""Reference for the base random source's golden sequences.

Knuth's subtractive generator in its Numerical Recipes form, written from
its description with 32-bit signed wrap-around arithmetic. Prints the C++
tables that base/tests/random_test.cpp pins; run it and paste when the
description changes (it never should: battle digests depend on it).

It also writes the logic map's seed-and-step draws, which
map/tests/base_map_random_test.cpp reads:

    python3 testdata/gen/subtractive_random.py           # print, rewrite
    python3 testdata/gen/subtractive_random.py --check   # exit 1 if it differs

The map keeps a seed and a step: a draw in [lo, hi) returns
lo + seed mod (hi - lo) and lowers the seed by the step; a seed that falls
to 99,999,999 or below is replaced by the first draw in
[800,000,000, 900,000,000) of the generator seeded with old step + 520,000,
and the step becomes the new seed mod 10,000. The start is that reseed
from step 0.

Rows of testdata/map_logic/seed_step_random.txt (blank-separated):
    start SEED STEP
    draws LO HI V1 V2 ...            consecutive draws from the start
    reseed DRAWS SEED STEP           after DRAWS draws from the start the
                                     map is reseeded to SEED / STEP
    around FIRST LO HI V1 V2 ...     draws FIRST, FIRST + 1, ... (1-based)
    boundary SEED STEP LO HI VALUE SEED_AFTER STEP_AFTER
                                     one draw from a set seed and step
"""

import os
import sys

from wire import put_file

MBIG = 2147483647
MSEED = 161803398


def s32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


class Subtractive:
    def __init__(self, seed):
        sub = MBIG if seed == -(1 << 31) else abs(seed)
        mj = s32(MSEED - sub)
        t = [0] * 56
        t[55] = mj
        mk = 1
        for i in range(1, 55):
            ii = (21 * i) % 55
            t[ii] = mk
            mk = s32(mj - mk)
            if mk < 0:
                mk = s32(mk + MBIG)
            mj = t[ii]
        for _ in range(4):
            for i in range(1, 56):
                t[i] = s32(t[i] - t[1 + (i + 30) % 55])
                if t[i] < 0:
                    t[i] = s32(t[i] + MBIG)
        self.t = t
        self.next = 0
        self.nextp = 21

    def raw(self):
        self.next += 1
        if self.next >= 56:
            self.next = 1
        self.nextp += 1
        if self.nextp >= 56:
            self.nextp = 1
        r = s32(self.t[self.next] - self.t[self.nextp])
        if r == MBIG:
            r -= 1
        if r < 0:
            r = s32(r + MBIG)
        self.t[self.next] = r
        return r

    def next_double(self):
        return self.raw() * (1.0 / MBIG)

    def range(self, lo, hi):
        return lo + int(self.next_double() * (hi - lo))  # int() truncates


class SeedStep:
    """The logic map's draws."""

    BASE = 520000
    RESEED_AT = 99999999

    def __init__(self, seed=None, step=None):
        if seed is None:
            seed = self.fresh(0)
            step = seed % 10000
        self.seed = seed
        self.step = step

    @classmethod
    def fresh(cls, step):
        return Subtractive(step + cls.BASE).range(800000000, 900000000)

    def draw(self, lo, hi):
        if lo >= hi:
            return lo
        s, t = self.seed, self.step
        self.seed = s - t
        if self.seed <= self.RESEED_AT:
            self.seed = self.fresh(t)
            self.step = self.seed % 10000
        return lo + s % (hi - lo)


def seed_step_rows():
    rows = []
    m = SeedStep()
    rows.append("start %d %d" % (m.seed, m.step))
    for lo, hi in [(0, 100), (-50, 50), (0, 7), (-1000000000, 1000000000), (3, 4)]:
        m = SeedStep()
        rows.append("draws %d %d %s" % (lo, hi, " ".join(str(m.draw(lo, hi)) for _ in range(10))))
    # The first reseeds from the start, with the draws on either side of
    # the first one.
    m = SeedStep()
    n = 0
    around = []
    reseeds = 0
    while reseeds < 4:
        before, step = m.seed, m.step
        v = m.draw(0, 1000)
        n += 1
        if 365088 <= n <= 365096:
            around.append(str(v))
        if m.seed != before - step:
            reseeds += 1
            rows.append("reseed %d %d %d" % (n, m.seed, m.step))
    rows.append("around 365088 0 1000 %s" % " ".join(around))
    for seed, step in [(100002161, 2161), (100002160, 2161), (100000007, 7), (99999999 + 7, 7),
                       (123456789, 0)]:
        m = SeedStep(seed, step)
        v = m.draw(0, 1000)
        rows.append("boundary %d %d 0 1000 %d %d %d" % (seed, step, v, m.seed, m.step))
    return rows


def main(argv):
    assert Subtractive(0).raw() == 1559595546, "check value of seed 0"
    assert SeedStep().seed == 888962161, "start of the map's draws"
    rows = seed_step_rows()
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "map_logic",
                        "seed_step_random.txt")
    data = ("\n".join(rows) + "\n").encode("ascii")
    if "--check" in argv:
        if put_file(path, data, True):
            print("differs:", os.path.normpath(path))
            return 1
        return 0
    os.makedirs(os.path.dirname(path), exist_ok=True)
    put_file(path, data, False)
    seeds = [0, 1, -5, -(1 << 31)]
    print("// Raw values: seed, first eight Next().")
    for s in seeds:
        g = Subtractive(s)
        vals = ", ".join(str(g.raw()) for _ in range(8))
        print("{%s, {%s}}," % (s if s != -(1 << 31) else "INT32_MIN", vals))
    print("// Seed 1: Next(0, 100) x6, then Next(-5, 5) x6.")
    g = Subtractive(1)
    print(", ".join(str(g.range(0, 100)) for _ in range(6)))
    print(", ".join(str(g.range(-5, 5)) for _ in range(6)))
    print("// Seed 7: Next(INT32_MIN, INT32_MAX) x6 (64-bit difference).")
    g = Subtractive(7)
    print(", ".join(str(g.range(-(1 << 31), (1 << 31) - 1)) for _ in range(6)))
    print("// Seed 0 after 56 draws (table wrap): next four raw values.")
    g = Subtractive(0)
    for _ in range(56):
        g.raw()
    print(", ".join(str(g.raw()) for _ in range(4)))
    print("// Seed 42: NextDouble() x3 as exact doubles.")
    g = Subtractive(42)
    print(", ".join(repr(g.next_double()) for _ in range(3)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
