// Neighbourhoods of both layouts: facings, disks and rings (checked against
// a breadth-first walk), the shared offset-list cache, the in-map and raw
// neighbourhood queries, distances and the checked index-offset steps.

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <set>
#include <thread>
#include <unordered_set>
#include <vector>

#include "map_data/map_basic_data.h"
#include "map_data/tests/support/basic_map_fixture.h"

namespace {

using MapDataTestSupport::MakeBasicMap;
using Force = MapBasicData::ForceEnum;
using Grid = MapBasicData::Vector2Int;
using GridList = MapBasicData::GridList;

// Turns a null list into an empty one, so a lookup that unexpectedly returns null shows up as a
// failed comparison instead of a crash on dereference. The list is copied, which the literal
// comparisons below can afford.
GridList GridsOf(const GridList* list) { return list != nullptr ? *list : GridList{}; }

// The literal lists are compared as vectors, so this test fixes the order of the offsets as well
// as their membership. Code that takes the first match in disk order depends on that order.
TEST(MapGridsTest, DiskAndRingTables) {
  // Around an even column the slanted neighbours lie at row offsets -1 and 0; around an odd
  // column, in the next check, they lie at 0 and +1. The straight up and down entries are the same
  // for both.
  EXPECT_EQ(GridsOf(MapBasicData::GetGridsOutside(1, true, true)),
            (GridList{{0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}}));
  EXPECT_EQ(GridsOf(MapBasicData::GetGridsOutside(1, true, false)),
            (GridList{{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}}));
  // The first four entries are the cells at distance 1 and the other eight are those at distance
  // 2. The ring check further down relies on this split when it starts at begin() + 4.
  const GridList plain2{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 0},  {-2, 0},
                        {0, 2}, {0, -2}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  EXPECT_EQ(GridsOf(MapBasicData::GetGridsOutside(2, false, true)), plain2);
  // This compares pointers, not contents: parity has no effect on the plain layout, so both
  // requests must share one list.
  EXPECT_EQ(MapBasicData::GetGridsOutside(2, false, false), MapBasicData::GetGridsOutside(2, false, true));
  // The staggered disk of radius 2 has 18 cells; taking away the 6 of radius 1 leaves the 12
  // listed here.
  EXPECT_EQ(GridsOf(MapBasicData::GetRoundGrids(2, true, true)),
            (GridList{{0, -2}, {0, 2}, {-1, -2}, {1, -2}, {-1, 1}, {1, 1}, {-2, -1}, {2, -1}, {-2, 0}, {2, 0}, {-2, 1},
                      {2, 1}}));
  EXPECT_EQ(GridsOf(MapBasicData::GetRoundGrids(2, false, true)), (GridList(plain2.begin() + 4, plain2.end())));
  // The centre is not part of a disk, so the staggered count for radius 3 is 6 + 12 + 18 = 36.
  EXPECT_EQ(MapBasicData::GetGridsOutside(3, true, true)->size(), 36u);

  for (const bool staggered : {false, true}) {
    for (const int32_t size : {0, -1}) {
      // A size below 1 yields null rather than an empty list, so a caller must check the size or
      // the pointer before dereferencing.
      EXPECT_EQ(MapBasicData::GetGridsOutside(size, staggered, true), nullptr);
      EXPECT_EQ(MapBasicData::GetRoundGrids(size, staggered, false), nullptr);
    }
    // The ring at distance 1 is the disk of radius 1 itself; repeated
    // calls give the same list.
    EXPECT_EQ(MapBasicData::GetRoundGrids(1, staggered, true), MapBasicData::GetGridsOutside(1, staggered, true));
    EXPECT_EQ(MapBasicData::GetGridsOutside(4, staggered, false), MapBasicData::GetGridsOutside(4, staggered, false));
    EXPECT_EQ(MapBasicData::GetRoundGrids(4, staggered, false), MapBasicData::GetRoundGrids(4, staggered, false));
  }
}

// Distances from a centre of the given parity by stepping through the
// layout's neighbours (the staggered tables go by each cell's own column).
std::map<std::pair<int32_t, int32_t>, int32_t> GridsBreadthFirst(int32_t radius, bool staggered, bool isEven) {
  std::map<std::pair<int32_t, int32_t>, int32_t> dist{{{0, 0}, 0}};
  std::vector<std::pair<int32_t, int32_t>> frontier{{0, 0}};
  for (int32_t d = 1; d <= radius; ++d) {
    std::vector<std::pair<int32_t, int32_t>> next;
    for (const auto& [c, r] : frontier) {
      // Here c is an offset from the centre, not a real column. Adding 1 for an odd centre
      // restores the true parity: with an odd centre, c = 1 gives 2, an even column. The mask also
      // works for negative offsets, where % 2 could give -1.
      const bool even = ((c + (isEven ? 0 : 1)) & 1) == 0;
      std::vector<Grid> steps;
      if (staggered) {
        const auto& table = even ? MapBasicData::OutSideGrids_6_Even : MapBasicData::OutSideGrids_6_Odd;
        steps.assign(table.begin(), table.end());
      } else {
        steps.assign(MapBasicData::OutSideGrids_4.begin(), MapBasicData::OutSideGrids_4.end());
      }
      for (const Grid& s : steps) {
        const std::pair<int32_t, int32_t> cell{c + s.x, r + s.y};
        // emplace refuses a cell that is already known, so the first and therefore shortest
        // distance stays, and no cell is put on the frontier twice.
        if (dist.emplace(cell, d).second) next.push_back(cell);
      }
    }
    frontier = std::move(next);
  }
  return dist;
}

TEST(MapGridsTest, DisksAndRingsMatchABreadthFirstWalk) {
  for (const bool staggered : {false, true}) {
    for (const bool isEven : {true, false}) {
      // One walk out to 7 serves the whole inner loop, because it holds the distances for the
      // smaller radii too. Raising the loop limit means raising this radius with it.
      const auto dist = GridsBreadthFirst(7, staggered, isEven);
      for (int32_t r = 1; r <= 7; ++r) {
        SCOPED_TRACE(::testing::Message() << "staggered " << staggered << " even " << isEven << " r " << r);
        const GridList& disk = *MapBasicData::GetGridsOutside(r, staggered, isEven);
        // Summing the rings gives 3r(r + 1) staggered cells and 2r(r + 1) plain ones; for r = 7
        // that is 168 and 112.
        ASSERT_EQ(disk.size(), static_cast<size_t>((staggered ? 3 : 2) * r * (r + 1)));
        // Ring after ring: each entry's walk distance never falls, and
        // every cell within r appears exactly once.
        std::set<std::pair<int32_t, int32_t>> seen;
        // Starting at 1 instead of 0 makes the check fail if the centre, at distance 0, ever
        // appears in the disk.
        int32_t last = 1;
        for (const Grid& g : disk) {
          const auto it = dist.find({g.x, g.y});
          // This has to be an ASSERT, since the next lines dereference the iterator.
          ASSERT_NE(it, dist.end()) << g.x << "," << g.y;
          EXPECT_GE(it->second, last);
          EXPECT_LE(it->second, r);
          last = it->second;
          EXPECT_TRUE(seen.insert({g.x, g.y}).second) << "repeated " << g.x << "," << g.y;
        }
        int32_t within = 0;
        // The lower bound leaves out the centre, which the walk stores with distance 0 but the
        // disk does not contain.
        for (const auto& [cell, d] : dist) within += (d >= 1 && d <= r) ? 1 : 0;
        // Equal counts complete the proof: the entries are distinct and within r, so if there are
        // as many of them as the walk found, no cell is missing.
        EXPECT_EQ(static_cast<size_t>(within), disk.size());

        const GridList& ring = *MapBasicData::GetRoundGrids(r, staggered, isEven);
        // A ring is the difference of two disks: 3r(r + 1) - 3(r - 1)r = 6r when staggered, and
        // likewise 4r when plain.
        ASSERT_EQ(ring.size(), static_cast<size_t>((staggered ? 6 : 4) * r));
        for (const Grid& g : ring) EXPECT_EQ(dist.at({g.x, g.y}), r) << g.x << "," << g.y;
        // The ring is the disk with the smaller disk's pairs removed.
        GridList rest = disk;
        // For r = 1 the smaller disk would have size 0, for which the lookup returns null, so the
        // loop must be skipped.
        if (r > 1)
          for (const Grid& g : *MapBasicData::GetGridsOutside(r - 1, staggered, isEven))
            MapBasicData::RemoveIntArray(rest, g);
        // Vector equality also shows that the ring keeps the order in which its cells stand in the
        // disk.
        EXPECT_EQ(rest, ring);
      }
    }
  }
}

TEST(MapGridsTest, RemoveIntArrayDropsTheFirstEqualPairOnly) {
  GridList list{{1, 2}, {3, 4}, {1, 2}};
  MapBasicData::RemoveIntArray(list, {1, 2});
  EXPECT_EQ(list, (GridList{{3, 4}, {1, 2}}));
  // Removing a pair that is not present leaves the list as it was.
  MapBasicData::RemoveIntArray(list, {9, 9});
  EXPECT_EQ(list, (GridList{{3, 4}, {1, 2}}));
}

TEST(MapGridsTest, ConcurrentFirstUseGivesOneList) {
  // Sizes no other test asks for: one on the lock-free path, one beyond it.
  for (const int32_t size : {57, 150}) {
    SCOPED_TRACE(size);
    constexpr int kThreads = 8;
    std::vector<const GridList*> disks(kThreads), rings(kThreads);
    // The latch holds the threads until all eight have arrived, so their first requests overlap as
    // closely as possible. Without it the first thread could fill the cache before the others had
    // started.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        // Each thread writes only the slot of its own index, so the result vectors need no lock.
        disks[static_cast<size_t>(t)] = MapBasicData::GetGridsOutside(size, true, false);
        rings[static_cast<size_t>(t)] = MapBasicData::GetRoundGrids(size, true, false);
      });
    }
    // The joins must come before the results are read; they make the threads' writes visible here.
    for (std::thread& t : threads) t.join();
    ASSERT_NE(disks[0], nullptr);
    // For size 57 this is 3 * 57 * 58 = 9918 entries, and for size 150 it is 67950.
    EXPECT_EQ(disks[0]->size(), static_cast<size_t>(3 * size * (size + 1)));
    EXPECT_EQ(rings[0]->size(), static_cast<size_t>(6 * size));
    for (int t = 1; t < kThreads; ++t) {
      // Pointer equality is the point of the test: equal contents in separate lists would still
      // fail.
      EXPECT_EQ(disks[static_cast<size_t>(t)], disks[0]);
      EXPECT_EQ(rings[static_cast<size_t>(t)], rings[0]);
    }
  }
}

