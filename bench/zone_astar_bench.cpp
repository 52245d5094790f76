// Grid path finding: AstarManhattan::findPath (fine search, with and
// without simplification, and with the coarse block search) on the open
// 256 x 256 fixture map, the 64 x 64 maze and the 64 x 64 field of
// pillars, beside its yardsticks in bench/support/zone_path_yardsticks.h:
// an exact flat-array replica of the finder's rules and a textbook A*.
// Each iteration runs the case's searches on all three; the time shown is
// the finder's, and the counters give x_replica and x_textbook, finder
// time over yardstick time. At start the replica's way points are checked
// against the finder's for every case timed; the binary stops at the first
// difference. Items are paths.
// BM_AStarOpenMapMemory measures what the finder holds on a large open map
// (built, and after searches) with a heap that counts live bytes.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/zone_path_yardsticks.h"
#include "zone/data/zone_info.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_manhattan_map.h"
#include "tolvane_paths.h"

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

using bench::PathGrid;
using bench::TextbookAStar;
using bench::ZonePathReplica;
using CommonAI::Zone::ZoneInfo;
using CommonAI::Zone::Helper::AstarManhattan;
using CommonAI::Zone::Helper::ZoneManhattanMap;
using Clock = std::chrono::steady_clock;

constexpr int32_t kCell = 10;

struct Query {
  int32_t sx, sy, dx, dy;
};

const char* const kMaps[] = {"open256", "maze64", "pillars64"};

const PathGrid& LoadGrid(int64_t index) {
  static PathGrid grids[3];
  PathGrid& g = grids[index];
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

// The timed cases: map index, coarse block size (0: none), optimize. No
// coarse search on the maze: its block graph falls apart (links longer
// than a block's width plus height are not cached) and the searches
// answer NoWay.
struct Case {
  int32_t map, space, optimize;
};
constexpr Case kCases[] = {{0, 0, 0}, {0, 0, 1}, {0, 8, 1}, {1, 0, 0},
                           {1, 0, 1}, {2, 0, 1}, {2, 8, 1}};

CommonLang::Ref<AstarManhattan> MakeFinder(const PathGrid& g, int32_t space) {
  auto info = CommonLang::New<ZoneInfo>(g.w, g.h, kCell, kCell);
  for (int32_t y = 0; y < g.h; ++y)
    for (int32_t x = 0; x < g.w; ++x) info->mTerrainMatrix->At(x, y) = g.Open(x, y) ? 0 : 1;
  return AstarManhattan::Create(CommonLang::New<ZoneManhattanMap>(info, nullptr), true, space);
}

float Centre(int32_t b) { return static_cast<float>(b * kCell + kCell / 2); }

std::vector<ZonePathReplica::Point> FinderPoints(
    const CommonLang::Ref<AstarManhattan::MWayPoint>& ret) {
  std::vector<ZonePathReplica::Point> points;
  for (auto* p = ret.get(); p != nullptr; p = p->Next())
    points.push_back({p->BX(), p->BY(), p->PosX(), p->PosY(), p->IsCenter()});
  return points;
}

std::string Text(const std::vector<ZonePathReplica::Point>& points) {
  std::string text;
  for (const auto& p : points) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " %d,%d=%.9g,%.9g%s", p.bx, p.by, static_cast<double>(p.x),
                  static_cast<double>(p.y), p.centre ? "" : "*");
    text += buf;
  }
  return text;
}

bool Same(const std::vector<ZonePathReplica::Point>& a,
          const std::vector<ZonePathReplica::Point>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
    return p.bx == q.bx && p.by == q.by && p.x == q.x && p.y == q.y && p.centre == q.centre;
  });
}

