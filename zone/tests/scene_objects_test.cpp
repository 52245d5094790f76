// Flags placed by the scene editor: enable and tag reports, regions and
// their one-shot lists, areas bound to terrain cells, way points, and
// decorations that block and restore the terrain.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/object.h"
#include "base/tests/support/scripted_random.h"
#include "zone/data/zone_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/spawn_unit_ability_data.h"
#include "zone/editor/transport_ability_data.h"
#include "zone/instance/scene_flag_builder.h"
#include "zone/instance/spawn_unit_trigger.h"
#include "zone/instance/transport_unit_trigger.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_decoration.h"
#include "zone/instance/zone_region.h"
#include "zone/instance/zone_way_point.h"
#include "zone/messages/zone_events.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/space/zone_map_node.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using ZoneEditor::AreaData;
using ZoneEditor::DecorationData;
using ZoneEditor::PointData;
using ZoneEditor::RegionData;


template <class D>
Ref<D> Record(const char* name, float x, float y) {
  auto d = New<D>();
  d->Name = name;
  d->X = x;
  d->Y = y;
  return d;
}

// x and y are the centre, and w and h the full size, so a round region with w = 10 reaches 5 from
// its centre.
Ref<ZoneRegion> RegionOf(InstanceZone& zone, RegionData::Shape shape, float x, float y, float w,
                         float h) {
  auto d = Record<RegionData>("r", x, y);
  d->RegionType = shape;
  d->W = w;
  d->H = h;
  return New<ZoneRegion>(zone, *d);
}

// The pointers are borrowed from the zone's queue of outgoing events and come in queue order. They
// are usable only while those events stay alive, so read them before the zone moves on.
template <class E>
std::vector<E*> EventsOf(const InstanceZone& zone) {
  std::vector<E*> out;
  for (const Ref<Event>& e : zone.SendingEvents())
    if (auto* t = dynamic_cast<E*>(e.get())) out.push_back(t);
  return out;
}

// --- Flags ---

TEST(SceneObjectsTest, TheFirstEnableAlwaysRaisesAndLaterOnesOnlyOnChange) {
  auto zone = MakeTestZone();
  auto region = RegionOf(*zone, RegionData::Shape::ROUND, 0, 0, 10, 10);
  std::vector<std::string> log;
  region->AddOnFlagEnabled([&](InstanceFlag&) { log.push_back("on"); });
  region->AddOnFlagDisabled([&](InstanceFlag&) { log.push_back("off"); });
  // A new region counts as enabled although nothing has been assigned yet, and EnableTriggerd
  // tells the two states apart. That is why the first Enable(true) below raises an event without
  // changing the value. The five calls give on, nothing, off, nothing, on.
  EXPECT_TRUE(region->Enable());
  EXPECT_FALSE(region->EnableTriggerd());
  for (bool v : {true, true, false, false, true}) region->Enable(v);
  EXPECT_EQ(log, (std::vector<std::string>{"on", "off", "on"}));
  EXPECT_TRUE(region->EnableTriggerd());
}

TEST(SceneObjectsTest, ADifferentTagQueuesOneEventAndAnEqualTagNone) {
  auto zone = MakeTestZone();
  auto d = Record<PointData>("p1", 1, 2);
  d->Tag = "a";
  auto point = New<ZoneWayPoint>(*zone, *d);
  EXPECT_EQ(point->Tag(), "a");
  point->Tag("a");
  EXPECT_TRUE(EventsOf<FlagTagChangedEvent>(*zone).empty());
  point->Tag("b");
  point->Tag("b");
  auto events = EventsOf<FlagTagChangedEvent>(*zone);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->Name, "p1");
  EXPECT_EQ(events[0]->Tag, "b");
}

// --- Regions ---