TEST(MapGridsTest, FacingOfAnOffset) {
  struct Case {
    int32_t dCol, dRow;
    bool staggered, isEven;
    Force force;
  };
  // The same offset can mean different facings by parity: (-1, 0) is ForceLeftDown from an even
  // column but ForceLeftUp from an odd one. Staggered offsets that are not neighbours give
  // ForceNone. In the plain layout a column offset of -1 or 1 decides alone, so (-1, 5) is still
  // ForceLeft, while (0, 2) matches nothing.
  const Case cases[] = {
      {0, -1, true, true, Force::ForceUp},        {0, 1, true, true, Force::ForceDown},
      {-1, -1, true, true, Force::ForceLeftUp},   {1, -1, true, true, Force::ForceRightUp},
      {1, 0, true, true, Force::ForceRightDown},  {-1, 0, true, true, Force::ForceLeftDown},
      {-1, 0, true, false, Force::ForceLeftUp},   {1, 0, true, false, Force::ForceRightUp},
      {1, 1, true, false, Force::ForceRightDown}, {-1, 1, true, false, Force::ForceLeftDown},
      {1, 1, true, true, Force::ForceNone},       {2, 0, true, true, Force::ForceNone},
      {0, 0, true, true, Force::ForceNone},       {-1, 0, false, true, Force::ForceLeft},
      {1, 0, false, true, Force::ForceRight},     {0, -1, false, true, Force::ForceUp},
      {0, 1, false, false, Force::ForceDown},     {1, 1, false, true, Force::ForceRight},  // columns first
      {-1, 5, false, true, Force::ForceLeft},     {0, 2, false, true, Force::ForceNone},
      {2, 0, false, true, Force::ForceNone},      {0, 0, false, true, Force::ForceNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapBasicData::GetForce(c.dCol, c.dRow, c.staggered, c.isEven), c.force)
        << c.dCol << "," << c.dRow << " staggered " << c.staggered << " even " << c.isEven;
  }
}

