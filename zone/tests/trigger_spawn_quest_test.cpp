// Spawn-point values of a region (sums over its spawn points, the
// spawn-over test, nothing outside a running script) and the quest hooks
// (requests through a test quest adapter, the result road that reaches
// no player, the quest triggers on the zone's quest events, and the reads
// of a player's quest table).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "zone/data/unit_event.h"
#include "zone/data/unit_info.h"
#include "zone/editor/area_data.h"
#include "zone/editor/region_data.h"
#include "zone/instance/abstract_spawn_trigger.h"
#include "zone/instance/i_quest_adapter.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/quest_data.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_region.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/spawn_values.h"
#include "zone/triggers/unit_event_trigger_collection.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::RefOf;
using CommonLang::Str;
using Helper::QuestData;
using Helper::QuestState;
using Instance::InstancePlayer;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Zone::testing::Given;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;
using Zone::testing::ValueAdapter;
using Log = std::vector<std::string>;

using Body = std::function<void(EventTriggerAdapter&, const EventArguments&)>;

class CallAction : public AbstractAction {
 public:
  explicit CallAction(Body f) : fn(std::move(f)) {}
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override { fn(api, args); }
  Body fn;
};

// A zone with one plain unit "u" and one player "p" (its quest id is its
// name), and the unit's script collection.
class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = New<TestZone>();
    unit = zone->AddUnit(UnitBuilder(1).HP(100).Build(), "u", 1, 10, 10);
    player = dynamic_cast<InstancePlayer*>(zone->AddUnit(
        UnitBuilder(2).Type(UnitInfo::UnitType::TYPE_PLAYER).HP(100).Build(), "p", 1, 20, 20));
    ASSERT_NE(player, nullptr);
    group = New<UnitEventTriggerCollection>(*unit);
  }
  void TearDown() override {
    group->Dispose();
    zone->Dispose();
  }

  // Binds one script "s" with the given triggers and actions.
  EventTriggerAdapter& Bind(std::initializer_list<Ref<AbstractTrigger>> triggers,
                            std::initializer_list<Ref<AbstractAction>> actions) {
    auto e = New<UnitEvent>();
    e->Name = "s";
    e->Triggers->Datas->Clear();
    e->Conditions->Datas->Clear();
    e->Actions->Datas->Clear();
    for (const auto& t : triggers) e->Triggers->Datas->Add(t);
    for (const auto& a : actions) e->Actions->Datas->Add(a);
    auto list = New<List<Ref<UnitEvent>>>();
    list->Add(e);
    group->Bind(list);
    return *group->GetEditEvent("s");
  }

  testing::FormulaScope rules;
  Ref<TestZone> zone;
  InstanceUnit* unit = nullptr;
  InstancePlayer* player = nullptr;
  Ref<UnitEventTriggerCollection> group;
};

// --- Spawn values ---

// A spawn point that makes plain units in its zone on demand; its timer
// never comes due.
class ProbeSpawn : public Instance::AbstractSpawnTrigger {
 public:
  ProbeSpawn(InstanceZone& zone, Ref<UnitInfo> info)
      : AbstractSpawnTrigger(zone, "probe"), mInfo(std::move(info)) {
    setDelayTime(1 << 30);
    setSpawnInterval(1 << 30);
    setSpawnWithoutAlive(false);
  }
  int32_t SpawnTemplateCount() const override { return 1; }
  std::vector<InstanceUnit*> made;

 protected:
  Ref<Instance::InstanceZoneObject> SpawnObject(const CommonLang::IPositionObject*) override {
    InstanceUnit* u = Zone().AddUnit(mInfo, "spawned", 2, 1, 15, 15, 0);
    if (u == nullptr) return nullptr;
    made.push_back(u);
    return RefOf(u);
  }
  void OnObjectSpawned(Instance::InstanceZoneObject&) override {}
  void OnSpawnedObjectRemoved(Instance::InstanceZoneObject&) override {}

 private:
  Ref<UnitInfo> mInfo;
};

