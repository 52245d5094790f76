#!/usr/bin/env python3
"""Writes the path-finding fixture maps and their expected way-point chains
into testdata/zone/maps/, computed independently of the C++ code from the
grid path finder's rules:

- nodes for open cells only, linked to their open neighbours in the table
  order (0,-1) (-1,0) (1,0) (0,1) then, with eight neighbours, (-1,-1)
  (1,-1) (-1,1) (1,1); complexity = cell diagonal x missing links;
- areas numbered in row order by a depth-first walk over the links, in an
  unsigned byte that wraps;
- the best-first search: G = straight cell distance to the goal + the
  node's complexity, H = the step (1 or 1.41421354) + the father's
  complexity, F = G + H with G summed along the path from 0 at the start;
  the open node of smallest F wins, the earliest added on a tie;
  neighbours are opened from the last link to the first, never re-scored,
  and the goal is recognised when it is taken;
- the chain (exact start, cells, exact end) and, with optimize, the
  simplification passes with their line test against the blocked edges of
  each cell;
- with a block size, the coarse search for starts and ends at least 4
  blocks apart.

32-bit float arithmetic is emulated by rounding every step through struct
packing (exact: a double holds every float sum, product, quotient and
square root before its one rounding). With a block size, the coarse
search is modelled too: anchors, cached links, the block graph search and
the joined chain.

    python3 testdata/gen/zone_paths.py          # rewrite the fixtures
    python3 testdata/gen/zone_paths.py --check  # exit 1 if a file differs
"""

import heapq
import math
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone", "maps")

FLT_MAX = struct.unpack("<f", bytes.fromhex("ffff7f7f"))[0]


