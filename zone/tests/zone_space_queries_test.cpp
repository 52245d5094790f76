// The zone's space questions: touching, terrain answers with and without
// a terrain, paths, areas, near-object visits with and without a grid, the
// swept-line query and the sorters; and the zone's clocks, ids, registry
// order and event queue that moving objects rely on.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/terrain_data.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_area.h"
#include "zone/messages/object_events.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/collider.h"
#include "zone/space/space_division.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/space/zone_map_node.h"
#include "zone/tests/support/logging_area.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using Helper::AstarManhattan;

// The object is placed and given one size for both body measures, but not registered: searches
// over the zone find it only after AddObject. intersectObj is set so that collision searches
// accept it.
Ref<StubObject> ObjectAt(InstanceZone& zone, uint32_t id, float x, float y, float block = 0.0f,
                         bool is_static = false) {
  auto o = New<StubObject>(zone, id, is_static);
  o->Place(x, y);
  o->SetBodySizes(block, block);
  o->intersectObj = true;
  return o;
}

// --- Touching ---

TEST(ZoneSpaceQueriesTest, TouchObject2UsesBlockSizesOrTheGivenDistance) {
  auto zone = MakeTestZone();
  auto a = ObjectAt(*zone, 1, 0, 0, 1.0f);
  // bx is also the distance, as the other object stands at the origin. The limits are inclusive: 1
  // touches and 1.01 does not, 2 touches and 2.01 does not.
  struct Case {
    const char* name;
    float bx;
    float block;
    float minDis;
    bool touch;
  };
  const Case cases[] = {
      // (1 + 1) x 0.5 = 1
      {"block sizes, on the threshold", 1.0f, 1.0f, 0, true},
      {"block sizes, beyond", 1.01f, 1.0f, 0, false},
      {"minDis -2 gives 2", 2.0f, 1.0f, -2.0f, true},
      {"minDis -2, beyond", 2.01f, 1.0f, -2.0f, false},
      {"minDis 3 ignores the bodies", 2.9f, 0.0f, 3.0f, true},
  };
  for (const Case& c : cases) {
    // The second object is never registered, so making it anew with the same id in each round
    // causes no clash.
    auto b = ObjectAt(*zone, 2, c.bx, 0, c.block);
    EXPECT_EQ(zone->TouchObject2(*a, *b, c.minDis), c.touch) << c.name;
  }
  // An object does not touch itself, even at distance 0 with a reach of 1000.
  EXPECT_FALSE(zone->TouchObject2(*a, *a, 1000.0f));
  EXPECT_FALSE(zone->TouchObject2(*a, *a, 0.0f));
}

// Object 1 stands at the origin and is registered first; Add puts others on the same line y = 0.
// No grid is set, so a search walks the registry from the last added object to the first.
class NearSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = MakeTestZone();
    a = ObjectAt(*zone, 1, 0, 0, 1.0f);
    zone->Registry().AddObject(a);
  }
  Ref<StubObject> Add(uint32_t id, float x, float block, bool is_static) {
    auto o = ObjectAt(*zone, id, x, 0, block, is_static);
    zone->Registry().AddObject(o);
    return o;
  }
  Ref<InstanceZone> zone;
  Ref<StubObject> a;
};

TEST_F(NearSearch, StaticBlockerSearchSkipsMoversAndNonColliders) {
  auto mover = Add(2, 0.5f, 1.0f, false);
  // The mover fails the search for not being static, the ghost for not colliding. Each is near
  // enough to be found otherwise.
  auto ghost = Add(3, 0.5f, 1.0f, true);
  ghost->intersectObj = false;
  EXPECT_EQ(zone->intersectNearStaticBlockable(*a), nullptr);
  // The visit runs last to first, so the later unit is found first.
  EXPECT_EQ(zone->intersectNearUnit(*a), mover.get());
  auto wall = Add(4, 0.9f, 1.0f, true);
  auto far = Add(5, 5.0f, 1.0f, true);
  // The far object is visited before the wall, as it was added later, but it does not touch. The
  // wall is therefore the first match for both searches.
  EXPECT_EQ(zone->intersectNearStaticBlockable(*a), wall.get());
  EXPECT_EQ(zone->intersectNearUnit(*a), wall.get());
}