TEST(SceneObjectsTest, KeepInRegionMovesOutsidePointsOntoTheEdge) {
  auto zone = MakeTestZone();
  struct Case {
    RegionData::Shape shape;
    float rx, ry, w, h;
    float x, y;
    float ex, ey;
  };
  // Each row holds the shape, centre, size, the point to move and where it should end up. The
  // rectangle covers x 95 to 105 and y 48 to 52, so (90, 40) is clamped on both axes to the corner
  // (95, 48). The circle has radius 5: (10, 0) is pulled in to (5, 0), while (3, 3), about 4.24
  // from the centre, stays put.
  const Case cases[] = {
      {RegionData::Shape::RECTANGLE, 100, 50, 10, 4, 120, 50, 105, 50},
      {RegionData::Shape::RECTANGLE, 100, 50, 10, 4, 90, 40, 95, 48},
      {RegionData::Shape::RECTANGLE, 100, 50, 10, 4, 101, 51, 101, 51},
      {RegionData::Shape::ROUND, 0, 0, 10, 10, 10, 0, 5, 0},
      {RegionData::Shape::ROUND, 0, 0, 10, 10, 0, -8, 0, -5},
      {RegionData::Shape::ROUND, 0, 0, 10, 10, 3, 3, 3, 3},
  };
  for (const Case& c : cases) {
    auto region = RegionOf(*zone, c.shape, c.rx, c.ry, c.w, c.h);
    float x = c.x, y = c.y;
    region->keepInRegion(x, y);
    EXPECT_FLOAT_EQ(x, c.ex) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(y, c.ey) << c.x << "," << c.y;
  }
}

TEST(SceneObjectsTest, RandomPointsOfARoundRegionDrawAngleThenDistance) {
  auto zone = MakeTestZone();
  auto region = RegionOf(*zone, RegionData::Shape::ROUND, 10, 20, 8, 8);
  CommonLang::testing::ScriptedRandom random;
  random.QueueDoubles({0.25, 0.5});  // a quarter turn, half the radius
  // The radius is 4, so the point lies 2 from the centre at a quarter turn, which is (10, 22). If
  // the distance were drawn first, the same numbers would give half a turn and a distance of 1,
  // which is (9, 20).
  const CommonLang::TVector2 p = region->getRandomPos(random);
  EXPECT_NEAR(p.x, 10.0f, 1e-5);
  EXPECT_NEAR(p.y, 22.0f, 1e-5);
  auto rect = RegionOf(*zone, RegionData::Shape::RECTANGLE, 10, 20, 8, 4);
  // For a rectangle, draws of 0 and 1 are the low and high ends of the axes: x = 10 - 4 = 6 and y
  // = 20 + 2 = 22.
  random.QueueDoubles({0.0, 1.0});
  const CommonLang::TVector2 q = rect->getRandomPos(random);
  EXPECT_FLOAT_EQ(q.x, 6.0f);
  EXPECT_FLOAT_EQ(q.y, 22.0f);
}

// Shares a round region of radius 10 at the origin, so a unit is inside or outside simply by its
// distance from (0, 0). The region is updated only through Step, and log collects the reports in
// the order they arrive.
class RegionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = MakeTestZone();
    region = RegionOf(*zone, RegionData::Shape::ROUND, 0, 0, 20, 20);
  }
  Ref<TestUnit> UnitAt(uint32_t id, float x, float y) {
    auto u = MakeUnit<TestUnit>(*zone, id);
    u->Place(x, y);
    zone->Registry().AddObject(u);
    return u;
  }
  // One zone step for the region; the sensor is ready every 32nd step.
  void Step(int32_t n = 1) {
    for (int32_t i = 0; i < n; ++i) {
      zone->Update(33);
      region->update();
    }
  }
  // Subscribing is what switches the region's sensor on, so the moment of this call decides when
  // the first report can come.
  void Listen() {
    region->AddOnUnitEnter([&](ZoneRegion&, InstanceUnit& u) { log.push_back("enter " + std::to_string(u.ID())); });
    region->AddOnUnitLeave([&](ZoneRegion&, InstanceUnit& u) { log.push_back("leave " + std::to_string(u.ID())); });
  }

  Ref<InstanceZone> zone;
  Ref<ZoneRegion> region;
  std::vector<std::string> log;
};

TEST_F(RegionTest, ARegionSensesOnlyWhileSomebodyListens) {
  auto a = UnitAt(1, 1, 0);
  auto b = UnitAt(2, 2, 0);
  // Two units stand inside for 40 steps, yet nothing is viewed because nobody listens. The wait of
  // 32 steps starts when the listeners arrive: counted from the very first step, the check at step
  // 64 would come only 24 steps later and the log would not be empty after 31.
  Step(40);
  EXPECT_TRUE(region->Sensor().InViewed().Count() == 0);
  Listen();
  Step(31);
  EXPECT_TRUE(log.empty());
  Step(1);  // the sensor's first ready check since it was enabled
  EXPECT_EQ(log, (std::vector<std::string>{"enter 2", "enter 1"}));
}

