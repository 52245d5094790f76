#include "zone/space/astar_manhattan_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zone/space/zone_manhattan_map.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Helper {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using MWayPoint = AstarManhattan::MWayPoint;
using MSpaceNode = AstarManhattan::MSpaceAStar::MSpaceNode;
using FindPathResult = AstarManhattan::FindPathResult;

constexpr int32_t kWall = '#';  // no brush: blocks

// Cells are 10 world units.
Ref<AstarManhattan> Finder(const std::vector<std::string>& rows, int32_t div, bool inclined = true) {
  auto map = New<ZoneManhattanMap>(testing::TerrainOf(rows), nullptr);
  return AstarManhattan::Create(map, inclined, div);
}

std::vector<std::string> Open(int32_t w, int32_t h) { return std::vector<std::string>(h, std::string(w, '.')); }

MSpaceNode* Block(const AstarManhattan& m, int32_t cx, int32_t cy) {
  return static_cast<MSpaceNode*>(m.GetSpaceMapNode(cx, cy));
}

float Centre(int32_t cell) { return static_cast<float>(cell) * 10 + 5; }

struct Pos {
  float x;
  float y;
  bool operator==(const Pos&) const = default;
};

std::vector<Pos> Positions(MWayPoint* p) {
  std::vector<Pos> list;
  for (; p != nullptr; p = p->Next()) list.push_back({p->PosX(), p->PosY()});
  return list;
}

int CountDuplicates(const std::vector<Pos>& list) {
  int n = 0;
  for (size_t i = 1; i < list.size(); ++i) n += list[i] == list[i - 1] ? 1 : 0;
  return n;
}

TEST(AstarManhattanSpaceTest, BlockSizeOneTestsTwoByTwoCells) {
  auto m = Finder({"..#", "..."}, 1);
  auto& space = *m->SpaceAstar();
  EXPECT_EQ(space.TotalNodeCount(), 6);
  struct Expect {
    int32_t cx, cy;
    bool no_blocks, no_cross, anchor;
    float complexity;
  };
  const Expect expects[] = {
      {0, 0, true, false, true, 0},               // (0..1, 0..1) all open
      {1, 0, false, false, true, 0},              // reaches the wall at (2, 0); its own cell is open
      {2, 0, false, false, false, m->CellSqrt()},  // own cell blocked, (2, 1) open
      {2, 1, true, false, true, 0},               // clamped to its own cell
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(::testing::Message() << e.cx << "," << e.cy);
    MSpaceNode* b = Block(*m, e.cx, e.cy);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->NoBlocks(), e.no_blocks);
    EXPECT_EQ(b->NoCross(), e.no_cross);
    EXPECT_EQ(b->AnchorNode() != nullptr, e.anchor);
    if (e.anchor) {
      EXPECT_EQ(b->AnchorNode(), m->GetMapNode(e.cx, e.cy));
    }
    EXPECT_FLOAT_EQ(b->Complexity(), e.complexity);
  }
  EXPECT_EQ(Block(*m, 2, 0)->NextLinkCount(), 0);
  EXPECT_EQ(Block(*m, 3, 0), nullptr);
}

TEST(AstarManhattanSpaceTest, OpenCellsOnlyInTheExtraColumnGiveNoAnchor) {
  auto m = Finder({"###.##", "###.##", "###.##", "...###", "######", "######"}, 3);
  MSpaceNode* corner = Block(*m, 0, 0);
  EXPECT_FALSE(corner->NoCross());  // column 3 and row 3 are open
  EXPECT_FALSE(corner->NoBlocks());
  EXPECT_EQ(corner->AnchorNode(), nullptr);
  EXPECT_EQ(corner->NextLinkCount(), 0);
  EXPECT_FLOAT_EQ(corner->Complexity(), m->CellSqrt() * 9);

  MSpaceNode* closed = Block(*m, 1, 1);
  EXPECT_TRUE(closed->NoCross());
  EXPECT_EQ(closed->AnchorNode(), nullptr);
  EXPECT_FLOAT_EQ(closed->Complexity(), 0);

  for (auto [cx, cy] : {std::pair{1, 0}, std::pair{0, 1}}) {
    MSpaceNode* b = Block(*m, cx, cy);
    ASSERT_NE(b->AnchorNode(), nullptr) << cx << "," << cy;
    EXPECT_FALSE(b->TestCross(*corner));
    EXPECT_FALSE(b->TestCross(*closed));
  }
}

