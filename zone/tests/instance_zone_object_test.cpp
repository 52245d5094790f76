// The zone object base: adding and removal, the tick's pause and lived
// time, the moved test, sync positions, facing, placing and areas.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/instance/zone_area.h"
#include "zone/messages/object_events.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/object_aoi_status.h"
#include "zone/space/zone_map_node.h"
#include "zone/tests/support/logging_area.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;

// The NotAdded tag leaves the unit outside the zone with id 0, so a test makes the first tryAdd
// itself and can watch what that call changes.
Ref<TestUnit> FreshUnit(InstanceZone& zone) {
  return MakeUnit<TestUnit>(zone, TestUnit::NotAdded{});
}

// A plain zone object not in the zone yet: for the base's own position
// and forced-sync answers, which units extend with their status.
Ref<StubObject> FreshObject(InstanceZone& zone) { return New<StubObject>(zone, 0); }

// The pause events queued so far, as (object id, pause) pairs.
std::vector<std::pair<uint32_t, bool>> PauseEvents(const InstanceZone& zone) {
  // The pairs keep the order of the zone's queue, so a test can check that the pause came before
  // the resume and that no further pause event was queued.
  std::vector<std::pair<uint32_t, bool>> out;
  for (const Ref<Event>& e : zone.SendingEvents()) {
    // The queue mixes event kinds behind one base pointer. The cast gives null for the others,
    // which are skipped, so unrelated events do not disturb the comparison.
    if (auto* p = dynamic_cast<SpellPauseEvent*>(e.get())) out.emplace_back(p->object_id, p->pause);
  }
  return out;
}


// The counters are static and shared by every zone object in the process, so the test takes their
// values first and checks differences, never absolute numbers.
TEST(InstanceZoneObjectTest, CountersFollowConstructionDisposalAndDestruction) {
  auto zone = MakeTestZone();
  const int32_t active = InstanceZoneObject::ActiveObjectCount();
  const int32_t alloc = InstanceZoneObject::AllocObjectCount();
  {
    auto unit = FreshUnit(*zone);
    EXPECT_EQ(InstanceZoneObject::ActiveObjectCount(), active + 1);
    EXPECT_EQ(InstanceZoneObject::AllocObjectCount(), alloc + 1);
    unit->Dispose();
    // A second Dispose must change nothing: the active count falls by one in total, not two. The
    // allocation count stays up, since the object's memory is still held by the reference.
    unit->Dispose();
    EXPECT_EQ(InstanceZoneObject::ActiveObjectCount(), active);
    EXPECT_EQ(InstanceZoneObject::AllocObjectCount(), alloc + 1);
  }
  // The inner scope has dropped the last reference, and only that destruction brings the
  // allocation count back down. Disposal and destruction are therefore counted separately.
  EXPECT_EQ(InstanceZoneObject::AllocObjectCount(), alloc);
}

TEST(InstanceZoneObjectTest, ANewObjectIsOutsideTheZoneAndReportsItsPosition) {
  auto zone = MakeTestZone();
  auto unit = FreshUnit(*zone);
  EXPECT_EQ(unit->ID(), 0u);
  EXPECT_FALSE(unit->IsInZone());
  EXPECT_TRUE(unit->Enable());
  EXPECT_EQ(unit->RandomN(), zone->RandomN());
  // CellNode hands back its owner as the common Object base, so the unit is converted to that type
  // before the two pointers are compared.
  EXPECT_EQ(unit->CellNode().Object(), static_cast<CommonLang::Object*>(unit.get()));
  EXPECT_EQ(unit->CurrentSpaceCellNode(), nullptr);
  EXPECT_FALSE(unit->PosDirty());
  // The first batch after construction carries the object.
  SyncPosEvent::UnitPos pos;
  EXPECT_TRUE(unit->GenSyncPos(pos));
}