def f32(x):
    """Rounds a double to the nearest float."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def ftext(v):
    """The shortest decimal text that reads back as the same float."""
    for p in range(1, 10):
        s = "%.*g" % (p, v)
        if f32(float(s)) == v:
            return s
    raise AssertionError(v)


def trunc(v):
    return int(v)  # toward zero, as the float-to-int conversion


SQRT_TOW = f32(1.41421354)
SQRT_ONE = 1.0
NEAR = [(0, -1), (-1, 0), (1, 0), (0, 1), (-1, -1), (1, -1), (-1, 1), (1, 1)]

CROSS, NOWAY, DESTINATION, OUTOFMAP = "Cross", "NoWay", "Destination", "OutOfMap"
COARSE_ENABLE_DISTANCE = 4  # block distance from which the block search runs
SPACE_OPTIMIZE_LIMIT_DISTANCE = 4  # block distance up to which a joined chain is simplified


class Finder:
    """The grid path finder over one map (rows of '.' open, '#' blocked)."""

    def __init__(self, rows, cellw, cellh, inclined, space=0):
        self.rows = rows
        self.space = space
        self.coarse = None
        self.yc = len(rows)
        self.xc = len(rows[0])
        self.cw = f32(cellw)
        self.ch = f32(cellh)
        self.inclined = inclined
        self.table = NEAR if inclined else NEAR[:4]
        self.cell_sqrt = f32(math.sqrt(f32(f32(self.cw * self.cw) + f32(self.ch * self.ch))))
        xc, yc = self.xc, self.yc
        self.node = [rows[by][bx] == "." for by in range(yc) for bx in range(xc)]
        self.nexts = [[] for _ in range(xc * yc)]
        self.complexity = [0.0] * (xc * yc)
        self.mesh = [None] * (xc * yc)
        for by in range(yc):
            for bx in range(xc):
                i = by * xc + bx
                if not self.node[i]:
                    continue
                self.mesh[i] = self.make_mesh(bx, by)
                for ox, oy in self.table:
                    nx, ny = bx + ox, by + oy
                    if 0 <= nx < xc and 0 <= ny < yc and self.node[ny * xc + nx]:
                        self.nexts[i].append(ny * xc + nx)
                missing = len(self.table) - len(self.nexts[i])
                self.complexity[i] = f32(self.cell_sqrt * missing)
        self.reset_area()

    # ---- cells ----

    def blocked(self, bx, by):
        return not (0 <= bx < self.xc and 0 <= by < self.yc) or not self.node[by * self.xc + bx]

    def centre(self, i):
        bx, by = i % self.xc, i // self.xc
        return (f32(f32(self.cw * bx) + f32(self.cw * 0.5)), f32(f32(self.ch * by) + f32(self.ch * 0.5)))

    def cell_of(self, x, y):
        return trunc(f32(x / self.cw)), trunc(f32(y / self.ch))

    def reset_area(self):
        order = [i for i in range(self.xc * self.yc) if self.node[i]]
        left = set(order)
        self.area = [0] * (self.xc * self.yc)
        counter = 0
        for first in order:
            if first not in left:
                continue
            left.discard(first)
            stack = [first]
            counter = (counter + 1) & 0xFF
            while stack:
                n = stack.pop()
                self.area[n] = counter
                for m in reversed(self.nexts[n]):
                    if m in left:
                        left.discard(m)
                        stack.append(m)
        self.area_count = counter

    # ---- line test ----

    def make_mesh(self, bx, by):
        left, right = self.blocked(bx - 1, by), self.blocked(bx + 1, by)
        top, bottom = self.blocked(bx, by - 1), self.blocked(bx, by + 1)
        if (left and right and top and bottom) or not (left or right or top or bottom):
            return None
        tl = (f32(self.cw * bx), f32(self.ch * by))
        tr = (f32(tl[0] + self.cw), tl[1])
        br = (f32(tl[0] + self.cw), f32(tl[1] + self.ch))
        bl = (tl[0], f32(tl[1] + self.ch))
        edges = []  # tested top, left, right, bottom
        if top:
            edges.append((tl, tr))
        if left:
            edges.append((tl, bl))
        if right:
            edges.append((tr, br))
        if bottom:
            edges.append((bl, br))
        return edges

    def touch_map_line(self, x0, y0, x1, y1):
        ax, ay = self.cell_of(x0, y0)
        bx, by = self.cell_of(x1, y1)
        lox, hix = max(min(ax, bx), 0), min(max(ax, bx), self.xc - 1)
        loy, hiy = max(min(ay, by), 0), min(max(ay, by), self.yc - 1)
        for cy in range(loy, hiy + 1):
            for cx in range(lox, hix + 1):
                i = cy * self.xc + cx
                if not self.node[i]:
                    return True
                for q1, q2 in self.mesh[i] or ():
                    if intersect_line(x0, y0, x1, y1, q1[0], q1[1], q2[0], q2[1]):
                        return True
        return False

    # ---- search ----

    def get_g(self, n, target):
        dx = n % self.xc - target % self.xc
        dy = n // self.xc - target // self.xc
        return f32(f32(math.sqrt(f32(dx * dx + dy * dy))) + self.complexity[n])

    def get_h(self, n, father):
        if n == father:
            return 0.0
        same_line = n % self.xc == father % self.xc or n // self.xc == father // self.xc
        return f32((SQRT_ONE if same_line else SQRT_TOW) + self.complexity[father])

    def search(self, src, dst):
        """The cells of the path from src to dst, [src] when there is none."""
        return best_first(src, dst, lambda n: self.nexts[n], lambda n, node: True, self.get_g, self.get_h)

    def point(self, i, x=None, y=None):
        cx, cy = self.centre(i)
        x = cx if x is None else x
        y = cy if y is None else y
        return [i % self.xc, i // self.xc, x, y, x == cx and y == cy]

    def optimize(self, chain):
        changed = True
        while changed:
            changed = False
            p = 0
            while p + 1 < len(chain):
                P, N = chain[p], chain[p + 1]
                NN = chain[p + 2] if p + 2 < len(chain) else None
                if P[2] == N[2] and P[3] == N[3]:
                    del chain[p + 1]
                    changed = True
                    if NN is None:
                        break
                    continue
                if NN is None:
                    p += 1
                    continue
                if P[4] and N[4] and NN[4] and (
                        P[0] == N[0] == NN[0] or P[1] == N[1] == NN[1]
                        or (self.inclined and abs(P[0] - NN[0]) == abs(P[1] - NN[1]))):
                    del chain[p + 1]
                    changed = True
                    continue
                if self.touch_map_line(P[2], P[3], NN[2], NN[3]):
                    p += 1
                    continue
                del chain[p + 1]
                changed = True
        return chain

    def find_path(self, sx, sy, dx, dy, optimize):
        """(result, way points); the way points start after the start."""
        sbx, sby = self.cell_of(sx, sy)
        dbx, dby = self.cell_of(dx, dy)
        if not (0 <= sbx < self.xc and 0 <= sby < self.yc and 0 <= dbx < self.xc and 0 <= dby < self.yc):
            return OUTOFMAP, []
        s = sby * self.xc + sbx
        d = dby * self.xc + dbx
        if s == d:
            return (DESTINATION, [self.point(s, dx, dy)]) if self.node[s] else (NOWAY, [])
        if not (self.node[s] and self.node[d] and self.area[s] == self.area[d]):
            return NOWAY, []
        if self.space >= 1:
            if self.coarse is None:
                self.coarse = Coarse(self, self.space)
            if self.coarse.applies(s, d):
                return self.coarse.find_path(sx, sy, dx, dy, s, d, optimize)
        chain = self.chain(sx, sy, dx, dy, s, d, optimize)
        return (CROSS, chain[1:]) if chain else (NOWAY, [])

    def chain(self, sx, sy, dx, dy, s, d, optimize):
        """Exact start, cells, exact end (simplified with optimize); None
        when there is no path."""
        cells = self.search(s, d)
        if len(cells) < 2:
            return None
        chain = [self.point(c) for c in cells]
        if self.inclined:
            chain = [self.point(s, sx, sy)] + chain + [self.point(d, dx, dy)]
        else:
            chain[0] = self.point(s, sx, sy)
            chain[-1] = self.point(d, dx, dy)
        if optimize:
            self.optimize(chain)
        return chain

def best_first(src, dst, nexts, test_cross, get_g, get_h):
    """The generic search: the nodes of the path from src to dst, [src]
    when there is none. The open list is an insertion-ordered list scanned
    for the smallest F, earliest on a tie; a heap keyed by (F, insertion
    number) takes the same node, since an open node's F never changes."""
    if src == dst:
        return [src]
    g = {src: get_g(src, dst)}  # the start's G begins at 0
    father = {src: src}
    seq = 0
    heap = [(f32(g[src] + get_h(src, src)), seq, src)]
    opened = {src}
    closed = set()
    while True:
        f, _, node = heapq.heappop(heap)
        if not f < FLT_MAX:
            return [src]
        closed.add(node)
        for n in reversed(nexts(node)):
            if not test_cross(n, node) or n in closed or n in opened:
                continue
            g[n] = f32(g[node] + get_g(n, dst))
            father[n] = node
            seq += 1
            heapq.heappush(heap, (f32(g[n] + get_h(n, node)), seq, n))
            opened.add(n)
        if node == dst:
            break
        if not heap:
            return [src]
    path = []
    while node != src and father[node] != node:
        path.append(node)
        node = father[node]
    return [src] + path[::-1]


