// A unit's inventory: stacking and limits, drops and clears, item use
// with its cool-down and its timed form, taking item objects (money, use
// at once, into the bag) and the equipment buffs of carried items.

#include "zone/units/instance_unit_inventory.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_effect.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/object_events.h"
#include "zone/messages/unit_events.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::testing::CountingRandom;
using CommonLang::testing::RandomCall;
using testing::BuffBuilder;
using testing::CatalogueZone;
using testing::ItemBuilder;
using testing::UnitBuilder;

// Drives one unit's bag inside a small zone and checks each change from several sides: the slots
// themselves, the counts passed to the zone's got and lost events, the rule hooks that ran and the
// messages recorded for clients. Messages reach the recorder when the zone steps, so the helpers
// that read them step one tick first. A typical test builds a unit and an item template, fills
// slots, calls Clear() to drop what the set-up caused, then acts and compares. The table tests
// share one zone between their cases, so each case removes its unit, and whatever else it changed,
// before the next begins.
constexpr int32_t kTick = 100;
constexpr int32_t kPotion = 501;
constexpr int32_t kOther = 502;

// A plain unit: no AI of its own, so only the test changes its state.
class BagUnit : public InstanceUnit {
 public:
  BagUnit(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
          uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}
};

// (template id, count) of one slot.
using SlotStatus = std::pair<int32_t, int32_t>;
// (template id, slot index, count after the change) of one sync event.
using Sync = std::tuple<int32_t, int32_t, int32_t>;

// Keeps the zone, the rule scope and the event logs that the tests share. The zone handlers
// capture this fixture and write into got and lost, which therefore have to live as long as the
// zone can raise events.
class UnitInventory : public ::testing::Test {
 protected:
  // The random source and the unit maker are put into the factory before the zone is made, so
  // every unit a test adds later is a BagUnit.
  UnitInventory() {
    rules.factory->random = random;
    // Takes the same arguments as the BagUnit constructor apart from the key, which Create
    // supplies itself.
    rules.factory->makeUnit = [](InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
                                 uint8_t force, int32_t level) -> Ref<InstanceUnit> {
      return InstanceUnit::Create<BagUnit>(zone, info, name, force, level);
    };
    zone = New<CatalogueZone>();
    // One entry is logged per event, not per item. Adding 12 items that land as two stacks of 5
    // logs {5, 5}, which lets a test see how an add was split over the slots.
    zone->OnUnitGotInventoryItem().Add([this](InstanceZone&, InstanceUnit&, ItemTemplate&,
                                              int32_t count) { got.push_back(count); });
    zone->OnUnitLostInventoryItem().Add([this](InstanceZone&, InstanceUnit&, ItemTemplate&,
                                               int32_t count) { lost.push_back(count); });
  }
  // The body runs before the members are destroyed, so got, lost and the rule scope still exist if
  // disposing the zone raises an event or asks the rules.
  ~UnitInventory() override { zone->Dispose(); }