// Ids come from the zone in the order of adding and start at 1, which leaves 0 free to mean "not
// added".
TEST(InstanceZoneObjectTest, TryAddTakesAnIdOnceAndPlacesTheObject) {
  auto zone = MakeTestZone();
  auto a = FreshUnit(*zone);
  auto b = FreshUnit(*zone);
  ASSERT_TRUE(a->tryAdd(3.0f, 4.0f, 1.5f));
  ASSERT_TRUE(b->tryAdd(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(a->ID(), 1u);
  EXPECT_EQ(b->ID(), 2u);
  EXPECT_TRUE(a->IsInZone());
  EXPECT_EQ(a->X(), 3.0f);
  EXPECT_EQ(a->Y(), 4.0f);
  EXPECT_EQ(a->Direction(), 1.5f);

  // A second add is refused before anything is written: the id stays 1 and the position stays at
  // 3, not 9. A caller must check the result, since the new coordinates are dropped.
  EXPECT_FALSE(a->tryAdd(9.0f, 9.0f, 0.0f));
  EXPECT_EQ(a->ID(), 1u);
  EXPECT_EQ(a->X(), 3.0f);
}

// tryAdd stores the position as already seen but leaves the remembered facing at 0. An object
// added with facing 0 thus has nothing to report, while one added with facing 1 differs from the
// remembered 0 and reports a change on its first updatePos.
TEST(InstanceZoneObjectTest, AddingRemembersThePositionButNotTheFacing) {
  auto zone = MakeTestZone();
  auto still = FreshObject(*zone);
  still->tryAdd(3.0f, 4.0f, 0.0f);
  EXPECT_FALSE(still->updatePos(*zone));
  auto turned = FreshObject(*zone);
  turned->tryAdd(3.0f, 4.0f, 1.0f);
  EXPECT_TRUE(turned->updatePos(*zone));
}

TEST(InstanceZoneObjectTest, OnAddedRaisesTheHandlerBeforeTheKindsHook) {
  auto zone = MakeTestZone();
  auto unit = FreshUnit(*zone);
  std::vector<int32_t> hookCallsSeen;
  // The handler records how often the kind's hook has run at the moment it is called. A single 0
  // in the list proves two things: the handler came first, and tryAdd alone did not raise it,
  // because only the later onAdded call did.
  unit->OnObjectAdded().Add([&](InstanceZoneObject&) { hookCallsSeen.push_back(unit->addedCalls); });
  unit->tryAdd(0, 0, 0);
  unit->onAdded(*zone);
  EXPECT_EQ(hookCallsSeen, std::vector<int32_t>{0});
  EXPECT_EQ(unit->addedCalls, 1);
}

// Gives the removal test an AOI group that it can create directly with New.
class AoiGroup : public ObjectAoiStatus {
 public:
  AoiGroup() = default;
};

// On removal the order is the reverse of adding: state is cleared, then the kind's hook runs, then
// the handler. Handlers therefore see an object that is already out of the zone, disabled and
// without its AOI group, and must not rely on any of these.
TEST(InstanceZoneObjectTest, RemovalClearsStateBeforeHookAndHandler) {
  auto zone = MakeTestZone();
  std::vector<std::string> log;
  // This handler is there to stay silent. If removal raised an area change, "zone area" would
  // appear in the log and the exact comparison below would fail.
  zone->OnObjectAreaChanged().Add(
      [&](InstanceZone&, InstanceZoneObject&, ZoneArea*, ZoneArea*) { log.push_back("zone area"); });
  auto unit = FreshObject(*zone);
  unit->tryAdd(1, 1, 0);
  auto aoi = New<AoiGroup>();
  unit->setAoiStatus(aoi.get());
  ASSERT_EQ(unit->AoiStatus(), aoi.get());

  // The text is built inside the handler, so it captures the state at that moment and not after
  // onRemoved returns. The booleans are printed as 0 or 1.
  unit->OnObjectRemoved().Add([&](InstanceZoneObject& o) {
    log.push_back("removed hook calls " + std::to_string(unit->removedCalls) + " in zone " +
                  std::to_string(o.IsInZone()) + " enable " + std::to_string(o.Enable()) +
                  " aoi " + std::to_string(o.AoiStatus() != nullptr));
  });
  unit->onRemoved(*zone);
  EXPECT_EQ(log, std::vector<std::string>{"removed hook calls 1 in zone 0 enable 0 aoi 0"});
  // The link is undone on both sides: the object forgets its group, and the group no longer counts
  // the object.
  EXPECT_EQ(aoi->ObjectCount(), 0);
  EXPECT_EQ(unit->CurrentArea(), nullptr);

  // Moved after removal: no change is reported and nothing is stored.
  unit->Place(50, 50);
  EXPECT_FALSE(unit->updatePos(*zone));

  // Added again: a new id, enabled, and the move is seen.
  ASSERT_TRUE(unit->tryAdd(50, 50, 0));
  // Id 1 was used up by the first add and is not given out again, so an old id cannot come to mean
  // the object's second stay in the zone.
  EXPECT_EQ(unit->ID(), 2u);
  EXPECT_TRUE(unit->Enable());
}

TEST(InstanceZoneObjectTest, LivedTimeGrowsByTheIntervalWhileNotPaused) {
  auto zone = MakeTestZone();
  // The zone's own update sets the interval that onUpdate reads later. It runs before the unit
  // exists, so it adds nothing to the unit's lived time: three ticks of 33 give exactly 99.
  zone->Update(33);
  auto unit = FreshUnit(*zone);
  unit->tryAdd(0, 0, 0);
  for (int i = 0; i < 3; ++i) unit->onUpdate(*zone);
  EXPECT_EQ(unit->PassTimeMS(), 99);
  EXPECT_EQ(unit->updates, 3);
}

// A pause is resolved in the tick in which its timer expires, but that tick still counts as paused
// for lived time. Growth resumes one tick later.
TEST(InstanceZoneObjectTest, TimedPauseEndsInTheTickItsTimerReportsExpiryWithoutLivedTime) {
  auto zone = MakeTestZone();
  zone->Update(33);
  auto unit = FreshUnit(*zone);
  unit->tryAdd(0, 0, 0);
  unit->onUpdate(*zone);
  ASSERT_EQ(unit->PassTimeMS(), 33);

  unit->Pause(true, 50);
  EXPECT_TRUE(unit->IsPaused());
  // The timer reports its end one update late: 0 -> 33 -> 66, then expired.
  std::vector<int32_t> passTimes;
  std::vector<bool> paused;
  for (int i = 0; i < 4; ++i) {
    unit->onUpdate(*zone);
    passTimes.push_back(unit->PassTimeMS());
    paused.push_back(unit->IsPaused());
  }
  // Lived time stands at 33 when the pause begins. Ticks one and two are paused, tick three ends
  // the pause and still adds nothing, and tick four adds 33 to reach 66.
  EXPECT_EQ(passTimes, (std::vector<int32_t>{33, 33, 33, 66}));
  EXPECT_EQ(paused, (std::vector<bool>{true, true, false, false}));
  // One tick ran before the pause and four after it started. Pausing stops only the lived time, so
  // a kind that must stand still has to ask IsPaused in its own hook.
  EXPECT_EQ(unit->updates, 5);  // the kind's hook runs in every tick
  const uint32_t id = unit->ID();
  // The expiry queues its own resume event, just as an explicit Pause(false) does, so receivers
  // need not run the timer themselves.
  EXPECT_EQ(PauseEvents(*zone), (std::vector<std::pair<uint32_t, bool>>{{id, true}, {id, false}}));
}

TEST(InstanceZoneObjectTest, UntimedPauseLastsUntilResumed) {
  auto zone = MakeTestZone();
  zone->Update(33);
  auto unit = FreshUnit(*zone);
  unit->tryAdd(0, 0, 0);
  // A time of 0 means no timer, not a pause that ends at once: after 100 ticks the unit is still
  // paused and its lived time is still 0.
  unit->Pause(true, 0);
  for (int i = 0; i < 100; ++i) unit->onUpdate(*zone);
  EXPECT_TRUE(unit->IsPaused());
  EXPECT_EQ(unit->PassTimeMS(), 0);

  unit->Pause(false, 500);  // a time without pause sets no timer
  unit->onUpdate(*zone);
  EXPECT_FALSE(unit->IsPaused());
  EXPECT_EQ(unit->PassTimeMS(), 33);
  const uint32_t id = unit->ID();
  EXPECT_EQ(PauseEvents(*zone), (std::vector<std::pair<uint32_t, bool>>{{id, true}, {id, false}}));
}

// The paused state is set even outside the zone, but no event goes out. Code that pauses an object
// before adding it cannot count on a pause event from that call.
TEST(InstanceZoneObjectTest, PauseOutsideTheZoneQueuesNothing) {
  auto zone = MakeTestZone();
  auto unit = FreshUnit(*zone);
  unit->Pause(true, 0);
  EXPECT_TRUE(unit->IsPaused());
  EXPECT_TRUE(zone->SendingEvents().empty());
}

// Each case changes one value by itself, so a failure names the comparison that broke. There is no
// tolerance for position or facing, and height counts only when the zone synchronises it.
TEST(InstanceZoneObjectTest, UpdatePosComparesExactlyAndHeightOnlyWithSyncZ) {
  struct Case {
    const char* name;
    bool syncZ;
    float dx, dy, dd, dz;
    bool changed;
  };
  const Case cases[] = {
      {"nothing", false, 0, 0, 0, 0, false},
      {"x", false, 1e-6f, 0, 0, 0, true},
      {"y", false, 0, -1e-6f, 0, 0, true},
      {"facing", false, 0, 0, 0.001f, 0, true},
      {"height without sync z", false, 0, 0, 0, 2.0f, false},
      {"height with sync z", true, 0, 0, 0, 2.0f, true},
  };
  for (const Case& c : cases) {
    auto zone = MakeTestZone();
    zone->IsSyncZ(c.syncZ);
    auto unit = FreshUnit(*zone);
    unit->tryAdd(10, 10, 0);
    // This call settles the remembered values, so the next answer depends only on the change made
    // by the case.
    unit->updatePos(*zone);
    unit->Place(10 + c.dx, 10 + c.dy);
    unit->turn(c.dd);
    unit->Z(unit->Z() + c.dz);
    EXPECT_EQ(unit->updatePos(*zone), c.changed) << c.name;
    // The next call sees nothing new.
    EXPECT_FALSE(unit->updatePos(*zone)) << c.name;
  }
}

// updatePos decides whether there is something to send and GenSyncPos only reports that decision,
// so the two must run in this order. Changing the object without a new updatePos does not alter
// the answer.
TEST(InstanceZoneObjectTest, GenSyncPosFillsOnlyAfterAChange) {
  auto zone = MakeTestZone();
  auto unit = FreshUnit(*zone);
  unit->tryAdd(1, 2, 0.5f);
  unit->Z(3);
  unit->updatePos(*zone);  // facing 0 -> 0.5 seen
  SyncPosEvent::UnitPos pos;
  ASSERT_TRUE(unit->GenSyncPos(pos));
  EXPECT_EQ(pos.ID(), unit->ID());
  EXPECT_EQ(pos.X(), 1.0f);
  EXPECT_EQ(pos.Y(), 2.0f);
  EXPECT_EQ(pos.Z(), 3.0f);
  EXPECT_EQ(pos.Direction(), 0.5f);

  unit->updatePos(*zone);
  SyncPosEvent::UnitPos untouched;
  // The odd value marks the output. If GenSyncPos wrote to it before returning false, the -7 would
  // be gone.
  untouched.m_X = -7;
  EXPECT_FALSE(unit->GenSyncPos(untouched));
  EXPECT_EQ(untouched.X(), -7.0f);
  // GetSyncPos answers whatever the last test found.
  EXPECT_EQ(unit->GetSyncPos().Y(), 2.0f);
}

// Both sends queue the very same event object, which is refilled each time. The first queue entry
// therefore also shows (5, 6) after the second send, and (1, 2) is lost. Code that needs the
// earlier values must copy them before the next send.
TEST(InstanceZoneObjectTest, SendForceSyncReusesOneEvent) {
  auto zone = MakeTestZone();
  auto unit = FreshObject(*zone);
  unit->tryAdd(1, 2, 0.25f);
  unit->SendForceSync();
  unit->Place(5, 6);
  unit->SendForceSync();
  ASSERT_EQ(zone->SendingEvents().size(), 2u);
  EXPECT_EQ(zone->SendingEvents()[0], zone->SendingEvents()[1]);
  auto* sync = dynamic_cast<ObjectForceSyncPosEvent*>(zone->SendingEvents()[1].get());
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->object_id, unit->ID());
  EXPECT_EQ(sync->X, 5.0f);
  EXPECT_EQ(sync->Y, 6.0f);
  EXPECT_EQ(sync->Direction, 0.25f);
  EXPECT_EQ(sync->sender, unit.get());
}

// Handlers get the event reference itself and may change it. What they leave behind decides what
// is queued: another event goes out in place of the first, and null stops the sending.
TEST(InstanceZoneObjectTest, SendingEventHandlersMayReplaceOrDropTheEvent) {
  auto zone = MakeTestZone();
  auto unit = FreshUnit(*zone);
  unit->tryAdd(0, 0, 0);
  auto replacement = New<SpellPauseEvent>(999, true);
  int calls = 0;
  unit->OnObjectSendingEvent().Add([&](InstanceZoneObject&, Ref<ObjectEvent>& evt) {
    ++calls;
    if (calls == 1) evt = replacement;
    else evt = nullptr;
  });
  unit->SendForceSync();
  unit->SendForceSync();
  ASSERT_EQ(zone->SendingEvents().size(), 1u);
  EXPECT_EQ(zone->SendingEvents()[0], replacement);
  // The id is stamped after the handlers have run, or the replacement would still carry 999. A
  // handler cannot use a replacement to speak for another object.
  EXPECT_EQ(replacement->object_id, unit->ID());  // stamped with the object's id
}

TEST(InstanceZoneObjectTest, FacingAPointAndTurning) {
  auto zone = MakeTestZone();
  auto unit = FreshUnit(*zone);
  unit->tryAdd(1, 1, 2.0f);
  // The target is the unit's own position, which gives no direction, so the old facing of 2 is
  // kept. Without this case atan2(0, 0) would turn the unit to 0.
  unit->faceTo(1.0f, 1.0f);
  EXPECT_EQ(unit->Direction(), 2.0f);
  unit->faceTo(1.0f, 3.0f);
  // From (1, 1) to (1, 3) the offset is (0, 2), so the facing is atan2(2, 0), a quarter turn in
  // radians. The result is computed as a double and then narrowed, and the test does the same to
  // allow an exact comparison.
  EXPECT_EQ(unit->Direction(), static_cast<float>(std::atan2(2.0, 0.0)));
  unit->faceTo(4.0f);
  unit->turn(4.0f);
  EXPECT_EQ(unit->Direction(), 8.0f);  // not normalised
}

TEST(InstanceZoneObjectTest, SetPosRefusesABlockedSpotOnlyWhenAskedToTouchTheMap) {
  auto zone = MakeTestZone();
  // Cells are 10 wide, so x = 25 with y = 5 falls in the third column of the first row, the
  // blocked one. The point (15, 5) lies in the open cell beside it.
  zone->SetupTerrain(testing::TerrainOf({"..#", "..."}));
  auto unit = FreshUnit(*zone);
  unit->tryAdd(5, 5, 0.5f);
  EXPECT_FALSE(unit->setPos(25, 5, true));
  EXPECT_EQ(unit->X(), 5.0f);
  EXPECT_TRUE(unit->setPos(15, 5, true));
  EXPECT_EQ(unit->X(), 15.0f);
  // Without touching the map the move onto the blocked cell goes through and the height is set as
  // well. The caller then answers for the spot being usable. Facing is left alone by all these
  // moves.
  EXPECT_TRUE(unit->setPos(25, 5, 7.0f, false));
  EXPECT_EQ(unit->X(), 25.0f);
  EXPECT_EQ(unit->Z(), 7.0f);
  EXPECT_EQ(unit->Direction(), 0.5f);
}

// A terrain of three columns and two rows whose first two top cells share area "a", while the
// other cells have none. The area and the zone's handler write to one log, which makes their order
// relative to each other visible.
class AreaTerrain : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = MakeTestZone();
    zone->SetupTerrain(testing::TerrainOf({"...", "..."}));
    zone->HasArea(true);
    a = New<LoggingArea>(*zone, &log, "a");
    Bind(0, 0, a);
    Bind(1, 0, a);
    zone->OnObjectAreaChanged().Add(
        [this](InstanceZone&, InstanceZoneObject&, ZoneArea* o, ZoneArea* n) {
          log.push_back(std::string("zone ") + Name(o) + ">" + Name(n));
        });
  }
  // The terrain must be set up first, because the map nodes come from its path finder. A failed
  // ASSERT leaves only this helper, not SetUp, so the node is not touched but the fixture carries
  // on.
  void Bind(int32_t bx, int32_t by, const Ref<ZoneArea>& area) {
    auto* node = dynamic_cast<Helper::ZoneMapNode*>(zone->PathFinder()->GetMapNode(bx, by));
    ASSERT_NE(node, nullptr);
    node->SetServerArea(area);
  }
  const char* Name(ZoneArea* area) const { return area == nullptr ? "none" : area == a.get() ? "a" : "?"; }

  Ref<InstanceZone> zone;
  std::vector<std::string> log;
  Ref<LoggingArea> a;
};

