/*
 * Runs items through their life in a test zone: expiry, being taken on touch, and being picked up
 * by request. The fixture builds a template, adds the item and units, and advances simulated time
 * with Step, which updates the zone first and the items after it. Outcomes are read from three
 * places: whether the item is still in the zone, how often the unit was offered it, and which got
 * events were sent. Template fields are set before the item is added, and the expected tick
 * numbers follow from the fixed step length.
 */
#include "zone/instance/instance_item.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/lang/object.h"
#include "base/time/time_pools.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_effect.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/object_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/support/item_unit_stub.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;

// Milliseconds per tick. The tick counts in the tests are derived from it, for example 100 ms of
// life needs 4 ticks (132 ms) to pass, so changing it means recomputing them.
constexpr int32_t kStep = 33;

class InstanceItemTest : public ::testing::Test {
 protected:
  // Builds a new template on each call, so a test may change fields without touching another
  // item's rules. The defaults admit only players of the item's own force, and the long life keeps
  // expiry out of tests that do not shorten it.
  Ref<ItemTemplate> Template(bool pickable) {
    auto t = New<ItemTemplate>(7);
    t->Pickable = pickable;
    t->PlayerOnly = true;
    t->DropForAll = false;
    t->BodySize = 1.0f;
    t->LifeTimeMS = 100000;
    t->GotCoolDownTimeMS = 1000;
    t->PickTimeMS = 500;
    t->RemoveOnFinishPick = true;
    return t;
  }

  Ref<InstanceItem> AddItem(const Ref<ItemTemplate>& t, float x, float y, uint8_t force = 1) {
    InstanceItem* item = zone->AddItem(t, CommonLang::Str("loot"), x, y, 0.5f, force);
    EXPECT_NE(item, nullptr);
    zone->Update(0);  // delivers the add event
    // The counted reference lets a test go on querying the item, for instance with Enable(), after
    // the zone has let go of it.
    return CommonLang::RefOf(item);
  }

  Ref<ItemUnit> AddUnit(float x, float y, uint8_t force = 1) {
    auto unit = MakeUnit<ItemUnit>(*zone, Zone::testing::UnitBuilder().Build(), CommonLang::Str("u"), force, 1);
    EXPECT_TRUE(unit->tryAdd(x, y, 0.0f));
    zone->Registry().AddObject(unit);
    return unit;
  }

  // One zone tick. The tick walks spells and units only, so the items
  // are stepped here, after it, with the tick's interval.
  void Step() {
    zone->Update(kStep);
    // The items are gathered first because onUpdate can take an item out of the zone, which would
    // change the collection during the walk.
    std::vector<Ref<InstanceItem>> items;
    for (const Ref<InstanceZoneObject>& o : zone->AllObjects()) {
      if (auto item = std::dynamic_pointer_cast<InstanceItem>(o)) items.push_back(item);
    }
    for (const Ref<InstanceItem>& item : items) {
      // Passes over an item that was disabled before its turn came.
      if (item->Enable()) item->onUpdate(*zone);
    }
  }

  // The unit's pick, requested or running, or null.
  static InstanceUnit::StatePickObject* PickOf(const InstanceUnit& unit) {
    // A pick that was just requested waits in NextState until the unit switches to it, so that
    // slot is looked at first. If some other state is pending, the answer is null even while a
    // pick is running.
    InstanceUnit::State* s = unit.NextState() != nullptr ? unit.NextState() : unit.CurrentState();
    return dynamic_cast<InstanceUnit::StatePickObject*>(s);
  }
  // Steps until `ms` of simulated time have passed.
  void StepFor(int32_t ms) {
    // Rounds up to whole ticks: 533 ms gives 17 steps, or 561 ms.
    for (int32_t t = 0; t < ms; t += kStep) Step();
  }

  // Compares identity, so a different object found under the same id does not count as this item.
  bool InZone(const InstanceItem& item) const { return zone->GetObject(item.ID()) == &item; }

  // Got events for `unit`, delivered or still queued.
  int32_t GotEventsFor(const InstanceUnit& unit) const {
    int32_t n = 0;
    std::vector<Ref<Event>> all(delivered);
    all.insert(all.end(), zone->SendingEvents().begin(), zone->SendingEvents().end());
    for (const Ref<Event>& e : all) {
      auto* got = dynamic_cast<UnitGotInstanceItemEvent*>(e.get());
      if (got != nullptr && got->object_id == unit.ID()) ++n;
    }
    return n;
  }

  void SetUp() override {
    // Subscribes to the zone that exists now. A test that assigns a new zone gets no deliveries
    // recorded from it, and so has to judge by gotCalls or InZone instead.
    zone->OnPostEvent().Add([this](InstanceZone&, const Ref<Event>& e) { delivered.push_back(e); });
  }