  // A unit with `slots` inventory slots, past its first tick.
  InstanceUnit& Bag(int32_t slots, const std::function<void(UnitInfo&)>& edit = {}) {
    // The edit runs after InventorySize is set, so it sees the requested slot count and could
    // replace it.
    auto info = UnitBuilder(1).HP(100).With([&](UnitInfo& u) {
      u.InventorySize = slots;
      if (edit) edit(u);
    });
    // The name matters: the rule hooks log it, and tests compare argument strings that start with
    // "bag,".
    InstanceUnit* unit = zone->AddUnit(info.Build(), "bag", 1, 1, 10, 10, 0);
    // This step and the one inside Clear() give the unit two ticks, 200 ms, before the test gets
    // it. Tests with a time of their own, such as a 5000 ms spawn, start with that much already
    // gone.
    zone->Step(1, kTick);
    Clear();
    return *unit;
  }
  // An item template, also put into the catalogue.
  Ref<ItemTemplate> Item(int32_t id, const std::function<void(ItemTemplate&)>& edit = {}) {
    // Calling an empty std::function throws, so the edit is checked before it is run.
    Ref<ItemTemplate> item = ItemBuilder(id).With([&](ItemTemplate& t) {
      if (edit) edit(t);
    });
    zone->Catalogue().addItem(item);
    return item;
  }
  // Returns one pair per slot in slot order, with {0, 0} for an empty slot. Comparing the whole
  // vector thus checks the number of slots and the position of each stack as well as the counts.
  static std::vector<SlotStatus> Status(const InstanceUnit& unit) {
    std::vector<SlotStatus> ret;
    const auto status = unit.GetCurrentItemStatus();
    for (int32_t i = 0; i < status->Length(); ++i)
      ret.emplace_back((*status)[i].ItemTemplateID, (*status)[i].Count);
    return ret;
  }
  // The sync events handed over so far.
  std::vector<Sync> Syncs() {
    // The step hands over events still waiting in the zone. The recorder is not emptied here, so a
    // second call would return the earlier events again.
    zone->Step(1, kTick);
    std::vector<Sync> ret;
    for (auto* e : zone->Recorder().Of<UnitSyncInventoryItemEvent>())
      ret.emplace_back(e->ItemTemplateID, e->Index, e->Count);
    return ret;
  }
  // Steps one tick before counting, which also moves every running cool-down on by 100 ms. Call it
  // after the checks that depend on exact time.
  size_t UseEvents() {
    zone->Step(1, kTick);
    return zone->Recorder().Of<UnitUseItemEvent>().size();
  }
  // The step comes first so that waiting events reach the recorder and are dropped with the rest;
  // clearing first would let them turn up in the next check. Hook calls made during that step go
  // too. Refusals set in rules.formula->refused are not touched, so a test that adds one has to
  // take it out itself.
  void Clear() {
    zone->Step(1, kTick);
    zone->Recorder().Clear();
    rules.formula->calls.clear();
    got.clear();
    lost.clear();
  }

  // Declared first, so it is set up before the zone and destroyed after it.
  testing::FormulaScope rules;
  // The fixed seed makes the drawn values the same on each run, and the counter lets a test check
  // how many draws were made.
  Ref<CountingRandom> random = New<CountingRandom>(7);
  Ref<CatalogueZone> zone;
  std::vector<int32_t> got;
  std::vector<int32_t> lost;
};