TEST_F(AreaTerrain, AddingReadsTheAreaAndRaisesEveryHookOnce) {
  auto unit = FreshUnit(*zone);
  // The object's own handler writes to a separate list, so these checks fix its count and
  // arguments but not its order against the area and the zone handler.
  std::vector<std::string> objLog;
  unit->OnObjectAreaChanged().Add([&](InstanceZoneObject&, ZoneArea* o, ZoneArea* n) {
    objLog.push_back(std::string(Name(o)) + ">" + Name(n));
  });
  ASSERT_TRUE(unit->tryAdd(5, 5, 0));
  EXPECT_EQ(unit->CurrentArea(), a.get());
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "zone none>a"}));
  EXPECT_EQ(objLog, std::vector<std::string>{"none>a"});

  // The same area again: nothing happens.
  unit->changeArea();
  unit->setPos(15, 5);  // still area a; moving never re-reads the area
  // The unit now stands in a cell without an area, yet CurrentArea still answers "a". Code that
  // moves a unit has to call changeArea when the area matters.
  unit->setPos(25, 15);
  EXPECT_EQ(unit->CurrentArea(), a.get());
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(objLog.size(), 1u);

  // Re-read where there is no area: leave, then the hooks.
  unit->changeArea();
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "zone none>a", "leave a", "zone a>none"}));
  EXPECT_EQ(objLog, (std::vector<std::string>{"none>a", "a>none"}));
}

