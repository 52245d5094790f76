#!/usr/bin/env python3
"""Computes the expected float results of the geometry tests independently
of the C++ code: 32-bit float arithmetic emulated by rounding every step
through struct packing (exact, since a double holds any float product,
sum or quotient before its one rounding), sine/cosine/atan2 in double.

Prints each case as "name = 0xBITS  # value"; the tests copy the bits.
    python3 testdata/gen/geometry_floats.py
"""

import math
import struct


def f(x):
    """Rounds a double to the nearest float."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def show(name, x):
    print(f"{name} = 0x{bits(x):08X}  # {f(x)!r}")


PI = f(3.1415927)
TWO_PI = f(6.2831855)
HALF_PI = f(1.5707964)
THREE_HALF_PI = f(4.712389)
PI_DIV3 = f(1.0471976)
TWO_PI_DIV3 = f(2.0943952)

assert TWO_PI == f(2 * math.pi) and PI == f(math.pi) and HALF_PI == f(math.pi / 2)
assert THREE_HALF_PI == f(3 * math.pi / 2)


def cosf(a):
    return f(math.cos(a))


def sinf(a):
    return f(math.sin(a))


# ---- CMath angles ----
show("face_minus_half_pi", f(-HALF_PI + TWO_PI))
print("face_minus_half_pi_is_three_half_pi =", f(-HALF_PI + TWO_PI) == THREE_HALF_PI)
step = f(TWO_PI / 4)
for i in range(4):
    show(f"partition4_{i}", f(f(step * 0.5) + f(step * i)))

# ---- MathVector ----
d = f(math.atan2(4.0, 3.0))
show("moveto_3_4_x", f(0.0 + f(math.cos(d) * 4.0)))
show("moveto_3_4_y", f(0.0 + f(math.sin(d) * 4.0)))
dist = f(f(33.0 / 1000.0) * 100.0)
show("polar_speed_distance", dist)
show("polar_speed_x", f(0.0 + f(math.cos(0.0) * dist)))

# rotate (1, 0) about (1, 1) by pi/2 (float angle)
c, s = cosf(HALF_PI), sinf(HALF_PI)
u, w = f(1.0 - 1.0), f(0.0 - 1.0)
show("rotate_pivot_x", f(f(f(u * c) + 1.0) - f(w * s)))
show("rotate_pivot_y", f(f(u * s) + f(f(w * c) + 1.0)))

# ---- VectorGroupHelper, centre (0, 0), spacing 1 ----


def beehive(n, s=1.0, cx=0.0, cy=0.0):
    out = [(cx, cy)]
    i = 1
    while len(out) < n:
        ring = f(float(i) * s)
        for k in range(6):
            a1 = f(float(k) * PI_DIV3)
            a2 = f(a1 + TWO_PI_DIV3)
            c1, s1, c2, s2 = cosf(a1), sinf(a1), cosf(a2), sinf(a2)
            for l in range(i):
                if len(out) >= n:
                    break
                along = f(float(l) * s)
                out.append((f(f(cx + f(ring * c1)) + f(along * c2)), f(f(cy + f(ring * s1)) + f(along * s2))))
            if len(out) >= n:
                break
        i += 1
    return out


def cycle(n, s=1.0, cx=0.0, cy=0.0):
    nf = float(n)
    radius = f(f(f(nf * s) / PI) * 0.5)
    return [(f(cx + f(radius * cosf(f(f(TWO_PI / nf) * b)))), f(cy + f(radius * sinf(f(f(TWO_PI / nf) * b)))))
            for b in range(n)]


def ring_count(r, s=1.0):
    radius = f(float(r) * s)
    return int(f(f(f(radius + radius) * PI) / s))


def round_(n, s=1.0, cx=0.0, cy=0.0):
    out = [(cx, cy)]
    r = 1
    while len(out) < n:
        radius = f(float(r) * s)
        m = ring_count(r, s)
        stp = f(TWO_PI / float(m))
        for j in range(m):
            if len(out) >= n:
                break
            a = f(stp * float(j))
            out.append((f(cx + f(radius * cosf(a))), f(cy + f(radius * sinf(a)))))
        r += 1
    return out


for name, pts in (("beehive9", beehive(9)), ("cycle4", cycle(4)), ("cycle1", cycle(1)), ("round8", round_(8))):
    for i, (x, y) in enumerate(pts):
        print(f"{name}[{i}] = {{0x{bits(x):08X}, 0x{bits(y):08X}}}  # ({x!r}, {y!r})")
print("ring_counts =", [ring_count(r) for r in range(1, 9)])

# Random placement: two elements 1 apart on the x axis, draw 0.25.
angle = f(0.25 * 6.2831854820251465)
show("random_angle_quarter", angle)
# the second element (1, 0) is pushed from (0, 0) along atan2(0, 1) = 0 by 2 - 1
show("random_push_x", f(1.0 + f(math.cos(0.0) * f(-(f(f(math.sqrt(1.0)) - f(1.0 + 1.0)))))))

# ---- CMath strip corners for the segment (0, 0)-(10, 0), half width 2 ----
a = f(math.atan2(0.0 - 0.0, 0.0 - 10.0))
for name, (px, py), ang in (("strip0", (0.0, 0.0), f(a + HALF_PI)), ("strip1", (0.0, 0.0), f(a - HALF_PI)),
                            ("strip2", (10.0, 0.0), f(a - HALF_PI)), ("strip3", (10.0, 0.0), f(a + HALF_PI))):
    x = f(px + f(math.cos(ang) * 2.0))
    y = f(py + f(math.sin(ang) * 2.0))
    print(f"{name} = {{0x{bits(x):08X}, 0x{bits(y):08X}}}  # ({x!r}, {y!r})")

# ---- Random points: draws 0.25 then 0.5, circle (1, 2) radius 4 ----
t = f(f(0.25) * TWO_PI)
show("cycle_pos_x", f(f(cosf(t) * 4.0) + 1.0))
show("cycle_pos_y", f(f(sinf(t) * 4.0) + 2.0))
sd = f(f(0.5) * 4.0)
show("round_pos_x", f(f(sd * cosf(t)) + 1.0))
show("round_pos_y", f(f(sd * sinf(t)) + 2.0))
show("random_angle_0_25", f(f(0.25) * TWO_PI))