TEST(MapGridsTest, BackFacings) {
  struct Case {
    Force force, staggered, plain;
  };
  // Each row gives the input facing, then the result for the staggered and the plain layout. A
  // facing the layout does not move in comes back unchanged, such as ForceLeft when staggered or
  // ForceLeftUp when plain.
  const Case cases[] = {
      {Force::ForceNone, Force::ForceNone, Force::ForceNone},
      {Force::ForceUp, Force::ForceRight, Force::ForceLeft},
      {Force::ForceDown, Force::ForceLeft, Force::ForceRight},
      {Force::ForceLeftUp, Force::ForceRightDown, Force::ForceLeftUp},
      {Force::ForceRightUp, Force::ForceLeftDown, Force::ForceRightUp},
      {Force::ForceRightDown, Force::ForceLeftUp, Force::ForceRightDown},
      {Force::ForceLeftDown, Force::ForceRightUp, Force::ForceLeftDown},
      {Force::ForceLeft, Force::ForceLeft, Force::ForceRight},
      {Force::ForceRight, Force::ForceRight, Force::ForceLeft},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapBasicData::GetBackForce(c.force, true), c.staggered) << static_cast<int>(c.force);
    EXPECT_EQ(MapBasicData::GetBackForce(c.force, false), c.plain) << static_cast<int>(c.force);
  }
}

