/*
 * Tests a grid that files objects by position, so that a visit can keep to the cells near a point.
 * Each object embeds a node; a cell links such nodes into a list, and moving an object takes its
 * node out of one cell and appends it to another. Change flags on the grid and on each cell
 * together answer whether something changed nearby. Later tests alter lists during a visit,
 * dispose the grid or destroy placed objects, and check that links and cell pointers stay in step.
 */
#include "zone/space/space_division.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"

namespace CommonAI::Zone::Helper {
namespace {

using Cell = SpaceDivision::SpaceCellNode;
using Node = SpaceDivision::ObjectCellNode;

// The node is built with the object that owns it, which is how a visit gets from a list entry back
// to its Thing. A Thing must stay at its address while placed, because the cell links to the node
// inside it.
struct Thing : CommonLang::Object {
  explicit Thing(int i) : id(i) {}
  int id;
  Node node{this};
};

struct Other : CommonLang::Object {
  Node node{this};
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Walks the cell's list both ways and checks it against its count.
void ExpectConsistent(const Cell& cell) {
  int n = 0;
  const Node* prev = nullptr;
  for (const Node* p = cell.Head(); p != nullptr; p = p->Next()) {
    EXPECT_EQ(p->Prev(), prev);
    EXPECT_EQ(p->Cell(), &cell);
    prev = p;
    ++n;
  }
  EXPECT_EQ(cell.Tail(), prev);
  EXPECT_EQ(cell.Count(), n);
}

std::vector<int> Ids(const Cell& cell) {
  std::vector<int> ids;
  for (Thing* t : cell.AsChildList<Thing>()) ids.push_back(t->id);
  return ids;
}

// A 3 x 3 grid of 4 x 4 cells (total 12).
class SpaceDivisionTest : public ::testing::Test {
 protected:
  SpaceDivisionTest() : grid(12, 12, 4, 4) {
    for (int i = 0; i < 8; ++i) things.push_back(std::make_unique<Thing>(i));
  }
  // Puts thing `i` at (x, y).
  void Put(int i, float x, float y) { grid.SwapSpace(&things[i]->node, x, y, true); }
  std::vector<int> VisitNear(float x, float y) {
    std::vector<int> seen;
    grid.ForEachNearObjects<Thing>(x, y, [&](Thing* t, bool&) { seen.push_back(t->id); });
    return seen;
  }

