// The home's logic grid: conversions and positions, blocking, rings, the
// nearest reachable cell and the free-cell searches with their draws.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "home/home_map_block_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "game_utils/c_vector.h"
#include "home/testing/home_fixtures.h"
#include "map_data/map_basic_data.h"

namespace {

using HomeTesting::DrawTwin;
using HomeTesting::MakeAsciiHome;
using HomeTesting::RecordingHome;
using HomeTesting::Rows;
using Force = MapBasicData::ForceEnum;

Rows GridOpenRows(int32_t width, int32_t height) { return Rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.')); }

// HomeMapBlockComp keeps the logic sizes in statics that follow the map in use, so they are reset
// before and after each test, lest one test's width shift the indexes of the next.
class GridBlockTest : public ::testing::Test {
 protected:
  GridBlockTest() { HomeMapBlockComp::ResetStaticsForTests(); }
  ~GridBlockTest() override { HomeMapBlockComp::ResetStaticsForTests(); }
  // Replaces the home, so a test may call it again for a second map. The grid pointer belongs to
  // that home and is renewed with it; cell indexes worked out for a map of another width no longer
  // fit.
  void Make(const Rows& rows) {
    home = MakeAsciiHome(rows);
    grid = home->HomeBlockComp();
  }
  // Gives the inside indexes of the blocked logic cells in one map cell. They run row by row from
  // 0 at the top left over 4 in the middle to 8 at the bottom right.
  std::set<int32_t> BlockedInside(int32_t mapGrid) const {
    std::set<int32_t> blocked;
    for (int32_t i = 0; i < 9; ++i)
      if (grid->IsLogicBlockByLogicGrid(grid->MapToLogic(mapGrid, i))) blocked.insert(i);
    return blocked;
  }
  std::unique_ptr<RecordingHome> home;
  HomeMapBlockComp* grid = nullptr;
};

TEST_F(GridBlockTest, ConversionsOnATenWideMap) {
  Make(GridOpenRows(10, 6));
  EXPECT_EQ(HomeMapBlockComp::LogicSize, 3);
  EXPECT_EQ(HomeMapBlockComp::LogicMaxCol, 30);
  EXPECT_EQ(HomeMapBlockComp::LogicMaxRow, 18);
  struct Row {
    const char* what;
    int32_t got, want;
  };
  // With 30 logic columns, map cell 11 is column 1, row 1, and its top left logic cell is 3 + 3 *
  // 30 = 93. Inside index 5 lies one row down and two columns right: 93 + 30 + 2. Logic cell 95 is
  // column 5, row 3, so its distance from 0 is 5 + 3 = 8. Cell 93 does not belong to map cell 0,
  // hence the -1.
  const Row rows[] = {
      {"MapToMiddleLogic(0)", grid->MapToMiddleLogic(0), 31},
      {"MapToLTLogic(11)", grid->MapToLTLogic(11), 93},
      {"LogicToMap(31)", grid->LogicToMap(31), 0},
      {"IndexOfInMapGrid(31)", grid->IndexOfInMapGrid(31), 4},
      {"IndexOfInMapGrid(0, 93)", grid->IndexOfInMapGrid(0, 93), -1},
      {"MapToLogic(11, 5)", grid->MapToLogic(11, 5), 93 + 30 + 2},
      {"LogicCol(95)", HomeMapBlockComp::LogicCol(95), 5},
      {"LogicRow(95)", HomeMapBlockComp::LogicRow(95), 3},
      {"GetDistance(0, 95)", HomeMapBlockComp::GetDistance(0, 95), 8},
      {"LogicModel[8]", HomeMapBlockComp::LogicGridModel[8], 2 + 2 * 30},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
}

TEST_F(GridBlockTest, PositionsAndTheirInverseOnEveryCell) {
  Make(GridOpenRows(10, 6));
  const MapBasicData& basic = *home->GetMapBasicData();
  // The middle logic cell sits on its map cell; z adds the inside index.
  const auto middle = grid->LogicPos3(grid->MapToMiddleLogic(11));
  EXPECT_FLOAT_EQ(middle.x, basic.PosX(11));
  EXPECT_FLOAT_EQ(middle.y, basic.PosY(11));
  // The middle cell has inside index 4, so z is -20004 / 100000, about -0.2. Cells of one map cell
  // thus differ slightly in depth.
  EXPECT_FLOAT_EQ(middle.z, (-20000.0f - 4) / 100000);
  // A logic index with no inside place: -999 and the float maximum.
  const auto none = grid->LogicPos3(-1);
  EXPECT_EQ(none.x, -999);
  EXPECT_EQ(none.z, -999);
  // With the float maximum, a cell that does not exist loses to every real one in a search for the
  // nearest.
  EXPECT_EQ(grid->Distance(-1, 31), std::numeric_limits<float>::max());
  EXPECT_EQ(grid->LogicPos(-1)->y, -999);
  EXPECT_FLOAT_EQ(grid->Distance(31, 32), HomeMapBlockComp::SingleLogicGridDis);
  // The inverse holds on every logic cell, also a little off its centre.
  const float hw = HomeMapBlockComp::LogicGridHW, hh = HomeMapBlockComp::LogicGridHH;
  // Misses are counted instead of checked one by one: 540 cells with four offsets make 2160
  // probes, and a broken inverse would flood the output.
  int32_t wrong = 0;
  for (int32_t cell = 0; cell < 30 * 18; ++cell) {
    const auto p = grid->LogicPos3(cell);
    for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {0.4f * hw, 0.0f}, {0.0f, -0.4f * hh}, {-0.2f * hw, 0.2f * hh}})
      if (grid->PositionToLogic(p.x + dx, p.y + dy) != cell) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(grid->PositionToLogic(grid->LogicPos3(HomeMapBlockComp::LogicIndex(4, 4))), HomeMapBlockComp::LogicIndex(4, 4));
}

TEST_F(GridBlockTest, FacingsAndStepCosts) {
  Make(GridOpenRows(10, 6));
  const int32_t L = 30;
  // The keys are differences between logic indexes: with 30 columns, +30 is one row down and 1 -
  // 30 is one right and one up. A difference of 2 is no single step and has no facing.
  const std::pair<int32_t, Force> byIndex[] = {{-1, Force::ForceLeft},         {1, Force::ForceRight},
                                               {L, Force::ForceDown},          {-L, Force::ForceUp},
                                               {L + 1, Force::ForceRightDown}, {L - 1, Force::ForceLeftDown},
                                               {1 - L, Force::ForceRightUp},   {-1 - L, Force::ForceLeftUp},
                                               {2, Force::ForceNone}};
  for (const auto& [d, f] : byIndex) EXPECT_EQ(HomeMapBlockComp::GetForce(d), f) << d;
  const Force eight[] = {Force::ForceUp,   Force::ForceRightUp,  Force::ForceRight, Force::ForceRightDown,
                         Force::ForceDown, Force::ForceLeftDown, Force::ForceLeft,  Force::ForceLeftUp};
  for (size_t i = 0; i < 8; ++i) {
    // The far cell lies 3 columns and 5 rows out from (10, 10), so it stays within columns 7 to 13
    // and rows 5 to 15 of the 30 by 18 grid.
    const auto& [dc, dr] = HomeMapBlockComp::OutSideGrids_8[i];
    EXPECT_EQ(HomeMapBlockComp::GetForce8(dc, dr), eight[i]) << i;
    // Any distance counts for the facing between two cells.
    EXPECT_EQ(HomeMapBlockComp::LogicGridGetForce(HomeMapBlockComp::LogicIndex(10, 10),
                                                  HomeMapBlockComp::LogicIndex(10 + 3 * dc, 10 + 5 * dr)),
              eight[i]);
  }
  EXPECT_EQ(HomeMapBlockComp::GetForce8(2, 0), Force::ForceNone);
  EXPECT_EQ(HomeMapBlockComp::LogicGridGetForce(31, 31), Force::ForceNone);
  // Straight steps cost 10 and diagonal ones 14, about 10 times the root of 2. The places
  // alternate because the eight neighbours start at up and go round. Index 8 and -1, tried as the
  // tenth, are not among the eight and cost the diagonal price.
  const int32_t costs[] = {10, 14, 10, 14, 10, 14, 10, 14, 14, 14};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(HomeMapBlockComp::GetOutsideH(i == 9 ? -1 : i), costs[i]) << i;
}

TEST_F(GridBlockTest, LayerBitsAndBuildingMargins) {
  Make({"..#.", "....", "...."});
  EXPECT_TRUE(grid->IsMapBlockByMapGrid(2));
  EXPECT_TRUE(grid->IsLogicBlockByMapGrid(2));
  EXPECT_EQ(BlockedInside(2).size(), 9u);
  EXPECT_FALSE(grid->IsMapBlockByMapGrid(1, 0));
  EXPECT_TRUE(grid->IsMapBlockByMapGrid(4, 0)) << "off the map reads blocked";
  EXPECT_TRUE(grid->IsLogicBlockByLogicGrid(-1));
  struct Case {
    bool before, block;
    std::set<int32_t> after;
  };
  const Case cases[] = {
      {false, true, {0, 1, 3, 4}},        // right and bottom margins stay walkable
      {true, false, {2, 5, 6, 7, 8}},     // the margins keep what they had
  };
  for (const Case& c : cases) {
    // This sets the map cell and all nine of its logic cells, which gives the building call a
    // known start. With margins of one column and one row, that call touches inside indexes 0, 1,
    // 3 and 4 only, whether it blocks or frees.
    grid->SetMapBlock(5, c.before);
    grid->SetBuildingBlock(5, 1, 1, 1, 1, c.block);
    EXPECT_EQ(grid->IsMapBlockByMapGrid(5), c.block);
    EXPECT_EQ(BlockedInside(5), c.after);
  }
  // A 2 x 2 building with one logic column and row of margin.
  grid->SetMapBlock(5, false);
  // The building covers map cells 5, 6, 9 and 10, and the margin lies at its outer edge. Cell 10
  // at the bottom right loses its right column and bottom row; cell 6 at the top right loses only
  // its right column, so 6 and 7 are blocked there.
  grid->SetBuildingBlock(5, 2, 2, 1, 1, true);
  EXPECT_TRUE(grid->IsMapBlockByMapGrid(10));
  EXPECT_EQ(BlockedInside(10), (std::set<int32_t>{0, 1, 3, 4}));
  EXPECT_EQ(BlockedInside(6), (std::set<int32_t>{0, 1, 3, 4, 6, 7}));
  // The first free logic cell, row by row.
  EXPECT_EQ(grid->FindMapGridNotLogicBlockPoint(10), grid->MapToLogic(10, 2));
  // Map cell 2 was drawn as blocked, so none of its nine logic cells is free.
  EXPECT_EQ(grid->FindMapGridNotLogicBlockPoint(2), -1);
  // Inside index 8 is a walkable margin, yet the map layer still reads blocked: the two layers
  // answer different questions.
  EXPECT_TRUE(grid->IsMapBlockByLogicGrid(grid->MapToLogic(10, 8)));
}

TEST_F(GridBlockTest, RingsKeepTheirShortSides) {
  Make(GridOpenRows(10, 6));
  const int32_t L = 30;
  EXPECT_EQ(HomeMapBlockComp::GetOutsideLogicGrids(1).size(), 8u);
  const auto& two = HomeMapBlockComp::GetOutsideLogicGrids(2);
  // A full square ring of radius 2 would have 16 cells; this one has 14. The order of the cells
  // matters as well, since the searches draw by position in it.
  ASSERT_EQ(two.size(), 14u);
  EXPECT_EQ(std::vector<int32_t>(two.begin(), two.begin() + 4), (std::vector<int32_t>{-2 - 2 * L, -2 + 2 * L, -2 - L, 2 - L}));
  // The same address means that the second call returned the stored list and did not build a new
  // one.
  EXPECT_EQ(&HomeMapBlockComp::GetOutsideLogicGrids(2), &two) << "cached";
  const std::set<int32_t> one(HomeMapBlockComp::GetOutsideLogicGrids(1).begin(), HomeMapBlockComp::GetOutsideLogicGrids(1).end());
  EXPECT_EQ(one, (std::set<int32_t>{-L - 1, -L, -L + 1, -1, 1, L - 1, L, L + 1}));
  std::vector<int32_t> all;
  HomeMapBlockComp::GetAllOutsideMapGrids_8(all, 2, *home->GetMapBasicData());
  EXPECT_EQ(all.size(), 22u);
  // On the map itself a row is 10 cells, so the first cell of ring 1 is -1 - 10 and the first of
  // ring 2, after eight cells, is -2 - 20. Together the rings hold 8 + 14 = 22.
  EXPECT_EQ(all[0], -11);
  EXPECT_EQ(all[8], -22);
}

TEST_F(GridBlockTest, NearestReachableCell) {
  Make({".....", ".....", "..#..", ".....", "....."});
  const int32_t final = grid->MapToMiddleLogic(12);  // logic (7, 7), blocked
  // LogicIndex works with the current static width, so this may only be called once Make has set
  // it.
  const auto at = [](int32_t c, int32_t r) { return HomeMapBlockComp::LogicIndex(c, r); };
  EXPECT_EQ(grid->GetNearstReachableLogicPoint(0, at(1, 1)), at(1, 1)) << "a free final is itself";
  // Radius 2 is the first with free cells; the one nearest the start wins.
  EXPECT_EQ(grid->GetNearstReachableLogicPoint(at(0, 7), final), at(5, 7));
  EXPECT_EQ(grid->GetNearstReachableLogicPoint(at(14, 7), final), at(9, 7));
  // A tie goes to the first gathered: the top row before the bottom row.
  grid->SetMapBlock(12, false);
  // Only the final cell itself is blocked now, so ring 1 is free and its four straight neighbours
  // are equally near the start.
  grid->SetLogicBlock(final, true);
  EXPECT_EQ(grid->GetNearstReachableLogicPoint(final, final), at(7, 6));
  // The blocked square covers logic columns and rows 3 to 11, exactly the reach of 4 around (7,
  // 7), so the search ends with nothing.
  Make({".....", ".###.", ".###.", ".###.", "....."});
  EXPECT_EQ(grid->GetNearstReachableLogicPoint(0, grid->MapToMiddleLogic(12)), -1) << "all blocked within 4";
}

TEST_F(GridBlockTest, FreeMapCellsAroundACellStopAtFortyCandidates) {
  Make(GridOpenRows(12, 12));
  const int32_t centre = 6 + 6 * 12;
  // This is cell (5, 5), the top left of ring 1. Being occupied, it must not use up one of the
  // forty places.
  HomeTesting::PlaceWorkerOnMap(*home, 1, centre - 13);  // the first ring cell is taken
  std::vector<int32_t> expected;
  // Rebuilds the candidate list in ring order. The centre is (6, 6), so four rings reach columns
  // and rows 2 to 10 and no cell falls off the map.
  for (int32_t s = 1; s <= 4 && expected.size() < 40; ++s)
    for (const auto& [dc, dr] : HomeMapBlockComp::GetOutsideRing(s)) {
      const int32_t cell = centre + dc + dr * 12;
      if (expected.size() < 40 && cell != centre - 13) expected.push_back(cell);
    }
  // The twin repeats the home's random draws from the point where it is made. It therefore comes
  // after the set-up, and it must ask for the same ranges in the same order as the search.
  DrawTwin twin(*home);
  EXPECT_EQ(grid->FindAroundMapGridCanMoveAndNoUserMapGrid(centre, 4), expected[static_cast<size_t>(twin.Next(40))]);
  // Nothing free around: -1 without a draw.
  Make({"###", "#.#", "###"});
  DrawTwin none(*home);
  EXPECT_EQ(grid->FindAroundMapGridCanMoveAndNoUserMapGrid(4, 1), -1);
  // Had the search drawn a number, the home would be one draw ahead of the twin and the two values
  // would no longer go together.
  EXPECT_EQ(home->RandomRange(0, 1000), none.Next(1000));
}

TEST_F(GridBlockTest, FreeLogicCellsAroundACellRedrawPastWorkers) {
  Make({".....", ".#...", ".....", "....."});
  const int32_t cell = 2 + 5;  // (2, 1)
  // Ring 1 in order: blocked (1, 1) gives its first free logic cell (none
  // here, so it is skipped); free cells give their middle logic cell.
  std::vector<int32_t> candidates;
  for (const auto& [dc, dr] : HomeMapBlockComp::GetOutsideRing(1)) {
    const int32_t n = cell + dc + dr * 5;
    if (n != 6) candidates.push_back(grid->MapToMiddleLogic(n));
  }
  ASSERT_EQ(candidates.size(), 7u);
  // Workers stand on every candidate but one: the search keeps drawing.
  const int32_t keep = candidates[3];
  int64_t id = 1;
  for (const int32_t c : candidates)
    if (c != keep) HomeTesting::PlaceWorkerOnLogic(*home, id++, c);
  DrawTwin twin(*home);
  std::vector<int32_t> left = candidates;
  int32_t want = -1;
  while (!left.empty()) {
    // Mirrors the search: the range shrinks with each rejected cell, so both the number of draws
    // and their bounds must agree for the twin to stay in step.
    const auto at = static_cast<size_t>(twin.Next(static_cast<int32_t>(left.size())));
    const int32_t got = left[at];
    // Erasing keeps the order of the rest, which the next drawn index relies on; swapping in the
    // last cell would pick others.
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    if (got == keep) {
      want = got;
      break;
    }
  }
  EXPECT_EQ(grid->FindAroundMapGridCanMoveNotUserLogicGrid(cell, 1), want);
  EXPECT_EQ(want, keep);
  HomeTesting::PlaceWorkerOnLogic(*home, 99, keep);
  EXPECT_EQ(grid->FindAroundMapGridCanMoveNotUserLogicGrid(cell, 1), -1) << "the list runs out";
}

TEST_F(GridBlockTest, FreeLogicCellsStopAtTwenty) {
  Make(GridOpenRows(12, 12));
  const int32_t centre = 6 + 6 * 12;
  std::vector<int32_t> candidates;
  // Ring 1 gives 8 cells and ring 2 has 14, so the twentieth candidate is the twelfth of ring 2
  // and the third ring is not reached.
  for (int32_t s = 1; s <= 3 && candidates.size() < 20; ++s)
    for (const auto& [dc, dr] : HomeMapBlockComp::GetOutsideRing(s))
      if (candidates.size() < 20) candidates.push_back(grid->MapToMiddleLogic(centre + dc + dr * 12));
  DrawTwin twin(*home);
  EXPECT_EQ(grid->FindAroundMapGridCanMoveNotUserLogicGrid(centre, 3), candidates[static_cast<size_t>(twin.Next(20))]);
}

TEST_F(GridBlockTest, CellsByFacingIgnoreBlockingButNotWorkers) {
  Make({"...", ".#.", "..."});
  const int32_t from = grid->MapToMiddleLogic(4);  // (4, 4), blocked around
  const auto at = [](int32_t c, int32_t r) { return HomeMapBlockComp::LogicIndex(c, r); };
  struct Case {
    Force force;
    int32_t minSize, maxSize;
    std::vector<int32_t> cells;  // the candidates in ring order
  };
  // The unit stands in the middle of the blocked map cell, which covers logic columns and rows 3
  // to 5. So (5, 4) and (4, 3) are blocked and still count, while (4, 2) is free. A smallest size
  // above the largest leaves no ring to look at.
  const Case cases[] = {
      {Force::ForceRight, 1, 1, {at(5, 4)}},
      {Force::ForceUp, 1, 2, {at(4, 3), at(4, 2)}},
      {Force::ForceLeftDown, 2, 2, {at(2, 6), at(3, 6)}},
      {Force::ForceUp, 2, 1, {}},
  };
  for (const Case& c : cases) {
    DrawTwin twin(*home);
    // An empty list must answer -1 and asks the twin for nothing.
    const int32_t want = c.cells.empty() ? -1 : c.cells[static_cast<size_t>(twin.Next(static_cast<int32_t>(c.cells.size())))];
    EXPECT_EQ(grid->FindCanMoveNotUserLogicGridByUnitForce(from, c.force, c.minSize, c.maxSize), want)
        << static_cast<int>(c.force);
  }
  // The only candidate to the right is now occupied, which rules it out although being blocked did
  // not.
  HomeTesting::PlaceWorkerOnLogic(*home, 1, at(5, 4));
  EXPECT_EQ(grid->FindCanMoveNotUserLogicGridByUnitForce(from, Force::ForceRight, 1, 1), -1);
}

TEST_F(GridBlockTest, AroundCellsCountBlockedOnesAndPreferTheBuilding) {
  Make({"...", ".#.", "..."});
  const int32_t from = HomeMapBlockComp::LogicIndex(2, 4);  // just left of the blocked cell
  // Ring 1 of (2, 4) meets the blocked cells (3, 4), (3, 3) and (3, 5), in
  // that order (the right side comes with the first column pair).
  const auto at = [](int32_t c, int32_t r) { return HomeMapBlockComp::LogicIndex(c, r); };
  const std::vector<int32_t> blocked{at(3, 4), at(3, 3), at(3, 5)};
  // One twin serves both searches below: each makes a single draw from three cells, in this order.
  DrawTwin twin(*home);
  EXPECT_EQ(grid->FindAroundLogicGridCanMoveLogicGrid(from, 1), blocked[static_cast<size_t>(twin.Next(3))]);
  // The predicate is given a map cell index. All three blocked logic cells lie in map cell 4, so
  // the preferred list is the same as the full one and the range stays 3.
  EXPECT_EQ(grid->FindAroundLogicGridCanMoveLogicGrid(from, 1, [](int32_t map) { return map == 4; }),
            blocked[static_cast<size_t>(twin.Next(3))]);
  // The neighbours of (0, 0) are all free, and free cells are no candidates here.
  EXPECT_EQ(grid->FindAroundLogicGridCanMoveLogicGrid(at(0, 0), 1), -1);
}

TEST_F(GridBlockTest, NoSearchStepsAcrossARowEnd) {
  // The right column is free; the cells a wrapped step would reach sit at
  // the left end of the next row.
  Make({"#..", "..."});
  // The logic grid is 9 columns wide, so this is index 17. Adding 1 would give 18, which is (0, 2)
  // on the next row. The search by facing ignores blocking and would accept such a cell, so only a
  // check of the column can produce the -1.
  const int32_t rightEnd = HomeMapBlockComp::LogicIndex(8, 1);
  for (const Force f : {Force::ForceRight, Force::ForceRightDown, Force::ForceRightUp})
    EXPECT_EQ(grid->FindCanMoveNotUserLogicGridByUnitForce(rightEnd, f, 1, 1), -1) << static_cast<int>(f);
  // Map cell 2 ends the top row, with 1, 4 and 5 as its neighbours. Index 3 is free but lies at
  // the left end of the next row, and column 0 is what the remainder rules out.
  EXPECT_EQ(grid->FindAroundMapGridCanMoveAndNoUserMapGrid(2, 1) % 3 != 0, true);
}

}  // namespace
