// Grid path finding: AstarManhattan::findPath (fine search, with and
// without simplification, and with the coarse block search) on the open
// 256 x 256 fixture map, the 64 x 64 maze and the 64 x 64 field of
// pillars, beside a textbook A*
// (binary heap, 8 neighbours, octile distance, re-scoring on a cheaper way)
// over the same grids as the yardstick. Items are paths.
// BM_AStarOpenMapMemory measures what the finder holds on a large open map
// (built, and after searches) with a heap that counts live bytes.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <queue>
#include <stdexcept>
#include <string>
#include <vector>

#include "zone/data/zone_info.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_manhattan_map.h"

// Live bytes of the global heap (operator new and delete). GCC cannot see
// that the replaced pair matches malloc and free once inlined, and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
std::atomic<int64_t> gLiveBytes{0};

void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  gLiveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  gLiveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using CommonAI::Zone::ZoneInfo;
using CommonAI::Zone::Helper::AstarManhattan;
using CommonAI::Zone::Helper::ZoneManhattanMap;

constexpr int32_t kCell = 10;

struct Grid {
  std::vector<std::string> rows;
  int32_t w = 0, h = 0;
  bool Open(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < w && y < h && rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.';
  }
};

struct Query {
  int32_t sx, sy, dx, dy;
};

const char* const kMaps[] = {"open256", "maze64", "pillars64"};

const Grid& LoadGrid(int64_t index) {
  static Grid grids[3];
  Grid& g = grids[index];
  if (g.rows.empty()) {
    const std::string path = std::string(TOLVANE_TESTDATA) + "/zone/maps/" + kMaps[index] + ".map";
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) g.rows.push_back(line);
    if (g.rows.empty()) throw std::runtime_error("cannot read " + path);
    g.h = static_cast<int32_t>(g.rows.size());
    g.w = static_cast<int32_t>(g.rows[0].size());
  }
  return g;
}

// Long searches across each map, between open cells.
std::vector<Query> Queries(int64_t index) {
  if (index == 0) return {{0, 0, 255, 255}, {3, 200, 250, 17}, {255, 0, 0, 128}, {10, 10, 200, 40}};
  if (index == 1) return {{0, 0, 62, 62}, {62, 0, 0, 62}, {10, 20, 40, 30}, {0, 62, 62, 0}};
  return {{0, 0, 63, 63}, {63, 0, 0, 63}, {1, 1, 36, 5}, {0, 63, 63, 0}};
}

CommonLang::Ref<AstarManhattan> MakeFinder(const Grid& g, int32_t space) {
  auto info = CommonLang::New<ZoneInfo>(g.w, g.h, kCell, kCell);
  for (int32_t y = 0; y < g.h; ++y)
    for (int32_t x = 0; x < g.w; ++x) info->mTerrainMatrix->At(x, y) = g.Open(x, y) ? 0 : 1;
  return AstarManhattan::Create(CommonLang::New<ZoneManhattanMap>(info, nullptr), true, space);
}

float Centre(int32_t b) { return static_cast<float>(b * kCell + kCell / 2); }