struct LinkCase {
  const char* name;
  std::vector<std::pair<int, int>> walls;
  bool linked;
  bool direct;
};

// Blocks of 4 cells: the anchors of blocks (0, 0) and (1, 0) are cells
// (1, 1) and (5, 1); a link's detour may be 80 world units long.
TEST(AstarManhattanSpaceTest, LinksNeighbourAnchorsDirectlyOrByShortDetours) {
  std::vector<std::pair<int, int>> column, full;
  for (int y = 0; y < 8; ++y) (y < 7 ? column : full).push_back({3, y});
  full.insert(full.begin(), column.begin(), column.end());
  const LinkCase cases[] = {
      {"open ground", {}, true, true},
      {"a wall on the line", {{3, 1}}, true, false},
      {"a detour longer than the block", column, false, false},
      {"another area", full, false, false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto rows = Open(8, 8);
    for (auto [x, y] : c.walls) rows[y][x] = '#';
    auto m = Finder(rows, 4);
    MSpaceNode* a = Block(*m, 0, 0);
    MSpaceNode* b = Block(*m, 1, 0);
    ASSERT_EQ(a->AnchorNode(), m->GetMapNode(1, 1));
    ASSERT_EQ(b->AnchorNode(), m->GetMapNode(5, 1));
    const MSpaceNode::NextInfo* link = a->FindNextLink(*b);
    ASSERT_EQ(link != nullptr, c.linked);
    EXPECT_EQ(b->FindNextLink(*a) != nullptr, c.linked);
    if (!link) continue;
    EXPECT_EQ(link->path.get(), a->GetNextLink(*b).get());
    EXPECT_EQ(link->path->Node(), a->AnchorNode());
    EXPECT_EQ(link->path->Tail()->Node(), b->AnchorNode());
    EXPECT_EQ(link->path->count() == 2, c.direct);
    EXPECT_FLOAT_EQ(link->distance, link->path->GetTotalDistance());
    EXPECT_LE(link->distance, 80.f);
    if (!c.direct) {
      EXPECT_GT(link->distance, 40.f);
    }
  }
}

TEST(AstarManhattanSpaceTest, LinksFollowTheFinderNeighbourTable) {
  for (bool inclined : {true, false}) {
    SCOPED_TRACE(inclined);
    auto m = Finder(Open(9, 9), 3, inclined);
    std::vector<MSpaceNode*> expect;
    for (auto [dx, dy] : AstarManhattan::GetNearTables(inclined)) expect.push_back(Block(*m, 1 + dx, 1 + dy));
    EXPECT_EQ(Block(*m, 1, 1)->NextsSpaceNode(), expect);
  }
}

// Step costs: GetG scores the step toward the goal, GetH the step from the
// father, each with the complexity of a different block.
TEST(AstarManhattanSpaceTest, CostsUseLinkDistancesAndComplexities) {
  auto rows = Open(12, 3);
  rows[2][4] = '#';  // block (1, 0) gets one blocked cell
  auto m = Finder(rows, 3);
  MSpaceNode* b0 = Block(*m, 0, 0);
  MSpaceNode* b1 = Block(*m, 1, 0);
  MSpaceNode* b3 = Block(*m, 3, 0);
  ASSERT_FLOAT_EQ(b1->Complexity(), m->CellSqrt());
  ASSERT_NE(b1->FindNextLink(*b0), nullptr);
  ASSERT_EQ(b1->FindNextLink(*b3), nullptr);
  const float d10 = b1->FindNextLink(*b0)->distance;
  const float d01 = b0->FindNextLink(*b1)->distance;

  EXPECT_FLOAT_EQ(b1->GetH(*b1), 0);
  EXPECT_FLOAT_EQ(b1->GetH(*b3), 0);
  EXPECT_FLOAT_EQ(b0->GetH(*b1), d01 + b1->Complexity());
  EXPECT_FLOAT_EQ(b1->GetH(*b0), d10 + 0);
  EXPECT_FLOAT_EQ(b1->GetG(*b0), d10 + b1->Complexity());
  const auto* a1 = b1->AnchorNode();
  const auto* a3 = b3->AnchorNode();
  const float dx = 10.f * static_cast<float>(a1->BX() - a3->BX());
  const float dy = 10.f * static_cast<float>(a1->BY() - a3->BY());
  EXPECT_FLOAT_EQ(b1->GetG(*b3), std::sqrt(dx * dx + dy * dy) + b1->Complexity());
  EXPECT_TRUE(b1->TestCross(*b0));
  EXPECT_FALSE(b1->TestCross(*b3));
}

struct DistanceCase {
  int32_t cx, cy;  // the end block; the start is in block (0, 0)
  bool coarse;
};

TEST(AstarManhattanSpaceTest, TakesTheCoarseSearchFromFourBlocksApart) {
  const DistanceCase cases[] = {
      {3, 3, false}, {3, 0, false}, {4, 0, true}, {0, 4, true}, {4, 2, true}, {6, 6, true},
  };
  for (const DistanceCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cx << "," << c.cy);
    auto m = Finder(Open(16, 16), 2);
    const float dx = Centre(2 * c.cx + 1) + 1, dy = Centre(2 * c.cy + 1) + 2;
    Ref<MWayPoint> ret;
    ASSERT_EQ(m->findPath(Centre(0), Centre(1), dx, dy, ret, false), FindPathResult::Cross);
    // A coarse search links the blocks' own way points into a chain.
    EXPECT_EQ(Block(*m, 0, 0)->WayPoint()->next() != nullptr, c.coarse);
    ASSERT_NE(ret, nullptr);
    EXPECT_EQ(Positions(ret.get()).back(), (Pos{dx, dy}));
  }
}