TEST_F(NearSearch, HeightOverlapCountsTouchingEnds) {
  auto wall = Add(2, 0.5f, 1.0f, true);
  a->bodyHeight = 2.0f;
  wall->bodyHeight = 1.0f;
  struct Case {
    float wallZ;
    bool found;
  };
  // The searcher spans heights 0 to 2 and the wall spans wallZ to wallZ + 1. At 2 the wall's foot
  // meets the searcher's top, and at -1 its top meets the searcher's foot; 0.01 further, they
  // part.
  const Case cases[] = {{2.0f, true}, {2.01f, false}, {-1.0f, true}, {-1.01f, false}};
  for (const Case& c : cases) {
    wall->Z(c.wallZ);
    EXPECT_EQ(zone->intersectNearStaticBlockableZ(*a) == wall.get(), c.found) << c.wallZ;
  }
}

TEST_F(NearSearch, AnObjectNeverFindsItself) {
  a->intersectObj = true;
  // The object is registered, collides and overlaps its own position, so only the check for itself
  // keeps it out of the result.
  EXPECT_EQ(zone->intersectNearUnit(*a), nullptr);
}

// --- Terrain ---

TEST(ZoneSpaceQueriesTest, WithoutTerrainNothingIsBlockedAndNoPathIsFound) {
  auto zone = MakeTestZone();
  auto o = ObjectAt(*zone, 1, 5, 5);
  EXPECT_FALSE(zone->TouchMap(*o));
  EXPECT_FALSE(zone->TryTouchMap(*o, 1, 1));
  EXPECT_FALSE(zone->intersectMapByBlock(0, 0));
  EXPECT_FALSE(zone->intersectMapByPos(1, 1));
  EXPECT_FALSE(zone->RaycastMap(o.get(), 0, 0, 10, 10));
  EXPECT_EQ(zone->findPath(0, 0, 10, 10), nullptr);
  EXPECT_EQ(zone->GetArea(1, 1), nullptr);
  EXPECT_EQ(zone->GetAreaByBlock(0, 0), nullptr);
  float x = 1, y = 2;
  // x and y are changed in place. With no terrain in the way the whole step is taken: 1 + 3 = 4
  // and 2 + 4 = 6.
  EXPECT_EQ(zone->TryMoveToMapBorder(*o, x, y, 3, 4), AstarManhattan::TryMoveToMapBorderResult::ARRIVE);
  EXPECT_EQ(x, 4.0f);
  EXPECT_EQ(y, 6.0f);
  EXPECT_EQ(zone->TotalWidth(), 0);
  EXPECT_EQ(zone->GridCellW(), 0);
}

TEST(ZoneSpaceQueriesTest, TerrainCellsAnswerTouchesByTruncatedCell) {
  auto zone = MakeTestZone();
  // Cells are 10 x 10 here, so the map covers 30 x 20. '#' marks a blocked cell: (2, 0) and (0,
  // 1).
  zone->SetupTerrain(testing::TerrainOf({"..#", "#.."}));
  auto o = ObjectAt(*zone, 1, 25, 5);
  EXPECT_TRUE(zone->TouchMap(*o));
  // The given position is tested, not the object's own, which lies in a blocked cell. 19.99 / 10
  // truncates to column 1, which is open; 20 gives column 2, which is blocked.
  EXPECT_FALSE(zone->TryTouchMap(*o, 19.99f, 5));
  EXPECT_TRUE(zone->TryTouchMap(*o, 20.0f, 5));
  EXPECT_TRUE(zone->intersectMapByPos(5, 15));
  EXPECT_FALSE(zone->intersectMapByBlock(1, 1));
  EXPECT_TRUE(zone->intersectMapByBlock(5, 0));  // outside the map
  EXPECT_EQ(zone->TotalWidth(), 30);
  EXPECT_EQ(zone->TotalHeight(), 20);
  EXPECT_EQ(zone->GridCellH(), 10);
}