TEST_F(RegionTest, AOneShotEnterFiresOnceForItsOwnUnit) {
  auto a = UnitAt(1, 1, 0);
  auto other = UnitAt(2, 50, 0);
  int fired = 0;
  region->ListenUnitEnterOnce(*a, [&](ZoneRegion& r, InstanceUnit& u) {
    EXPECT_EQ(&r, region.get());
    EXPECT_EQ(&u, a.get());
    ++fired;
  });
  other->Place(2, 0);
  Step(32);
  a->Place(50, 0);
  Step(32);
  // The unit has left and now comes back. Its entry was dropped when it fired, so the count stays
  // at 1.
  a->Place(1, 0);
  Step(32);
  EXPECT_EQ(fired, 1);
}

TEST_F(RegionTest, AOneShotEntryOfAUnitThatLeftTheZoneIsDroppedWithoutFiring) {
  auto a = UnitAt(1, 1, 0);
  auto b = UnitAt(2, 2, 0);
  int fired = 0;
  region->ListenUnitEnterOnce(*a, [&](ZoneRegion&, InstanceUnit&) { ++fired; });
  region->ListenUnitEnterOnce(*b, [&](ZoneRegion&, InstanceUnit&) { ++fired; });
  // The unit still has a position inside the region, so only its removed state keeps its callback
  // from running.
  a->MarkRemoved();
  Step(32);  // b enters: the list runs and drops a's entry as well
  EXPECT_EQ(fired, 1);
  // Nobody listens any more: the sensor stops.
  b->Place(50, 0);
  Step(40);
  EXPECT_EQ(region->Sensor().Enable(), false);
}

TEST_F(RegionTest, UnitsMarkedInsideAreNotReportedEntering) {
  Listen();
  auto a = UnitAt(1, 1, 0);
  region->addInRegionViewed(*a);
  Step(32);
  EXPECT_TRUE(log.empty());
  a->Place(40, 0);
  // One step is enough for the leave: unlike an enter, it does not wait for the next 32nd step.
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"leave 1"}));
}

TEST_F(RegionTest, ObjectQueriesUseTheRegionShape) {
  UnitAt(1, 1, 0);
  UnitAt(2, 9, 0);
  UnitAt(3, 11, 0);
  // The queries use current positions and need no listener and no step. With radius 10, the units
  // at 1 and 9 count and the one at 11 does not; the filter then keeps just unit 2.
  auto units = region->getObjectsInRegion<InstanceUnit>();
  EXPECT_EQ(units->Count(), 2);
  EXPECT_EQ(region->getObjectsCountInRegion<InstanceUnit>(), 2);
  EXPECT_EQ(region->getObjectsCountInRegion<InstanceUnit>(
                std::function<bool(InstanceUnit&)>([](InstanceUnit& u) { return u.ID() == 2; })),
            1);
}

// --- Areas ---

TEST(SceneObjectsTest, AnAreaBindsTheConnectedCellsOfItsValueAndHearsUnitsMove) {
  auto zone = MakeTestZone();
  // Column 2 is a wall; the area's box would reach past it.
  zone->SetupTerrain(testing::TerrainOf({"..#..", "..#..", "....."}));
  zone->HasArea(true);
  auto d = Record<AreaData>("area", 5, 5);
  d->W = 60;  // three cells each way
  d->H = 40;  // two rows each way
  auto area = New<ZoneArea>(*zone, *d);
  // Binding starts at the cell under the area's centre, (0, 0), and spreads to connected cells of
  // the same value inside the box. Cells are 10 wide, so three cells each way reach column 3, and
  // column 4 stays unbound although it is open and connected.
  area->BindMapBlock();
  EXPECT_EQ(area->CurrentMapNodeValue(), 0);
  EXPECT_EQ(zone->GetAreaByBlock(4, 0), nullptr);  // outside the box
  EXPECT_EQ(zone->GetAreaByBlock(0, 0), area);
  EXPECT_EQ(zone->GetAreaByBlock(1, 1), area);
  EXPECT_EQ(zone->GetAreaByBlock(3, 0), area);   // reached around the wall through row 2
  EXPECT_EQ(zone->GetAreaByBlock(1, 2), area);

  std::vector<std::string> log;
  area->AddOnUnitEnter([&](ZoneArea&, InstanceUnit& u) { log.push_back("enter " + std::to_string(u.ID())); });
  area->AddOnUnitLeave([&](ZoneArea&, InstanceUnit& u) { log.push_back("leave " + std::to_string(u.ID())); });
  int once = 0;
  auto u = MakeUnit<TestUnit>(*zone, 1);
  area->ListenUnitLeaveOnce(*u, [&](ZoneArea&, InstanceUnit&) { ++once; });
  auto obj = New<StubObject>(*zone, 2);
  // swapArea takes the area left and then the area entered, with null for none, so this call is an
  // enter and the reversed arguments are a leave. The second round trip shows that the one-shot
  // listener does not fire again.
  zone->swapArea(*u, nullptr, area.get());
  zone->swapArea(*obj, nullptr, area.get());  // not a unit: ignored
  zone->swapArea(*u, area.get(), nullptr);
  zone->swapArea(*u, nullptr, area.get());
  zone->swapArea(*u, area.get(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"enter 1", "leave 1", "enter 1", "leave 1"}));
  EXPECT_EQ(once, 1);
}