// Start in block 0, end in block `d`, on a strip two cells high.
struct StripRun {
  Ref<AstarManhattan> m;
  FindPathResult result;
  std::vector<Pos> path;
};
StripRun RunStrip(int32_t d, bool optimize, int32_t enable = 4, int32_t limit = 4) {
  StripRun run{Finder(Open(16, 2), 2), FindPathResult::NoWay, {}};
  run.m->SpaceDivEnableDistance(enable);
  run.m->SpaceOptimizePathLimitDistance(limit);
  Ref<MWayPoint> ret;
  run.result = run.m->findPath(3, 13, Centre(2 * d) + 2, 14, ret, optimize);
  run.path = Positions(ret.get());
  return run;
}

TEST(AstarManhattanSpaceTest, SixBlocksApartKeepsTheJointsUnsimplified) {
  const StripRun run = RunStrip(6, true);
  ASSERT_EQ(run.result, FindPathResult::Cross);
  EXPECT_EQ(run.path.back(), (Pos{Centre(12) + 2, 14}));
  // The head, the five cached hops and the tail meet at equal points.
  EXPECT_EQ(CountDuplicates(run.path), 5);
  // The path passes the anchors of blocks 1 .. 5, not those of 0 and 6.
  for (int32_t cx = 0; cx <= 6; ++cx) {
    const auto* a = Block(*run.m, cx, 0)->AnchorNode();
    const bool on = std::find(run.path.begin(), run.path.end(), Pos{a->PosX(), a->PosY()}) != run.path.end();
    EXPECT_EQ(on, cx >= 1 && cx <= 5) << cx;
  }
  // Head and tail are simplified on their own: the path starts at block
  // 1's anchor.
  const auto* a1 = Block(*run.m, 1, 0)->AnchorNode();
  EXPECT_EQ(run.path.front(), (Pos{a1->PosX(), a1->PosY()}));
}

