// The zone's shape queries, near-object lists, grid forwards and unit
// selections.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "base/lang/object.h"
#include "base/pools/list_object_pool.h"
#include "base/tests/support/scripted_random.h"
#include "zone/instance/instance_zone.h"
#include "zone/space/collider.h"
#include "zone/space/space_division.h"
#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;
using Helper::Collider;
using Helper::SpaceDivision;


// A second unit kind, for the kind filters.
class OtherUnit : public TestUnit {
 public:
  using TestUnit::TestUnit;
};

// Keeps the list's order, so comparisons also check the order of the results. Each entry is
// dereferenced, so a list with a null in it must be checked by index instead.
template <class T>
std::vector<uint32_t> Ids(const List<T*>& list) {
  std::vector<uint32_t> ids;
  for (int32_t i = 0; i < list.Count(); ++i) ids.push_back(list[i]->ID());
  return ids;
}

// Objects are put in place by hand with chosen ids and positions, so each test controls exactly
// what the queries can find and in what order.
class InstanceZoneQueriesTest : public ::testing::Test {
 protected:
  template <class U = TestUnit>
  Ref<U> Add(uint32_t id, float x, float y, float body = 0.5f) {
    // The id is given directly and tryAdd is not used, so ids in the expected lists can be read
    // straight from the calls.
    auto u = MakeObject<U>(*zone, id);
    u->Place(x, y);
    u->SetBodySizes(body, body);
    zone->Registry().AddObject(u);
    // The position must be set before this step, because the object is filed under the cell of (x,
    // y). Objects added before the grid exists are never filed in it, so a test calls UseGrid
    // first.
    if (zone->SpaceDiv() != nullptr) zone->SpaceDiv()->SwapSpace(&u->CellNode(), x, y, false);
    return u;
  }
  // A 100 x 100 grid of 10 x 10 cells; the zone files nothing itself.
  void UseGrid() {
    zone->SetSpaceDivision(std::make_unique<SpaceDivision>(100.0f, 100.0f, 10.0f, 10.0f));
  }

  Ref<RandomTestZone> zone = New<RandomTestZone>();
};

// --- Selections ---

TEST_F(InstanceZoneQueriesTest, SelectRandomUnitDrawsOnceOnlyWhenSomethingMatches) {
  // All three units share one spot, so only the predicate tells them apart. The zone gathers the
  // matches and then draws an index below their number. With matches 1, 2 and 3 a draw of 2 picks
  // the third, id 3.
  auto a = Add(1, 0, 0);
  auto b = Add(2, 0, 0);
  auto c = Add<OtherUnit>(3, 0, 0);
  struct Case {
    const char* name;
    std::vector<uint32_t> matching;
    int32_t draw;
    uint32_t chosen;  // 0: none
  };
  const Case cases[] = {
      {"none", {}, -1, 0},
      {"one", {2}, 0, 2},
      {"three", {1, 2, 3}, 2, 3},
  };
  const auto& pool = CommonLang::ListObjectPool<TestUnit*>::Pool();
  for (const Case& k : cases) {
    auto random = New<ScriptedRandom>();
    // With no matches nothing is queued, and the expected call list is empty. Drawing anyway would
    // shift the random sequence for everything that follows.
    if (k.draw >= 0) random->QueueInts({k.draw});
    zone->UseRandom(random);
    int32_t asked = 0;
    // Taken before the call, because other lists of this kind may be on loan already. The count
    // has to return to this value, which shows the scratch list went back to its pool.
    const int64_t lent = pool.countActive();
    TestUnit* got = zone->selectRandomUnit<TestUnit>([&](TestUnit* u) {
      ++asked;
      for (uint32_t id : k.matching)
        if (u->ID() == id) return true;
      return false;
    });
    EXPECT_EQ(got != nullptr ? got->ID() : 0u, k.chosen) << k.name;
    // The predicate runs once for every unit, even after a match, because the number of matches
    // must be known before the draw.
    EXPECT_EQ(asked, 3) << k.name;
    const auto count = static_cast<int32_t>(k.matching.size());
    // The bound of the draw is the number of matches, not the number of units: one match asks for
    // a value below 1, three ask for a value below 3.
    EXPECT_EQ(random->Calls(), k.draw >= 0 ? std::vector<RandomCall>{RandomCall::Max(count)}
                                           : std::vector<RandomCall>{})
        << k.name;
    EXPECT_EQ(pool.countActive(), lent) << k.name;
  }
  (void)a, (void)b, (void)c;
}