// Compare this with changeArea, which reports leaving: removal only clears the pointer. An area
// that tracks its members gets no leave call here.
TEST_F(AreaTerrain, RemovalForgetsTheAreaWithoutEvents) {
  auto unit = FreshUnit(*zone);
  unit->tryAdd(5, 5, 0);
  log.clear();
  unit->onRemoved(*zone);
  EXPECT_EQ(unit->CurrentArea(), nullptr);
  EXPECT_TRUE(log.empty());
}

// This zone has no areas switched on, so tryAdd skips the lookup and raises no change, not even
// one from none to none.
TEST(InstanceZoneObjectTest, WithoutAreasAddingReadsNoArea) {
  auto zone = MakeTestZone();
  int raised = 0;
  zone->OnObjectAreaChanged().Add([&](InstanceZone&, InstanceZoneObject&, ZoneArea*, ZoneArea*) { ++raised; });
  auto unit = FreshUnit(*zone);
  unit->tryAdd(5, 5, 0);
  EXPECT_EQ(raised, 0);
}

TEST(InstanceZoneObjectTest, DisposingDropsHandlersAndAttributes) {
  auto zone = MakeTestZone();
  auto unit = FreshUnit(*zone);
  int raised = 0;
  unit->OnObjectAdded().Add([&](InstanceZoneObject&) { ++raised; });
  unit->OnObjectSendingEvent().Add([&](InstanceZoneObject&, Ref<ObjectEvent>&) { ++raised; });
  unit->SetAttribute("k", CommonLang::Dyn(1));
  // Disposing empties the handler lists and the attributes, so whatever the handlers captured is
  // not held or called through a disposed object.
  unit->Dispose();
  EXPECT_EQ(unit->OnObjectAdded().Count(), 0);
  EXPECT_EQ(unit->OnObjectSendingEvent().Count(), 0);
  EXPECT_FALSE(unit->IsAttribute("k"));
}

