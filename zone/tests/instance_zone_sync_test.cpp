// Snapshots of objects, positions and unit states.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "zone/data/item_template.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone/space/space_division.h"
#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;

// Its sync record carries its id, so a snapshot shows who is in it.
template <class Base>
class Recorded : public Base {
 public:
  using Base::Base;
  Ref<SyncObjectInfo> GenSyncInfo(bool) override {
    auto info = New<SyncUnitInfo>();
    // this-> is needed because ID() comes from a base that depends on the template parameter.
    info->ObjectID = this->ID();
    return info;
  }
};
using SyncUnit = Recorded<TestUnit>;
using SyncObject = Recorded<StubObject>;

std::vector<uint32_t> Ids(const SyncObjectsEvent& evt) {
  std::vector<uint32_t> ids;
  // A missing record shows up as id 0, so the comparison fails with a readable list instead of a
  // crash.
  for (const auto& o : *evt.Objects) ids.push_back(o != nullptr ? o->ObjectID : 0);
  return ids;
}

// Needs an event with its position array set; the tests assert that the event is not null before
// they call this.
std::vector<uint32_t> PosIds(const SyncPosEvent& evt) {
  std::vector<uint32_t> ids;
  for (const auto& p : evt.units_pos->Span()) ids.push_back(p.m_ID);
  return ids;
}

class InstanceZoneSyncTest : public ::testing::Test {
 protected:
  // A 40 x 40 grid of 10 x 10 cells.
  void SetUp() override {
    zone = MakeTestZone();
    zone->SetSpaceDivision(std::make_unique<Helper::SpaceDivision>(40.0f, 40.0f, 10.0f, 10.0f));
  }

  // A unit added at (x, y) and filed in the grid.
  Ref<SyncUnit> AddUnit(float x, float y, bool visible = true) {
    auto u = MakeUnit<SyncUnit>(*zone, TestUnit::NotAdded{});
    u->clientVisible = visible;
    u->tryAdd(x, y, 0);
    zone->Registry().AddObject(u);
    // Registering does not replace this step: the range and cell tests look units up by the place
    // they are filed under here.
    zone->SpaceDiv()->SwapSpace(&u->CellNode(), x, y, false);
    return u;
  }

  Ref<InstanceZone> zone;
};

TEST_F(InstanceZoneSyncTest, WholeZoneSnapshotTakesEveryVisibleObjectButTheExcluded) {
  auto a = AddUnit(1, 1);
  auto hidden = AddUnit(2, 2, false);
  auto b = AddUnit(3, 3);
  // A plain object, not a unit, registered without the SwapSpace call that AddUnit makes. It is
  // still expected, so the snapshot is not limited to units.
  auto other = New<SyncObject>(*zone, 0);
  other->tryAdd(4, 4, 0);
  zone->Registry().AddObject(other);
  Ref<SyncObjectsEvent> all = zone->GetSyncUnitsEvent(nullptr);
  EXPECT_EQ(Ids(*all), (std::vector<uint32_t>{a->ID(), b->ID(), other->ID()}));
  Ref<SyncObjectsEvent> without = zone->GetSyncUnitsEvent(a.get());
  EXPECT_EQ(Ids(*without), (std::vector<uint32_t>{b->ID(), other->ID()}));
}

// The units all lie in the same cell, so the cell alone cannot decide. From (5, 5) the rim unit is
// exactly 3 away and counts as inside, while the one at 9.5 is 4.5 away.
TEST_F(InstanceZoneSyncTest, RangeSnapshotKeepsToTheCircle) {
  auto in = AddUnit(5, 5);
  auto rim = AddUnit(8, 5);
  auto out = AddUnit(9.5f, 5);
  auto hidden = AddUnit(6, 5, false);
  Ref<SyncObjectsEvent> evt = zone->GetSyncUnitsEventInRange(5, 5, 3, nullptr);
  std::vector<uint32_t> ids = Ids(*evt);
  // Sorted because the order within a range snapshot is not part of what is tested.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<uint32_t>{in->ID(), rim->ID()}));
}