// Steps from a cell in a facing, then asks for the facing between the two cells and expects the
// same one back. The index form and the column-and-row form of the step must also agree.
TEST(MapGridsTest, OneStepInAFacingAndBack) {
  for (const bool staggered : {false, true}) {
    SCOPED_TRACE(staggered);
    const auto map = MakeBasicMap(10, 8, staggered);
    const std::vector<Force> moving =
        staggered ? std::vector<Force>{Force::ForceUp, Force::ForceDown, Force::ForceLeftUp, Force::ForceRightUp,
                                       Force::ForceRightDown, Force::ForceLeftDown}
                  : std::vector<Force>{Force::ForceUp, Force::ForceDown, Force::ForceLeft, Force::ForceRight};
    // Columns 1 to 8 and rows 1 to 6 leave out the border of the 10 by 8 map, so no step here can
    // leave the map or wrap into another row.
    for (int32_t col = 1; col < 9; ++col) {
      for (int32_t row = 1; row < 7; ++row) {
        const int32_t cell = map->ToIndex(col, row);
        for (const Force f : moving) {
          const int32_t next = map->GetSameForcePoint(cell, f);
          EXPECT_EQ(map->GetForce(cell, next), f) << col << "," << row << " facing " << static_cast<int>(f);
          EXPECT_TRUE(map->IsAdjacent(cell, next));
          const Grid g = MapBasicData::GetForceGrid(col, row, f, staggered);
          EXPECT_EQ(map->ToIndex(g.x, g.y), next);
        }
      }
    }
    // These facings have no step in the given layout. The index form reports that with -1, while
    // the column-and-row form returns the starting cell. Index 23 is column 3, row 2 at width 10.
    const std::vector<Force> still = staggered ? std::vector<Force>{Force::ForceNone, Force::ForceLeft, Force::ForceRight}
                                               : std::vector<Force>{Force::ForceNone, Force::ForceLeftUp,
                                                                    Force::ForceRightDown};
    for (const Force f : still) {
      EXPECT_EQ(map->GetSameForcePoint(23, f), -1);
      EXPECT_EQ(MapBasicData::GetForceGrid(3, 2, f, staggered), (Grid{3, 2}));
    }
  }
}