TEST(SceneObjectsTest, AnAreaOffTheMapBindsNothing) {
  auto zone = MakeTestZone();
  zone->SetupTerrain(testing::TerrainOf({".."}));
  auto d = Record<AreaData>("area", 500, 500);
  auto area = New<ZoneArea>(*zone, *d);
  area->BindMapBlock();
  EXPECT_EQ(zone->GetAreaByBlock(0, 0), nullptr);
  auto noTerrain = MakeTestZone();
  New<ZoneArea>(*noTerrain, *d)->BindMapBlock();  // no path finder: nothing happens
}

// --- Way points ---

TEST(SceneObjectsTest, GetRandomNextAvoidsThePreviousPoint) {
  auto zone = New<RandomTestZone>();
  auto random = New<CommonLang::testing::ScriptedRandom>();
  zone->UseRandom(random);
  auto p = New<ZoneWayPoint>(*zone, *Record<PointData>("p", 0, 0));
  auto prev = New<ZoneWayPoint>(*zone, *Record<PointData>("prev", 0, 0));
  auto q = New<ZoneWayPoint>(*zone, *Record<PointData>("q", 0, 0));
  EXPECT_EQ(p->GetRandomNext(prev.get()), nullptr);
  p->AddNext(*prev);
  EXPECT_EQ(p->GetRandomNext(prev.get()), prev.get());  // one successor: no draw
  p->AddNext(*q);
  // The successors are prev and q, in that order. Draw 0 picks prev, which is avoided in favour of
  // q; draw 1 picks q directly.
  random->QueueInts({0, 1});
  EXPECT_EQ(p->GetRandomNext(prev.get()), q.get());
  EXPECT_EQ(p->GetRandomNext(prev.get()), q.get());

  // Here both successors are the previous point, so it has to be returned after all rather than
  // null. Duplicates stay in the list, which the range (0, 2) confirms.
  auto twice = New<ZoneWayPoint>(*zone, *Record<PointData>("t", 0, 0));
  twice->AddNext(*prev);
  twice->AddNext(*prev);
  random->QueueInts({1});
  EXPECT_EQ(twice->GetRandomNext(prev.get()), prev.get());
  // Five lookups make three draws: none for an empty or single successor list, and no second draw
  // when prev is avoided.
  EXPECT_EQ(random->Calls(), (std::vector<CommonLang::testing::RandomCall>{
                                 CommonLang::testing::RandomCall::Range(0, 2),
                                 CommonLang::testing::RandomCall::Range(0, 2),
                                 CommonLang::testing::RandomCall::Range(0, 2)}));
}

TEST(SceneObjectsTest, GetTailStopsOnALoopingChain) {
  auto zone = MakeTestZone();
  auto a = New<ZoneWayPoint>(*zone, *Record<PointData>("a", 0, 0));
  auto b = New<ZoneWayPoint>(*zone, *Record<PointData>("b", 0, 0));
  auto c = New<ZoneWayPoint>(*zone, *Record<PointData>("c", 0, 0));
  EXPECT_EQ(a->GetTail(), a.get());
  a->AddNext(*b);
  b->AddNext(*c);
  EXPECT_EQ(a->GetTail(), c.get());
  c->AddNext(*a);  // a patrol loop
  // Following first successors from a gives b, c and then a again. The walk ends at the last point
  // before the repeat, which is c; from b it passes c and ends at a.
  EXPECT_EQ(a->GetTail(), c.get());
  EXPECT_EQ(b->GetTail(), a.get());
  c->AddNext(*c);  // not a first successor: the chain is unchanged
  EXPECT_EQ(a->GetTail(), c.get());
}