// Stops the binary unless the replica answers every timed search as the
// finder does, result and way points alike.
void CheckReplica() {
  for (const Case& c : kCases) {
    const PathGrid& g = LoadGrid(c.map);
    auto finder = MakeFinder(g, c.space);
    ZonePathReplica replica(g, kCell, kCell, true, c.space);
    std::vector<ZonePathReplica::Point> mine;
    for (const Query& q : Queries(c.map)) {
      CommonLang::Ref<AstarManhattan::MWayPoint> ret;
      const float sx = Centre(q.sx), sy = Centre(q.sy), dx = Centre(q.dx), dy = Centre(q.dy);
      const auto want = finder->findPath(sx, sy, dx, dy, ret, c.optimize != 0);
      const auto got = replica.FindPath(sx, sy, dx, dy, c.optimize != 0, mine);
      const auto theirs = FinderPoints(ret);
      if (static_cast<int>(got) != static_cast<int>(want) || !Same(mine, theirs)) {
        std::fprintf(
            stderr,
            "zone_astar_bench: the replica's path differs from the finder's on %s, space %d, "
            "optimize %d, from %d,%d to %d,%d\n  finder  (result %d):%s\n  replica (result "
            "%d):%s\n",
            kMaps[c.map], c.space, c.optimize, q.sx, q.sy, q.dx, q.dy, static_cast<int>(want),
            Text(theirs).c_str(), static_cast<int>(got), Text(mine).c_str());
        std::abort();
      }
    }
    finder->Dispose();
  }
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Args: map index, coarse block size, optimize (one of kCases).
void BM_AStarManhattan(benchmark::State& state) {
  const PathGrid& g = LoadGrid(state.range(0));
  const auto space = static_cast<int32_t>(state.range(1));
  const bool optimize = state.range(2) != 0;
  auto finder = MakeFinder(g, space);
  ZonePathReplica replica(g, kCell, kCell, true, space);
  TextbookAStar textbook(g);
  const auto queries = Queries(state.range(0));
  std::vector<ZonePathReplica::Point> points;
  Clock::duration finderTime{}, replicaTime{}, textbookTime{};
  int64_t pointCount = 0;  // the same for the finder (checked at start)
  for (const Query& q : queries) {
    replica.FindPath(Centre(q.sx), Centre(q.sy), Centre(q.dx), Centre(q.dy), optimize, points);
    pointCount += static_cast<int64_t>(points.size());
  }
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const Query& q : queries) {
      CommonLang::Ref<AstarManhattan::MWayPoint> ret;
      const auto r = finder->findPath(Centre(q.sx), Centre(q.sy), Centre(q.dx), Centre(q.dy), ret, optimize);
      if (r != AstarManhattan::FindPathResult::Cross) state.SkipWithError("no path");
      benchmark::DoNotOptimize(ret);
    }
    const auto t1 = Clock::now();
    for (const Query& q : queries) {
      replica.FindPath(Centre(q.sx), Centre(q.sy), Centre(q.dx), Centre(q.dy), optimize, points);
      benchmark::DoNotOptimize(points.data());
    }
    const auto t2 = Clock::now();
    for (const Query& q : queries) {
      if (textbook.Find(q.sx, q.sy, q.dx, q.dy) == 0) state.SkipWithError("no textbook path");
    }
    const auto t3 = Clock::now();
    state.SetIterationTime(Seconds(t1 - t0));
    finderTime += t1 - t0;
    replicaTime += t2 - t1;
    textbookTime += t3 - t2;
  }
  const auto paths = static_cast<double>(state.iterations() * static_cast<int64_t>(queries.size()));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
  state.counters["points/path"] =
      static_cast<double>(pointCount) / static_cast<double>(queries.size());
  state.counters["replica_us"] = Seconds(replicaTime) * 1e6 / paths;
  state.counters["textbook_us"] = Seconds(textbookTime) * 1e6 / paths;
  state.counters["x_replica"] = Seconds(finderTime) / Seconds(replicaTime);
  state.counters["x_textbook"] = Seconds(finderTime) / Seconds(textbookTime);
  state.SetLabel(kMaps[state.range(0)]);
  finder->Dispose();
}
BENCHMARK(BM_AStarManhattan)
    ->ArgNames({"map", "space", "optimize"})
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (const Case& c : kCases) b->Args({c.map, c.space, c.optimize});
    })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CheckReplica();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