TEST(ZoneSpaceQueriesTest, RaycastMapTestsLinesEndingOnTheBorderOnly) {
  auto zone = MakeTestZone();
  // The blocked cell (2, 1) covers x from 20 to 30 and y from 10 to 20.
  zone->SetupTerrain(testing::TerrainOf({"...", "..#", "..."}));
  EXPECT_FALSE(zone->RaycastMap(nullptr, 5, 5, 25, 5));
  // Ends on the border (30, 15): the line crosses the blocked cell.
  EXPECT_TRUE(zone->RaycastMap(nullptr, 5, 15, 30, 15));
  // A line ending on the corner (30, 30) answers true although it passes beside the blocked cell:
  // at x = 20 its y is already 15 + 15 x 0.6 = 24.
  EXPECT_TRUE(zone->RaycastMap(nullptr, 5, 15, 30, 30));
  // Just outside: false whatever lies between.
  EXPECT_FALSE(zone->RaycastMap(nullptr, 5, 15, 30.01f, 15));
  // The start is checked as well. The line ends inside the blocked cell, yet a start 0.01 off the
  // map makes the answer false.
  EXPECT_FALSE(zone->RaycastMap(nullptr, -0.01f, 15, 25, 15));
}

TEST(ZoneSpaceQueriesTest, FindPathGivesAWayPointForCrossAndDestinationOnly) {
  auto zone = MakeTestZone();
  zone->SetupTerrain(testing::TerrainOf({"...", "###", "..."}));
  // Both points lie in cell (0, 0). The result is still a path, so null keeps the one meaning of
  // no way.
  auto same = zone->findPath(2, 2, 7, 7);
  ASSERT_NE(same, nullptr);
  auto across = zone->findPath(5, 5, 25, 5);
  ASSERT_NE(across, nullptr);
  EXPECT_EQ(across->Tail()->PosX(), 25.0f);
  // The target cell (0, 2) is open itself, but the blocked middle row spans the whole width and
  // cuts it off.
  EXPECT_EQ(zone->findPath(5, 5, 5, 25), nullptr);    // no way
  EXPECT_EQ(zone->findPath(5, 5, -50, 5), nullptr);   // off the map
}

TEST(ZoneSpaceQueriesTest, TryMoveToMapBorderForwardsToThePathFinder) {
  auto zone = MakeTestZone();
  zone->SetupTerrain(testing::TerrainOf({".#", "#."}));
  auto o = ObjectAt(*zone, 1, 5, 5);
  float x = 5, y = 5;
  // The step would end at (15, 15) in the open cell (1, 1). Both cells beside the diagonal are
  // blocked, so the corner cannot be cut and the position stays as it was.
  EXPECT_EQ(zone->TryMoveToMapBorder(*o, x, y, 10, 10), AstarManhattan::TryMoveToMapBorderResult::BLOCK);
  EXPECT_EQ(x, 5.0f);
  EXPECT_EQ(y, 5.0f);
  float x2 = 5, y2 = 5;
  // This step ends at (7, 8), still inside cell (0, 0), so it is taken in full.
  EXPECT_EQ(zone->TryMoveToMapBorder(*o, x2, y2, 2, 3), AstarManhattan::TryMoveToMapBorderResult::ARRIVE);
  EXPECT_EQ(x2, 7.0f);
  EXPECT_EQ(y2, 8.0f);
}

TEST(ZoneSpaceQueriesTest, SetupFromSceneDataDropsTheScenesTerrainText) {
  auto zone = MakeTestZone();
  auto scene = New<ZoneEditor::SceneData>();
  scene->SetTerrain(testing::TerrainOf({"..", ".#"}));
  // Makes the later check meaningful: the text must be there before the setup can be seen to drop
  // it.
  ASSERT_FALSE(scene->Terrain->TerrainTextData.IsNullOrEmpty());
  // The setup changes the caller's scene, whose terrain text is empty afterwards and cannot serve
  // a second setup.
  zone->SetupTerrain(*scene);
  EXPECT_TRUE(scene->Terrain->TerrainTextData.IsNullOrEmpty());
  ASSERT_NE(zone->PathFinder(), nullptr);
  ASSERT_NE(zone->PathFinderTerrain(), nullptr);
  ASSERT_NE(zone->TerrainAreaGenerator(), nullptr);
  EXPECT_TRUE(zone->intersectMapByBlock(1, 1));
  // The zone works on a copy: writing its grid leaves the source alone.
  zone->PathFinderTerrain()->SetValue(0, 0, 5);
  EXPECT_EQ(zone->TerrainSrc()->mTerrainMatrix->At(0, 0), 0);

  zone->DisposeTerrain();
  EXPECT_EQ(zone->PathFinder(), nullptr);
  // After disposal the zone answers as one that never had a terrain, so the formerly blocked cell
  // is now open.
  EXPECT_FALSE(zone->intersectMapByBlock(1, 1));
}