// Each case fills at most one slot beforehand, then adds through AddItemToEmptyInventory, which
// spreads the items over the bag. The return value, slots, events and hook count must agree on how
// many went in.
TEST_F(UnitInventory, AddingTable) {
  struct Case {
    const char* name;
    int32_t slots;
    // The most one slot may hold. With 0 nothing fits, so the add returns 0 and the slot keeps no
    // template.
    int32_t maxStack;
    // The most the whole bag may hold of this item; 0 stands for no such limit, as in the first
    // case, where 10 go in.
    int32_t holdingLimit;
    // When false, the bag takes a single piece of the item: asking for 4 adds 1, and a further add
    // gives 0.
    bool duplicate;
    // Put into slot `preIndex` first (none for a count of 0).
    int32_t preIndex, preCount;
    int32_t add;
    int32_t added;
    std::vector<SlotStatus> status;
    // Holds one count per slot that changed, in the order they were filled, so it stays empty when
    // nothing was added.
    std::vector<int32_t> gotCounts;
  };
  // The second case shows the filling order. Slot 1 holds 3 of at most 5 and 4 more arrive: slot 1
  // takes 2 and is full, then the remaining 2 go to slot 0, the first empty one. The holding limit
  // works on the sum instead: with a limit of 3 and 2 held, only 3 - 2 = 1 of the 5 asked for is
  // added.
  const Case cases[] = {
      {"stack limit 5, add 12 into two slots",
       2,
       5,
       0,
       true,
       0,
       0,
       12,
       10,
       {{kPotion, 5}, {kPotion, 5}},
       {5, 5}},
      {"the item's stack first, then empty slots",
       3,
       5,
       0,
       true,
       1,
       3,
       4,
       4,
       {{kPotion, 2}, {kPotion, 5}, {0, 0}},
       {2, 2}},
      {"non-duplicate is added once with count 1",
       2,
       5,
       0,
       false,
       0,
       0,
       4,
       1,
       {{kPotion, 1}, {0, 0}},
       {1}},
      {"a second non-duplicate gives 0", 2, 5, 0, false, 0, 1, 1, 0, {{kPotion, 1}, {0, 0}}, {}},
      {"holding limit 3 with 2 held adds 1",
       2,
       10,
       3,
       true,
       0,
       2,
       5,
       1,
       {{kPotion, 3}, {0, 0}},
       {1}},
      {"holding limit reached adds 0", 2, 10, 3, true, 1, 3, 1, 0, {{0, 0}, {kPotion, 3}}, {}},
      {"the slots run out", 1, 5, 0, true, 0, 0, 7, 5, {{kPotion, 5}}, {5}},
      {"count 0 adds nothing", 1, 5, 0, true, 0, 0, 0, 0, {{0, 0}}, {}},
      {"a template that stacks nothing leaves the slot empty",
       1,
       0,
       0,
       true,
       0,
       0,
       3,
       0,
       {{0, 0}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceUnit& unit = Bag(c.slots);
    Ref<ItemTemplate> item = Item(kPotion, [&](ItemTemplate& t) {
      t.MaxStackCount = c.maxStack;
      t.HoldingLimit = c.holdingLimit;
      t.IsDuplicateInventory = c.duplicate;
    });
    if (c.preCount > 0) {
      // Filling by id needs the template to be in the catalogue, which Item() has just seen to.
      ASSERT_EQ(unit.AddItemToInventory(kPotion, c.preIndex, c.preCount), c.preCount);
    }
    // Without this the events and hook calls of the filling would be counted as part of the add
    // under test.
    Clear();
    EXPECT_EQ(unit.AddItemToEmptyInventory(item, c.add), c.added);
    EXPECT_EQ(Status(unit), c.status);
    EXPECT_EQ(got, c.gotCounts);
    EXPECT_EQ(unit.GetItemCountInInventory(kPotion), c.added + c.preCount);
    // The hook runs once per changed slot, like the zone event, and not once per item.
    EXPECT_EQ(rules.formula->Count("OnGotInventoryItem"), static_cast<int32_t>(c.gotCounts.size()));
    zone->RemoveObject(unit);
  }
}

// AddItemToInventory works on the one slot it is given and never spills into another. A refusal
// returns 0 and sends no message, so the list at the end holds only the two adds that succeeded.
TEST_F(UnitInventory, AddToOneSlotAppliesTheLimitsAndRefusesQuietly) {
  InstanceUnit& unit = Bag(3);
  Ref<ItemTemplate> potion = Item(kPotion, [](ItemTemplate& t) {
    t.MaxStackCount = 5;
    t.HoldingLimit = 6;
  });
  Ref<ItemTemplate> other = Item(kOther);
  // 9 are asked for and slot 1 takes its full stack of 5. The next call could stack 5 in slot 2,
  // but 5 of the 6 allowed are held already, so 1 goes in.
  EXPECT_EQ(unit.AddItemToInventory(potion, 1, 9), 5);  // the stack limit
  EXPECT_EQ(unit.AddItemToInventory(potion, 2, 9), 1);  // the holding limit
  EXPECT_EQ(unit.AddItemToInventory(other, 1, 1), 0);   // another template's slot
  EXPECT_EQ(unit.AddItemToInventory(potion, 3, 1), 0);  // outside the slots
  EXPECT_EQ(unit.AddItemToInventory(potion, -1, 1), 0);
  EXPECT_EQ(unit.AddItemToInventory(9999, 0, 1), 0);  // no such template
  EXPECT_EQ(unit.AddItemToInventory(kOther, 0, 0), 0);
  EXPECT_EQ(unit.AddItemToEmptyInventory(nullptr, 1), 0);
  EXPECT_EQ(Status(unit), (std::vector<SlotStatus>{{0, 0}, {kPotion, 5}, {kPotion, 1}}));
  EXPECT_TRUE(unit.ContainsItemInInventory(kPotion));
  EXPECT_FALSE(unit.ContainsItemInInventory(kOther));
  EXPECT_EQ(Syncs(), (std::vector<Sync>{{kPotion, 1, 5}, {kPotion, 2, 1}}));
}

// The template has to be in the catalogue before the unit is made, because the unit's list names
// the item by id. The 6 items are split by the stack limit of 4 into 4 and 2.
TEST_F(UnitInventory, StartingItemsOfTheTemplateAreInTheBag) {
  Item(kPotion, [](ItemTemplate& t) { t.MaxStackCount = 4; });
  InstanceUnit& unit = Bag(3, [](UnitInfo& u) {
    auto entry = New<InventoryItem>();
    entry->ItemTemplateID = kPotion;
    entry->Count = 6;
    u.InventoryList->Add(entry);
  });
  EXPECT_EQ(Status(unit), (std::vector<SlotStatus>{{kPotion, 4}, {kPotion, 2}, {0, 0}}));
}

// Dropping by type walks the slots from the front and can touch several, while the index forms
// touch one. In the first case slot 0 gives its 3 and slot 1 the missing 2, leaving 10 - 2 = 8.
TEST_F(UnitInventory, DropAndClearTable) {
  struct Case {
    const char* name;
    std::function<int32_t(InstanceUnit&)> act;
    int32_t result;
    std::vector<SlotStatus> status;
    std::vector<int32_t> lostCounts;
    // An emptied slot is still reported with the id of the item that left and a count of 0,
    // although the slot itself then reads {0, 0}.
    std::vector<Sync> syncs;
  };
  // Every case starts from slots holding 3 and 10 potions and 1 other.
  const Case cases[] = {
      {"drop 5 by type over 3 and 10",
       [](InstanceUnit& u) { return u.DropInventoryItemByType(kPotion, 5); },
       5,
       {{0, 0}, {kPotion, 8}, {kOther, 1}},
       {3, 2},
       {{kPotion, 0, 0}, {kPotion, 1, 8}}},
      {"drop more than held by type",
       [](InstanceUnit& u) { return u.DropInventoryItemByType(kPotion, 99); },
       13,
       {{0, 0}, {0, 0}, {kOther, 1}},
       {3, 10},
       {{kPotion, 0, 0}, {kPotion, 1, 0}}},
      {"drop by index",
       [](InstanceUnit& u) { return u.DropInventoryItemByIndex(1, 4); },
       4,
       {{kPotion, 3}, {kPotion, 6}, {kOther, 1}},
       {4},
       {{kPotion, 1, 6}}},
      {"clear by index",
       [](InstanceUnit& u) { return u.ClearInventoryItemByIndex(2); },
       1,
       {{kPotion, 3}, {kPotion, 10}, {0, 0}},
       {1},
       {{kOther, 2, 0}}},
      {"clear by type",
       [](InstanceUnit& u) { return u.ClearInventoryItemByType(kPotion); },
       13,
       {{0, 0}, {0, 0}, {kOther, 1}},
       {3, 10},
       {{kPotion, 0, 0}, {kPotion, 1, 0}}},
      {"count 0",
       [](InstanceUnit& u) {
         return u.DropInventoryItemByType(kPotion, 0) + u.DropInventoryItemByIndex(0, 0);
       },
       0,
       {{kPotion, 3}, {kPotion, 10}, {kOther, 1}},
       {},
       {}},
      {"bad index",
       [](InstanceUnit& u) {
         // With three slots, 3 is the first index past the end and -1 lies before the start. Each
         // call has to return 0 for the sum to match.
         return u.DropInventoryItemByIndex(3, 1) + u.ClearInventoryItemByIndex(-1);
       },
       0,
       {{kPotion, 3}, {kPotion, 10}, {kOther, 1}},
       {},
       {}},
  };
  // Both templates keep the builder's defaults, which must allow a stack of at least 10 for the
  // filling below to pass.
  Ref<ItemTemplate> potion = Item(kPotion);
  Ref<ItemTemplate> other = Item(kOther);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceUnit& unit = Bag(3);
    ASSERT_EQ(unit.AddItemToInventory(potion, 0, 3), 3);
    ASSERT_EQ(unit.AddItemToInventory(potion, 1, 10), 10);
    ASSERT_EQ(unit.AddItemToInventory(other, 2, 1), 1);
    Clear();
    EXPECT_EQ(c.act(unit), c.result);
    EXPECT_EQ(Status(unit), c.status);
    EXPECT_EQ(lost, c.lostCounts);
    EXPECT_EQ(Syncs(), c.syncs);
    // An emptied slot holds no template and takes another one.
    if (c.status[0].first == 0) {
      EXPECT_EQ(unit.AddItemToInventory(other, 0, 1), 1);
    }
    zone->RemoveObject(unit);
  }
}

// The cool-down belongs to the template, not to a slot or a call: after one use from slot 0, using
// by index, by type and by UseItem without the bag are all refused. None of the refused tries
// takes an item or sends a use event.
TEST_F(UnitInventory, UseCoolDownRefusesUntilItsCountdownHasEnded) {
  InstanceUnit& unit = Bag(1);
  Ref<ItemTemplate> potion = Item(kPotion, [](ItemTemplate& t) { t.UseCoolDownTimeMS = 1000; });
  ASSERT_EQ(unit.AddItemToInventory(potion, 0, 5), 5);
  EXPECT_EQ(unit.UseInventoryItem(0, 1), 1);
  EXPECT_TRUE(unit.IsItemCoolDown(kPotion));
  EXPECT_EQ(unit.UseInventoryItem(0, 1), 0);  // the same tick
  EXPECT_FALSE(unit.UseItem(kPotion, nullptr));
  // 900 of the 1000 ms have passed here, so the item is still refused; the next single tick
  // completes the time.
  zone->Step(9, kTick);
  EXPECT_TRUE(unit.IsItemCoolDown(kPotion));
  EXPECT_EQ(unit.UseInventoryItemByType(kPotion, 1), 0);
  zone->Step(1, kTick);  // 1000 ms have passed
  EXPECT_FALSE(unit.IsItemCoolDown(kPotion));
  EXPECT_EQ(unit.UseInventoryItemByType(kPotion, 1), 1);
  EXPECT_EQ(Status(unit), (std::vector<SlotStatus>{{kPotion, 3}}));
  EXPECT_EQ(UseEvents(), 2u);
}

// A use of several items runs one at a time and stops at the first refusal. With a cool-down, the
// first of 3 uses starts it and the second is refused, so 1 is used and 5 - 1 = 4 stay.
TEST_F(UnitInventory, SeveralUsesFromOneSlotTakeOnlyWhatWasUsed) {
  struct Case {
    const char* name;
    int32_t coolDownMS;
    bool usable;
    bool rulesRefuse;
    int32_t ask;
    int32_t used;
    std::vector<SlotStatus> status;
    // Items used in one call leave the slot together: three uses give a single lost count of 3,
    // while the use hook and the use event come three times.
    std::vector<int32_t> lostCounts;
  };
  const Case cases[] = {
      {"no cool-down uses all asked", 0, true, false, 3, 3, {{kPotion, 2}}, {3}},
      {"the first use's cool-down stops the rest", 1000, true, false, 3, 1, {{kPotion, 4}}, {1}},
      {"more than held empties the slot", 0, true, false, 9, 5, {{0, 0}}, {5}},
      {"refused by the rules", 0, true, true, 3, 0, {{kPotion, 5}}, {}},
      {"not usable from the inventory", 0, false, false, 3, 0, {{kPotion, 5}}, {}},
      {"count 0", 0, true, false, 0, 0, {{kPotion, 5}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceUnit& unit = Bag(1);
    Ref<ItemTemplate> potion = Item(kPotion, [&](ItemTemplate& t) {
      t.UseCoolDownTimeMS = c.coolDownMS;
      t.IsInventoryUseable = c.usable;
    });
    ASSERT_EQ(unit.AddItemToInventory(potion, 0, 5), 5);
    Clear();
    // Set after the filling and after Clear(), so it affects only the use under test.
    if (c.rulesRefuse) rules.formula->refused.insert("TryUseItem");
    EXPECT_EQ(unit.UseInventoryItem(0, c.ask), c.used);
    // The rule scope is shared by the cases and Clear() leaves refusals in place, so this one
    // would otherwise carry over into the next case.
    rules.formula->refused.clear();
    EXPECT_EQ(Status(unit), c.status);
    EXPECT_EQ(lost, c.lostCounts);
    EXPECT_EQ(rules.formula->Count("OnUseItem"), c.used);
    EXPECT_EQ(UseEvents(), static_cast<size_t>(c.used));
    zone->RemoveObject(unit);
  }
}

// With a use time, UseInventoryItem only starts a pick of the unit by itself. The returned 2 is
// the number that will be used, and the items stay in the slot until the pick completes.
TEST_F(UnitInventory, TimedUseTakesTheItemsWhenTheSelfPickCompletes) {
  InstanceUnit& unit = Bag(1);
  Ref<ItemTemplate> potion = Item(kPotion, [](ItemTemplate& t) { t.UseInProgressTimeMS = 500; });
  ASSERT_EQ(unit.AddItemToInventory(potion, 0, 3), 3);
  Clear();
  EXPECT_EQ(unit.UseInventoryItem(0, 2), 2);  // at once
  EXPECT_EQ(Status(unit), (std::vector<SlotStatus>{{kPotion, 3}}));
  int32_t ticks = 0;
  // The tick limit ends the loop if the items are never taken; the time checks below then fail
  // instead of the test hanging.
  while (unit.GetItemCountInInventory(kPotion) == 3 && ticks < 20) {
    zone->Step(1, kTick);
    ++ticks;
  }
  EXPECT_GE(ticks * kTick, 500);
  // Leaves room for two ticks beyond the 500 ms, so the test does not depend on the exact tick in
  // which the pick starts or completes.
  EXPECT_LE(ticks * kTick, 700);
  EXPECT_EQ(Status(unit), (std::vector<SlotStatus>{{kPotion, 1}}));
  const auto picks = zone->Recorder().Of<UnitStartPickObjectEvent>();
  // Both items share one pick, so there is one start event but two use events.
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0]->PickTimeMS, 500);
  EXPECT_EQ(picks[0]->PickObjectID, unit.ID());
  EXPECT_EQ(UseEvents(), 2u);
}

TEST_F(UnitInventory, AnInterruptedTimedUseUsesNothing) {
  InstanceUnit& unit = Bag(1);
  Ref<ItemTemplate> potion = Item(kPotion, [](ItemTemplate& t) { t.UseInProgressTimeMS = 500; });
  ASSERT_EQ(unit.AddItemToInventory(potion, 0, 3), 3);
  Clear();
  ASSERT_EQ(unit.UseInventoryItem(0, 2), 2);
  // 200 of the 500 ms pass before the move takes over. The ten ticks after it go well beyond the
  // original end, so a use that had merely been delayed would show.
  zone->Step(2, kTick);
  ASSERT_TRUE(unit.startMoveTo(30, 30));
  zone->Step(10, kTick);
  EXPECT_EQ(Status(unit), (std::vector<SlotStatus>{{kPotion, 3}}));
  EXPECT_EQ(UseEvents(), 0u);
}

TEST_F(UnitInventory, ATimedUseTheStateRefusesReportsNothingStarted) {
  // The spawn state refuses every other state until it ends.
  InstanceUnit& unit = Bag(1, [](UnitInfo& u) { u.SpawnTimeMS = 5000; });
  Ref<ItemTemplate> potion = Item(kPotion, [](ItemTemplate& t) { t.UseInProgressTimeMS = 500; });
  ASSERT_EQ(unit.AddItemToInventory(potion, 0, 3), 3);
  // The refused state change has to show in the result: 0, not the 2 that were asked for.
  EXPECT_EQ(unit.UseInventoryItem(0, 2), 0);
  zone->Step(10, kTick);
  EXPECT_EQ(Status(unit), (std::vector<SlotStatus>{{kPotion, 3}}));
}

// The two limits may come in either order, and both can be drawn. One item object is taken many
// times here, which works because doGotInstanceItem only reports through removeItem that the
// object should go.
TEST_F(UnitInventory, MoneyItemGivesAnAmountWithBothEndsIncluded) {
  struct Case {
    const char* name;
    int32_t min, max;
    int32_t lo, hi;
  };
  const Case cases[] = {
      {"min above max", 10, 5, 5, 10},
      {"min below max", 5, 10, 5, 10},
      {"the top of the range", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
  };
  // At most six amounts are possible, 5 to 10, so 60 picks are plenty to see each of them, and the
  // fixed seed keeps the outcome repeatable.
  constexpr int32_t kPicks = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceUnit& unit = Bag(1);
    Ref<ItemTemplate> coins = Item(kOther, [&](ItemTemplate& t) {
      t.DropMoneyMin = c.min;
      t.DropMoneyMax = c.max;
    });
    InstanceItem* item = zone->AddItem(coins, "coins", 10, 10, 0, 1);
    ASSERT_NE(item, nullptr);
    // Drops draws made while the unit and the item were set up, so that the count below covers the
    // picks alone.
    random->Clear();
    std::set<int32_t> seen;
    for (int32_t i = 0; i < kPicks; ++i) {
      // Starting from 0 makes the money held equal to the amount of this pick. It also keeps a
      // second pick of INT_MAX from adding to the first.
      unit.CurrentMoney(0);
      bool removeItem = false;
      ASSERT_TRUE(unit.doGotInstanceItem(*item, removeItem));
      EXPECT_TRUE(removeItem);
      EXPECT_GE(unit.CurrentMoney(), c.lo);
      EXPECT_LE(unit.CurrentMoney(), c.hi);
      seen.insert(unit.CurrentMoney());
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1));  // every amount comes up
    EXPECT_EQ(random->Count(), static_cast<size_t>(kPicks));       // one draw per pick
    // The upper end of a draw is exclusive, so including 10 means drawing from 5 up to 11. For
    // INT_MAX the sum c.hi + 1 would overflow in the test itself, so the comparison is left out
    // there.
    if (c.hi < INT_MAX) {
      EXPECT_EQ(random->Calls()[0], RandomCall::Range(c.lo, c.hi + 1));
    }
    EXPECT_EQ(Status(unit), (std::vector<SlotStatus>{{0, 0}}));
    zone->RemoveObject(*item);
    zone->RemoveObject(unit);
  }
}