// Accepts every point at any distance, so its answer differs from the default one wherever a point
// is out of range. That difference shows which sensing object is in use.
class WideSensing : public ObjectRangeSensing {
 public:
  bool IncludeRange(float, float, float, float, float) override { return true; }
};

class WideSensingUnit : public TestUnit {
 public:
  using TestUnit::TestUnit;

 protected:
  // In C++ a virtual call from a base constructor would not reach this override, so the factory
  // has to be called once construction is over.
  Ref<ObjectRangeSensing> CreateObjectRangeSensing() override { return New<WideSensing>(); }
};

TEST(InstanceZoneObjectTest, RangeSensingComesFromTheKindsFactory) {
  auto zone = MakeTestZone();
  auto plain = FreshUnit(*zone);
  // The point (3, 4) is exactly 5 from the origin, so the edge of the range counts as inside. The
  // point (30, 40) is 50 away and fails with the plain sensing but passes with the wide one.
  EXPECT_TRUE(plain->RangeSensing().IncludeRange(0, 0, 5, 3, 4));
  EXPECT_FALSE(plain->RangeSensing().IncludeRange(0, 0, 5, 30, 40));
  auto wide = MakeUnit<WideSensingUnit>(*zone, TestUnit::NotAdded{});
  EXPECT_TRUE(wide->RangeSensing().IncludeRange(0, 0, 5, 30, 40));
  // The sensing object is made once and kept: repeated calls return the same address, not a fresh
  // object each time.
  EXPECT_EQ(&wide->RangeSensing(), &wide->RangeSensing());
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

namespace CommonAI::Zone::Instance {
namespace {

using MR = MoveResult;
using MI = MoveImpactResult;
// These checks run at compile time. Both enums must stay one byte wide, and the combined names
// must equal exactly the flags they are built from, so a new flag added to one side alone stops
// the build.
static_assert(sizeof(MR) == 1 && sizeof(MI) == 1);
static_assert((MR::MOVE_RESULT_BLOCK_OBJ | MR::MOVE_RESULT_BLOCK_MAP) == MR::RESULTS_BLOCK_ANY);
static_assert((MR::MOVE_RESULT_ARRIVED | MR::RESULTS_BLOCK_ANY | MR::MOVE_RESULT_NO_WAY) ==
              MR::RESULTS_MOVE_END);
static_assert((MI::MOVE_RESULT_BLOCK_OBJ | MI::MOVE_RESULT_BLOCK_MAP | MI::MOVE_RESULT_MIN_STEP) ==
              MI::RESULTS_CAN_NOT_MOVE);

TEST(MoveResultTest, BlockResultsTestAnyOfTheGivenFlags) {
  MoveBlockResult r(MR::MOVE_RESULT_ARRIVED | MR::MOVE_RESULT_TOUCH_MAP_ALL);
  EXPECT_EQ(r.obj, nullptr);
  // Only one of the flags in RESULTS_MOVE_END is set here and the answer is still true. HasFlag
  // asks for any of the flags, not for all of them.
  EXPECT_TRUE(r.HasFlag(MR::RESULTS_MOVE_END));
  EXPECT_FALSE(r.HasFlag(MR::RESULTS_BLOCK_ANY));
  // Clearing one flag leaves the rest in place, so the touch flags survive.
  r.result &= ~MR::MOVE_RESULT_ARRIVED;
  EXPECT_EQ(r.result, MR::MOVE_RESULT_TOUCH_MAP_ALL);
  EXPECT_FALSE(r.HasFlag(MR::MOVE_SMOOTH));
  EXPECT_EQ(MoveBlockResult::Default.result, MR::MOVE_SMOOTH);
  EXPECT_EQ(MoveBlockResult::Default.obj, nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