  SpaceDivision grid;
  // Members are destroyed in reverse order, so the things go while the grid still exists and their
  // nodes can leave their cells.
  std::vector<std::unique_ptr<Thing>> things;
};

// A started cell usually counts as a whole one: 10 / 4 gives 3 and 4.5 / 4 gives 2. A plain
// ceiling does not predict every case, though, as 0.5 / 2 gives 0. The height is fixed at two
// rows, so the node list has twice the column count.
TEST(SpaceDivisionSizeTest, CountsCellsPerAxis) {
  struct Case {
    float total, size;
    int32_t count;
  } cases[] = {{10, 4, 3}, {8, 4, 2}, {12, 4, 3}, {0, 4, 0}, {4.5f, 4, 2}, {0.5f, 2, 0}, {3, 4, 1}};
  for (const Case& c : cases) {
    SpaceDivision grid(c.total, 8, c.size, 4);
    EXPECT_EQ(grid.SpaceXCount(), c.count) << c.total << " / " << c.size;
    EXPECT_EQ(grid.SpaceYCount(), 2);
    EXPECT_EQ(grid.ListSpaceCellNodes().size(), static_cast<size_t>(c.count * 2));
  }
}

// The cell limit applies to the product: 2048 x 1024 is 2097152, over 1048576, although each axis
// alone would fit. That failure is reported under total_w even when the height contributes.
TEST(SpaceDivisionSizeTest, RefusesSizesWithoutAGrid) {
  struct Case {
    float tw, th, cw, ch;
    const char* param;
    const char* message;
  } cases[] = {
      {10, 10, 0, 4, "cellSizeW", "The cell size must be a positive number."},
      {10, 10, 4, -1, "cellSizeH", "The cell size must be a positive number."},
      {10, 10, kNaN, 4, "cellSizeW", "The cell size must be a positive number."},
      {10, 10, kInf, 4, "cellSizeW", "The cell size must be a positive number."},
      {-1, 10, 4, 4, "total_w", "The total size must be a non-negative number."},
      {10, kNaN, 4, 4, "total_h", "The total size must be a non-negative number."},
      {kInf, 10, 4, 4, "total_w", "The total size must be a non-negative number."},
      {1e9f, 10, 1, 1, "total_w", "The grid would have more than 1048576 cells."},
      {2048, 1024, 1, 1, "total_w", "The grid would have more than 1048576 cells."},
  };
  for (const Case& c : cases) {
    try {
      SpaceDivision grid(c.tw, c.th, c.cw, c.ch);
      ADD_FAILURE() << "no failure for " << c.param;
    } catch (const CommonLang::ArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.ParamName(), c.param);
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST_F(SpaceDivisionTest, LaysOutCellsAndNeighbours) {
  const std::vector<Cell*> cells = grid.ListSpaceCellNodes();
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_EQ(cells[1]->BX(), 0);  // cx outer, cy inner
  EXPECT_EQ(cells[1]->BY(), 1);
  EXPECT_EQ(grid.GetSpaceCell(0, 0)->Nears().size(), 3u);
  EXPECT_EQ(grid.GetSpaceCell(1, 0)->Nears().size(), 5u);
  const Cell* mid = grid.GetSpaceCell(1, 1);
  std::vector<std::pair<int, int>> order;
  // Neighbours run the other way from the cell list, cy outer and cx inner. Visits depend on this
  // order, since they go through it backwards.
  for (const Cell* n : mid->Nears()) order.emplace_back(n->BX(), n->BY());
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{
                       {0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
  EXPECT_EQ(grid.GetSpaceCellNodeByBlock(2, 2), grid.GetSpaceCell(2, 2));
  EXPECT_EQ(grid.GetSpaceCell(3, 0), nullptr);
  EXPECT_EQ(grid.GetSpaceCell(0, -1), nullptr);
}

TEST_F(SpaceDivisionTest, FindsTheCellOfAPoint) {
  struct Case {
    float x, y;
    int cx, cy;  // -1: no cell
  } cases[] = {{-0.5f, 0, 0, 0}, {-3.99f, 5, 0, 1}, {-4, 0, -1, -1},   {11.9f, 8, 2, 2},
               {12, 0, -1, -1},  {kNaN, 0, -1, -1}, {0, kInf, -1, -1}, {1e20f, 1, -1, -1}};
  for (const Case& c : cases) {
    const Cell* cell = grid.GetSpaceCellNode(c.x, c.y);
    if (c.cx < 0) {
      EXPECT_EQ(cell, nullptr) << c.x << "," << c.y;
    } else {
      ASSERT_NE(cell, nullptr) << c.x << "," << c.y;
      EXPECT_EQ(cell->BX(), c.cx);
      EXPECT_EQ(cell->BY(), c.cy);
    }
  }
  int32_t cx, cy;
  // This form returns raw indices: -5 / 4 gives -1 and 13 / 4 gives 3, one past the last row.
  // GetSpaceCell answers null for such indices.
  grid.ToSpaceBlock(-5, 13, cx, cy);  // not clamped
  EXPECT_EQ(cx, -1);
  EXPECT_EQ(cy, 3);
}

// In the corner form, x from 10 to 30 covers cells 2..7 and gives 1..8 with the margin; y from 5
// to 17 covers 1..4 and gives 0..5. For NaN the last index lies below the first, so a loop over
// the range does nothing.
TEST_F(SpaceDivisionTest, ComputesRangesWithAOneCellMargin) {
  SpaceDivision wide(40, 40, 4, 4);
  struct Case {
    float x1, y1, x2, y2;
    bool radius;  // x2 is the radius
    int cx1, cy1, cx2, cy2;
  } cases[] = {
      {18, 18, 4, 0, true, 2, 2, 6, 6},         // (14..22) -> cells 3..5, plus margin
      {1, 39, 2, 0, true, 0, 8, 1, 9},          // clamped at both edges
      {30, 5, 10, 17, false, 1, 0, 8, 5},       // corners in any order
      {0, 0, 1e30f, 1e30f, false, 0, 0, 9, 9},  // huge extents saturate
      {kNaN, 0, 4, 4, false, 0, 0, -1, -1},     // empty
  };
  for (const Case& c : cases) {
    int32_t cx1, cy1, cx2, cy2;
    if (c.radius) {
      wide.ToSpaceBlock(c.x1, c.y1, c.x2, cx1, cy1, cx2, cy2);
    } else {
      wide.ToSpaceBlock(c.x1, c.y1, c.x2, c.y2, cx1, cy1, cx2, cy2);
    }
    EXPECT_EQ((std::vector<int>{cx1, cy1, cx2, cy2}),
              (std::vector<int>{c.cx1, c.cy1, c.cx2, c.cy2}))
        << c.x1 << "," << c.y1 << "," << c.x2;
  }
}

TEST_F(SpaceDivisionTest, AddsInOrderAndRaisesEvents) {
  Cell* cell = grid.GetSpaceCell(1, 1);
  std::vector<std::string> log;
  cell->OnObjectAdded().Add([&](Cell* c, CommonLang::Object* o) {
    log.push_back("add " + std::to_string(static_cast<Thing*>(o)->id) + "@" +
                  std::to_string(c->BX()));
  });
  cell->OnObjectRemoved().Add([&](Cell*, CommonLang::Object* o) {
    log.push_back("remove " + std::to_string(static_cast<Thing*>(o)->id));
  });
  // A new grid starts out flagged; clearing it lets the next checks see just the effect of Add's
  // last argument.
  grid.ClearSpaceNearChanges();
  cell->Add(&things[0]->node, false);
  EXPECT_FALSE(cell->IsNearChanged());
  cell->Add(&things[1]->node, true);
  EXPECT_TRUE(cell->IsNearChanged());
  cell->Add(&things[2]->node, false);
  EXPECT_EQ(Ids(*cell), (std::vector<int>{0, 1, 2}));
  cell->Remove(&things[1]->node, false);
  EXPECT_EQ(Ids(*cell), (std::vector<int>{0, 2}));
  EXPECT_EQ(log, (std::vector<std::string>{"add 0@1", "add 1@1", "add 2@1", "remove 1"}));
  EXPECT_EQ(things[1]->node.Cell(), nullptr);
  EXPECT_EQ(things[1]->node.Next(), nullptr);
  ExpectConsistent(*cell);
}

TEST_F(SpaceDivisionTest, RemovingTheHeadOfTwoKeepsTheTail) {
  Cell* cell = grid.GetSpaceCell(0, 0);
  cell->Add(&things[0]->node, true);
  cell->Add(&things[1]->node, true);
  cell->Remove(&things[0]->node, true);
  EXPECT_EQ(cell->Head(), &things[1]->node);
  EXPECT_EQ(cell->Tail(), &things[1]->node);
  ExpectConsistent(*cell);
  cell->Remove(&things[1]->node, true);
  EXPECT_EQ(cell->Head(), nullptr);
  EXPECT_EQ(cell->Tail(), nullptr);
  EXPECT_EQ(cell->Count(), 0);
}

TEST_F(SpaceDivisionTest, RefusesANodeThatIsStillPlaced) {
  Cell* a = grid.GetSpaceCell(0, 0);
  Cell* b = grid.GetSpaceCell(1, 0);
  a->Add(&things[0]->node, false);
  a->Add(&things[1]->node, false);
  grid.ClearSpaceNearChanges();
  try {
    b->Add(&things[1]->node, true);
    ADD_FAILURE();
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message(), "obj.mCurCellNode.Next != null || obj.mCurCellNode.Prev != null");
  }
  // Links alone cannot tell whether a node is placed: thing 2 is the sole node of b, with null
  // Prev and Next, so the refusal has to come from its cell pointer. A refused Add leaves flags,
  // counts and links as they were.
  b->Add(&things[2]->node, false);  // alone in b: no links, still placed
  EXPECT_THROW(a->Add(&things[2]->node, true), CommonLang::Exception);
  EXPECT_THROW(b->Add(&things[2]->node, true), CommonLang::Exception);
  EXPECT_FALSE(b->IsNearChanged());
  EXPECT_EQ(b->Count(), 1);
  ExpectConsistent(*a);
  ExpectConsistent(*b);
  a->Remove(&things[2]->node, true);  // not in a: nothing happens
  EXPECT_EQ(things[2]->node.Cell(), b);
  EXPECT_FALSE(a->IsNearChanged());
}

TEST_F(SpaceDivisionTest, SwapSpaceMovesMembership) {
  Node& n = things[0]->node;
  EXPECT_TRUE(grid.SwapSpace(&n, 1, 1, true));
  EXPECT_EQ(n.Cell(), grid.GetSpaceCell(0, 0));
  grid.ClearSpaceNearChanges();
  // The return value says whether the cell changed. A move within a cell returns false, yet with
  // the last argument set it raises the grid's flag and leaves the cell's flag clear.
  EXPECT_FALSE(grid.SwapSpace(&n, 3, 3, true));  // same cell
  EXPECT_TRUE(grid.IsNearChanged());
  EXPECT_FALSE(grid.GetSpaceCell(0, 0)->IsNearChanged());
  grid.ClearSpaceNearChanges();
  EXPECT_TRUE(grid.SwapSpace(&n, 9, 5, false));
  EXPECT_FALSE(grid.IsNearChanged());
  EXPECT_EQ(grid.GetSpaceCell(0, 0)->Count(), 0);
  EXPECT_EQ(n.Cell(), grid.GetSpaceCell(2, 1));
  EXPECT_TRUE(grid.SwapSpace(&n, 50, 5, true));  // outside: in no cell
  EXPECT_EQ(n.Cell(), nullptr);
  EXPECT_TRUE(grid.GetSpaceCell(2, 1)->IsNearChanged());
  EXPECT_FALSE(grid.SwapSpace(&n, -10, 5, true));  // none to none
  grid.SwapSpace(&n, 5, 5, true);
  grid.ClearSpaceNearChanges();
  grid.ClearSpace(&n);
  EXPECT_EQ(n.Cell(), nullptr);
  EXPECT_TRUE(grid.IsNearChanged());
  EXPECT_TRUE(grid.GetSpaceCell(1, 1)->IsNearChanged());
}

TEST_F(SpaceDivisionTest, AnswersNearChanges) {
  SpaceDivision wide(40, 40, 4, 4);
  EXPECT_TRUE(wide.IsNearChanged());  // after construction
  wide.ClearSpaceNearChanges();
  wide.GetSpaceCell(5, 5)->NearChange();
  // Marking a cell directly is not enough: the answer stays false until the grid is marked as
  // well.
  EXPECT_FALSE(wide.IsNearChanged(22, 22));  // the global flag is clear
  wide.NearChange();
  // Just cell (5, 5) is flagged. A point looks at its own cell and the neighbours: 18 is in cell 4
  // and reaches 5, 14 is in cell 3 and does not. A radius below the cell width keeps to that
  // neighbourhood, while radius 4 around 14 covers 10..18, cells 2..4, and its margin reaches 5.
  struct Case {
    float x, y, r;  // r < 0: point form
    bool changed;
  } cases[] = {
      {22, 22, -1, true},  {18, 18, -1, true},    {26, 26, -1, true}, {14, 22, -1, false},
      {-50, 0, -1, false}, {14, 22, 3.9f, false}, {14, 22, 4, true},  // r equal to the width:
                                                                      // general range
      {10, 10, 4, false},  {10, 10, 6, true},
  };
  for (const Case& c : cases) {
    const bool got = c.r < 0 ? wide.IsNearChanged(c.x, c.y) : wide.IsNearChanged(c.x, c.y, c.r);
    EXPECT_EQ(got, c.changed) << c.x << "," << c.y << " r " << c.r;
  }
  EXPECT_TRUE(wide.IsNearChanged(30, 30, 27, 27));  // cell 6 with margin reaches 5
  EXPECT_FALSE(wide.IsNearChanged(34, 34, 39, 39));
  Thing t(9);
  wide.SwapSpace(&t.node, 1, 1, false);
  wide.ClearSpaceNearChanges();
  EXPECT_FALSE(wide.IsNearChanged(22, 22, 40));
  wide.NearChange(&t.node);
  EXPECT_TRUE(wide.IsNearChanged());
  EXPECT_TRUE(wide.GetSpaceCell(0, 0)->IsNearChanged());
  // With the grid flagged but no flagged cell nearby the answer is false, so both levels are
  // needed.
  wide.GetSpaceCell(0, 0)->ClearNearChange();
  EXPECT_FALSE(wide.IsNearChanged(1, 1));
}

// The own cell comes first, in order of insertion, giving 0 and 4. The neighbours of (1, 1) follow
// from last to first: (2, 2) holds 2, (0, 2) holds 5, (1, 0) holds 3 and (0, 0) holds 1.
TEST_F(SpaceDivisionTest, VisitsTheCellThenItsNeighboursBackwards) {
  Put(0, 5, 5);  // (1, 1)
  Put(1, 1, 1);  // (0, 0)
  Put(2, 9, 9);  // (2, 2)
  Put(3, 5, 1);  // (1, 0)
  Put(4, 6, 6);  // (1, 1)
  Put(5, 1, 9);  // (0, 2)
  EXPECT_EQ(VisitNear(5, 5), (std::vector<int>{0, 4, 2, 5, 3, 1}));
  EXPECT_EQ(VisitNear(1, 1), (std::vector<int>{1, 0, 4, 3}));
  EXPECT_TRUE(VisitNear(-9, 1).empty());
  // The result reports a cancel, and outside the grid the callback does not run, so it cannot
  // cancel.
  EXPECT_FALSE(grid.ForEachNearObjects<Thing>(-9, 1, [](Thing*, bool& c) { c = true; }));
  std::vector<int> seen;
  EXPECT_TRUE(grid.ForEachNearObjects<Thing>(5, 5, [&](Thing* t, bool& cancel) {
    seen.push_back(t->id);
    cancel = t->id == 2;
  }));
  EXPECT_EQ(seen, (std::vector<int>{0, 4, 2}));
  EXPECT_FALSE(grid.ForEachNearObjects<Thing>(5, 5, [](Thing*, bool&) {}));
  EXPECT_EQ(grid.GetNearObjectsCapacity(5, 5), 10);
  EXPECT_EQ(grid.GetNearObjectsCapacity(50, 5), 10);
  EXPECT_EQ(SpaceDivision(8, 8, 4, 4).GetNearObjectsCapacity(1, 1), 10);
}

TEST_F(SpaceDivisionTest, VisitsOnlyObjectsOfTheAskedKind) {
  Other other;
  Put(0, 1, 1);
  grid.SwapSpace(&other.node, 2, 2, true);
  Put(1, 3, 3);
  // The Other sits between 0 and 1 in the same list and is passed over without ending the visit.
  EXPECT_EQ(VisitNear(1, 1), (std::vector<int>{0, 1}));
  int all = 0;
  grid.ForEachNearObjects<CommonLang::Object>(1, 1, [&](CommonLang::Object*, bool&) { ++all; });
  EXPECT_EQ(all, 3);
  EXPECT_EQ(grid.GetSpaceCell(0, 0)->AsChildList<Other>().size(), 1u);
  std::vector<Node*> nodes;
  grid.GetSpaceCell(0, 0)->AsNodeList(nodes);
  EXPECT_EQ(nodes, (std::vector<Node*>{&things[0]->node, &other.node, &things[1]->node}));
}

TEST_F(SpaceDivisionTest, VisitsRangesColumnByColumn) {
  SpaceDivision wide(40, 40, 4, 4);
  std::vector<std::pair<int, int>> at = {{2, 2}, {1, 3}, {3, 1}, {6, 6}, {0, 5}, {5, 0}};
  std::vector<std::unique_ptr<Thing>> ts;
  for (size_t i = 0; i < at.size(); ++i) {
    ts.push_back(std::make_unique<Thing>(static_cast<int>(i)));
    wide.SwapSpace(&ts[i]->node, at[i].first * 4 + 1.0f, at[i].second * 4 + 1.0f, true);
  }
  auto visit = [&](auto&& call) {
    std::vector<int> seen;
    call([&](Thing* t, bool&) { seen.push_back(t->id); });
    return seen;
  };
  // r equal to the width: cells of 6..14 are 1..3, with margin 0..4.
  EXPECT_EQ(visit([&](auto f) { wide.ForEachNearObjects<Thing>(10, 10, 4, f); }),
            (std::vector<int>{1, 0, 2}));
  // r below the cell: the 3 x 3 neighbourhood of (2, 2), own cell first.
  EXPECT_EQ(visit([&](auto f) { wide.ForEachNearObjects<Thing>(10, 10, 3, f); }),
            (std::vector<int>{0, 1, 2}));
  // The numbers are two opposite corners. x from 9 to 24 is cells 2..6, or 1..7 with the margin,
  // and y from 0 to 18 is 0..4, or 0..5, which leaves out thing 3 at (6, 6).
  EXPECT_EQ(visit([&](auto f) { wide.ForEachNearObjectsRect<Thing>(24, 0, 9, 18, f); }),
            (std::vector<int>{1, 0, 2, 5}));
  EXPECT_TRUE(
      wide.ForEachNearObjectsRect<Thing>(0, 0, 40, 40, [](Thing* t, bool& c) { c = t->id == 4; }));
}

TEST_F(SpaceDivisionTest, VisitSurvivesChangesToTheWalkedList) {
  for (int i = 0; i < 5; ++i) Put(i, 1, 1);
  Cell* cell = grid.GetSpaceCell(0, 0);
  std::vector<int> seen;
  // Removals take effect at once: 2 is gone before its turn and is not visited. Additions do not:
  // 4 leaves and rejoins behind the end, so it counts as new and is left out like 5. Otherwise a
  // callback that keeps re-adding objects could make the visit endless.
  cell->ForEach<Thing>([&](Thing* t, bool&) {
    seen.push_back(t->id);
    if (t->id == 0) grid.ClearSpace(&t->node);                     // the current one
    if (t->id == 1) grid.SwapSpace(&things[2]->node, 5, 5, true);  // the next one moves away
    if (t->id == 3) {
      grid.SwapSpace(&things[4]->node, 5, 5, true);  // the last one leaves
      grid.SwapSpace(&things[4]->node, 1, 1, true);  // and comes back behind it
      Put(5, 2, 2);                                  // a newcomer
    }
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(Ids(*cell), (std::vector<int>{1, 3, 4, 5}));
  ExpectConsistent(*cell);
  ExpectConsistent(*grid.GetSpaceCell(1, 1));
  EXPECT_EQ(Ids(*grid.GetSpaceCell(1, 1)), (std::vector<int>{2}));
}

TEST_F(SpaceDivisionTest, NestedVisitsKeepTheirOwnPlace) {
  for (int i = 0; i < 4; ++i) Put(i, 1, 1);
  Cell* cell = grid.GetSpaceCell(0, 0);
  std::vector<std::string> seen;
  cell->ForEach<Thing>([&](Thing* outer, bool&) {
    // Each visit keeps its own position and its own cancel. The inner one stops at 1 without
    // ending the outer one, and with 2 removed the outer goes from 1 to 3.
    cell->ForEach<Thing>([&](Thing* inner, bool& cancel) {
      seen.push_back(std::to_string(outer->id) + std::to_string(inner->id));
      if (outer->id == 0 && inner->id == 1) grid.ClearSpace(&things[2]->node);
      cancel = inner->id == 1;
    });
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"00", "01", "10", "11", "30", "31"}));
  ExpectConsistent(*cell);
}

TEST_F(SpaceDivisionTest, VisitsFromANode) {
  for (int i = 0; i < 4; ++i) Put(i, 1, 1);
  std::vector<int> seen;
  // A visit from a node starts with that node and runs to the tail, so 0, which lies before it, is
  // not seen.
  EXPECT_FALSE(things[1]->node.ForEach<Thing>([&](Thing* t, bool&) { seen.push_back(t->id); }));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  int nodes = 0;
  EXPECT_TRUE(things[2]->node.ForEach([&](Node*, bool& cancel) { cancel = ++nodes == 2; }));
  EXPECT_EQ(nodes, 2);
  Thing alone(7);
  seen.clear();
  alone.node.ForEach<Thing>([&](Thing* t, bool&) { seen.push_back(t->id); });
  EXPECT_EQ(seen, (std::vector<int>{7}));

  // The iterator stands before its start node until MoveNext is called, and Reset takes it back
  // there. With a null start there is nothing to move to.
  Node::Iterator it(&things[2]->node);
  EXPECT_EQ(it.Current(), nullptr);
  std::vector<CommonLang::Object*> walked;
  while (it.MoveNext()) walked.push_back(it.Current());
  EXPECT_EQ(walked, (std::vector<CommonLang::Object*>{things[2].get(), things[3].get()}));
  EXPECT_FALSE(it.MoveNext());
  it.Reset();
  ASSERT_TRUE(it.MoveNext());
  EXPECT_EQ(it.Current(), things[2].get());
  it.Dispose();
  Node::Iterator none(nullptr);
  EXPECT_FALSE(none.MoveNext());
}

TEST_F(SpaceDivisionTest, DisposeEmptiesEveryCell) {
  Put(0, 1, 1);
  Put(1, 1, 1);
  Put(2, 9, 9);
  int removed = 0;
  for (Cell* c : grid.ListSpaceCellNodes())
    c->OnObjectRemoved().Add([&](Cell*, CommonLang::Object*) { ++removed; });
  grid.ClearSpaceNearChanges();
  grid.Dispose();
  // Dispose raises the removal event for each placed object but sets no cell's change flag. The
  // cells remain listed, empty and without neighbours.
  EXPECT_EQ(removed, 3);
  for (Cell* c : grid.ListSpaceCellNodes()) {
    EXPECT_EQ(c->Count(), 0);
    EXPECT_TRUE(c->Nears().empty());
    EXPECT_FALSE(c->IsNearChanged());
  }
  EXPECT_EQ(things[1]->node.Prev(), nullptr);
  EXPECT_EQ(things[1]->node.Cell(), nullptr);
}

TEST_F(SpaceDivisionTest, DisposeDuringAVisitEndsIt) {
  Put(0, 5, 5);
  Put(1, 5, 5);
  Put(2, 1, 1);
  std::vector<int> seen;
  // Thing 1 in the same cell and 2 in a neighbour are not reached once the callback disposes the
  // grid. The result is false because nothing asked to cancel.
  EXPECT_FALSE(grid.ForEachNearObjects<Thing>(5, 5, [&](Thing* t, bool&) {
    seen.push_back(t->id);
    grid.Dispose();
  }));
  EXPECT_EQ(seen, (std::vector<int>{0}));
}

TEST(SpaceDivisionLifetimeTest, EitherSideMayGoFirst) {
  auto grid = std::make_unique<SpaceDivision>(8, 8, 4, 4);
  Thing kept(1);
  {
    // A node destroyed while placed takes itself out of its list. Here c goes first, then a, which
    // removes the tail and then the head around kept.
    Thing a(0), c(2);
    grid->SwapSpace(&a.node, 1, 1, true);
    grid->SwapSpace(&kept.node, 1, 1, true);
    grid->SwapSpace(&c.node, 1, 1, true);
  }  // a and c go while placed
  Cell* cell = grid->GetSpaceCell(0, 0);
  EXPECT_EQ(cell->Count(), 1);
  EXPECT_EQ(cell->Head(), &kept.node);
  ExpectConsistent(*cell);
  Thing late(3);
  grid->SwapSpace(&late.node, 1, 1, true);
  // Destroying the grid clears the cell and links of nodes that outlive it; otherwise kept and
  // late would still refer to freed cells when their own turn comes.
  grid.reset();  // the grid goes first
  EXPECT_EQ(kept.node.Cell(), nullptr);
  EXPECT_EQ(kept.node.Next(), nullptr);
  EXPECT_EQ(late.node.Prev(), nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