// Covers the ways an item object can be received: used on the spot, put into the bag, or refused.
// A refusal must leave no trace: no unit event, no effect, no last item in the zone and no request
// to remove the object.
TEST_F(UnitInventory, TakingAnItemObjectTable) {
  struct Case {
    const char* name;
    int32_t slots;
    bool gotOnUse;
    bool removeOnFinish;
    bool coolingDown;
    bool got;
    bool removeItem;
    int32_t held;
    size_t uses;
  };
  const Case cases[] = {
      {"used at once", 1, true, true, false, true, true, 0, 1},
      {"into the bag", 1, false, true, false, true, true, 1, 0},
      {"taken, the object stays", 1, false, false, false, true, false, 1, 0},
      {"no slot for it", 0, false, true, false, false, false, 0, 0},
      {"its use is refused", 1, true, true, true, false, false, 0, 0},
  };
  // Stays in the zone for all cases; each item object names it as its maker, which the use hook
  // then reports.
  InstanceUnit* maker = zone->AddUnit(UnitBuilder(2).HP(100).Build(), "maker", 1, 1, 12, 12, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceUnit& unit = Bag(c.slots);
    auto effect = New<LaunchEffect>();
    Ref<ItemTemplate> potion = Item(kPotion, [&](ItemTemplate& t) {
      t.GotOnUse = c.gotOnUse;
      t.RemoveOnFinishPick = c.removeOnFinish;
      t.UseCoolDownTimeMS = 1000;
      t.GotEffect = effect;
    });
    if (c.coolingDown) {
      // This use needs no item in the bag and starts the 1000 ms cool-down. Clear() below drops
      // its event but uses up just 100 ms, so the pick still meets a running cool-down.
      ASSERT_TRUE(unit.UseItem(potion, nullptr));
    }
    InstanceItem* item = zone->AddItem(potion, "potion", 10, 10, 0, 1, maker);
    ASSERT_NE(item, nullptr);
    Clear();
    int32_t unitEvents = 0;
    unit.OnGotInstanceItem().Add([&](InstanceUnit&, InstanceItem& it) {
      EXPECT_EQ(&it, item);
      ++unitEvents;
    });
    // Starts as the opposite of the expected value, so the check passes only if the call writes
    // the result, on refusal too.
    bool removeItem = !c.removeItem;
    EXPECT_EQ(unit.doGotInstanceItem(*item, removeItem), c.got);
    EXPECT_EQ(removeItem, c.removeItem);
    EXPECT_EQ(unit.GetItemCountInInventory(kPotion), c.held);
    EXPECT_EQ(unitEvents, c.got ? 1 : 0);
    EXPECT_EQ(zone->LastUnitGotInstanceItem().get(), c.got ? item : nullptr);
    if (c.uses > 0) {
      // Used on behalf of the unit that made the item.
      EXPECT_EQ(rules.formula->Count("OnUseItem"), 1);
      for (const auto& call : rules.formula->calls)
        if (call.hook == "OnUseItem") {
          EXPECT_EQ(call.args, "bag," + std::to_string(kPotion) + ",maker");
        }
    }
    // Has to come before the effects are read: its step is what brings the effect event to the
    // recorder.
    EXPECT_EQ(UseEvents(), c.uses);
    const auto effects = zone->Recorder().Of<UnitEffectEvent>();
    ASSERT_EQ(effects.size(), c.got ? 1u : 0u);
    if (c.got) {
      EXPECT_EQ(effects[0]->effect, effect);
      EXPECT_EQ(effects[0]->object_id, unit.ID());
    }
    // The zone remembers the item after the case ends, and a later refused case expects null here.
    zone->LastUnitGotInstanceItem(nullptr);
    zone->RemoveObject(*item);
    zone->RemoveObject(unit);
  }
}