TEST(ZoneSpaceQueriesTest, GetAreaReadsTheServerAreaOfTheCell) {
  auto zone = MakeTestZone();
  zone->SetupTerrain(testing::TerrainOf({"..", ".#"}));
  auto area = New<ZoneArea>(*zone, ZoneEditor::AreaData());
  // The cell must be an open one, as only those have nodes. Binding the area to this node affects
  // the lookups at once, with no other registration.
  auto* node = dynamic_cast<Helper::ZoneMapNode*>(zone->PathFinder()->GetMapNode(1, 0));
  ASSERT_NE(node, nullptr);
  node->SetServerArea(area);
  EXPECT_EQ(zone->GetArea(15, 5), area);
  EXPECT_EQ(zone->GetAreaByBlock(1, 0), area);
  // This cell has a node but no area bound to it, which gives null just like a missing node.
  EXPECT_EQ(zone->GetArea(5, 5), nullptr);
  EXPECT_EQ(zone->GetArea(15, 15), nullptr);  // a blocked cell has no node
  // Off the map the area lookup gives null, where a direct read from the grid map would throw.
  EXPECT_EQ(zone->GetAreaByBlock(7, 7), nullptr);
}

// --- Areas ---


TEST(ZoneSpaceQueriesTest, SwapAreaSkipsDisabledAreasButAlwaysRaisesTheHandler) {
  auto zone = MakeTestZone();
  std::vector<std::string> log;
  auto o = ObjectAt(*zone, 1, 0, 0);
  // The areas write through a raw pointer to the log, which must outlive them; it is declared
  // first for that.
  auto oldArea = New<LoggingArea>(*zone, &log, "old");
  auto newArea = New<LoggingArea>(*zone, &log, "new");
  zone->OnObjectAreaChanged().Add([&](InstanceZone& z, InstanceZoneObject& obj, ZoneArea* from, ZoneArea* to) {
    EXPECT_EQ(&z, zone.get());
    EXPECT_EQ(&obj, o.get());
    log.push_back(std::string("zone ") + (from == oldArea.get() ? "old" : "none") + ">" +
                  (to == newArea.get() ? "new" : "none"));
  });
  zone->swapArea(*o, oldArea.get(), newArea.get());
  oldArea->Enable(false);
  // With the old area disabled its leave call is dropped, but the handler still gets it as the
  // source.
  zone->swapArea(*o, oldArea.get(), newArea.get());
  zone->swapArea(*o, nullptr, nullptr);
  // The first swap gives three entries, the second two and the third, between no areas, one.
  EXPECT_EQ(log, (std::vector<std::string>{"leave old", "enter new", "zone old>new", "enter new",
                                           "zone old>new", "zone none>none"}));
}

// --- Near visits ---

class NearVisits : public ::testing::Test {
 protected:
  // Objects 1 to 3 stand at x = 10, 20 and 30, and unit 4 at x = 45. They are registered in the
  // order of their ids, which is why the expected visits count down from 4. Only the last has the
  // Unit kind.
  void SetUp() override {
    zone = MakeTestZone();
    for (uint32_t id = 1; id <= 3; ++id) {
      objects.push_back(ObjectAt(*zone, id, 10.0f * static_cast<float>(id), 5));
      zone->Registry().AddObject(objects.back());
    }
    unit = MakeUnit<TestUnit>(*zone, 4);
    unit->Place(45, 5);
    zone->Registry().AddObject(unit);
  }

  // Runs the three visit forms with `visitor`.
  template <class T>
  std::vector<std::vector<uint32_t>> VisitAll(bool cancelAtSecond, std::vector<bool>& results) {
    std::vector<std::vector<uint32_t>> seen(3);
    // Each form is one overload: a point, a point with a radius, and a rectangle. All ask close to
    // the origin, where no object stands, so whatever is visited without a grid is not chosen by
    // place.
    for (int form = 0; form < 3; ++form) {
      auto visitor = [&](T* o, bool& cancel) {
        seen[static_cast<size_t>(form)].push_back(o->ID());
        if (cancelAtSecond && seen[static_cast<size_t>(form)].size() == 2) cancel = true;
      };
      bool r = false;
      if (form == 0) r = zone->ForEachNearObjects<T>(0, 0, visitor);
      if (form == 1) r = zone->ForEachNearObjects<T>(0, 0, 1.0f, visitor);
      if (form == 2) r = zone->ForEachNearObjectsRect<T>(0, 0, 1, 1, visitor);
      // The result tells whether the visitor cancelled: true after a cancel, false when the visit
      // ran to its end.
      results.push_back(r);
    }
    return seen;
  }

