/*
 * Builds way point chains by hand on small character maps, runs optimizePathInner on the first
 * point and checks which points stay linked. Chain turns a list of cells and optional positions
 * into linked points and holds a reference to each. The optimizer relinks them in place, and Kept
 * then walks the links from the first point and reports the survivors as indexes into that list.
 * No path search runs, so a result rests only on the map, the neighbour mode and the points.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/tests/ascii_finders.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Helper {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using MWayPoint = AstarManhattan::MWayPoint;

using testing::FinderOf;

struct Point {
  int32_t bx;
  int32_t by;
  // In world units, and independent of the cell: a point on cell (3, 3) may be put at (20, 20),
  // which lets two cells share one position.
  std::optional<std::pair<float, float>> pos;  // none: the cell centre
};

// Builds the chain of `points` and keeps every point, so a test can look at
// the ones that were dropped.
std::vector<Ref<MWayPoint>> Chain(AstarManhattan& m, const std::vector<Point>& points) {
  std::vector<Ref<MWayPoint>> chain;
  for (const Point& p : points) {
    AstarManhattan::MMapNode* node = m.GetMapNode(p.bx, p.by);
    EXPECT_NE(node, nullptr) << p.bx << "," << p.by;
    auto w = New<MWayPoint>(CommonLang::RefOf(node));
    if (p.pos) w->SetPos(p.pos->first, p.pos->second);
    // Link before the move below, which leaves w empty.
    if (!chain.empty()) chain.back()->LinkNext(w);
    chain.push_back(std::move(w));
  }
  return chain;
}

// The indexes (into `chain`) of the points still linked from the first.
std::vector<int> Kept(const std::vector<Ref<MWayPoint>>& chain) {
  std::vector<int> kept;
  // Matches by address, since two points may share both cell and position. The list must not be
  // empty.
  for (MWayPoint* p = chain.front().get(); p != nullptr; p = p->Next())
    for (size_t i = 0; i < chain.size(); ++i)
      if (chain[i].get() == p) kept.push_back(static_cast<int>(i));
  return kept;
}

const std::vector<std::string> kOpen = {
    "......", "......", "......", "......", "......", "......",
};

struct OptimizeCase {
  const char* name;
  bool inclined;
  // Indexed as rows[by][bx], so the wall in ".#...." as row 4 is cell (1, 4).
  std::vector<std::string> rows;
  std::vector<Point> points;
  std::vector<int> kept;
};

TEST(AstarManhattanOptimizeTest, DropsPointsByTheRules) {
  // Several cases share a map and differ in one input, so that one rule decides: with the wall at
  // (1, 4), the centred middle point goes, but moved to (15, 36) it stays. In the two-pass case
  // the line from (0, 2) to (4, 0) meets the wall at (3, 1), so point 1 stays at first; point 2
  // goes because (2, 4) and (4, 4) share a row; then (0, 2) to (4, 4) is clear and point 1 goes
  // too.
  const OptimizeCase cases[] = {
      {"centres in one column are dropped without a line test",
       true,
       {"......", "......", "......", "......", ".#....", "......"},
       {{1, 1, {}}, {1, 3, {}}, {1, 5, {}}},
       {0, 2}},
      {"centres in one row likewise (4-neighbour too)",
       false,
       {"......", "......", "....#.", "......", "......", "......"},
       {{1, 2, {}}, {3, 2, {}}, {5, 2, {}}},
       {0, 2}},
      {"a moved middle point needs the line test",
       true,
       {"......", "......", "......", "......", ".#....", "......"},
       {{1, 1, {}}, {1, 3, {{15.f, 36.f}}}, {1, 5, {}}},
       {0, 1, 2}},
      {"8-neighbour: a diagonal triple goes past a blocked corner",
       true,
       {".#....", "......", "......", "......", "......", "......"},
       {{0, 0, {}}, {1, 1, {}}, {2, 2, {}}},
       {0, 2}},
      {"8-neighbour: the middle cell plays no part in the diagonal rule",
       true,
       {"......", ".#....", "......", "......", "......", "......"},
       {{0, 0, {}}, {3, 0, {}}, {2, 2, {}}},
       {0, 2}},
      {"4-neighbour: a diagonal triple stays when the line touches",
       false,
       {".#....", "......", "......", "......", "......", "......"},
       {{0, 0, {}}, {1, 1, {}}, {2, 2, {}}},
       {0, 1, 2}},
      {"4-neighbour: a diagonal triple goes on open ground",
       false,
       kOpen,
       {{0, 0, {}}, {1, 1, {}}, {2, 2, {}}},
       {0, 2}},
      {"equal positions merge even off centre and behind a wall",
       true,
       {"......", "......", "..#...", "......", "......", "......"},
       {{1, 1, {{12.f, 13.f}}}, {1, 1, {{12.f, 13.f}}}, {4, 4, {}}},
       {0, 2}},
      {"equal positions on different cells merge; the last point can go",
       true,
       {"..#...", "......", "......", "......", "......", "......"},
       {{0, 0, {}}, {2, 2, {{20.f, 20.f}}}, {3, 3, {{20.f, 20.f}}}},
       {0, 1}},
      {"a later drop opens an earlier skip on the next pass",
       true,
       {"......", "...#..", "......", "......", "......", "......"},
       {{0, 2, {}}, {2, 4, {}}, {4, 0, {}}, {4, 4, {}}},
       {0, 3}},
      {"a touching line keeps the point",
       true,
       {"......", "......", "..#...", "......", "......", "......"},
       {{0, 0, {{3.f, 4.f}}}, {4, 0, {}}, {4, 4, {{41.f, 44.f}}}},
       {0, 1, 2}},
  };
  for (const OptimizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = FinderOf(c.rows, c.inclined);
    const auto chain = Chain(*m, c.points);
    m->optimizePathInner(chain.front().get());
    EXPECT_EQ(Kept(chain), c.kept);
  }
}

TEST(AstarManhattanOptimizeTest, DroppedPointsAreCutLoose) {
  auto m = FinderOf(kOpen, true);
  // Two neighbouring points must go: the first shares a row with both its neighbours, the second
  // needs a clear line from (0, 0) to (3, 1).
  const auto chain = Chain(*m, {{0, 0, {}}, {1, 0, {}}, {2, 0, {}}, {3, 1, {}}});
  m->optimizePathInner(chain.front().get());
  ASSERT_EQ(Kept(chain), (std::vector<int>{0, 3}));
  for (int i : {1, 2}) {
    EXPECT_EQ(chain[i]->next(), nullptr) << i;
    EXPECT_EQ(chain[i]->prev(), nullptr) << i;
  }
  // The back link must skip both dropped points as well.
  EXPECT_EQ(chain[3]->prev(), chain[0].get());
}

TEST(AstarManhattanOptimizeTest, LeavesShortChainsAndNullAlone) {
  auto m = FinderOf(kOpen, true);
  m->optimizePathInner(nullptr);
  const auto one = Chain(*m, {{2, 2, {}}});
  m->optimizePathInner(one.front().get());
  EXPECT_EQ(Kept(one), (std::vector<int>{0}));
  // Open ground on a diagonal, yet both stay: with distinct positions and no middle point there is
  // nothing to drop.
  const auto two = Chain(*m, {{2, 2, {}}, {5, 5, {}}});
  m->optimizePathInner(two.front().get());
  EXPECT_EQ(Kept(two), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