// A predicate is caller code and may throw. The scratch list must go back while the exception
// passes through, or each failure would keep one more list out of the pool.
TEST_F(InstanceZoneQueriesTest, SelectRandomUnitReturnsItsScratchListWhenThePredicateThrows) {
  Add(1, 0, 0);
  const auto& pool = CommonLang::ListObjectPool<TestUnit*>::Pool();
  const int64_t lent = pool.countActive();
  EXPECT_THROW(zone->selectRandomUnit<TestUnit>(
                   [](TestUnit*) -> bool { throw std::runtime_error("predicate"); }),
               std::runtime_error);
  EXPECT_EQ(pool.countActive(), lent);
}

TEST_F(InstanceZoneQueriesTest, SelectionsFollowTheUnitListAndItsKinds) {
  Add(1, 0, 0);
  Add<OtherUnit>(2, 0, 0);
  Add(3, 0, 0);
  Add<OtherUnit>(4, 0, 0);
  // A zone object that is not a unit. It has to stay out of the unit selections and yet be found
  // by id when asked for as a plain zone object.
  auto object = New<StubObject>(*zone, 5);
  zone->Registry().AddObject(object);
  const auto all = [](InstanceUnit*) { return true; };
  const auto notFirst = [](InstanceUnit* u) { return u->ID() != 1; };
  // The first match in the order of adding wins, so skipping id 1 gives 2, not 4.
  EXPECT_EQ(zone->selectUnit<InstanceUnit>(notFirst)->ID(), 2u);
  EXPECT_EQ(zone->selectUnit<OtherUnit>([](OtherUnit* u) { return u->ID() > 2; })->ID(), 4u);
  EXPECT_EQ(zone->selectUnit<InstanceUnit>([](InstanceUnit*) { return false; }), nullptr);
  EXPECT_EQ(Ids(*zone->selectUnits<InstanceUnit>(all)), (std::vector<uint32_t>{1, 2, 3, 4}));
  List<OtherUnit*> others;
  // The null is a marker: selectUnits appends to the given list and does not clear it, so one old
  // entry and two matches make 3. Callers that reuse a list must empty it themselves.
  others.Add(nullptr);
  zone->selectUnits<OtherUnit>([](OtherUnit*) { return true; }, others);
  ASSERT_EQ(others.Count(), 3);
  EXPECT_EQ(others[1]->ID(), 2u);
  EXPECT_EQ(others[2]->ID(), 4u);
  // getObject: by id and kind.
  EXPECT_EQ(zone->getObject<InstanceZoneObject>(0), nullptr);
  // Id 5 exists but is not a unit, and a wrong kind gives null just as an unknown id does. The
  // caller cannot tell the two apart from the result.
  EXPECT_EQ(zone->getObject<InstanceUnit>(5), nullptr);
  EXPECT_EQ(zone->getObject<InstanceZoneObject>(5), object.get());
  EXPECT_EQ(zone->getObject<OtherUnit>(3), nullptr);
  EXPECT_EQ(zone->getObject<OtherUnit>(4)->ID(), 4u);
  EXPECT_EQ(zone->getObject<InstanceUnit>(99), nullptr);
}

// --- Shape queries ---

TEST_F(InstanceZoneQueriesTest, CountFormsCountWhatTheListFormsList) {
  for (bool grid : {false, true}) {
    // Each pass needs a new zone, because the grid has to be in place before the objects are added
    // and the ids are used again.
    zone = New<RandomTestZone>();
    if (grid) UseGrid();
    Add(1, 5, 5);
    Add(2, 12, 5);
    Add(3, 15, 15);
    Add(4, 40, 40);
    Add(5, 8, 18);
    // From (5, 5) the objects are about 0, 7, 14.1, 49.5 and 13.3 away, less 0.5 for the body. The
    // radii therefore catch 1, 2, 2 and 5 objects, from a single one to all.
    for (float r : {1.0f, 7.5f, 12.0f, 60.0f}) {
      auto round = zone->getObjectsRoundRange<InstanceUnit>(Collider::Object_BlockBody_TouchRound, 5,
                                                            5, r);
      EXPECT_EQ(zone->getObjectsCountRoundRange<InstanceUnit>(Collider::Object_BlockBody_TouchRound,
                                                              5, 5, r),
                round->Count())
          << grid << " " << r;
      List<InstanceUnit*> into;
      EXPECT_EQ(zone->getObjectsRoundRange<InstanceUnit>(Collider::Object_BlockBody_TouchRound, 5, 5,
                                                         r, into),
                round->Count());
      // The form that fills a given list must agree with the returned list in order too, not only
      // in number.
      EXPECT_EQ(Ids(into), Ids(*round));
    }
    auto rect = zone->getObjectsRectRange<InstanceUnit>(Collider::Object_BlockBody_TouchRect, 4, 4,
                                                        16, 16);
    // Objects 1, 2 and 3 lie inside the square from 4 to 16. Object 5 at y = 18 reaches down only
    // to 17.5 with its body, and object 4 is far off, so both are left out.
    EXPECT_EQ(rect->Count(), 3) << grid;
    EXPECT_EQ(zone->getObjectsCountRectRange<InstanceUnit>(Collider::Object_BlockBody_TouchRect, 4,
                                                           4, 16, 16),
              rect->Count());
  }
}