// --- Decorations ---

class DecorationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = MakeTestZone();
    // Cell (3, 1) holds value 2 in the source: open for the path finder
    // only if 2 does not block, which it does; keep it to see restoring.
    zone->SetupTerrain(testing::TerrainOf({"......", "......", "......"}));
  }
  // Reads the grid used by the path finder, which is the one that enabling a decoration changes.
  int32_t Cell(int32_t bx, int32_t by) { return zone->PathFinderTerrain()->GetValue(bx, by); }
  std::string Row(int32_t by) {
    std::string s;
    // Six is the width of the grid built in SetUp. Any non-zero value prints as '#', so tests
    // compare the blocked shape and not the value written.
    for (int32_t bx = 0; bx < 6; ++bx) s += Cell(bx, by) == 0 ? '.' : '#';
    return s;
  }
  Ref<InstanceZone> zone;
};

TEST_F(DecorationTest, EnablingBlocksTheCellsAndDisablingRestoresTheSource) {
  auto d = Record<DecorationData>("wall", 25, 15);
  d->RegionType = DecorationData::Shape::RECTANGLE;
  d->W = 18;  // x 16..34: columns 1..3
  d->H = 8;   // y 11..19: row 1
  d->Blockable = true;
  d->BlockValue = 7;
  // Creating the decoration must not block anything by itself, even though it starts enabled. The
  // cells change in the first Enable call, which raises although the value stays true.
  auto wall = New<ZoneDecoration>(*zone, *d);
  EXPECT_EQ(Row(1), "......");  // starts enabled, terrain untouched
  EXPECT_FALSE(zone->findPath(5, 15, 55, 15) == nullptr);

  wall->Enable(true);  // the first assignment raises
  EXPECT_EQ(Row(1), ".###..");
  EXPECT_TRUE(wall->TouchBlock(25, 15));
  EXPECT_FALSE(wall->TouchBlock(45, 15));
  EXPECT_TRUE(zone->intersectMapByBlock(2, 1));

  wall->Enable(false);
  EXPECT_EQ(Row(1), "......");
  EXPECT_FALSE(wall->TouchBlock(25, 15));
  EXPECT_FALSE(zone->intersectMapByBlock(2, 1));
  wall->Enable(true);
  EXPECT_EQ(Row(1), ".###..");

  auto events = EventsOf<DecorationChangedEvent>(*zone);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(events[0]->Enable);
  EXPECT_FALSE(events[1]->Enable);
  EXPECT_TRUE(events[2]->Enable);
  EXPECT_EQ(events[0]->Name, "wall");
}

TEST_F(DecorationTest, ANonBlockableDecorationOnlyReports) {
  auto d = Record<DecorationData>("prop", 25, 15);
  d->RegionType = DecorationData::Shape::ROUND;
  d->W = 10;
  d->H = 10;
  // A block value is given but Blockable keeps its default, and that has to be enough to leave the
  // terrain and TouchBlock unaffected.
  d->BlockValue = 7;
  auto prop = New<ZoneDecoration>(*zone, *d);
  prop->Enable(true);
  EXPECT_EQ(Row(1), "......");
  EXPECT_FALSE(prop->TouchBlock(25, 15));
  EXPECT_EQ(EventsOf<DecorationChangedEvent>(*zone).size(), 1u);
}