  Ref<InstanceZone> zone;
  std::vector<Ref<StubObject>> objects;
  Ref<TestUnit> unit;
};

TEST_F(NearVisits, WithoutAGridEveryObjectIsVisitedFromLastToFirst) {
  std::vector<bool> results;
  const auto seen = VisitAll<InstanceZoneObject>(false, results);
  for (const auto& s : seen) EXPECT_EQ(s, (std::vector<uint32_t>{4, 3, 2, 1}));
  EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
}

TEST_F(NearVisits, ACancelStopsTheFallbackVisit) {
  std::vector<bool> results;
  const auto seen = VisitAll<InstanceZoneObject>(true, results);
  for (const auto& s : seen) EXPECT_EQ(s, (std::vector<uint32_t>{4, 3}));
  EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
}

TEST_F(NearVisits, TheFallbackSkipsOtherKinds) {
  std::vector<bool> results;
  const auto seen = VisitAll<InstanceUnit>(false, results);
  // The range plays no part in the fallback, but the type does: the three plain objects are passed
  // over.
  for (const auto& s : seen) EXPECT_EQ(s, std::vector<uint32_t>{4});
}

TEST_F(NearVisits, AVisitorMayRemoveTheObjectsItVisits) {
  zone->Registry().AddObject(ObjectAt(*zone, 9, 0, 0));  // held by the zone only
  std::vector<uint32_t> seen;
  zone->ForEachNearObjects<InstanceZoneObject>(0, 0, [&](InstanceZoneObject* o, bool&) {
    EXPECT_TRUE(zone->Registry().RemoveObject(*o));
    // Object 9 had its only lasting reference in the registry, so reading its id after the removal
    // works only if the visit itself keeps the object alive. The visit must also bear its list
    // shrinking under it.
    seen.push_back(o->ID());
  });
  EXPECT_EQ(seen, (std::vector<uint32_t>{9, 4, 3, 2, 1}));
  EXPECT_EQ(zone->AllObjectsCount(), 0);
  EXPECT_EQ(zone->AllObjects().Count(), 0);
}

TEST_F(NearVisits, AGridWhenPresentDecidesWhatIsVisited) {
  zone->SetSpaceDivision(std::make_unique<Helper::SpaceDivision>(100.0f, 100.0f, 10.0f, 10.0f));
  // The zone files nothing itself; file one object by hand.
  zone->SpaceDiv()->SwapSpace(&objects[0]->CellNode(), objects[0]->X(), objects[0]->Y(), false);
  std::vector<uint32_t> seen;
  zone->ForEachNearObjects<InstanceZoneObject>(10, 5, [&](InstanceZoneObject* o, bool&) { seen.push_back(o->ID()); });
  // The other three are still in the registry but not in the grid. Once a grid exists, the
  // registry is no longer walked.
  EXPECT_EQ(seen, std::vector<uint32_t>{1});
  EXPECT_EQ(objects[0]->CurrentSpaceCellNode(), zone->SpaceDiv()->GetSpaceCellNode(10, 5));
}

TEST_F(NearVisits, RoundLineQueryKeepsWhatTheShapeTestPasses) {
  for (auto& o : objects) o->SetBodySizes(1.0f, 1.0f);
  // The segment from (0, 5) to (25, 5) with radius 1 touches 1 and 2; 3
  // at x = 30 lies beyond its end cap.
  CommonLang::List<InstanceZoneObject*> list;
  // The entry put in beforehand shows that the query appends: it returns the 2 it added, while the
  // list then holds 3.
  list.Add(nullptr);
  const int32_t count = zone->getObjectsRoundLineRange<InstanceZoneObject>(
      Helper::Collider::Object_BlockBody_TouchRoundLine, 0, 5, 25, 5, 1.0f, list);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(list.Count(), 3);
  // Matches arrive in visiting order, last to first, so object 2 comes before object 1.
  EXPECT_EQ(list[1]->ID(), 2u);
  EXPECT_EQ(list[2]->ID(), 1u);
  auto fresh = zone->getObjectsRoundLineRange<InstanceZoneObject>(
      Helper::Collider::Object_BlockBody_TouchRoundLine, 0, 5, 25, 5, 1.0f);
  ASSERT_EQ(fresh->Count(), 2);
  EXPECT_EQ((*fresh)[0]->ID(), 2u);
}