TEST_F(InstanceZoneQueriesTest, EachShapeQueryAppliesItsOwnTest) {
  // All three stand 5 from the origin, within the fan's radius of 6, so the angle alone decides
  // the fan query.
  Add(1, 5, 0);
  Add(2, 0, 5);
  Add(3, -5, 0);
  // Fan facing +x, a quarter turn wide: only (5, 0).
  auto fan = zone->getObjectsFanRange<InstanceUnit>(Collider::Object_BlockBody_TouchFan, 0, 0, 6,
                                                    -0.7853982f, 0.7853982f);
  EXPECT_EQ(Ids(*fan), std::vector<uint32_t>{1});
  // A square-ended strip along y from (0, 1) to (0, 4), half-width 1:
  // (0, 5) with body 0.5 is beyond its end; to (0, 4.6) it touches.
  auto shortStrip = zone->getObjectsRectLineRange<InstanceUnit>(
      Collider::Object_BlockBody_TouchRectLine, 0, 1, 0, 4, 1);
  EXPECT_TRUE(shortStrip->Count() == 0);
  List<InstanceUnit*> into;
  EXPECT_EQ(zone->getObjectsRectLineRange<InstanceUnit>(Collider::Object_BlockBody_TouchRectLine,
                                                        0, 1, 0, 4.6f, 1, into),
            1);
  EXPECT_EQ(Ids(into), std::vector<uint32_t>{2});
}

TEST_F(InstanceZoneQueriesTest, LineQueriesVisitOnlyTheRectangleOfTheirEndPoints) {
  // The grid narrows the candidates before the exact shape test runs. A wide line can therefore
  // miss an object that its own test would accept, and callers with large widths must allow for
  // that.
  UseGrid();
  // The segment (5, 50)-(95, 50) spans row 5; with the one-cell margin the
  // visit covers rows 4 to 6 (y 40 to 70). Both objects lie within 30 of
  // the line, but (50, 75) sits in row 7.
  Add(1, 50, 65);
  Add(2, 50, 75);
  auto round = zone->getObjectsRoundLineRange<InstanceUnit>(Collider::Object_BlockBody_TouchRoundLine,
                                                            5, 50, 95, 50, 30);
  EXPECT_EQ(Ids(*round), std::vector<uint32_t>{1});
  auto rect = zone->getObjectsRectLineRange<InstanceUnit>(Collider::Object_BlockBody_TouchRectLine,
                                                          5, 50, 95, 50, 30);
  EXPECT_EQ(Ids(*rect), std::vector<uint32_t>{1});
  // Without a grid every object is a candidate.
  zone->SetSpaceDivision(nullptr);
  auto all = zone->getObjectsRoundLineRange<InstanceUnit>(Collider::Object_BlockBody_TouchRoundLine,
                                                          5, 50, 95, 50, 30);
  // The object at (50, 75) is only 25 from the line and now appears. The order is also reversed,
  // since without a grid the objects are walked from last to first.
  EXPECT_EQ(Ids(*all), (std::vector<uint32_t>{2, 1}));
}

// --- Near lists and grid forwards ---

TEST_F(InstanceZoneQueriesTest, NearListsFollowTheGridsCellOrder) {
  UseGrid();
  Add(1, 15, 15);  // cell (1, 1)
  Add(2, 5, 5);    // (0, 0)
  Add(3, 25, 25);  // (2, 2)
  Add(4, 14, 16);  // (1, 1)
  Add(5, 45, 45);  // (4, 4)
  Add(6, 5, 25);   // (0, 2)
  // The cell first, then its neighbours from the last to the first:
  // (1, 1) holds 1, 4; then (2, 2), ..., (0, 2), ..., (0, 0).
  EXPECT_EQ(Ids(*zone->getNearObjects(15, 15)), (std::vector<uint32_t>{1, 4, 3, 6, 2}));
  // r below the cell size: the same; else the clamped range, columns
  // outer: (0..3, 0..3) -> (0,0) 2, (0,2) 6, (1,1) 1 4, (2,2) 3.
  EXPECT_EQ(Ids(*zone->getNearObjects(15, 15, 5)), (std::vector<uint32_t>{1, 4, 3, 6, 2}));
  // The radius equals the cell size, which is enough to switch to the other walk. The same five
  // objects come back in a different order, so callers must not rely on one order for all radii.
  EXPECT_EQ(Ids(*zone->getNearObjects(15, 15, 10)), (std::vector<uint32_t>{2, 6, 1, 4, 3}));
  List<InstanceZoneObject*> list;
  // The larger corner is given first here and the query still works. Both corners lie in cell (4,
  // 4), and the object in (2, 2) is two cells away and stays out.
  zone->getNearObjectsRect(45, 45, 44, 44, list);
  EXPECT_EQ(Ids(list), std::vector<uint32_t>{5});
  // A point off the grid has no cell and nothing near.
  EXPECT_EQ(zone->getNearObjects(-20, 5)->Count(), 0);
}