TEST(AstarManhattanSpaceTest, FourBlocksApartSimplifiesTheWholePath) {
  const StripRun optimized = RunStrip(4, true);
  ASSERT_EQ(optimized.result, FindPathResult::Cross);
  EXPECT_EQ(optimized.path, (std::vector<Pos>{{Centre(8) + 2, 14}}));  // straight to the end

  // Unsimplified, each piece ends (or starts) with its exact point on top
  // of the anchor centre, and the pieces meet at equal points.
  const StripRun raw = RunStrip(4, false);
  ASSERT_EQ(raw.result, FindPathResult::Cross);
  EXPECT_EQ(CountDuplicates(raw.path), 5);
  EXPECT_EQ(raw.path.back(), (Pos{Centre(8) + 2, 14}));
}

// Kept as specified: the only passage runs through a block whose anchor
// sits in a closed pocket, so the block graph has no chain and the search
// answers NoWay although a fine path exists.
TEST(AstarManhattanSpaceTest, ThresholdsFollowTheFinderSettings) {
  // Six apart with the whole-path limit raised to 6: simplified to the end.
  EXPECT_EQ(RunStrip(6, true, 4, 6).path, (std::vector<Pos>{{Centre(12) + 2, 14}}));
  // Coarse from 2 apart; without a middle piece the whole path is
  // simplified.
  const StripRun two = RunStrip(2, true, 2, 4);
  EXPECT_NE(Block(*two.m, 0, 0)->WayPoint()->next(), nullptr);
  EXPECT_EQ(two.path, (std::vector<Pos>{{Centre(4) + 2, 14}}));
  EXPECT_EQ(RunStrip(2, true, 3, 4).path.size(), 1u);  // fine only, straight
  // Values below 2 are ignored.
  const StripRun low = RunStrip(3, true, 1, 1);
  EXPECT_EQ(low.m->SpaceDivEnableDistance(), 4);
  EXPECT_EQ(Block(*low.m, 0, 0)->WayPoint()->next(), nullptr);
}

TEST(AstarManhattanSpaceTest, NoBlockChainIsNoWayEvenWithAFinePath) {
  auto m = Finder({"........####............", "........#.##............", "........####............",
                   "........................"},
                  4);
  MSpaceNode* pocket = Block(*m, 2, 0);
  ASSERT_EQ(pocket->AnchorNode(), m->GetMapNode(9, 1));
  EXPECT_EQ(pocket->NextLinkCount(), 0);
  EXPECT_FALSE(Block(*m, 1, 0)->TestCross(*pocket));
  Ref<MWayPoint> ret;
  EXPECT_EQ(m->findPath(Centre(1), Centre(1), Centre(17), Centre(1), ret, true), FindPathResult::NoWay);
  EXPECT_EQ(ret, nullptr);
  // Three blocks apart the fine search alone finds the passage.
  EXPECT_EQ(m->findPath(Centre(1), Centre(1), Centre(13), Centre(1), ret, true), FindPathResult::Cross);
}

// Every cached path, as (block, neighbour) → (first point, length). The
// points are held, so a rebuilt path can never reuse an old address.
using PathMap = std::map<std::pair<const MSpaceNode*, const MapNode*>, std::pair<Ref<MWayPoint>, int32_t>>;
PathMap CachedPaths(AstarManhattan& m) {
  PathMap paths;
  m.SpaceAstar()->SpaceMap().ForEachNodes([&](MSpaceNode& b) {
    for (MSpaceNode* n : b.NextsSpaceNode()) {
      const auto& p = b.FindNextLink(*n)->path;
      paths[{&b, n}] = {p, p->count()};
    }
  });
  return paths;
}

TEST(AstarManhattanSpaceTest, SearchesLeaveTheCachedPathsAlone) {
  auto m = Finder(Open(16, 16), 2);
  const auto before = CachedPaths(*m);
  ASSERT_FALSE(before.empty());
  std::vector<Pos> first;
  for (int i = 0; i < 3; ++i) {
    for (bool optimize : {false, true}) {
      Ref<MWayPoint> ret;
      ASSERT_EQ(m->findPath(Centre(1), Centre(1), Centre(14), Centre(12), ret, optimize), FindPathResult::Cross);
      ASSERT_EQ(m->findPath(Centre(14), Centre(12), Centre(1), Centre(1), ret, optimize), FindPathResult::Cross);
      if (i == 0 && !optimize) first = Positions(ret.get());
      if (!optimize) {
        EXPECT_EQ(Positions(ret.get()), first);  // the shared block points are relinked cleanly
      }
    }
  }
  EXPECT_EQ(CachedPaths(*m), before);
  m->SpaceAstar()->SpaceMap().ForEachNodes([](MSpaceNode& b) {
    for (MSpaceNode* n : b.NextsSpaceNode()) EXPECT_EQ(b.FindNextLink(*n)->path->Tail()->next(), nullptr);
  });
}

