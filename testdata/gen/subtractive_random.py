#!/usr/bin/env python3
"""Reference for the base random source's golden sequences.

Knuth's subtractive generator in its Numerical Recipes form, written from
its description with 32-bit signed wrap-around arithmetic. Prints the C++
tables that base/tests/random_test.cpp pins; run it and paste when the
description changes (it never should: battle digests depend on it).
"""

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


def main():
    assert Subtractive(0).raw() == 1559595546, "check value of seed 0"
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


if __name__ == "__main__":
    main()