TEST_F(InstanceZoneQueriesTest, CapacityIsTheGridsCountAroundThePointAtLeastTen) {
  // Without a grid there is nothing to count, so the minimum of 10 is the answer.
  EXPECT_EQ(zone->getNearObjectsCapacity(5, 5), 10);
  UseGrid();
  for (uint32_t id = 1; id <= 8; ++id) Add(id, 5, 5);
  for (uint32_t id = 9; id <= 12; ++id) Add(id, 15, 15);
  Add(13, 45, 45);
  // Eight objects in the cell and four in its diagonal neighbour make 12, while the one in (4, 4)
  // is too far to count. The result matches the length of the near list below, so a list made with
  // this capacity need not grow.
  EXPECT_EQ(zone->getNearObjectsCapacity(5, 5), 12);   // (0, 0) and its neighbour (1, 1)
  EXPECT_EQ(zone->getNearObjectsCapacity(25, 25), 10);  // only 4 around (2, 2)
  EXPECT_EQ(zone->getNearObjectsCapacity(-20, 5), 10);  // no cell
  EXPECT_EQ(zone->getNearObjects(5, 5)->Count(), 12);
}

TEST_F(InstanceZoneQueriesTest, GridForwardsAnswerWithAndWithoutAGrid) {
  EXPECT_EQ(zone->SpaceXCount(), 0);
  EXPECT_EQ(zone->SpaceYCount(), 0);
  EXPECT_EQ(zone->GetSpaceCellNode(5, 5), nullptr);
  EXPECT_EQ(zone->GetSpaceCellNodeByBlock(0, 0), nullptr);
  EXPECT_TRUE(zone->ListSpaceCellNodes().empty());
  // Without a grid no changes are tracked, so the answer is true in all three forms. Callers then
  // do the work again instead of missing a change.
  EXPECT_TRUE(zone->IsNearChanged(5, 5));
  EXPECT_TRUE(zone->IsNearChanged(5, 5, 20));
  EXPECT_TRUE(zone->IsNearChanged(0, 0, 5, 5));
  // Without a grid the near lists hold every object, last to first.
  Add(1, 5, 5);
  Add(2, 95, 95);
  EXPECT_EQ(Ids(*zone->getNearObjects(5, 5)), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(Ids(*zone->getNearObjectsRect(0, 0, 1, 1)), (std::vector<uint32_t>{2, 1}));

  // The grid is not square, so swapped axes would show: 100 by 50 in cells of 10 gives 10 columns,
  // 5 rows and 50 cells.
  zone->SetSpaceDivision(std::make_unique<SpaceDivision>(100.0f, 50.0f, 10.0f, 10.0f));
  SpaceDivision& grid = *zone->SpaceDiv();
  EXPECT_EQ(zone->SpaceXCount(), 10);
  EXPECT_EQ(zone->SpaceYCount(), 5);
  EXPECT_EQ(zone->GetSpaceCellNode(25, 15), grid.GetSpaceCell(2, 1));
  EXPECT_EQ(zone->GetSpaceCellNodeByBlock(9, 4), grid.GetSpaceCell(9, 4));
  EXPECT_EQ(zone->ListSpaceCellNodes().size(), 50u);
  // Clears the marks first, so that the answers below come only from the cell marked next.
  grid.ClearSpaceNearChanges();
  EXPECT_FALSE(zone->IsNearChanged(25, 15));
  grid.NearChange();
  grid.GetSpaceCell(2, 1)->NearChange();
  EXPECT_TRUE(zone->IsNearChanged(25, 15));
  EXPECT_FALSE(zone->IsNearChanged(85, 45));
  // The point's own cell (8, 4) is six columns from the marked one, so the plain form says no. A
  // radius of 70 reaches left to x = 15 and so takes in column 2, where the mark is.
  EXPECT_TRUE(zone->IsNearChanged(85, 45, 70));
  EXPECT_TRUE(zone->IsNearChanged(20, 10, 30, 20));
  // This rectangle begins at x = 70, several columns away from the marked cell, which spans 20 to
  // 30. One changed cell does not mark the whole grid as changed.
  EXPECT_FALSE(zone->IsNearChanged(70, 30, 90, 40));
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
