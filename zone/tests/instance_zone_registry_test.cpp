/*
 * Tests how a zone's registry places objects in slots and how the lists read from the zone follow
 * those slots. The fixture keeps its own strong references in held, so a test decides when the
 * last outside reference goes and can see through weak references what the lists still keep alive.
 * Counts follow an add or removal at once, while a list changes only when it is next read from the
 * zone. The last two tests build their own zones, as they deal with the pool that registries
 * return to and with a second Set on one zone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/lang/object.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_object_map.h"
#include "zone/tests/support/recording_listener.h"
#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;

class StubItem : public AnswerKind<InstanceItem> {
 public:
  StubItem(InstanceZone& zone, uint32_t id) : AnswerKind(zone, nullptr, "item", 1, nullptr) {
    // Id and added flag are set by hand, so a test can register the item under an id of its
    // choice.
    mID = id;
    mAdded = true;
  }
};

// Keeps the list's order, so a comparison checks places as well as members. Entries are
// dereferenced unchecked: a list with a null in it would crash here.
template <class List>
std::vector<uint32_t> Ids(const List& list) {
  std::vector<uint32_t> ids;
  for (int32_t i = 0; i < list.Count(); ++i) ids.push_back(list[i]->ID());
  return ids;
}

struct RegistryFixture : ::testing::Test {
  Ref<InstanceZone> zone = MakeTestZone();
  std::vector<Ref<InstanceZoneObject>> held;

  // held grows in the order of the calls, which lets tests reach a unit by its index there.
  void AddUnit(uint32_t id, const CommonLang::Str& name = "unit", uint8_t force = 1) {
    held.push_back(MakeUnit<TickUnit>(*zone, id, name, force));
    zone->Registry().AddObject(held.back());
  }
  // The unit stays in held after it leaves the registry, so indices do not shift and the object
  // lives on until the test erases it. An id that is not held gives false.
  bool Remove(uint32_t id) {
    for (const Ref<InstanceZoneObject>& o : held) {
      if (o->ID() == id) return zone->Registry().RemoveObject(*o);
    }
    return false;
  }
};

// In the last row units 1 and 3 leave slots 0 and 2, in that order. Unit 5 takes slot 2, the last
// one freed, and unit 6 takes slot 0, which reads as 6, 2, 5.
TEST_F(RegistryFixture, NewEntriesTakeTheLastFreedSlotFirst) {
  struct Step {
    bool add;
    uint32_t id;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<uint32_t> order;
  };
  const Case cases[] = {
      {"insertion order", {{true, 1}, {true, 2}, {true, 3}}, {1, 2, 3}},
      {"one slot reused", {{true, 1}, {true, 2}, {true, 3}, {false, 2}, {true, 4}}, {1, 4, 3}},
      {"last freed first",
       {{true, 1}, {true, 2}, {true, 3}, {false, 1}, {false, 3}, {true, 5}, {true, 6}},
       {6, 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ids repeat from row to row. Without a new zone, slots freed in one row would be reused in
    // the next, and without an empty held, Remove would find the unit of an earlier row.
    zone = MakeTestZone();
    held.clear();
    for (const Step& s : c.steps) {
      if (s.add) {
        AddUnit(s.id);
      } else {
        EXPECT_TRUE(Remove(s.id));
      }
    }
    EXPECT_EQ(Ids(zone->AllUnits()), c.order);
    EXPECT_EQ(Ids(zone->AllObjects()), c.order);
  }
}

TEST_F(RegistryFixture, KindsGoToTheirMirrorsAndCountsNeedNoRebuild) {
  AddUnit(1);
  auto spell = New<StubSpell>(*zone, 2);
  auto item = New<StubItem>(*zone, 3);
  zone->Registry().AddObject(spell);
  zone->Registry().AddObject(item);
  EXPECT_EQ(zone->AllObjectsCount(), 3);
  EXPECT_EQ(zone->AllUnitsCount(), 1);
  EXPECT_EQ(zone->AllSpellsCount(), 1);
  // The item is part of the total of 3 but does not show in the item count.
  EXPECT_EQ(zone->AllItemsCount(), 0);
  EXPECT_EQ(Ids(zone->AllSpells()), (std::vector<uint32_t>{2}));

  AddUnit(4);
  EXPECT_EQ(zone->AllUnitsCount(), 2);  // before any rebuild
  EXPECT_EQ(Ids(zone->AllUnits()), (std::vector<uint32_t>{1, 4}));

  EXPECT_EQ(zone->GetInstanceSpell(2), spell.get());
  // Id 1 is taken, but by a unit: a lookup for another kind gives null, not an object of the wrong
  // type.
  EXPECT_EQ(zone->GetInstanceSpell(1), nullptr);
  EXPECT_EQ(zone->Registry().GetObject<InstanceSpell>(1), nullptr);
  EXPECT_EQ(zone->getUnit(3), nullptr);  // an item
  EXPECT_EQ(zone->getUnit(0), nullptr);
  EXPECT_EQ(zone->GetObject(0), nullptr);
  EXPECT_EQ(zone->getUnit(4)->ID(), 4u);

  EXPECT_TRUE(zone->Registry().RemoveObject(*item));
  // Removing the same object again reports false and changes nothing; units 1 and 4 and spell 2
  // remain.
  EXPECT_FALSE(zone->Registry().RemoveObject(*item));
  EXPECT_EQ(zone->AllObjectsCount(), 3);
  // The spell is still registered, and a second add of a registered object throws.
  EXPECT_ANY_THROW(zone->Registry().AddObject(spell));
}

TEST_F(RegistryFixture, TheSnapshotIsOneListRebuiltInPlace) {
  AddUnit(1);
  AddUnit(2);
  InstanceZoneObjectMap::UnitList& list = zone->AllUnits();
  AddUnit(3);
  EXPECT_EQ(list.Count(), 2);  // stale until read again
  // This read does the rebuild. The reference taken earlier names the same list object, so it
  // shows three entries afterwards without being fetched again.
  EXPECT_EQ(&zone->AllUnits(), &list);
  EXPECT_EQ(list.Count(), 3);
}

TEST_F(RegistryFixture, ARebuildLetsGoOfWhatItReplacedOrCutOff) {
  // Unit 1's slot goes to unit 4, unit 3's entry is cut off the end; unit
  // 2 keeps its entry.
  AddUnit(1);
  AddUnit(2);
  AddUnit(3);
  // Makes the snapshot hold units 1 to 3; without this read there would be no old entries to let
  // go of.
  EXPECT_EQ(Ids(zone->AllUnits()), (std::vector<uint32_t>{1, 2, 3}));
  const CommonLang::WeakRef<InstanceZoneObject> one = held[0];
  const CommonLang::WeakRef<InstanceZoneObject> three = held[2];
  // The order matters: slot 0 has to be freed last for unit 4 to land there. The other way round,
  // unit 4 would take slot 2 and the list would read 2, 4.
  EXPECT_TRUE(Remove(3));
  EXPECT_TRUE(Remove(1));
  AddUnit(4);
  // The higher index goes first. After erasing the front, index 2 would be unit 4 instead of unit
  // 3.
  held.erase(held.begin() + 2);
  held.erase(held.begin());
  // Both lists are read before the weak references are checked, as a list that has not been read
  // since the change may still hold the old units.
  EXPECT_EQ(Ids(zone->AllUnits()), (std::vector<uint32_t>{4, 2}));
  EXPECT_EQ(Ids(zone->AllObjects()), (std::vector<uint32_t>{4, 2}));
  EXPECT_TRUE(one.expired());
  EXPECT_TRUE(three.expired());
}

TEST_F(RegistryFixture, SnapshotsFollowTheSlotsThroughAnyMixOfChanges) {
  // A model of the slots (last freed, first reused) against the snapshots,
  // read at random points of random adds, removals and re-adds of the same
  // object; what no one holds any more is let go once read. The tables
  // differ in how much changes between two reads.
  struct Case {
    const char* name;
    int32_t readEvery;  // a read after about this many changes
    int32_t removeWeight;
  };
  const Case cases[] = {
      {"a read after each change", 1, 40},
      {"many changes between reads", 12, 45},
      {"more removals than the snapshot holds", 40, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zone = MakeTestZone();
    held.clear();
    std::vector<uint32_t> slots;  // id per slot, 0 when free
    // Used as a stack: the back is the slot freed last.
    std::vector<size_t> freed;
    std::vector<Ref<InstanceZoneObject>> out;  // removed, may come back
    // Removed units to which the test keeps no strong reference.
    std::vector<CommonLang::WeakRef<InstanceZoneObject>> lost;
    uint32_t nextId = 1;
    uint32_t seed = 12345;
    // The fixed seed and the wrapping unsigned arithmetic give the same run each time. The low 8
    // bits are dropped because they repeat after short periods in a generator of this kind. The
    // result lies in 0 to n - 1, so n must not be 0.
    auto draw = [&seed](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % n;
    };
    auto place = [&](uint32_t id) {
      if (!freed.empty()) {
        slots[freed.back()] = id;
        freed.pop_back();
      } else {
        slots.push_back(id);
      }
    };
    for (int32_t step = 0; step < 600; ++step) {
      const uint32_t roll = draw(100);
      // With a weight of 40, rolls 0 to 39 remove, 40 to 84 add a new unit and 85 to 99 bring back
      // a removed one. If held is empty or out is empty, the step falls back to a new unit.
      if (roll < static_cast<uint32_t>(c.removeWeight) && !held.empty()) {
        const size_t at = draw(static_cast<uint32_t>(held.size()));
        const uint32_t id = held[at]->ID();
        ASSERT_TRUE(zone->Registry().RemoveObject(*held[at]));
        // A held unit has a slot in the model, so the search cannot end at slots.end().
        const size_t slot = static_cast<size_t>(std::find(slots.begin(), slots.end(), id) - slots.begin());
        slots[slot] = 0;
        freed.push_back(slot);
        if (draw(2) == 0) {
          out.push_back(held[at]);
        } else {
          lost.push_back(held[at]);
        }
        // Comes after the push to out or lost, which still needs held[at]. For a unit in lost this
        // drops the test's last strong reference.
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
      } else if (roll < 85 || out.empty()) {
        AddUnit(nextId);
        place(nextId++);
      } else {
        held.push_back(out.back());
        out.pop_back();
        zone->Registry().AddObject(held.back());
        place(held.back()->ID());
      }
      // draw(1) is 0 every time, so the first table reads after each step; with 12 it is about one
      // step in twelve.
      if (draw(static_cast<uint32_t>(c.readEvery)) == 0) {
        std::vector<uint32_t> order;
        for (uint32_t id : slots)
          if (id != 0) order.push_back(id);
        ASSERT_EQ(Ids(zone->AllUnits()), order) << "at step " << step;
        ASSERT_EQ(Ids(zone->AllObjects()), order) << "at step " << step;
        // Checked only after both lists were read, since a stale list may rightly keep a removed
        // unit alive.
        for (const CommonLang::WeakRef<InstanceZoneObject>& w : lost) EXPECT_TRUE(w.expired());
        lost.clear();
      }
    }
  }
}

TEST_F(RegistryFixture, TheTickWalkSeesRemovalsAtItsIndex) {
  // Unit 1 removes unit 2 and refreshes: the walk goes on at index 1,
  // which is now unit 3.
  AddUnit(1);
  AddUnit(2);
  AddUnit(3);
  auto* first = dynamic_cast<TickUnit*>(held[0].get());
  first->onTick = [&] {
    Remove(2);
    // Forces the rebuild in the middle of the walk; without a read the list would stay as it was.
    zone->AllUnits();
  };
  zone->Update(33);
  EXPECT_EQ(dynamic_cast<TickUnit*>(held[1].get())->updates, 0);
  EXPECT_EQ(dynamic_cast<TickUnit*>(held[2].get())->updates, 1);
}

TEST_F(RegistryFixture, AnObjectDroppedDuringTheWalkLivesUntilTheWalkEnds) {
  AddUnit(1);
  AddUnit(2);
  const CommonLang::WeakRef<InstanceZoneObject> first = held[0];
  auto* unit = dynamic_cast<TickUnit*>(held[0].get());
  bool aliveAfterRebuild = false;
  // The function being run is stored in the unit itself, so if the unit died here it would take
  // the running function with it. The pointer is captured by value and does not depend on held,
  // whose front is erased below.
  unit->onTick = [&, unit] {
    // Out of the registry and of every other holder, the snapshots rebuilt.
    EXPECT_TRUE(zone->Registry().RemoveObject(*unit));
    held.erase(held.begin());
    zone->AllUnits();
    zone->AllObjects();
    aliveAfterRebuild = !first.expired();
  };
  zone->Update(33);
  EXPECT_TRUE(aliveAfterRebuild);
  EXPECT_TRUE(first.expired());
}

TEST_F(RegistryFixture, LookupsByNameAndForce) {
  AddUnit(1, "a", 1);
  AddUnit(2, "b", 2);
  AddUnit(3, "b", 1);
  // An empty name and a default Str match nothing, even with units present.
  EXPECT_EQ(zone->getUnitByName(""), nullptr);
  EXPECT_EQ(zone->getUnitByName(CommonLang::Str()), nullptr);
  EXPECT_EQ(zone->getUnitByName("B"), nullptr);
  EXPECT_EQ(zone->getUnitByName("b")->ID(), 2u);  // the earlier one
  EXPECT_EQ(zone->GetEditUnit("a")->ID(), 1u);
  EXPECT_EQ(zone->getItemByName("item"), nullptr);
  EXPECT_EQ(zone->getPlayerByUUID("p"), nullptr);

  EXPECT_EQ(Ids(*zone->GetForceUnits(1)), (std::vector<uint32_t>{1, 3}));
  // A force without units gives an empty list, not null.
  EXPECT_EQ(zone->GetForceUnits(9)->Count(), 0);
  EXPECT_EQ(zone->GetForceUnitsCount(1), 2);
  EXPECT_EQ(Ids(*zone->GetAllUnits()), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(RegistryFixture, DeadCountsPerForce) {
  AddUnit(1, "a", 1);
  const auto& unit = dynamic_cast<InstanceUnit&>(*held[0]);
  EXPECT_EQ(zone->GetTotalForceDead(1), 0);
  // The count goes up per call, with no regard to whether the same unit was counted before: two
  // calls with one unit give 2.
  zone->statisticForceDead(unit);
  zone->statisticForceDead(unit);
  EXPECT_EQ(zone->GetTotalForceDead(1), 2);
  EXPECT_EQ(zone->GetTotalForceDead(2), 0);
}

TEST(InstanceZoneRegistryTest, ADisposedZonesRegistryIsTheNextOneHandedOut) {
  // Empty the pool first so the next Get is known.
  std::vector<Ref<InstanceZoneObjectMap>> drained;
  while (InstanceZoneObjectMap::PoolCount() > 0) drained.push_back(InstanceZoneObjectMap::Get());

  auto zone = MakeTestZone();
  // Kept for its address, to recognise the registry when it is handed out again.
  InstanceZoneObjectMap* registry = &zone->Registry();
  auto unit = MakeUnit<TickUnit>(*zone, 1);
  // Leaves something in the registry, so the checks on the next zone show that it was emptied on
  // the way.
  registry->AddObject(unit);
  zone->Dispose();
  EXPECT_EQ(InstanceZoneObjectMap::PoolCount(), 1);

  auto next = MakeTestZone();
  EXPECT_EQ(&next->Registry(), registry);
  EXPECT_EQ(next->AllObjectsCount(), 0);
  EXPECT_EQ(next->AllUnits().Count(), 0);
  // Gives the drained registries back, so that this test does not leave the pool short of them.
  for (Ref<InstanceZoneObjectMap>& m : drained) InstanceZoneObjectMap::Put(std::move(m));
}

TEST(InstanceZoneRegistryTest, IdsCountFromOneAndSurviveSetWhichStartsAnEmptyRegistry) {
  RecordingListener listener;
  auto zone = MakeTestZone();
  EXPECT_EQ(zone->genObjectID(), 1u);
  EXPECT_EQ(zone->genObjectID(), 2u);
  auto unit = MakeUnit<TickUnit>(*zone, 2);
  zone->Registry().AddObject(unit);
  zone->Update(33);
  // Read just before Set, which counts the zone as active once more although it is the same
  // object.
  const int32_t active = InstanceZone::ActiveZoneCount();
  zone->Set(nullptr, &listener, nullptr, 1, 50, 9);
  EXPECT_EQ(InstanceZone::ActiveZoneCount(), active + 1);
  EXPECT_EQ(zone->genObjectID(), 3u);
  EXPECT_EQ(zone->Tick(), 1u);  // clocks stay
  EXPECT_EQ(zone->MaxUnitCount(), 50);
  EXPECT_EQ(zone->Listener(), &listener);
  EXPECT_EQ(zone->AllObjectsCount(), 0);  // the new run's registry
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