TEST_F(UnitInventory, ADirectPickPutsTheItemIntoTheBagAndRemovesIt) {
  InstanceUnit& unit = Bag(2);
  Ref<ItemTemplate> potion = Item(kPotion, [](ItemTemplate& t) {
    t.Pickable = true;
    t.PlayerOnly = false;
    t.GotOnUse = false;
  });
  // The reference keeps the object alive after the pick takes it out of the zone, so it can still
  // be asked whether it is in one.
  const Ref<InstanceItem> item = CommonLang::RefOf(zone->AddItem(potion, "potion", 10, 10, 0, 1));
  zone->Step(1, kTick);
  EXPECT_TRUE(item->DirectPickItem(unit));
  EXPECT_EQ(Status(unit), (std::vector<SlotStatus>{{kPotion, 1}, {0, 0}}));
  EXPECT_FALSE(item->IsInZone());
  EXPECT_EQ(Syncs(), (std::vector<Sync>{{kPotion, 0, 1}}));
}

// Follows the order of events when an item with a buff comes and goes. The buff lasts as long as
// the item is held, whatever its own life time says.
TEST_F(UnitInventory, EquipmentBuffsComeWithTheItemAndEndWithItsLastOne) {
  zone->Catalogue().addBuff(BuffBuilder(31).LifeTime(1000).Build());
  InstanceUnit* other = zone->AddUnit(UnitBuilder(2).HP(100).Build(), "other", 1, 1, 12, 12, 0);
  InstanceUnit& unit = Bag(2);
  Ref<ItemTemplate> ring =
      Item(kPotion, [](ItemTemplate& t) { t.EquipBuffs->Add(New<LaunchBuff>(31)); });
  std::vector<std::string> order;
  // The handler notes whether the buff is there already. The expected "unit event" shows that the
  // listeners run before the buff is added.
  unit.OnGotInventoryItem().Add([&](InstanceUnit& u, ItemTemplate&) {
    order.push_back(u.has_buff(31) ? "unit event after the buff" : "unit event");
  });
  zone->OnUnitGotInventoryItem().Add(
      [&](InstanceZone&, InstanceUnit&, ItemTemplate&, int32_t) { order.push_back("zone event"); });

  ASSERT_EQ(unit.AddItemToEmptyInventory(ring, 1), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"unit event", "zone event"}));
  ASSERT_GE(rules.formula->calls.size(), 2u);
  EXPECT_EQ(rules.formula->calls[0].hook, "OnGotInventoryItem");
  EXPECT_EQ(rules.formula->calls[1].hook, "TryAddBuff");
  InstanceUnit::BuffState* buff = unit.GetBuffByID(31);
  ASSERT_NE(buff, nullptr);
  EXPECT_TRUE(buff->IsEquip());
  zone->Step(20, kTick);  // twice the buff's life time
  EXPECT_TRUE(unit.has_buff(31));

  // A state of the same template from another source ends as well.
  ASSERT_TRUE(unit.addBuff(31, other, false));
  // Empties the hook log so that its first entry belongs to the drop below.
  Clear();
  EXPECT_EQ(unit.DropInventoryItemByIndex(0, 1), 1);
  EXPECT_FALSE(unit.has_buff(31));
  int32_t ends = 0;
  for (const auto& call : rules.formula->calls) {
    if (call.hook != "OnBuffEnd") continue;
    ++ends;
    EXPECT_EQ(call.args, "bag,31,code");
  }
  // The lost-item hook has to be the first call, ahead of the buff ends. How many ends there are
  // is left open, but each must carry the reason "code".
  EXPECT_GE(ends, 1);
  EXPECT_EQ(rules.formula->calls[0].hook, "OnLostInventoryItem");
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