// --- Sorters ---

TEST(ZoneSpaceQueriesTest, SortersOrderByTheirKeyAndTieAtZero) {
  auto zone = MakeTestZone();
  auto near = ObjectAt(*zone, 1, 1, 0, 0.5f);
  auto far = ObjectAt(*zone, 2, 0, 3, 0.5f);
  auto twin = ObjectAt(*zone, 3, 0, -1, 0.5f);  // as far as `near`
  auto big = ObjectAt(*zone, 4, 0, 3, 2.5f);    // body gap 3 - (2.5 + 0.5) = 0
  // Comparisons with NaN are all false, so an unplaceable object is neither nearer nor farther and
  // the sorters answer 0.
  auto lost = ObjectAt(*zone, 5, std::numeric_limits<float>::quiet_NaN(), 0, 0.5f);

  const ObjectSorterNearest nearest{0, 0};
  const ObjectSorterFarthest farthest{0, 0};
  // The third value is the size of the body at the origin. The gap takes both sizes off the
  // distance: for the near object 1 - (0.5 + 0.5) = 0.
  const ObjectBodySorterNearest bodyNearest{0, 0, 0.5f};
  const ObjectBodySorterFarthest bodyFarthest{0, 0, 0.5f};
  EXPECT_EQ(nearest.Compare(*near, *far), -1);
  EXPECT_EQ(nearest.Compare(*far, *near), 1);
  EXPECT_EQ(nearest.Compare(*near, *twin), 0);
  EXPECT_EQ(farthest.Compare(*near, *far), 1);
  EXPECT_EQ(farthest.Compare(*near, *twin), 0);
  EXPECT_EQ(nearest.Compare(*near, *lost), 0);
  // Body gaps: near |1 - 1| = 0, far |3 - 1| = 2, big 0.
  EXPECT_EQ(bodyNearest.Compare(*far, *near), 1);
  EXPECT_EQ(bodyNearest.Compare(*big, *near), 0);
  EXPECT_EQ(bodyFarthest.Compare(*far, *near), -1);
  EXPECT_EQ(bodyFarthest.Compare(*lost, *near), 0);

  // The object at NaN is left out on purpose to keep the order consistent: it ties with both near
  // and far, while those two differ from each other, which a sort cannot rely on.
  CommonLang::List<StubObject*> list{far.get(), twin.get(), near.get()};
  // Twin and near are both 1 away and far is 3 away, so far moves from the front to the end and
  // the other two keep their order.
  list.Sort(nearest);
  EXPECT_EQ(list[0], twin.get());  // ties keep their order (stable sort)
  EXPECT_EQ(list[1], near.get());
  EXPECT_EQ(list[2], far.get());
}

// --- Clocks, ids, registry and events ---

TEST(ZoneSpaceQueriesTest, MinStepStartsFromTheFrameRateAndIsFixedAtTheFirstTick) {
  auto zone = MakeTestZone();
  // Before any tick the step comes from an assumed 33 ms frame: 33 x 0.3 / 1000 = 0.0099.
  EXPECT_FLOAT_EQ(zone->MinStep(), 33 * 0.3f / 1000.0f);
  zone->Update(50);
  EXPECT_EQ(zone->UpdateIntervalMS(), 50);
  // The first tick replaces the assumed frame with the real interval: 50 x 0.3 / 1000 = 0.015.
  EXPECT_EQ(zone->MinStep(), 50 * 0.3f / 1000.0f);
  EXPECT_EQ(zone->Tick(), 1u);
  EXPECT_EQ(zone->PassTimeMS(), 50);
  zone->MinStep(1.0f);
  zone->Update(20);
  // A second tick of 20 ms would give 0.006 if the step were derived again. The value set by hand
  // stays, while the interval does follow the tick.
  EXPECT_EQ(zone->MinStep(), 1.0f);
  EXPECT_EQ(zone->UpdateIntervalMS(), 20);
}