// Args: map index, coarse block size (0: none), optimize. No coarse
// search on the maze: its block graph falls apart (links longer than a
// block's width plus height are not cached) and the searches answer NoWay.
void BM_AStarManhattan(benchmark::State& state) {
  const Grid& g = LoadGrid(state.range(0));
  auto finder = MakeFinder(g, static_cast<int32_t>(state.range(1)));
  const bool optimize = state.range(2) != 0;
  const auto queries = Queries(state.range(0));
  int64_t points = 0;
  for (auto _ : state) {
    for (const Query& q : queries) {
      CommonLang::Ref<AstarManhattan::MWayPoint> ret;
      const auto r = finder->findPath(Centre(q.sx), Centre(q.sy), Centre(q.dx), Centre(q.dy), ret, optimize);
      if (r != AstarManhattan::FindPathResult::Cross) state.SkipWithError("no path");
      points += ret ? ret->count() : 0;
      benchmark::DoNotOptimize(ret);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
  state.counters["points/path"] =
      static_cast<double>(points) / static_cast<double>(state.iterations() * static_cast<int64_t>(queries.size()));
  state.SetLabel(kMaps[state.range(0)]);
  finder->Dispose();
}
BENCHMARK(BM_AStarManhattan)
    ->ArgNames({"map", "space", "optimize"})
    ->Args({0, 0, 0})
    ->Args({0, 0, 1})
    ->Args({0, 8, 1})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({2, 0, 1})
    ->Args({2, 8, 1});

// An open `side` x `side` map: the bytes the finder holds once built and
// after its searches (the terrain matrix itself, which the zone holds
// anyway, is not counted). Each iteration searches corner to corner; with
// `wall`, also around a wall across the map, which opens most of its cells
// (too slow on the largest map for a smoke run). Items are searches.
void BM_AStarOpenMapMemory(benchmark::State& state) {
  const auto side = static_cast<int32_t>(state.range(0));
  const bool wall = state.range(1) != 0;
  auto info = CommonLang::New<ZoneInfo>(side, side, kCell, kCell);
  auto terrain = CommonLang::New<ZoneManhattanMap>(info, nullptr);
  const int64_t before = gLiveBytes.load();
  auto finder = AstarManhattan::Create(terrain, true, 0);
  const int64_t built = gLiveBytes.load() - before;
  if (wall) finder->FillTerrainByBlock(side / 2, 0, 1, side - 2, 1);
  const float far = static_cast<float>(side * kCell - kCell / 2);
  std::vector<float> targets{far};
  if (wall) targets.push_back(static_cast<float>(kCell / 2));
  int64_t held = 0;
  for (auto _ : state) {
    for (const float dy : targets) {
      CommonLang::Ref<AstarManhattan::MWayPoint> ret;
      if (finder->findPath(Centre(0), Centre(0), far, dy, ret, true) != AstarManhattan::FindPathResult::Cross)
        state.SkipWithError("no path");
      held = std::max(held, gLiveBytes.load() - before);
      benchmark::DoNotOptimize(ret);
    }
  }
  const double cells = static_cast<double>(side) * side;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(targets.size()));
  state.counters["built_MB"] = static_cast<double>(built) / 1e6;
  state.counters["held_MB"] = static_cast<double>(held) / 1e6;
  state.counters["bytes/cell"] = static_cast<double>(held) / cells;
  state.counters["nodes_made"] = finder->MadeNodeCount();
  finder->Dispose();
}
BENCHMARK(BM_AStarOpenMapMemory)
    ->ArgNames({"side", "wall"})
    ->Args({1024, 1})
    ->Args({4096, 0})
    ->Unit(benchmark::kMillisecond);

// The yardstick: textbook A* with a binary heap, 8 neighbours (corner
// cutting allowed, as in the finder), steps of 1 and sqrt 2, the octile
// distance as heuristic, stale heap entries skipped.
class TextbookAStar {
 public:
  explicit TextbookAStar(const Grid& g) : mGrid(g), mG(Size()), mParent(Size()), mClosed(Size()) {}

  // Returns the number of cells on the path, 0 when there is none.
  int32_t Find(const Query& q) {
    std::fill(mG.begin(), mG.end(), INFINITY);
    std::fill(mClosed.begin(), mClosed.end(), 0);
    struct Entry {
      float f;
      int32_t cell;
      bool operator>(const Entry& o) const { return f > o.f; }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int32_t w = mGrid.w;
    const int32_t start = q.sy * w + q.sx, goal = q.dy * w + q.dx;
    const auto heuristic = [&](int32_t c) {
      const float ax = std::fabs(static_cast<float>(c % w - q.dx));
      const float ay = std::fabs(static_cast<float>(c / w - q.dy));
      return std::fmax(ax, ay) + (kSqrt2 - 1.0f) * std::fmin(ax, ay);
    };
    mG[static_cast<size_t>(start)] = 0;
    mParent[static_cast<size_t>(start)] = start;
    open.push({heuristic(start), start});
    while (!open.empty()) {
      const int32_t c = open.top().cell;
      open.pop();
      if (mClosed[static_cast<size_t>(c)]) continue;
      mClosed[static_cast<size_t>(c)] = 1;
      if (c == goal) {
        int32_t n = 1;
        for (int32_t p = c; p != start; p = mParent[static_cast<size_t>(p)]) ++n;
        return n;
      }
      const int32_t cx = c % w, cy = c / w;
      for (const auto& o : AstarManhattan::near_table_inclined) {
        const int32_t nx = cx + o.dx, ny = cy + o.dy;
        if (!mGrid.Open(nx, ny)) continue;
        const int32_t n = ny * w + nx;
        const float g = mG[static_cast<size_t>(c)] + (o.dx != 0 && o.dy != 0 ? kSqrt2 : 1.0f);
        if (g < mG[static_cast<size_t>(n)]) {
          mG[static_cast<size_t>(n)] = g;
          mParent[static_cast<size_t>(n)] = c;
          open.push({g + heuristic(n), n});
        }
      }
    }
    return 0;
  }

 private:
  static constexpr float kSqrt2 = 1.41421354f;
  size_t Size() const { return static_cast<size_t>(mGrid.w) * static_cast<size_t>(mGrid.h); }

  const Grid& mGrid;
  std::vector<float> mG;
  std::vector<int32_t> mParent;
  std::vector<uint8_t> mClosed;
};

void BM_TextbookAStar(benchmark::State& state) {
  const Grid& g = LoadGrid(state.range(0));
  TextbookAStar astar(g);
  const auto queries = Queries(state.range(0));
  int64_t cells = 0;
  for (auto _ : state) {
    for (const Query& q : queries) {
      const int32_t n = astar.Find(q);
      if (n == 0) state.SkipWithError("no path");
      cells += n;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
  state.counters["cells/path"] =
      static_cast<double>(cells) / static_cast<double>(state.iterations() * static_cast<int64_t>(queries.size()));
  state.SetLabel(kMaps[state.range(0)]);
}
BENCHMARK(BM_TextbookAStar)->ArgName("map")->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