  Ref<InstanceZone> zone = MakeTestZone();
  std::vector<Ref<Event>> delivered;
};

TEST_F(InstanceItemTest, LeavesTheZoneOneTickAfterItsLifeTime) {
  struct Case {
    int32_t lifeTimeMS;
    int32_t removedOnTick;
  };
  // The elapsed life is tested before the tick's own time counts. A life of 0 is over on tick 1,
  // 33 is used up by tick 1 and seen on tick 2, and 100 is used up by tick 4 and seen on tick 5.
  for (const Case& c : {Case{0, 1}, Case{33, 2}, Case{100, 5}}) {
    auto t = Template(true);
    t->LifeTimeMS = c.lifeTimeMS;
    zone = MakeTestZone();
    auto item = AddItem(t, 0, 0);
    for (int32_t tick = 1; tick < c.removedOnTick; ++tick) Step();
    EXPECT_TRUE(InZone(*item)) << c.lifeTimeMS;
    Step();
    EXPECT_FALSE(InZone(*item)) << c.lifeTimeMS;
    EXPECT_FALSE(item->Enable());
  }
}

TEST_F(InstanceItemTest, DestroyedItemReturnsItsTimersToThePool) {
  // A touch item holds a life and a grace timer, a pickable one only the
  // life timer.
  for (bool pickable : {false, true}) {
    auto item = New<InstanceItem>(*zone, Template(pickable), CommonLang::Str(), 1, nullptr);
    // Counted after construction, so the difference is just what destruction gives back. The item
    // is created without zone->AddItem, which leaves the test's reference as the one whose reset
    // destroys it.
    const int32_t idle = CommonLang::IntTimeExpirePool::TimePool.Count();
    item.reset();
    EXPECT_EQ(CommonLang::IntTimeExpirePool::TimePool.Count(), idle + (pickable ? 1 : 2))
        << pickable;
  }
}

TEST_F(InstanceItemTest, SyncRecordCarriesPlaceLifeAndAlias) {
  auto t = Template(true);
  t->LifeTimeMS = 1000;
  auto item = AddItem(t, 3, 4, 2);
  item->Alias(CommonLang::Str("shown"));
  Step();
  Step();
  Ref<SyncItemInfo> sync = item->GenSyncItemInfo(true);
  EXPECT_EQ(sync->ObjectID, item->ID());
  EXPECT_EQ(sync->TemplateID, 7);
  EXPECT_EQ(sync->Force, 2);
  EXPECT_FLOAT_EQ(sync->x, 3.0f);
  EXPECT_FLOAT_EQ(sync->y, 4.0f);
  EXPECT_FLOAT_EQ(sync->direction, 0.5f);
  EXPECT_EQ(sync->Name, CommonLang::Str("loot"));
  EXPECT_EQ(sync->Alias, CommonLang::Str("shown"));
  EXPECT_EQ(sync->ItemTotalTimeMS, 1000);
  EXPECT_EQ(sync->ItemExpireTimeMS, 1000 - 2 * kStep);
  // Compares pointers: this call has to hand back the same record object as the one above, not
  // merely an equal one.
  EXPECT_EQ(item->GenSyncInfo(false).get(), sync.get());
}

TEST_F(InstanceItemTest, TouchItemLooksAfterGraceTimeAndTakesAtTheNextCheck) {
  // Grace of 1000 ms ends on tick 32; from then the round view checks for
  // entering units every 1000 ms, first on its 32nd look (tick 63).
  auto item = AddItem(Template(false), 0, 0);
  auto unit = AddUnit(0.5f, 0);
  // 31 ticks make 1023 ms, so tick 32 is the first to see the grace as over. Another 31 ticks fill
  // the check interval, giving 32 + 31 = 63, and after 62 ticks the unit must still have nothing.
  for (int32_t tick = 1; tick <= 62; ++tick) Step();
  EXPECT_EQ(unit->gotCalls, 0);
  Step();
  EXPECT_EQ(unit->gotCalls, 1);
  EXPECT_EQ(GotEventsFor(*unit), 1);
  EXPECT_FALSE(InZone(*item));
}

TEST_F(InstanceItemTest, TouchItemKeptOnTakingServesTheNextUnit) {
  auto t = Template(false);
  t->RemoveOnFinishPick = false;
  t->GotCoolDownTimeMS = 0;
  auto item = AddItem(t, 0, 0);
  auto first = AddUnit(0.5f, 0);
  // Without grace time the first check falls within these 40 ticks, while the second does not, so
  // the unit is served once. The 32 ticks further down (1056 ms) are enough to reach the second
  // check.
  for (int32_t tick = 1; tick <= 40; ++tick) Step();
  EXPECT_EQ(first->gotCalls, 1);
  // Walks out, another walks in: seen at the next check.
  first->Place(50, 50);
  auto second = AddUnit(-0.5f, 0);
  for (int32_t tick = 1; tick <= 32; ++tick) Step();
  EXPECT_EQ(second->gotCalls, 1);
  EXPECT_EQ(first->gotCalls, 1);
  EXPECT_TRUE(InZone(*item));
}