def distance(a, b):
    dx, dy = f32(a[2] - b[2]), f32(a[3] - b[3])
    return f32(math.sqrt(f32(f32(dx * dx) + f32(dy * dy))))


def total_distance(chain):
    total = 0.0
    for a, b in zip(chain, chain[1:]):
        total = f32(total + distance(a, b))
    return total


class Coarse:
    """The block search over div x div blocks of cells: one anchor cell
    per block and cached paths to the anchors of the neighbour blocks."""

    def __init__(self, fine, div):
        self.fine = fine
        self.div = div
        self.bw = -(-fine.xc // div)
        self.bh = -(-fine.yc // div)
        self.full_w = f32(f32(div) * fine.cw)
        self.full_h = f32(f32(div) * fine.ch)
        self.anchor, self.no_blocks, self.complexity, self.links = {}, {}, {}, {}
        order = [(cx, cy) for cx in range(self.bw) for cy in range(self.bh)]
        for b in order:
            self.reset_anchor(b)
        for b in order:
            self.reset_next(b)

    def open_cell(self, bx, by):
        return not self.fine.blocked(bx, by)

    def rect(self, b):
        cx, cy = b
        return trunc(f32(f32(self.div) * cx)), trunc(f32(f32(self.div) * cy)), self.div, self.div

    def reset_anchor(self, b):
        f = self.fine
        sx, sy, sw, sh = self.rect(b)
        cols = range(max(sx, 0), min(sx + sw, f.xc - 1) + 1)
        rows = range(max(sy, 0), min(sy + sh, f.yc - 1) + 1)
        self.links[b] = {}
        if all(not self.open_cell(x, y) for x in cols for y in rows):
            self.anchor[b], self.no_blocks[b], self.complexity[b] = None, False, 0.0
            return
        self.anchor[b] = self.near_moveable(sx, sy, sw, sh)
        self.no_blocks[b] = all(self.open_cell(x, y) for x in cols for y in rows)
        blocked = sum(1 for x in range(max(sx, 0), min(sx + sw, f.xc)) for y in range(max(sy, 0), min(sy + sh, f.yc))
                      if not self.open_cell(x, y))
        self.complexity[b] = f32(f.cell_sqrt * blocked)

    def near_moveable(self, sx, sy, sw, sh):
        f = self.fine
        cx, cy = sx + sw // 2, sy + sh // 2
        xend, yend = sx + sw - 1, sy + sh - 1
        for i in range(0, max(sw // 2 + 1, sh // 2 + 1) + 1):
            for bx in range(cx - i, cx + i + 1):
                if bx < sx or bx > xend:
                    continue
                for by in range(cy - i, cy + i):
                    if by < sy or by > yend:
                        continue
                    if self.open_cell(bx, by):
                        return self.recommend(by * f.xc + bx, sx, sy, xend, yend)
        return None

    def recommend(self, node, min_x, min_y, max_x, max_y):
        f = self.fine
        if len(f.nexts[node]) == len(f.table):
            return node
        x, y = node % f.xc, node // f.xc
        for ox, oy in NEAR:
            nx, ny = x + ox, y + oy
            if min_x <= nx <= max_x and min_y <= ny <= max_y and self.open_cell(nx, ny):
                n = ny * f.xc + nx
                if len(f.nexts[n]) == len(f.table):
                    return n
        return node

    def reset_next(self, b):
        f = self.fine
        a = self.anchor[b]
        if a is None:
            return
        for ox, oy in f.table:
            nb = (b[0] + ox, b[1] + oy)
            if not (0 <= nb[0] < self.bw and 0 <= nb[1] < self.bh) or self.anchor[nb] is None:
                continue
            na = self.anchor[nb]
            if f.area[a] != f.area[na]:
                continue
            pa, pn = f.centre(a), f.centre(na)
            if (self.no_blocks[b] and self.no_blocks[nb]) or not f.touch_map_line(pa[0], pa[1], pn[0], pn[1]):
                path = [f.point(a), f.point(na)]
            else:
                cells = f.search(a, na)
                if len(cells) < 2:
                    continue
                path = f.optimize([f.point(c) for c in cells])
                if not total_distance(path) <= f32(self.full_w + self.full_h):
                    continue
            self.links[b][nb] = (total_distance(path), path)

    def get_g(self, b, target):
        link = self.links[b].get(target)
        if link is not None:
            return f32(link[0] + self.complexity[b])
        d = 0.0
        a, t = self.anchor[b], self.anchor[target]
        if a is not None and t is not None:
            f = self.fine
            w = f32(f.cw * (a % f.xc - t % f.xc))
            h = f32(f.ch * (a // f.xc - t // f.xc))
            d = f32(math.sqrt(f32(f32(w * w) + f32(h * h))))
        return f32(d + self.complexity[b])

    def get_h(self, b, father):
        if b == father or father not in self.links[b]:
            return 0.0
        return f32(self.links[b][father][0] + self.complexity[father])

    def block_of(self, node):
        f = self.fine
        return (trunc(f32(f32(node % f.xc) / f32(self.div))), trunc(f32(f32(node // f.xc) / f32(self.div))))

    def applies(self, s, d):
        sb, db = self.block_of(s), self.block_of(d)
        return (sb != db and self.anchor[sb] is not None and self.anchor[db] is not None
                and (abs(sb[0] - db[0]) >= COARSE_ENABLE_DISTANCE or abs(sb[1] - db[1]) >= COARSE_ENABLE_DISTANCE))

    def find_path(self, sx, sy, dx, dy, s, d, optimize):
        f = self.fine
        sb, db = self.block_of(s), self.block_of(d)
        blocks = best_first(sb, db, lambda b: list(self.links[b]), lambda n, node: node in self.links[n],
                            self.get_g, self.get_h)
        if len(blocks) < 2:
            return NOWAY, []
        kept = blocks[:-1]
        s1 = kept[1] if len(kept) > 1 else blocks[1]
        a1, a2 = self.anchor[s1], self.anchor[kept[-1] if len(kept) > 1 else s1]
        c1, c2 = f.centre(a1), f.centre(a2)
        head = f.chain(sx, sy, c1[0], c1[1], s, a1, optimize)
        if head is None:
            return NOWAY, []
        tail = f.chain(c2[0], c2[1], dx, dy, a2, d, optimize)
        if tail is None:
            return NOWAY, []
        middle = []
        for b, nb in zip(kept[1:], kept[2:]):
            link = self.links[b].get(nb)
            if link is None:
                break
            middle += [[p[0], p[1], p[2], p[3], True] for p in link[1]]
        chain = head + middle + tail
        limit = SPACE_OPTIMIZE_LIMIT_DISTANCE
        if optimize and (not middle or (abs(sb[0] - db[0]) <= limit and abs(sb[1] - db[1]) <= limit)):
            f.optimize(chain)
            # the head's second point may have been dropped; ret is the
            # start point's next either way
        return CROSS, chain[1:]


def cross(ax, ay, bx, by, cx, cy):
    return f32(f32(f32(bx - ax) * f32(cy - ay)) - f32(f32(by - ay) * f32(cx - ax)))


def intersect_line(p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y):
    """Segments meet unless one's ends lie strictly on one side of the
    other's line; touching and collinear segments meet."""
    if f32(cross(q1x, q1y, q2x, q2y, p1x, p1y) * cross(q1x, q1y, q2x, q2y, p2x, p2y)) > 0:
        return False
    if f32(cross(p1x, p1y, p2x, p2y, q1x, q1y) * cross(p1x, p1y, p2x, p2y, q2x, q2y)) > 0:
        return False
    return True


# ---- maps ----


def open_map(w, h):
    return ["." * w for _ in range(h)]


def wall_gap16():
    rows = [list("." * 16) for _ in range(16)]
    for y in range(16):
        if y not in (11, 12):
            rows[y][8] = "#"
    for x in range(2, 7):
        rows[4][x] = "#"
    return ["".join(r) for r in rows]


def corner_cut():
    """A diagonal wall from corner to corner: only corner cutting crosses
    it."""
    rows = [list("." * 10) for _ in range(10)]
    for i in range(10):
        rows[i][9 - i] = "#"
    return ["".join(r) for r in rows]


def checker(cols, rows_):
    """cols x rows_ isolated 2x2 regions, one blocked cell apart."""
    w, h = 3 * cols - 1, 3 * rows_ - 1
    return ["".join("." if x % 3 != 2 and y % 3 != 2 else "#" for x in range(w)) for y in range(h)]


def maze(cells):
    """A maze of cells x cells rooms on the even cells of a
    (2 * cells) square, carved by a depth-first walk with a fixed
    pseudo-random sequence, then a few extra walls knocked out so that
    some places have more than one way."""
    n = 2 * cells
    grid = [["#"] * n for _ in range(n)]
    state = [12345]

    def rnd(k):
        state[0] = (state[0] * 1103515245 + 12345) & 0x7FFFFFFF
        return (state[0] >> 8) % k

    seen = {(0, 0)}
    grid[0][0] = "."
    stack = [(0, 0)]
    while stack:
        x, y = stack[-1]
        options = [(x + ox, y + oy) for ox, oy in ((0, -1), (-1, 0), (1, 0), (0, 1))
                   if 0 <= x + ox < cells and 0 <= y + oy < cells and (x + ox, y + oy) not in seen]
        if not options:
            stack.pop()
            continue
        nx, ny = options[rnd(len(options))]
        grid[2 * ny][2 * nx] = "."
        grid[y + ny][x + nx] = "."
        seen.add((nx, ny))
        stack.append((nx, ny))
    for _ in range(cells * 2):
        x, y = rnd(cells - 1), rnd(cells - 1)
        if rnd(2):
            grid[2 * y][2 * x + 1] = "."
        else:
            grid[2 * y + 1][2 * x] = "."
    return ["".join(r) for r in grid]


def pillars(n, count):
    """An n x n open field with `count` pillars of 1 x 1 to 3 x 2 cells at
    pseudo-random places (they may touch or overlap)."""
    grid = [["."] * n for _ in range(n)]
    state = 777
    for _ in range(count):
        vals = []
        for k in (n, n, 3, 2):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            vals.append((state >> 8) % k)
        x, y, w, h = vals[0], vals[1], vals[2] + 1, vals[3] + 1
        for yy in range(y, min(y + h, n)):
            for xx in range(x, min(x + w, n)):
                grid[yy][xx] = "#"
    for x, y in ((0, 0), (63, 63), (0, 63), (63, 0), (1, 1)):
        grid[y][x] = "."
    return ["".join(r) for r in grid]


def c(cell, size=10):
    """The centre of a cell, in world units."""
    return cell * size + size // 2


# Each query: (sx, sy, dx, dy, neighbours, optimize, space), world units as
# text, so that the files and the C++ parse the same decimals.
def q(sx, sy, dx, dy, neighbours=8, optimize=0, space=0):
    return (str(sx), str(sy), str(dx), str(dy), neighbours, optimize, space)


def both(sx, sy, dx, dy, neighbours=(8, 4), space=0):
    return [q(sx, sy, dx, dy, n, o, space) for n in neighbours for o in (0, 1)]


FIXTURES = [
    ("open8x8", open_map(8, 8), 10, [
        *both(c(0), c(0), c(7), c(7)),
        *both(c(1), c(6), c(6), c(2)),
        *both(12.5, 3.25, 71.75, 44.5),
        *both(c(0), c(3), c(7), c(3)),
        q(c(3), c(3), 38.5, 31.25),            # same cell: Destination
        q(-2.5, -9.75, c(2), c(0)),            # just above and left: column and row 0
        q(-10, c(0), c(2), c(0)),              # a full cell left: off the map
        q(c(2), c(2), c(2), 80),               # the end one row below the map
    ]),
    ("wall_gap16", wall_gap16(), 10, [
        *both(c(2), c(2), c(13), c(2)),
        *both(c(4), c(6), c(4), c(2)),
        *both(c(0), c(15), c(15), c(0)),
        *both(31.5, 64.5, 121.5, 122.5),
        q(c(8), c(2), c(9), c(2)),             # start in the wall: NoWay
        q(c(8), c(3), 88.5, 32.5),             # start and end in one wall cell: NoWay
        # Blocks of 3: the last block column and row reach past the map.
        *both(c(0), c(15), c(15), c(0), space=3),
        *both(c(2), c(2), c(13), c(2), space=3),
        *both(31.5, 64.5, 151.5, 152.5, space=3),
    ]),
    ("corner_cut", corner_cut(), 10, [
        *both(c(0), c(0), c(9), c(9)),         # 8: cuts through the wall; 4: another area
        *both(c(4), c(4), c(5), c(5)),
        *both(c(1), c(6), c(7), c(3)),
        # Blocks of 2, corner to corner: 4 blocks apart.
        *both(c(0), c(0), c(9), c(9), space=2),
        *both(c(0), c(1), c(8), c(9), space=2),
    ]),
    ("checker300", checker(20, 15), 10, [
        # Regions are numbered in row order, 20 a row; region k has its
        # top left cell at (3 * ((k - 1) % 20), 3 * ((k - 1) // 20)).
        q(c(0), c(0), c(48), c(36)),           # region 1 to 257: one area number, no way
        q(c(1), c(0), c(49), c(37), 4),        # the same, four neighbours
        q(c(0), c(0), c(3), c(0)),             # region 1 to 2: areas differ
        q(c(45), c(36), c(46), c(37)),         # region 256 (area 0), inside
        q(c(0), c(0), c(45), c(36)),           # region 1 to 256: 1 against 0
        q(c(0), c(0), c(1), c(1)),
        q(c(49), c(37), c(48), c(36), 8, 1),   # inside region 257
    ]),
    ("maze64", maze(32), 10, [
        *both(c(0), c(0), c(62), c(62)),
        *both(c(62), c(0), c(0), c(62)),
        *both(c(10), c(20), c(40), c(30)),
        q(c(1), c(1), c(0), c(0)),             # start in a pillar: NoWay
        # Blocks of 8 (4 by 4 rooms, some with walls in their middle).
        *both(c(0), c(0), c(62), c(62), space=8),
        *both(c(62), c(0), c(0), c(62), space=8),
        *both(c(10), c(20), c(40), c(30), space=8),
        # Blocks of 4: 4 apart.
        *both(c(2), c(2), c(18), c(4), space=4),
    ]),
    ("pillars64", pillars(64, 300), 10, [
        *both(c(0), c(0), c(63), c(63)),
        # Blocks of 8: cached links go around pillars.
        *both(c(0), c(0), c(63), c(63), space=8),
        *both(c(63), c(0), c(0), c(63), space=8),
        *both(c(1), c(1), c(36), c(5), space=8),  # 4 blocks apart
        # Blocks of 4.
        *both(c(0), c(63), c(63), c(0), space=4),
    ]),
    ("open256", open_map(256, 256), 10, [
        *both(c(0), c(0), c(255), c(255)),
        *both(c(3), c(200), c(250), c(17)),
        # Blocks of 8: 1 and 3 apart, a fine search.
        *both(c(10), c(10), c(30), c(30), space=8),
        # 31 apart: the block search, joints kept with optimize.
        *both(c(0), c(0), c(255), c(255), space=8),
        *both(c(3), c(200), c(250), c(17), space=8),
        # 4 apart: the joined chain is simplified as a whole.
        *both(c(2), c(5), c(36), c(9), space=8),
        # 6 apart: not.
        *both(c(2), c(5), c(50), c(9), space=8),
    ]),
]



def point_text(p):
    return f" {p[0]} {p[1]} {ftext(p[2])} {ftext(p[3])}"


def expected(name, rows, cell, queries):
    lines = [
        f"# Expected paths on {name}.map; written by testdata/gen/zone_paths.py.",
        f"cell {cell} {cell}",
    ]
    finders = {}
    for neighbours in sorted({qq[4] for qq in queries}, reverse=True):
        finder = Finder(rows, cell, cell, neighbours == 8)
        finders[(neighbours == 8, 0)] = finder
        lines.append(f"areas neighbours={neighbours} count={finder.area_count}")
    for query in queries:
        sx, sy, dx, dy, neighbours, optimize, space = query
        lines.append(f"query {sx} {sy} {dx} {dy} neighbours={neighbours} optimize={optimize} space={space}")
        key = (neighbours == 8, space)
        if key not in finders:
            finders[key] = Finder(rows, cell, cell, neighbours == 8, space)
        fx, fy, tx, ty = (f32(float(v)) for v in (sx, sy, dx, dy))
        result, points = finders[key].find_path(fx, fy, tx, ty, optimize == 1)
        lines.append(f"result {result} {len(points)}")
        lines.extend(" " + point_text(p) for p in points)
    return "\n".join(lines) + "\n"


def outputs():
    files = {}
    for name, rows, cell, queries in FIXTURES:
        files[f"{name}.map"] = "\n".join(rows) + "\n"
        files[f"{name}.paths"] = expected(name, rows, cell, queries)
    return files


def main(argv):
    check = "--check" in argv[1:]
    problems = []
    for rel, content in sorted(outputs().items()):
        path = os.path.join(OUT, rel)
        data = content.encode("ascii")
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        problems.append(f"differs: maps/{rel}")
            except FileNotFoundError:
                problems.append(f"missing: maps/{rel}")
        else:
            os.makedirs(OUT, exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