TEST(ZoneSpaceQueriesTest, IdsCountFromOne) {
  auto zone = MakeTestZone();
  // Starting at one keeps 0 free to mean no id: a lookup of 0 finds nothing, and an object with id
  // 0 queues no events.
  EXPECT_EQ(zone->genObjectID(), 1u);
  EXPECT_EQ(zone->genObjectID(), 2u);
}

TEST(ZoneSpaceQueriesTest, RegistryReusesTheLastFreedSlot) {
  auto zone = MakeTestZone();
  std::vector<Ref<TestUnit>> units;
  for (uint32_t id : {1u, 2u, 3u}) {
    units.push_back(MakeUnit<TestUnit>(*zone, id));
    zone->Registry().AddObject(units.back());
  }
  EXPECT_TRUE(zone->Registry().RemoveObject(*units[0]));
  EXPECT_TRUE(zone->Registry().RemoveObject(*units[2]));
  // A repeated removal must report false and change nothing. Freeing the slot twice would let two
  // later units be given the same place.
  EXPECT_FALSE(zone->Registry().RemoveObject(*units[2]));
  for (uint32_t id : {5u, 6u}) {
    units.push_back(MakeUnit<TestUnit>(*zone, id));
    zone->Registry().AddObject(units.back());
  }
  auto item = ObjectAt(*zone, 7, 0, 0);
  zone->Registry().AddObject(item);
  std::vector<uint32_t> ids;
  for (const Ref<InstanceUnit>& u : zone->AllUnits()) ids.push_back(u->ID());
  // Units 1, 2 and 3 take slots 0, 1 and 2. Removing 1 and then 3 frees slot 0 and then slot 2;
  // unit 5 takes slot 2, the last freed, and unit 6 takes slot 0.
  EXPECT_EQ(ids, (std::vector<uint32_t>{6, 2, 5}));
  EXPECT_EQ(zone->AllUnitsCount(), 3);
  // Object 7 is not a unit, so it counts here but not among the units.
  EXPECT_EQ(zone->AllObjectsCount(), 4);
  EXPECT_EQ(zone->GetObject(7), item.get());
  EXPECT_EQ(zone->GetObject(0), nullptr);
  // Unit 2 is still registered, and a second object with its id is refused with an exception, not
  // put in its place.
  EXPECT_ANY_THROW(zone->Registry().AddObject(MakeUnit<TestUnit>(*zone, 2)));
}

TEST(ZoneSpaceQueriesTest, ObjectEventsNeedAnIdAndTheZone) {
  auto zone = MakeTestZone();
  auto outside = New<StubObject>(*zone, 0);
  zone->queueObjectEvent(*outside, New<SpellPauseEvent>(0, true));
  auto removed = MakeUnit<TestUnit>(*zone, 3);
  // This unit has a valid id, so its event is dropped only because the unit is no longer in the
  // zone. The object before it fails on the id alone.
  removed->MarkRemoved();
  zone->queueObjectEvent(*removed, New<SpellPauseEvent>(3, true));
  EXPECT_TRUE(zone->SendingEvents().empty());

  auto inside = New<StubObject>(*zone, 9);
  zone->queueObjectEvent(*inside, New<SpellPauseEvent>(1, true));
  // A null event is ignored, so the queue still holds one entry.
  zone->queueObjectEvent(*inside, nullptr);
  ASSERT_EQ(zone->SendingEvents().size(), 1u);
  auto* evt = dynamic_cast<SpellPauseEvent*>(zone->SendingEvents()[0].get());
  ASSERT_NE(evt, nullptr);
  // The event was made with id 1. Queueing overwrites that with the id of the sending object and
  // records the sender.
  EXPECT_EQ(evt->object_id, 9u);
  EXPECT_EQ(evt->sender, inside.get());
}

TEST(ZoneSpaceQueriesTest, SceneBorderOfThePlainZone) {
  auto zone = MakeTestZone();
  float dx = 1.5f, dy = -2.0f;
  // dx and dy are passed by reference so that a border could turn the movement. The plain zone
  // leaves both alone.
  EXPECT_EQ(zone->CollidesSceneBorder({3, 4}, 2.5f, 1.0f, dx, dy), 1.0f);  // no turn
  EXPECT_EQ(dx, 1.5f);
  EXPECT_EQ(dy, -2.0f);
  // The plain zone sets no limits, so even a point far on the negative side counts as inside.
  EXPECT_TRUE(zone->IsInSceneBorder({-1000, -1000}));
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