// With cells 10 wide, 11 and 19 both fall in cell 1 and 31 falls in cell 3.
TEST_F(InstanceZoneSyncTest, CellSnapshotTakesTheCellInItsOrder) {
  auto a = AddUnit(11, 11);
  auto far = AddUnit(31, 31);
  auto b = AddUnit(19, 19);
  Ref<SyncObjectsEvent> evt = zone->GetSyncUnitsEventBySpace(1, 1, nullptr);
  ASSERT_NE(evt, nullptr);
  EXPECT_EQ(Ids(*evt), (std::vector<uint32_t>{a->ID(), b->ID()}));
  // Cell indices run from 0 to 3 on this grid; an index outside them gives null rather than an
  // empty event.
  EXPECT_EQ(zone->GetSyncUnitsEventBySpace(4, 0, nullptr), nullptr);
  EXPECT_EQ(zone->GetSyncUnitsEventBySpace(-1, 0, nullptr), nullptr);
  EXPECT_EQ(zone->GetSyncPosEventBySpace(0, 4), nullptr);
}

TEST_F(InstanceZoneSyncTest, GivenObjectsSnapshotIncludesOnlyVisibleOnes) {
  auto a = AddUnit(1, 1);
  auto hidden = AddUnit(2, 2, false);
  std::vector<InstanceZoneObject*> objs = {hidden.get(), a.get()};
  EXPECT_EQ(Ids(*zone->GetSyncObjectsEvent(objs)), std::vector<uint32_t>{a->ID()});
}

TEST_F(InstanceZoneSyncTest, PositionSnapshotTakesOnlyDirtyVisibleSyncedObjects) {
  zone->IsSyncZ(true);
  auto moved = AddUnit(1, 1);
  auto still = AddUnit(2, 2);
  auto hidden = AddUnit(3, 3, false);
  auto unsynced = AddUnit(4, 4);
  unsynced->syncPos = false;
  // Each unit but the first fails for one reason alone: still is not dirty, hidden is not visible,
  // and unsynced has syncPos off.
  for (auto* u : {moved.get(), hidden.get(), unsynced.get()}) u->CellNode().MarkPosDirty(true);

  std::vector<InstanceZoneObject*> objs = {moved.get(), still.get(), hidden.get(), unsynced.get()};
  Ref<SyncPosEvent> evt = zone->GetSyncPosEvent(objs);
  ASSERT_NE(evt, nullptr);
  EXPECT_EQ(PosIds(*evt), std::vector<uint32_t>{moved->ID()});
  EXPECT_TRUE(evt->IsSyncZ());
  EXPECT_EQ(evt->PassTimeMS(), zone->PassTimeMS());
  ASSERT_NE(evt->units_st, nullptr);

  // The same four units, now found through cell (0, 0), must pass the same filter.
  Ref<SyncPosEvent> cell = zone->GetSyncPosEventBySpace(0, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(PosIds(*cell), std::vector<uint32_t>{moved->ID()});
  // Here the radius also leaves out still, which is about 1.41 away at (2, 2).
  Ref<SyncPosEvent> range = zone->GetSyncPosEventInRange(1, 1, 1);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(PosIds(*range), std::vector<uint32_t>{moved->ID()});
}

TEST_F(InstanceZoneSyncTest, PositionSnapshotOfAStillAreaIsNull) {
  auto still = AddUnit(1, 1);
  // Dirty in the grid but unchanged since its last position check.
  auto checked = AddUnit(2, 2);
  checked->updatePos(*zone);  // reports the first status
  // The first call used up the initial status, so this one finds no change. The dirty mark set
  // next then has no new position behind it, and the unit must not be reported.
  checked->updatePos(*zone);
  checked->CellNode().MarkPosDirty(true);
  EXPECT_EQ(zone->GetSyncPosEventInRange(1, 1, 5), nullptr);
  EXPECT_EQ(zone->GetSyncPosEventBySpace(0, 0), nullptr);
  std::vector<InstanceZoneObject*> none;
  // An empty input also gives null, so a caller has to test the result before using it.
  EXPECT_EQ(zone->GetSyncPosEvent(none), nullptr);
  EXPECT_EQ(zone->GetSyncFlagsEvent(), nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