TEST_F(InstanceItemTest, TouchItemRefusesOtherForcesAndNonPlayers) {
  struct Case {
    bool dropForAll;
    bool playerOnly;
    uint8_t unitForce;
    bool player;
    bool taken;
  };
  // Each refused row differs by one field from an accepted one: force 2 is refused until
  // dropForAll is set, and a non-player is refused until playerOnly is cleared.
  const Case cases[] = {
      {false, true, 1, true, true},   {false, true, 2, true, false},  {true, true, 2, true, true},
      {false, true, 1, false, false}, {false, false, 1, false, true},
  };
  for (const Case& c : cases) {
    zone = MakeTestZone();
    auto t = Template(false);
    t->DropForAll = c.dropForAll;
    t->PlayerOnly = c.playerOnly;
    t->GotCoolDownTimeMS = 0;
    AddItem(t, 0, 0, 1);
    auto unit = AddUnit(0.2f, 0, c.unitForce);
    unit->player = c.player;
    for (int32_t tick = 1; tick <= 33; ++tick) Step();
    EXPECT_EQ(unit->gotCalls, c.taken ? 1 : 0)
        << c.dropForAll << c.playerOnly << int(c.unitForce) << c.player;
  }
}

TEST_F(InstanceItemTest, PickRulesFollowTemplateForceAndPlayer) {
  struct Case {
    bool pickable;
    bool dropForAll;
    bool playerOnly;
    uint8_t unitForce;
    bool player;
    bool pickable_answer;
  };
  // The second row differs from the first only in the template's pickable flag, showing that a
  // matching player is still refused by a touch item. No tick runs here, so nothing is taken and
  // the answer is the rule check alone.
  const Case cases[] = {
      {true, false, true, 1, true, true},   {false, false, true, 1, true, false},
      {true, false, true, 2, true, false},  {true, true, true, 2, true, true},
      {true, false, true, 1, false, false}, {true, false, false, 1, false, true},
  };
  for (const Case& c : cases) {
    auto t = Template(c.pickable);
    t->DropForAll = c.dropForAll;
    t->PlayerOnly = c.playerOnly;
    auto item = AddItem(t, 0, 0, 1);
    auto unit = AddUnit(0, 0, c.unitForce);
    unit->player = c.player;
    EXPECT_EQ(item->IsPickable(*unit), c.pickable_answer)
        << c.pickable << c.dropForAll << c.playerOnly << int(c.unitForce) << c.player;
  }
}

TEST_F(InstanceItemTest, OneVetoStopsThePickYetEveryHandlerIsAsked) {
  auto item = AddItem(Template(true), 0, 0);
  auto unit = AddUnit(0, 0);
  std::vector<int> asked;
  item->OnTryPickItem().Add([&](InstanceItem&, InstanceUnit&) {
    asked.push_back(1);
    return false;
  });
  item->OnTryPickItem().Add([&](InstanceItem&, InstanceUnit&) {
    asked.push_back(2);
    return true;
  });
  EXPECT_FALSE(item->IsPickable(*unit));
  EXPECT_FALSE(item->PickItem(*unit));
  EXPECT_FALSE(item->DirectPickItem(*unit));
  // Three calls, one round of both handlers each. PickItem stops after its first refused round; an
  // allowed pick within reach would ask a second time.
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(PickOf(*unit), nullptr);
  EXPECT_EQ(unit->gotCalls, 0);

  item->clearEvents();
  EXPECT_TRUE(item->IsPickable(*unit));
}

TEST_F(InstanceItemTest, ZoneHandlersVetoAndHearOfFinishedPicks) {
  auto item = AddItem(Template(true), 0, 0);
  auto unit = AddUnit(0, 0);
  // Captured by reference, so the same zone handler refuses the first pick and allows the second.
  bool allow = false;
  int32_t finished = 0;
  zone->OnTryPickItem().Add([&](InstanceZone&, InstanceUnit&, InstanceItem&) { return allow; });
  zone->OnFinishPickItem().Add([&](InstanceZone&, InstanceUnit&, InstanceItem&) {
    ++finished;
    return true;
  });
  EXPECT_FALSE(item->DirectPickItem(*unit));
  // The zone remembers the item and unit of the latest attempt, even one that was vetoed, so these
  // values do not prove that a pick succeeded.
  EXPECT_EQ(zone->LastPickingItem().get(), item.get());
  EXPECT_EQ(zone->LastPickingItemUnit().get(), unit.get());
  EXPECT_EQ(finished, 0);
  allow = true;
  EXPECT_TRUE(item->DirectPickItem(*unit));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(unit->gotCalls, 1);
}

