// The grid path finder on generated maps: random fields, rooms and long
// walls, both neighbour modes, with and without the coarse search, with
// terrain writes between the queries. Every answer (paths cell by cell
// and their float positions, areas, line tests, slides, free-cell
// searches) is folded into one digest per map and mode; the table holds
// the digests of the finder as it stood when its search state was moved
// into flat arrays, so that any change of rule shows here.
// Set TOLVANE_PRINT_GOLDEN=1 to print the table. Every draw is sequenced
// on its own line: argument order differs between compilers.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Helper {
namespace {

using Result = AstarManhattan::FindPathResult;

// A small generator of our own, so the maps never depend on a library.
class Lcg {
 public:
  explicit Lcg(uint64_t seed) : mState(seed * 6364136223846793005ull + 1442695040888963407ull) {}
  uint32_t Next() {
    mState = mState * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(mState >> 33);
  }
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint64_t mState;
};

class Digest {
 public:
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      mHash ^= (v >> (8 * i)) & 0xFF;
      mHash *= 1099511628211ull;
    }
  }
  void AddFloat(float f) { Add(std::bit_cast<uint32_t>(f)); }
  uint64_t Value() const { return mHash; }

 private:
  uint64_t mHash = 14695981039346656037ull;
};

struct GoldenMap {
  const char* name;
  int32_t w, h, cellW, cellH;
  int kind;  // 0 random field, 1 rooms, 2 open with long walls
  uint64_t seed;
};

std::vector<std::string> Generate(const GoldenMap& spec) {
  Lcg rng(spec.seed);
  std::vector<std::string> rows(static_cast<size_t>(spec.h), std::string(static_cast<size_t>(spec.w), '.'));
  const auto set = [&](int32_t x, int32_t y, char c) {
    if (x >= 0 && y >= 0 && x < spec.w && y < spec.h) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
  };
  if (spec.kind == 0) {
    for (int32_t y = 0; y < spec.h; ++y)
      for (int32_t x = 0; x < spec.w; ++x)
        if (rng.Below(100) < 28) set(x, y, '#');
  } else if (spec.kind == 1) {
    for (int32_t y = 0; y < spec.h; y += 8)
      for (int32_t x = 0; x < spec.w; ++x) set(x, y, '#');
    for (int32_t x = 0; x < spec.w; x += 10)
      for (int32_t y = 0; y < spec.h; ++y) set(x, y, '#');
    for (int32_t k = 0; k < spec.w * spec.h / 30; ++k) {
      const int32_t y = rng.Below(spec.h);
      const int32_t x = rng.Below(spec.w);
      set(x, y, '.');
    }
  } else {
    for (int32_t k = 0; k < 12; ++k) {
      const int32_t x = rng.Below(spec.w), y = rng.Below(spec.h), len = 5 + rng.Below(spec.w / 2);
      const bool across = rng.Below(2) == 0;
      for (int32_t i = 0; i < len; ++i) set(across ? x + i : x, across ? y : y + i, '#');
    }
  }
  return rows;
}