TEST(MapGridsTest, FacingsAtTheMapEdgeLeaveTheMapUnchecked) {
  struct Case {
    bool staggered;
    int32_t col, row;
    Force force;
    Grid grid;
    int32_t index;
  };
  // The index is simply row * 10 + column, even outside the map: (-1, -1) gives -11 and (9, 8)
  // gives 89, past the last cell, 79. Plain (10, 3) gives 40, which is a real cell, (0, 4), so a
  // range check on the index alone cannot detect the step over the edge.
  const Case cases[] = {
      {true, 0, 0, Force::ForceLeftUp, {-1, -1}, -11},   {true, 0, 0, Force::ForceUp, {0, -1}, -10},
      {true, 9, 3, Force::ForceRightDown, {10, 4}, 50},  // lands on the next row's first cell
      {true, 9, 7, Force::ForceDown, {9, 8}, 89},        {false, 0, 3, Force::ForceLeft, {-1, 3}, 29},
      {false, 9, 3, Force::ForceRight, {10, 3}, 40},     {false, 4, 7, Force::ForceDown, {4, 8}, 84},
  };
  for (const Case& c : cases) {
    const auto map = MakeBasicMap(10, 8, c.staggered);
    EXPECT_EQ(MapBasicData::GetForceGrid(c.col, c.row, c.force, c.staggered), c.grid) << c.col << "," << c.row;
    EXPECT_EQ(map->GetSameForcePoint(map->ToIndex(c.col, c.row), c.force), c.index) << c.col << "," << c.row;
  }
}