TEST_F(InstanceItemTest, PickNeedsTouchAndAsksTheVetoesTwice) {
  auto item = AddItem(Template(true), 0, 0);
  auto far = AddUnit(10, 0);
  int32_t asked = 0;
  item->OnTryPickItem().Add([&](InstanceItem&, InstanceUnit&) {
    ++asked;
    return true;
  });
  // The handler agrees, but at distance 10 the touch test fails after the first round, so no
  // second round follows and no pick state is requested.
  EXPECT_FALSE(item->PickItem(*far));
  EXPECT_EQ(PickOf(*far), nullptr);
  EXPECT_EQ(asked, 1);

  asked = 0;
  auto near = AddUnit(0.3f, 0);
  ASSERT_TRUE(item->PickItem(*near));
  EXPECT_EQ(asked, 2);
  InstanceUnit::StatePickObject* pick = PickOf(*near);
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->TotalTimeMS(), 500);
  EXPECT_EQ(pick->Pickable().get(), item.get());
  EXPECT_EQ(near->gotCalls, 0);  // taken only when the pick completes

  // 533 ms rounds up to 17 ticks, which leaves the 500 ms pick room to start and finish.
  StepFor(500 + kStep);
  EXPECT_EQ(near->gotCalls, 1);
  EXPECT_EQ(GotEventsFor(*near), 1);
  EXPECT_FALSE(InZone(*item));
}

TEST_F(InstanceItemTest, TakingShowsTheSelfEffectAtTheItemThenTheGotEvent) {
  auto t = Template(true);
  t->GotEffectSelf = New<LaunchEffect>();
  auto item = AddItem(t, 2, 3);
  auto unit = AddUnit(0, 0);
  ASSERT_TRUE(item->DirectPickItem(*unit));
  // The effect, then the got event, then the removal's own event.
  std::vector<Ref<Event>> events(zone->SendingEvents().begin(), zone->SendingEvents().end());
  // AddItem has already flushed the item's add event, and no update follows the pick, so the queue
  // holds these three in sending order.
  ASSERT_EQ(events.size(), 3u);
  auto* effect = dynamic_cast<AddEffectEvent*>(events[0].get());
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->effect.get(), t->GotEffectSelf.get());
  // Place and direction are those of the item (2, 3, 0.5), not of the unit standing at the origin.
  EXPECT_FLOAT_EQ(effect->x, 2.0f);
  EXPECT_FLOAT_EQ(effect->y, 3.0f);
  EXPECT_FLOAT_EQ(effect->direction, 0.5f);
  EXPECT_NE(dynamic_cast<UnitGotInstanceItemEvent*>(events[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<RemoveObjectEvent*>(events[2].get()), nullptr);
}

TEST_F(InstanceItemTest, PickCompletingAfterTheItemExpiredDoesNothing) {
  auto t = Template(true);
  t->LifeTimeMS = 33;
  auto item = AddItem(t, 0, 0);
  auto unit = AddUnit(0, 0);
  ASSERT_TRUE(item->PickItem(*unit));
  // A life of 33 ms ends on the second tick, long before the 500 ms pick is done. The unit keeps
  // picking, but completion must not offer it the vanished item.
  Step();
  Step();
  ASSERT_FALSE(InZone(*item));
  StepFor(500 + kStep);
  EXPECT_EQ(unit->gotCalls, 0);
  EXPECT_EQ(GotEventsFor(*unit), 0);
}

TEST_F(InstanceItemTest, DirectPickAnswersTrueEvenWhenTheUnitCannotTakeIt) {
  auto item = AddItem(Template(true), 5, 5);
  auto full = AddUnit(0, 0);
  full->takes = false;
  // True means that the rules allowed the pick and the unit was offered the item. The refusal
  // shows elsewhere: gotCalls still counts the offer, but the item stays and no got event is sent.
  // The unit stands at (0, 0) and the item at (5, 5), so a direct pick does not require touch
  // either.
  EXPECT_TRUE(item->DirectPickItem(*full));
  EXPECT_EQ(full->gotCalls, 1);
  EXPECT_TRUE(InZone(*item));
  EXPECT_EQ(GotEventsFor(*full), 0);

  auto taker = AddUnit(0, 0);
  EXPECT_TRUE(item->DirectPickItem(*taker));
  EXPECT_EQ(GotEventsFor(*taker), 1);
  EXPECT_FALSE(InZone(*item));
  EXPECT_FALSE(item->DirectPickItem(*full));  // removed: no longer pickable
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