TEST(AstarManhattanSpaceTest, TerrainChangeRebuildsItsBlockAndNeighboursAtTheNextSearch) {
  auto m = Finder(Open(15, 15), 3);  // 5 × 5 blocks
  const auto before = CachedPaths(*m);
  MSpaceNode* changed = Block(*m, 2, 2);
  auto* anchor = changed->AnchorNode();
  ASSERT_TRUE(m->TryFillTerrain(anchor->BX(), anchor->BY(), kWall));
  EXPECT_EQ(m->SpaceAstar()->DirtyCount(), 1);
  EXPECT_EQ(changed->AnchorNode(), anchor);  // nothing moves before the next search
  EXPECT_EQ(CachedPaths(*m), before);

  Ref<MWayPoint> ret;
  ASSERT_EQ(m->findPath(Centre(0), Centre(0), Centre(1), Centre(0), ret, false), FindPathResult::Cross);
  EXPECT_EQ(m->SpaceAstar()->DirtyCount(), 0);
  EXPECT_NE(changed->AnchorNode(), anchor);
  EXPECT_FALSE(changed->AnchorNode()->Blocked());
  const auto after = CachedPaths(*m);
  auto rebuilt = [](const MSpaceNode* b) { return b->CX() >= 1 && b->CX() <= 3 && b->CY() >= 1 && b->CY() <= 3; };
  // Blocks outside the change's neighbourhood keep every path, also those
  // toward the rebuilt neighbours; rebuilt blocks have only new paths (the
  // wall makes the greedy detour between (2, 1) and (2, 2) too long to keep).
  for (const auto& [key, value] : before) {
    if (rebuilt(key.first)) continue;
    auto now = after.find(key);
    ASSERT_NE(now, after.end());
    EXPECT_EQ(now->second.first, value.first) << key.first->CX() << "," << key.first->CY();
  }
  int kept = 0;
  for (const auto& [key, value] : after) {
    if (!rebuilt(key.first)) continue;
    auto old = before.find(key);
    kept += old != before.end() && old->second.first == value.first ? 1 : 0;
  }
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(before.size() - after.size(), 2u);
  EXPECT_EQ(Block(*m, 2, 1)->FindNextLink(*changed), nullptr);
  EXPECT_EQ(changed->FindNextLink(*Block(*m, 2, 1)), nullptr);
}

TEST(AstarManhattanSpaceTest, FinderReleasesBlocksAndPathsWithOrWithoutDispose) {
  for (bool dispose : {false, true}) {
    SCOPED_TRACE(dispose);
    std::weak_ptr<MSpaceNode> block;
    std::weak_ptr<WayPoint> blockPoint;
    std::weak_ptr<MWayPoint> cached;
    std::weak_ptr<AstarManhattan::MSpaceAStar> space;
    Ref<MWayPoint> ret;
    {
      auto m = Finder(Open(16, 16), 2);
      for (auto [x, y] : {std::pair{14, 12}, std::pair{1, 14}, std::pair{14, 1}}) {
        ASSERT_EQ(m->findPath(Centre(1), Centre(1), Centre(x), Centre(y), ret, false), FindPathResult::Cross);
      }
      MSpaceNode* b = Block(*m, 1, 1);
      block = CommonLang::RefOf(b);
      blockPoint = b->WayPoint();
      cached = b->FindNextLink(*b->NextsSpaceNode().front())->path;
      space = m->SpaceAstar();
      if (dispose) m->Dispose();
    }
    EXPECT_TRUE(block.expired());
    EXPECT_TRUE(blockPoint.expired());
    EXPECT_TRUE(cached.expired());
    EXPECT_TRUE(space.expired());
    EXPECT_GT(ret->count(), 1);  // a returned path outlives its finder
  }
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
