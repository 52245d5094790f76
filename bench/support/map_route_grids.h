#pragma once

// The generated grids of the map route benchmark: a flat blocked-cell
// array with a start and a final cell, drawn from a fixed seed so every
// run searches the same maps. Kinds: open, a fifth of the cells blocked,
// a maze (corridors on odd rows and columns, carved depth first) and open
// with the final cell walled in by a thick square ring.

#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

enum class MapRouteGridKind { Open, Blocked20, Maze, WalledIn };

struct MapRouteGrid {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> blocked;  // one a cell, col + row x width
  int32_t start = 0;
  int32_t final = 0;

  bool Blocked(int32_t col, int32_t row) const {
    return blocked[static_cast<size_t>(col + row * width)] != 0;
  }
};

struct MapRouteRandom {
  uint64_t s;
  explicit MapRouteRandom(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(s >> 33);
  }
};

inline const char* MapRouteGridName(MapRouteGridKind kind) {
  switch (kind) {
    case MapRouteGridKind::Open: return "open";
    case MapRouteGridKind::Blocked20: return "blocked20";
    case MapRouteGridKind::Maze: return "maze";
    case MapRouteGridKind::WalledIn: return "walled_in";
  }
  return "?";
}

// A `size` x `size` grid, start near the top-left corner, final near the
// bottom-right one (the maze's last room; for an even size the maze leaves
// its last row and column blocked).
inline MapRouteGrid MakeMapRouteGrid(MapRouteGridKind kind, int32_t size, uint64_t seed) {
  MapRouteGrid g;
  g.width = size;
  g.height = size;
  g.blocked.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
  g.start = 1 + size;
  g.final = (size - 2) + (size - 2) * size;
  if (kind == MapRouteGridKind::Blocked20) {
    MapRouteRandom random(seed);
    for (uint8_t& b : g.blocked) b = random.Next() % 5 == 0 ? 1 : 0;
  } else if (kind == MapRouteGridKind::Maze) {
    MapRouteRandom random(seed);
    for (uint8_t& b : g.blocked) b = 1;
    const int32_t rooms = (size - 1) / 2;  // room (i, j) sits at (2i+1, 2j+1)
    std::vector<uint8_t> seen(static_cast<size_t>(rooms) * static_cast<size_t>(rooms), 0);
    std::vector<std::pair<int32_t, int32_t>> stack{{0, 0}};
    seen[0] = 1;
    g.blocked[static_cast<size_t>(1 + size)] = 0;
    const int32_t di[4] = {1, -1, 0, 0};
    const int32_t dj[4] = {0, 0, 1, -1};
    while (!stack.empty()) {
      const auto [i, j] = stack.back();
      int32_t next[4];
      int32_t count = 0;
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t ni = i + di[k];
        const int32_t nj = j + dj[k];
        if (ni >= 0 && ni < rooms && nj >= 0 && nj < rooms && seen[static_cast<size_t>(ni + nj * rooms)] == 0)
          next[count++] = k;
      }
      if (count == 0) {
        stack.pop_back();
        continue;
      }
      const int32_t k = next[random.Next() % static_cast<uint32_t>(count)];
      const int32_t ni = i + di[k];
      const int32_t nj = j + dj[k];
      seen[static_cast<size_t>(ni + nj * rooms)] = 1;
      g.blocked[static_cast<size_t>((2 * i + 1 + di[k]) + (2 * j + 1 + dj[k]) * size)] = 0;
      g.blocked[static_cast<size_t>((2 * ni + 1) + (2 * nj + 1) * size)] = 0;
      stack.emplace_back(ni, nj);
    }
    g.final = (2 * rooms - 1) + (2 * rooms - 1) * size;
  } else if (kind == MapRouteGridKind::WalledIn) {
    const int32_t fc = size - 8;
    const int32_t fr = size - 8;
    for (int32_t r = fr - 3; r <= fr + 3; ++r)
      for (int32_t c = fc - 3; c <= fc + 3; ++c)
        if (c != fc || r != fr) g.blocked[static_cast<size_t>(c + r * size)] = 1;
    g.final = fc + fr * size;
  }
  g.blocked[static_cast<size_t>(g.start)] = 0;
  g.blocked[static_cast<size_t>(g.final)] = 0;
  return g;
}

}  // namespace bench