TEST(MapGridsTest, Distances) {
  const auto staggered = MakeBasicMap(10, 8, true);
  const auto plain = MakeBasicMap(10, 8, false);
  struct Case {
    const char* name;
    int32_t got, want;
  };
  const auto at = [](const std::shared_ptr<MapBasicData>& m, int32_t col, int32_t row) { return m->ToIndex(col, row); };
  // The staggered pair (4, 5) and (5, 6) is no neighbour pair because column 4 is even, so it
  // costs 1 + 1 = 2; the far pair costs 3 columns plus 4 rows. The negative case fits -1 being
  // column -1, row 0 and -10 being column 0, row -1: the offset (1, -1) is a neighbour step only
  // from an even column. Distance drops the fraction, so the root of 13 becomes 3.
  const Case cases[] = {
      {"staggered neighbour", staggered->GetDistance(at(staggered, 4, 5), at(staggered, 5, 4)), 1},
      {"staggered non-neighbour", staggered->GetDistance(at(staggered, 4, 5), at(staggered, 5, 6)), 2},
      {"staggered odd neighbour", staggered->GetDistance(at(staggered, 5, 5), at(staggered, 6, 6)), 1},
      {"staggered far", staggered->GetDistance(at(staggered, 1, 1), at(staggered, 4, 5)), 7},
      {"negative column counts as even here", staggered->GetDistance(-1, -10), 1},
      {"plain diagonal", plain->GetDistance(at(plain, 4, 5), at(plain, 5, 4)), 2},
      {"plain neighbour", plain->GetDistance(at(plain, 4, 5), at(plain, 4, 4)), 1},
      {"Distance 3-4-5", plain->Distance(at(plain, 0, 0), at(plain, 3, 4)), 5},
      {"Distance truncates", plain->Distance(at(plain, 0, 0), at(plain, 1, 1)), 1},
      {"Distance 2,3", plain->Distance(at(plain, 2, 3), at(plain, 0, 0)), 3},
      {"Distance to itself", plain->Distance(17, 17), 0},
      {"GetManhatonLength", plain->GetManhatonLength(at(plain, 7, 1), at(plain, 2, 6)), 10},
      {"ManhatonLength", MapBasicData::ManhatonLength(3, -2, -1, 4), 10},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(MapGridsTest, InMapNeighbourhoodsDropCellsOutsideTheMap) {
  const auto staggered = MakeBasicMap(10, 8, true);
  const auto plain = MakeBasicMap(10, 8, false);
  // Of the six offsets around (0, 0) only (0, 1) and (1, 0) stay inside, giving 10 and 1 in disk
  // order rather than sorted.
  EXPECT_EQ(MapBasicData::GetAllOutSideGrids(0, 0, 1, *staggered), (std::vector<int32_t>{10, 1}));
  EXPECT_EQ(MapBasicData::GetAllOutSideGrids(9, 7, 1, *plain), (std::vector<int32_t>{78, 69}));
  EXPECT_TRUE(MapBasicData::GetAllOutSideGrids(4, 4, 0, *plain).empty());

  for (const auto& map : {staggered, plain}) {
    // Three corners, where the disk is cut off, and one inner cell whose radius-2 disk fits
    // entirely. Both column parities occur.
    for (const auto& [col, row] : {std::pair{0, 0}, std::pair{9, 0}, std::pair{9, 7}, std::pair{5, 4}}) {
      std::vector<int32_t> want;
      for (const Grid& g : *MapBasicData::GetGridsOutside(2, map->UseStaggered(), (col & 1) == 0))
        if (map->IsInMap(col + g.x, row + g.y)) want.push_back(map->ToIndex(col + g.x, row + g.y));
      EXPECT_EQ(MapBasicData::GetAllOutSideGrids(col, row, 2, *map), want) << col << "," << row;
      // The marker -5 shows that the call appends to the vector and does not clear it first.
      std::vector<int32_t> appended{-5};
      MapBasicData::GetAllOutsideGrids(appended, col, row, 2, *map);
      // From here on want starts with the marker, which is why the set comparison below begins one
      // element later.
      want.insert(want.begin(), -5);
      EXPECT_EQ(appended, want);
      std::unordered_set<int32_t> set, byIndex;
      MapBasicData::SetAllOutsideGridsToHashSet(col, row, 2, *map, set);
      MapBasicData::SetAllOutsideGridsToHashSet(map->ToIndex(col, row), 2, *map, byIndex);
      EXPECT_EQ(set, std::unordered_set<int32_t>(want.begin() + 1, want.end()));
      EXPECT_EQ(byIndex, set);
    }
  }
  std::unordered_set<int32_t> none;
  MapBasicData::SetAllOutsideGridsToHashSet(5, 4, 0, *plain, none);
  EXPECT_TRUE(none.empty());
}

TEST(MapGridsTest, AroundQueries) {
  const auto plain = MakeBasicMap(10, 8, false);
  const auto staggered = MakeBasicMap(10, 8, true);
  const int32_t p = plain->ToIndex(4, 4);
  // At size 0 the centre matches itself, but at size 1 it does not, because the offset lists leave
  // the centre out. IsInAroundPoint and IsAdjacent below do accept the cell itself.
  EXPECT_TRUE(plain->InPointArea(p, p, 0));
  EXPECT_FALSE(plain->InPointArea(p, p, 1));
  EXPECT_TRUE(plain->InPointArea(p, p + 10, 1));
  EXPECT_FALSE(plain->InPointArea(p, p + 11, 1));
  EXPECT_TRUE(plain->InPointArea(p, p + 11, 2));
  EXPECT_FALSE(plain->IsWithinAroundGrids(p, p + 1, 0));
  EXPECT_TRUE(plain->IsWithinAroundGrids(p, p + 1, 1));
  EXPECT_TRUE(plain->IsInAroundPoint(p, p));
  EXPECT_TRUE(plain->IsInAroundPoint(p, p - 10));
  // With p at (4, 4), p - 11 is (3, 3), a diagonal two steps away, so it is outside the default
  // range but inside range 2.
  EXPECT_FALSE(plain->IsInAroundPoint(p, p - 11));
  EXPECT_TRUE(plain->IsInAroundPoint(p, p - 11, 2));
  EXPECT_FALSE(plain->IsInAroundPoint(p, p - 33, 2));
  EXPECT_TRUE(plain->IsAdjacent(p, p));
  EXPECT_FALSE(plain->IsAdjacent(p, p + 11));  // diagonals are no plain neighbours

  // Index comparisons wrap at the edge; column-and-row comparisons do not.
  const int32_t edge = plain->ToIndex(0, 3);
  // Here edge is 30 and edge - 1 is 29, the cell (9, 2) at the far end of the row above. Only the
  // index comparison takes the two for neighbours.
  EXPECT_TRUE(plain->InPointArea(edge, edge - 1, 1));
  EXPECT_FALSE(plain->IsInAroundPoint(edge, edge - 1));
  EXPECT_FALSE(plain->IsAdjacent(edge, edge - 1));

  const int32_t s = staggered->ToIndex(4, 4);  // even column
  EXPECT_TRUE(staggered->IsInAroundPoint(s, staggered->ToIndex(3, 3)));
  EXPECT_FALSE(staggered->IsInAroundPoint(s, staggered->ToIndex(3, 5)));
  // Seen from the odd column 5 the offset (-1, 1) is a neighbour, although the same offset was
  // rejected from the even column 4 just above.
  EXPECT_TRUE(staggered->IsAdjacent(staggered->ToIndex(5, 4), staggered->ToIndex(4, 5)));

  std::vector<int32_t> around;
  // The result is the disk of size 1 followed by the whole disk of size 2, so the four nearest
  // cells appear twice and the vector holds 4 + 12 = 16 entries. A caller that needs distinct
  // cells should use the hash set variant.
  plain->GetAllAroundGrids(p, 2, around);
  std::vector<int32_t> want;
  for (const int32_t size : {1, 2})
    for (const Grid& g : *MapBasicData::GetGridsOutside(size, false, true)) want.push_back(plain->ToIndex(4 + g.x, 4 + g.y));
  EXPECT_EQ(around, want);
  std::vector<int32_t> byCols;
  plain->GetAllAroundGrids(4, 4, 2, byCols);
  EXPECT_EQ(byCols, want);

  std::unordered_set<int32_t> corner;
  plain->GetAllAroundGridsToHashSet(0, 1, corner);  // no range check here
  // Around cell 0 the left and upper neighbours come out as -1 and -10, so the caller has to
  // filter the results before using them as indices.
  EXPECT_EQ(corner, (std::unordered_set<int32_t>{1, -1, 10, -10}));
}

TEST(MapGridsTest, NearestUsableNeighbour) {
  const auto plain = MakeBasicMap(10, 8, false);
  const int32_t source = plain->ToIndex(0, 2);
  // Records the cells the search asks about, in order, so the test can see which candidates were
  // tried and not just which one won.
  std::vector<Grid> asked;
  const auto all = [&asked](int32_t col, int32_t row) {
    asked.push_back({col, row});
    return true;
  };
  // (1, 2) and (0, 3) are both 3 from (2, 3); the first in disk order wins.
  EXPECT_EQ(plain->GetNearestAroundPoint(source, plain->ToIndex(2, 3), all), plain->ToIndex(1, 2));
  // All four neighbours are asked even though the first one is accepted and wins, so the predicate
  // must cope with columns and rows outside the map.
  EXPECT_EQ(asked, (std::vector<Grid>{{1, 2}, {-1, 2}, {0, 3}, {0, 1}}));  // outside cells are asked too
  const auto notRight = [](int32_t col, int32_t) { return col != 1; };
  // With column 1 refused, the tied candidate (0, 3) takes over.
  EXPECT_EQ(plain->GetNearestAroundPoint(source, plain->ToIndex(2, 3), notRight), plain->ToIndex(0, 3));
  EXPECT_EQ(plain->GetNearestAroundPoint(source, plain->ToIndex(0, 0), notRight), plain->ToIndex(0, 1));
  // When the predicate accepts no neighbour the result is -1, and the source cell is not offered
  // as a substitute.
  EXPECT_EQ(plain->GetNearestAroundPoint(source, 0, [](int32_t, int32_t) { return false; }), -1);
}

TEST(MapGridsTest, OffsetStepsNeverWrapIntoAnotherRow) {
  const auto plain = MakeBasicMap(10, 8, false);
  struct Case {
    int32_t col, row, offset, dCol, want;
  };
  // The column step is passed separately because the index alone is ambiguous. From (0, 3), offset
  // 9 means one row down and one column left; 30 + 9 = 39 is a valid index, but column -1 is not,
  // so the step is refused. From (7, 3), two columns right gives 39 and is allowed; from (8, 3) it
  // is not.
  const Case cases[] = {
      {0, 3, -1, -1, -1},  {0, 3, 1, 1, 31},   {9, 3, 1, 1, -1},   {9, 3, -1, -1, 38},
      {9, 3, 11, 1, -1},   {0, 3, 9, -1, -1},  {0, 0, -10, 0, -1}, {4, 7, 10, 0, -1},
      {9, 3, 2, 2, -1},    {8, 3, 2, 2, -1},   {7, 3, 2, 2, 39},   {1, 3, -2, -2, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plain->OffsetStep(plain->ToIndex(c.col, c.row), c.offset, c.dCol), c.want)
        << c.col << "," << c.row << " + " << c.offset;
  // The starting cell is checked as well: -1 + 1 = 0 and 80 - 1 = 79 would both land on real
  // cells, yet both steps are refused.
  EXPECT_EQ(plain->OffsetStep(-1, 1, 1), -1);
  EXPECT_EQ(plain->OffsetStep(80, -1, -1), -1);

  // Every table entry with its column step, from every cell: the step
  // lands where the column and row offsets say, or nowhere.
  const auto sweep = [](const MapBasicData& map, auto tableOf, auto colsOf, size_t n) {
    const int32_t w = map.MaxCols();
    for (int32_t cell = 0; cell < map.TotalCells(); ++cell) {
      const int32_t col = map.Col(cell), row = map.Row(cell);
      // The callables return by value; binding the results to const references keeps them alive
      // for the inner loop.
      const auto& table = tableOf((col & 1) == 0);
      const auto& cols = colsOf((col & 1) == 0);
      for (size_t i = 0; i < n; ++i) {
        // Recovers the row step from the index offset: at width 10, offset 9 with column step -1
        // gives (9 + 1) / 10 = 1. Integer division drops any remainder, so the next line checks
        // that the parts add up again.
        const int32_t dRow = (table[i] - cols[i]) / w;
        ASSERT_EQ(cols[i] + dRow * w, table[i]) << "entry " << i;
        const int32_t want = map.IsInMap(col + cols[i], row + dRow) ? map.ToIndex(col + cols[i], row + dRow) : -1;
        ASSERT_EQ(map.OffsetStep(cell, table[i], cols[i]), want) << "cell " << cell << " entry " << i;
      }
    }
  };
  // One even and one odd width, so the last column is odd in one map (9) and even in the other
  // (12), and both staggered tables meet the right edge.
  for (const int32_t width : {10, 13}) {
    const auto s = MakeBasicMap(width, 9, true);
    sweep(*s, [&](bool even) { return even ? s->OutsideGridIndex_12_Even : s->OutsideGridIndex_12_Odd; },
          [](bool even) { return MapBasicData::OutsideGridCol_12(even); }, 12);
    const auto p = MakeBasicMap(width, 9, false);
    // The plain tables do not depend on parity, so these callables ignore their argument.
    sweep(*p, [&](bool) { return p->OutsideGridIndex_16; }, [](bool) { return MapBasicData::OutsideGridCol_16(); },
          16);
    sweep(*p, [&](bool) { return p->OutsideGridIndex_4; }, [](bool) { return MapBasicData::OutsideGridCol_4(); }, 4);
  }

  // The first six far-table entries are the neighbour tables' offsets.
  const auto s = MakeBasicMap(10, 8, true);
  for (const bool even : {true, false}) {
    const auto& table = even ? s->OutsideGridIndex_12_Even : s->OutsideGridIndex_12_Odd;
    const auto& pairs = even ? MapBasicData::OutSideGrids_6_Even : MapBasicData::OutSideGrids_6_Odd;
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(MapBasicData::OutsideGridCol_12(even)[i], pairs[i].x);
      // The index table is the pair flattened at width 10, so (1, -1) becomes -9. Entries are
      // matched by position, so the two tables must keep the same order.
      EXPECT_EQ(table[i], pairs[i].x + pairs[i].y * 10);
    }
  }
}

}  // namespace