class SpawnValues : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    auto data = New<RegionData>();
    data->Name = "R";
    data->W = 20;
    data->H = 20;
    region = New<Instance::ZoneRegion>(*zone, *data);
  }
  void TearDown() override {
    region->Dispose();
    ScriptFixture::TearDown();
  }

  // A spawn point of `in` (else `region`) that spawned `spawned` units in
  // waves of `once`, with the given limits.
  Ref<ProbeSpawn> Point(int32_t once, int32_t spawned, int32_t limitSpawn, int32_t limitAlive,
                        Instance::ZoneRegion* in = nullptr) {
    Instance::ZoneRegion& r = in != nullptr ? *in : *region;
    auto p = New<ProbeSpawn>(*zone, UnitBuilder(9).HP(10).Build());
    p->setSpawnCount(spawned);
    p->bindToRegion(r);
    p->spawnOnce(r);
    p->setSpawnCount(once);
    p->setLimitedSpawnCount(limitSpawn);
    p->setLimitedAliveCount(limitAlive);
    return p;
  }

  // The six values of `flag` evaluated by the running script `api`:
  // alive, total, once, spawn limit, alive limit, spawn over (0 or 1).
  std::vector<int32_t> Values(IEditorValueAdapter& api, Ref<Instance::InstanceFlag> flag) {
    std::vector<Ref<IntegerValue>> sums = {
        New<SpawnTriggerAliveCount>(), New<SpawnTriggerTotalSpawnCount>(),
        New<SpawnTriggerOnceSpawnCount>(), New<SpawnTriggerLimitedSpawnCount>(),
        New<SpawnTriggerLimitedAliveCount>()};
    std::vector<int32_t> out;
    const EventArguments args;
    for (const auto& s : sums) {
      SetRegion(*s, New<Given<FlagValue>>(flag));
      out.push_back(s->GetValue(api, args));
    }
    auto over = New<SpawnTriggerIsSpawnOver>();
    over->Region = New<Given<FlagValue>>(flag);
    out.push_back(over->GetValue(api, args) ? 1 : 0);
    return out;
  }
  static void SetRegion(IntegerValue& kind, const Ref<FlagValue>& flag) {
    if (auto* k = dynamic_cast<SpawnTriggerAliveCount*>(&kind)) k->Region = flag;
    if (auto* k = dynamic_cast<SpawnTriggerTotalSpawnCount*>(&kind)) k->Region = flag;
    if (auto* k = dynamic_cast<SpawnTriggerOnceSpawnCount*>(&kind)) k->Region = flag;
    if (auto* k = dynamic_cast<SpawnTriggerLimitedSpawnCount*>(&kind)) k->Region = flag;
    if (auto* k = dynamic_cast<SpawnTriggerLimitedAliveCount*>(&kind)) k->Region = flag;
  }

  Ref<Instance::ZoneRegion> region;
};

TEST_F(SpawnValues, EachValueSumsItsQuantityOverTheRegionsSpawnPoints) {
  EventTriggerAdapter& api = Bind({}, {});
  EXPECT_EQ(Values(api, region), (std::vector<int32_t>{0, 0, 0, 0, 0, 1}));  // none: over

  const auto a = Point(2, 3, 0, 4);
  const auto b = Point(1, 2, 2, 0);
  EXPECT_EQ(Values(api, region), (std::vector<int32_t>{5, 5, 3, 2, 4, 0}));

  // The dead still count until they leave the zone.
  a->made[0]->kill(nullptr, false, nullptr);
  ASSERT_TRUE(a->made[0]->IsDead());
  EXPECT_EQ(Values(api, region)[0], 5);
  zone->RemoveObject(*a->made[1]);
  EXPECT_EQ(Values(api, region)[0], 4);
  EXPECT_EQ(Values(api, region)[1], 5);
}

TEST_F(SpawnValues, SpawningIsOverOnlyWhenEverySpawnPointReachedItsTotalLimit) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> points;  // spawned, total limit
    bool over;
  };
  const std::vector<Case> cases = {
      {{{3, 0}}, false},  // no limit: never over
      {{{3, 3}}, true},  {{{3, 2}}, true}, {{{3, 3}, {1, 2}}, false}, {{{3, 3}, {2, 2}}, true},
  };
  EventTriggerAdapter& api = Bind({}, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points.size()) + " points, over " + std::to_string(c.over));
    auto data = New<RegionData>();
    data->Name = "S";
    const auto r = New<Instance::ZoneRegion>(*zone, *data);
    for (const auto& [spawned, limit] : c.points) Point(1, spawned, limit, 0, r.get());
    EXPECT_EQ(Values(api, r)[5], c.over ? 1 : 0);
    r->Dispose();
  }
}

TEST_F(SpawnValues, AnotherFlagKindNoFlagOrAnotherValueContextGivesNothing) {
  EventTriggerAdapter& api = Bind({}, {});
  Point(1, 2, 2, 3);
  auto areaData = New<AreaData>();
  areaData->Name = "A";
  const auto area = New<Instance::ZoneArea>(*zone, *areaData);
  const std::vector<int32_t> nothing{0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Values(api, area), nothing);
  EXPECT_EQ(Values(api, nullptr), nothing);

  // The same kinds outside a running script: Region is not even read.
  ValueAdapter plain(zone.get(), unit);
  EXPECT_EQ(Values(plain, region), nothing);
  auto counted = New<Given<FlagValue>>(region);
  SpawnTriggerAliveCount alive;
  alive.Region = counted;
  EXPECT_EQ(alive.GetValue(plain, EventArguments()), 0);
  EXPECT_EQ(counted->evaluations, 0);
  EXPECT_EQ(alive.GetValue(api, EventArguments()), 2);
  EXPECT_EQ(counted->evaluations, 1);

  // The default region names nothing.
  EXPECT_EQ(SpawnTriggerIsSpawnOver().GetValue(api, EventArguments()), false);
  EXPECT_EQ(SpawnTriggerLimitedAliveCount().GetValue(api, EventArguments()), 0);
  area->Dispose();
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