TEST_F(DecorationTest, AStripCoversTheCellsAlongItsDirection) {
  auto d = Record<DecorationData>("strip", 30, 15);
  d->RegionType = DecorationData::Shape::STRIP;
  d->W = 2;    // half-width 1
  d->H = 40;   // x 10..50 along direction 0
  d->StripDirection = 0;
  d->Blockable = true;
  d->BlockValue = 7;
  auto strip = New<ZoneDecoration>(*zone, *d);
  strip->Enable(true);
  EXPECT_EQ(Row(0), "......");
  // The strip ends at x = 50, the first coordinate of column 5, so that column is blocked too. Its
  // half-width of 1 gives y 14 to 16, which lies inside row 1.
  EXPECT_EQ(Row(1), ".#####");
  EXPECT_EQ(Row(2), "......");
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

// --- Building a scene's flags ---

namespace CommonAI::Zone::Instance {
namespace {

TEST(SceneFlagBuilderTest, BuildsLinksBindsAndStartsTheScenesFlags) {
  auto zone = MakeTestZone();
  zone->SetupTerrain(testing::TerrainOf({"......", "......", "......"}));
  auto scene = New<ZoneEditor::SceneData>();
  // The points get their names here and are linked by name below. p1 refers to p2, which comes
  // later in the list, so links can be resolved only once the points they name exist.
  for (const char* name : {"p1", "p2", "p3"}) {
    auto p = Record<PointData>(name, 5, 5);
    scene->Points->Add(p);
  }
  (*scene->Points)[0]->NextNames->Add("p2");
  (*scene->Points)[1]->NextNames->Add("p3");
  (*scene->Points)[2]->NextNames->Add("p1");  // a patrol loop
  (*scene->Points)[2]->NextNames->Add("nowhere");

  auto gate = Record<RegionData>("gate", 5, 5);
  auto transport = New<ZoneEditor::UnitTransportAbilityData>();
  transport->Name = "t";
  transport->NextPosition = "p3";
  gate->Abilities->Add(transport);
  auto spawn = New<ZoneEditor::SpawnUnitAbilityData>();
  spawn->Name = "s";
  gate->Abilities->Add(spawn);
  scene->Regions->Add(gate);

  auto wall = Record<DecorationData>("wall", 25, 15);
  wall->RegionType = DecorationData::Shape::RECTANGLE;
  wall->W = 18;
  wall->H = 8;
  wall->Blockable = true;
  wall->BlockValue = 7;
  scene->Decorations->Add(wall);
  auto shut = Record<DecorationData>("shut", 25, 25);
  shut->Blockable = true;
  shut->BlockValue = 7;
  shut->Enable = false;
  scene->Decorations->Add(shut);
  scene->Areas->Add(Record<AreaData>("area", 55, 25));

  SceneFlagBuilder builder(*zone);
  builder.Build(*scene);
  // Three points, one region, two decorations and one area make seven. The transport and the
  // spawner are abilities of the region and do not count as flags.
  ASSERT_EQ(builder.Flags().Count(), 7);
  auto* p1 = builder.GetFlag<ZoneWayPoint>("p1");
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->GetTail(), builder.GetFlag<ZoneWayPoint>("p3"));
  // p3 names p1 and nowhere; the name that matches no flag is dropped, which leaves one successor.
  EXPECT_EQ(builder.GetFlag<ZoneWayPoint>("p3")->Nexts().size(), 1u);
  EXPECT_EQ(builder.GetFlag("nowhere"), nullptr);
  auto* region = builder.GetFlag<ZoneRegion>("gate");
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->GetSpawnTrigger("s")->BindingRegion(), region);
  ASSERT_EQ(builder.Transports().Count(), 1);
  EXPECT_EQ(builder.Transports()[0]->Next(), builder.GetFlag("p3"));
  EXPECT_TRUE(zone->HasArea());
  EXPECT_EQ(zone->GetAreaByBlock(5, 2).get(), builder.GetFlag("area"));

  auto* decoration = builder.GetFlag<ZoneDecoration>("wall");
  // Build alone leaves the terrain open. Start applies the enabled state of the records, so the
  // wall blocks only after it, and a listener for the init event has to be added in between.
  EXPECT_FALSE(zone->intersectMapByBlock(2, 1));
  int inits = 0;
  decoration->AddOnInit([&](InstanceFlag&) { ++inits; });
  builder.Start();
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(zone->intersectMapByBlock(2, 1));   // enabled by its record
  EXPECT_FALSE(zone->intersectMapByBlock(2, 2));  // "shut" starts disabled
  EXPECT_FALSE(builder.GetFlag("shut")->Enable());

  // Treat p1, region and decoration as dead from here on: they are plain pointers, and the builder
  // no longer holds the flags.
  builder.Dispose();
  EXPECT_EQ(builder.Flags().Count(), 0);
  EXPECT_EQ(builder.GetFlag("wall"), nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