// Runs the whole script of one map and mode and returns its digest.
uint64_t RunScript(const GoldenMap& spec, bool inclined, int32_t space) {
  const std::vector<std::string> rows = Generate(spec);
  auto finder = AstarManhattan::Create(
      CommonLang::New<ZoneManhattanMap>(testing::TerrainOf(rows, spec.cellW, spec.cellH), nullptr), inclined, space);
  Lcg rng(spec.seed * 31 + (inclined ? 7 : 3) + static_cast<uint64_t>(space));
  Digest d;
  const float tw = finder->TotalWidth(), th = finder->TotalHeight();
  // Points a little beyond the map too, to meet the out-of-map answers.
  const auto coord = [&](float total) {
    return static_cast<float>(rng.Below(static_cast<int32_t>(total) * 8 + 40) - 20) / 8.0f;
  };
  d.Add(static_cast<uint64_t>(finder->AreaCount()));
  for (int32_t q = 0; q < 90; ++q) {
    if (q % 15 == 14) {
      // Terrain writes: a block of walls, an opening, single cells.
      const int32_t bx = rng.Below(spec.w), by = rng.Below(spec.h);
      const int32_t value = rng.Below(2) == 0 ? '#' : 0;
      const int32_t bh = 1 + rng.Below(4);
      const int32_t bw = 1 + rng.Below(4);
      finder->FillTerrainByBlock(bx, by, bw, bh, value);
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t cell = rng.Below(3) == 0 ? 0 : '#';
        const int32_t y = rng.Below(spec.h);
        const int32_t x = rng.Below(spec.w);
        d.Add(finder->TryFillTerrain(x, y, cell));
      }
      d.Add(static_cast<uint64_t>(finder->AreaCount()));
    }
    const float sx = coord(tw), sy = coord(th), dx = coord(tw), dy = coord(th);
    CommonLang::Ref<AstarManhattan::MWayPoint> ret;
    const Result r = finder->findPath(sx, sy, dx, dy, ret, q % 3 != 0);
    d.Add(static_cast<uint64_t>(r));
    int32_t n = 0;
    for (auto* p = ret.get(); p != nullptr && n < 1000000; p = p->Next(), ++n) {
      d.Add(static_cast<uint64_t>(p->BX()) << 32 | static_cast<uint32_t>(p->BY()));
      d.AddFloat(p->PosX());
      d.AddFloat(p->PosY());
      d.Add(p->IsCenter());
    }
    d.Add(static_cast<uint64_t>(n));

    d.Add(finder->TouchMapLine(sx, sy, dx, dy));
    float tx = 0, ty = 0, td = 0;
    d.Add(finder->GetLineTouchPoint(sx, sy, dx, dy, tx, ty, td));
    d.AddFloat(tx);
    d.AddFloat(ty);
    d.AddFloat(td);
    float mx = sx, my = sy;
    d.Add(static_cast<uint64_t>(finder->TryMoveToMapBorder(mx, my, dx - sx, dy - sy)));
    d.AddFloat(mx);
    d.AddFloat(my);
    const int32_t ny = rng.Below(spec.h);
    const int32_t nx = rng.Below(spec.w);
    const auto* near = finder->FindNearMoveableNodeByBlock(nx, ny, 4, 4, q % 2 == 0);
    d.Add(near == nullptr ? 0xFFFFFFFFu : (static_cast<uint64_t>(near->BX()) << 16 | near->BY()));
    const auto* cell = finder->GetMapNodeByPos(sx, sy);
    d.Add(cell == nullptr ? 0xFFFu : (static_cast<uint64_t>(cell->AreaValue()) << 8 | cell->Blocked()));
  }
  finder->Dispose();
  return d.Value();
}

const GoldenMap kGoldenMaps[] = {
    {"field48x40", 48, 40, 10, 10, 0, 1},
    {"field33x70", 33, 70, 7, 13, 0, 2},
    {"rooms96x64", 96, 64, 10, 10, 1, 3},
    {"walls100x100", 100, 100, 10, 10, 2, 4},
};

struct Golden {
  const char* map;
  bool inclined;
  int32_t space;
  uint64_t digest;
};

const Golden kGolden[] = {
#include "zone/tests/astar_manhattan_golden.inc"
};

TEST(AstarManhattanGoldenTest, GeneratedMapsGiveTheRecordedAnswers) {
  const bool print = std::getenv("TOLVANE_PRINT_GOLDEN") != nullptr;
  size_t k = 0;
  for (const GoldenMap& spec : kGoldenMaps) {
    for (bool inclined : {true, false}) {
      for (int32_t space : {0, 3, 8}) {
        const uint64_t got = RunScript(spec, inclined, space);
        if (print) {
          std::printf("    {\"%s\", %s, %d, 0x%016llxull},\n", spec.name, inclined ? "true" : "false", space,
                      static_cast<unsigned long long>(got));
          continue;
        }
        ASSERT_LT(k, std::size(kGolden));
        const Golden& g = kGolden[k++];
        SCOPED_TRACE(std::string(spec.name) + (inclined ? " 8" : " 4") + " space " + std::to_string(space));
        EXPECT_EQ(std::string(g.map), spec.name);
        EXPECT_EQ(g.inclined, inclined);
        EXPECT_EQ(g.space, space);
        EXPECT_EQ(got, g.digest);
      }
    }
  }
  if (!print) {
    EXPECT_EQ(k, std::size(kGolden));
  }
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
