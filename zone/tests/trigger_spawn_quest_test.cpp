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
#include "zone/tests/kit/call_action.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/quest_kinds.h"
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

using Zone::testing::CallAction;

// A zone with one plain unit "u" and one player "p" (its quest id is its
// name), and the unit's script collection.
class ScriptFixture : public ::testing::Test {
 protected:
  // Everything else hangs off the zone, so it is made first. The collection comes last because it
  // is built on the unit. `unit` and `player` are plain pointers to objects added to the zone and
  // are not to be used after TearDown.
  void SetUp() override {
    zone = New<TestZone>();
    unit = zone->AddUnit(UnitBuilder(1).HP(100).Build(), "u", 1, 10, 10);
    // AddUnit returns the general unit type, so the cast recovers the player class. If TYPE_PLAYER
    // did not lead the zone to make a player, the cast gives null and the assert stops the test
    // here instead of in a later dereference.
    player = dynamic_cast<InstancePlayer*>(zone->AddUnit(
        UnitBuilder(2).Type(UnitInfo::UnitType::TYPE_PLAYER).HP(100).Build(), "p", 1, 20, 20));
    ASSERT_NE(player, nullptr);
    group = New<UnitEventTriggerCollection>(*unit);
  }
  // The collection goes before the zone because it was built on a unit of that zone.
  void TearDown() override {
    group->Dispose();
    zone->Dispose();
  }

  // Binds one script "s" with the given triggers and actions.
  EventTriggerAdapter& Bind(std::initializer_list<Ref<AbstractTrigger>> triggers,
                            std::initializer_list<Ref<AbstractAction>> actions) {
    auto e = New<UnitEvent>();
    e->Name = "s";
    // The three lists are emptied first so that nothing a new UnitEvent may start with mixes into
    // the script. What runs is just what the caller passed in.
    e->Triggers->Datas->Clear();
    e->Conditions->Datas->Clear();
    e->Actions->Datas->Clear();
    for (const auto& t : triggers) e->Triggers->Datas->Add(t);
    for (const auto& a : actions) e->Actions->Datas->Add(a);
    auto list = New<List<Ref<UnitEvent>>>();
    list->Add(e);
    group->Bind(list);
    // The lookup name must match the one set above. The returned reference belongs to the current
    // collection, so a test that binds in a loop disposes the group and makes a new one before it
    // binds again.
    return *group->GetEditEvent("s");
  }

  // As the first member it is constructed before the others and destroyed after them, so it
  // outlasts the references to the zone and the collection.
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
  // Delay and interval are both 1 << 30 (1073741824), far beyond the few steps a test runs. Units
  // therefore appear only when a test calls spawnOnce, which keeps the counts exact.
  ProbeSpawn(InstanceZone& zone, Ref<UnitInfo> info)
      : AbstractSpawnTrigger(zone, "probe"), mInfo(std::move(info)) {
    setDelayTime(1 << 30);
    setSpawnInterval(1 << 30);
    setSpawnWithoutAlive(false);
  }
  int32_t SpawnTemplateCount() const override { return 1; }
  // Units in the order they were made, so a test can pick one to kill or remove. A unit taken out
  // of the zone keeps its place here, so the size is not a count of units still in the zone.
  std::vector<InstanceUnit*> made;

 protected:
  // The position passed in is ignored and each unit lands at 15, 15. If the zone makes no unit,
  // null is returned and nothing is recorded, so `made` never holds a null.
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

// Adds one region to the script fixture, plus helpers that fill a region with spawn points and
// read the six spawn values back as one list that can be compared whole.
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
  // The region was built on the zone, so it is disposed before the base class disposes the zone.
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
    // The wave size is first set to the number of units wanted, so a single spawnOnce makes them
    // all. The real wave size is set afterwards: Point(2, 3, 0, 4) spawns 3 units in one go and
    // then reports waves of 2.
    p->setSpawnCount(spawned);
    // Binding is what makes the point count in the region's sums. Several callers drop the
    // returned Ref and still expect the point to be counted.
    p->bindToRegion(r);
    p->spawnOnce(r);
    p->setSpawnCount(once);
    // The limits are set after spawning so that they have no say in how many units were made. That
    // allows a point with 3 spawned and a limit of 2, which the spawn-over table needs.
    p->setLimitedSpawnCount(limitSpawn);
    p->setLimitedAliveCount(limitAlive);
    return p;
  }

  // The six values of `flag` evaluated by the running script `api`:
  // alive, total, once, spawn limit, alive limit, spawn over (0 or 1).
  std::vector<int32_t> Values(IEditorValueAdapter& api, Ref<Instance::InstanceFlag> flag) {
    // The order matters to callers: tests read index 0 for alive, 1 for total and 5 for spawn over
    // directly. A new sum has to go after the existing ones or those indexes must change too.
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
    // This kind yields a bool and is handled outside the integer loop. It is stored as 0 or 1 so
    // that all six results fit in one list.
    auto over = New<SpawnTriggerIsSpawnOver>();
    over->Region = New<Given<FlagValue>>(flag);
    out.push_back(over->GetValue(api, args) ? 1 : 0);
    return out;
  }
  // Region is reached through each concrete kind, not through IntegerValue, hence one cast per
  // kind, of which one matches. A kind added to the list in Values needs a line here as well;
  // without it the kind keeps its default region, which names nothing, and reads 0.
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

  // Point a has waves of 2, 3 spawned, no total limit and an alive limit of 4; b has waves of 1, 2
  // spawned, a total limit of 2 and no alive limit. The sums are alive 3+2=5, total 3+2=5, once
  // 2+1=3, spawn limit 0+2=2 and alive limit 4+0=4. Spawning is not over because a has no total
  // limit.
  const auto a = Point(2, 3, 0, 4);
  const auto b = Point(1, 2, 2, 0);
  EXPECT_EQ(Values(api, region), (std::vector<int32_t>{5, 5, 3, 2, 4, 0}));

  // The dead still count until they leave the zone.
  a->made[0]->kill(nullptr, false, nullptr);
  ASSERT_TRUE(a->made[0]->IsDead());
  EXPECT_EQ(Values(api, region)[0], 5);
  // Removing a second unit, not the dead one, lowers alive from 5 to 4. The total stays at 5
  // because it counts units ever spawned, not those left.
  zone->RemoveObject(*a->made[1]);
  EXPECT_EQ(Values(api, region)[0], 4);
  EXPECT_EQ(Values(api, region)[1], 5);
}

TEST_F(SpawnValues, SpawningIsOverOnlyWhenEverySpawnPointReachedItsTotalLimit) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> points;  // spawned, total limit
    bool over;
  };
  // Reached means at or past the limit, so 3 spawned against a limit of 2 is over. With two
  // points, 3 of 3 and 1 of 2 is not over, since one unfinished point is enough to keep the region
  // going.
  const std::vector<Case> cases = {
      {{{3, 0}}, false},  // no limit: never over
      {{{3, 3}}, true},  {{{3, 2}}, true}, {{{3, 3}, {1, 2}}, false}, {{{3, 3}, {2, 2}}, true},
  };
  EventTriggerAdapter& api = Bind({}, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points.size()) + " points, over " + std::to_string(c.over));
    auto data = New<RegionData>();
    data->Name = "S";
    // Each case gets its own region, so the points of earlier cases cannot enter its result.
    const auto r = New<Instance::ZoneRegion>(*zone, *data);
    for (const auto& [spawned, limit] : c.points) Point(1, spawned, limit, 0, r.get());
    EXPECT_EQ(Values(api, r)[5], c.over ? 1 : 0);
    r->Dispose();
  }
}

TEST_F(SpawnValues, AnotherFlagKindNoFlagOrAnotherValueContextGivesNothing) {
  EventTriggerAdapter& api = Bind({}, {});
  // This point would give 2, 2, 1, 2, 3 and 1 for `region`. None of the six is zero, so the zeros
  // expected below can only come from the flag or the context being refused.
  Point(1, 2, 2, 3);
  auto areaData = New<AreaData>();
  areaData->Name = "A";
  const auto area = New<Instance::ZoneArea>(*zone, *areaData);
  // The last entry is 0 here, while a real region without spawn points gives 1. Spawn over is
  // false when there is no region to ask.
  const std::vector<int32_t> nothing{0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Values(api, area), nothing);
  EXPECT_EQ(Values(api, nullptr), nothing);

  // The same kinds outside a running script: Region is not even read.
  ValueAdapter plain(zone.get(), unit);
  EXPECT_EQ(Values(plain, region), nothing);
  // The same counting operand is used in both contexts. The plain adapter leaves it at 0
  // evaluations and a result of 0; the script adapter then evaluates it once and finds the 2
  // units.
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

// --- Quest hooks ---

// Records every request; can hand a result back through the adapter's
// result entry points, as a quest service would.
class TestQuestAdapter : public CommonLang::Object, public Instance::IQuestAdapter {
 public:
  explicit TestQuestAdapter(InstanceZone* zone) : IQuestAdapter(zone) {}
  // The four request overrides only write to the log and answer nothing by themselves. A test that
  // wants a result calls the result handlers itself.
  void DoAcceptQuest(const Str& uuid, const Str& quest, const Str& args) override {
    Record("accept", uuid, quest, args);
  }
  void DoCommitQuest(const Str& uuid, const Str& quest, const Str& args) override {
    Record("commit", uuid, quest, args);
  }
  void DoDropQuest(const Str& uuid, const Str& quest, const Str& args) override {
    Record("drop", uuid, quest, args);
  }
  void DoUpdateQuestStatus(const Str& uuid, const Str& quest, const Str& key,
                           const Str& value) override {
    Record("status", uuid, quest, key + "=" + value);
  }
  Log calls;

 private:
  // A null id is written as [null] and an empty one as [], so the two stay apart in the log. The
  // space before the last part is always written, which is why a request with empty arguments is
  // expected as "accept p [q1] " with a trailing space.
  void Record(const char* op, const Str& uuid, const Str& quest, const Str& rest) {
    calls.push_back(std::string(op) + " " + uuid.str() + " [" +
                    (quest.IsNull() ? std::string("null") : quest.str()) + "] " + rest.str());
  }
};

class QuestKinds : public ScriptFixture {
 protected:
  // A null pointer becomes an expression that yields no text, which is different from leaving the
  // field without an expression. Both branches are converted to Ref<StringValue> because the
  // conditional operator needs one common type.
  static Ref<StringValue> Text(const char* s) {
    return s == nullptr ? Ref<StringValue>(New<StringValue::NULL_>())
                        : Ref<StringValue>(New<StringValue::VALUE>(Str(s)));
  }
  // A null unit becomes an expression that yields no unit, so the kinds under test still have an
  // operand to evaluate.
  Ref<UnitValue> Who(InstanceUnit* u) { return New<Given<UnitValue>>(u ? RefOf(u) : nullptr); }
};

TEST_F(QuestKinds, RequestsReachTheAdapterOnlyForAPlayerAndVarFormsOnlyWithAnId) {
  struct Case {
    const char* name;
    std::function<Ref<AbstractAction>()> make;
    Log calls;
  };
  // The `kind` argument is a sample object used only for its type, through decltype. This helper
  // serves the kinds with a fixed Quest text, the next one those whose QuestID is an expression.
  // Both return a factory, so each case builds its action only when its turn comes.
  const auto constant = [this](auto kind, InstanceUnit* who, const char* quest) {
    return [this, kind, who, quest]() -> Ref<AbstractAction> {
      auto a = New<decltype(kind)>();
      a->Unit = Who(who);
      a->Quest = quest == nullptr ? Str() : Str(quest);
      return a;
    };
  };
  const auto variable = [this](auto kind, InstanceUnit* who, const char* quest) {
    return [this, kind, who, quest]() -> Ref<AbstractAction> {
      auto a = New<decltype(kind)>();
      a->Unit = Who(who);
      a->QuestID = Text(quest);
      return a;
    };
  };
  // The fixed forms pass on even an empty or null id, while the Var forms send nothing for either.
  // No case sets the key or the value of a status request, so "key=value" also pins the defaults
  // of those fields.
  const std::vector<Case> cases = {
      {"accept", constant(AcceptQuest(), player, "q1"), {"accept p [q1] "}},
      {"commit", constant(CommitQuest(), player, "q1"), {"commit p [q1] "}},
      {"drop", constant(DropQuest(), player, "q1"), {"drop p [q1] "}},
      {"status", constant(UpdateQuestStatus(), player, "q1"), {"status p [q1] key=value"}},
      {"empty id forwarded", constant(AcceptQuest(), player, ""), {"accept p [] "}},
      {"no id forwarded", constant(DropQuest(), player, nullptr), {"drop p [null] "}},
      {"not a player", constant(AcceptQuest(), unit, "q1"), {}},
      {"no unit", constant(UpdateQuestStatus(), nullptr, "q1"), {}},
      {"accept var", variable(AcceptQuestVar(), player, "q2"), {"accept p [q2] "}},
      {"commit var", variable(CommitQuestVar(), player, "q2"), {"commit p [q2] "}},
      {"drop var", variable(DropQuestVar(), player, "q2"), {"drop p [q2] "}},
      {"status var", variable(UpdateQuestStatusVar(), player, "q2"), {"status p [q2] key=value"}},
      {"var empty id", variable(AcceptQuestVar(), player, ""), {}},
      {"var no id", variable(UpdateQuestStatusVar(), player, nullptr), {}},
      {"var not a player", variable(CommitQuestVar(), unit, "q2"), {}},
  };
  auto adapter = New<TestQuestAdapter>(zone.get());
  zone->QuestAdapter(adapter);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adapter->calls.clear();
    // A new collection for each case ensures that only the current case's action sits under the
    // name "s".
    group->Dispose();
    group = New<UnitEventTriggerCollection>(*unit);
    // The result is true for refused requests too: the script counts as run even when its action
    // had nobody to send a request for.
    EXPECT_TRUE(Bind({}, {c.make()}).TestAndDoAction(EventArguments()));
    EXPECT_EQ(adapter->calls, c.calls);
  }
}

TEST_F(QuestKinds, ArgumentsAndStatusFieldsAreEvaluatedOnlyWhenTheRequestGoesOut) {
  const auto logged = [](const char* name) { return New<Given<StringValue>>(Str(name)); };
  auto adapter = New<TestQuestAdapter>(zone.get());
  zone->QuestAdapter(adapter);
  auto sent = New<UpdateQuestStatusVar>();
  sent->Unit = Who(player);
  auto id = logged("q");
  auto key = logged("k");
  auto value = logged("v");
  sent->QuestID = id;
  sent->Key = key;
  sent->Value = value;
  auto refused = New<AcceptQuestVar>();
  refused->Unit = Who(unit);
  auto refusedId = logged("q");
  auto refusedArgs = logged("a");
  refused->QuestID = refusedId;
  refused->Args = refusedArgs;
  EXPECT_TRUE(Bind({}, {sent, refused}).TestAndDoAction(EventArguments()));
  EXPECT_EQ(adapter->calls, (Log{"status p [q] k=v"}));
  // The logged call shows q, k and v, so each operand ran at least once. A sum of 3 then means
  // exactly once each.
  EXPECT_EQ(id->evaluations + key->evaluations + value->evaluations, 3);
  EXPECT_EQ(refusedId->evaluations, 1);  // the id is read whatever the unit
  EXPECT_EQ(refusedArgs->evaluations, 0);
}

TEST_F(QuestKinds, WithoutAnAdapterAndWithOneTheQuestRoadNeverReachesAScript) {
  int fired = 0;
  // The script listens to all four quest triggers with one counter, so any quest event that got
  // through would raise `fired` above zero.
  EventTriggerAdapter& api =
      Bind({New<OnQuestAccepted>(), New<OnQuestCommitted>(), New<OnQuestDropped>(),
            New<OnQuestStateUpdated>()},
           {New<CallAction>([&](EventTriggerAdapter&, const EventArguments&) { ++fired; })});
  auto accept = New<AcceptQuest>();
  accept->Unit = Who(player);
  accept->Quest = "q1";

  // No adapter: the request goes nowhere and nothing changes.
  ASSERT_EQ(zone->QuestAdapter(), nullptr);
  accept->DoAction(api, EventArguments());
  zone->Step(3);
  EXPECT_EQ(player->GetQuest("q1"), nullptr);

  // An adapter whose service answers at once: the results are queued on
  // the zone, but the zone finds no player by its id, so no quest event
  // is raised and no quest table changes.
  auto adapter = New<TestQuestAdapter>(zone.get());
  zone->QuestAdapter(adapter);
  accept->DoAction(api, EventArguments());
  // This proves the request went out, so the silence checked further down belongs to the result
  // side alone.
  ASSERT_EQ(adapter->calls, (Log{"accept p [q1] "}));
  adapter->OnQuestAcceptedHandler(player->PlayerUUID(), "q1");
  adapter->OnQuestCommittedHandler(player->PlayerUUID(), "q1");
  adapter->OnQuestDroppedHandler(player->PlayerUUID(), "q1");
  adapter->OnQuestStatusChangedHandler(player->PlayerUUID(), "q1", "k", "v");
  // The queued results need steps to be handled. Without them the checks below would pass merely
  // because nothing had run yet.
  zone->Step(3);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(player->GetQuest("q1"), nullptr);
  QuestAccepted held;
  held.Unit = Who(player);
  held.Quest = "q1";
  EXPECT_FALSE(held.GetValue(api, EventArguments()));
}

TEST_F(QuestKinds, TriggersHearTheZonesQuestEventsWithThePlayerAndTheQuestId) {
  struct Case {
    Ref<AbstractTrigger> trigger;
    std::function<void()> raise;
  };
  Log seen;
  // The events are raised straight on the zone, bypassing the adapter. Each uses its own id, so
  // the id seen tells which event arrived. `cases`, `all` and `expected` are matched by index and
  // must keep the same order.
  const std::vector<Case> cases = {
      {New<OnQuestAccepted>(), [&] { zone->OnQuestAccepted().Invoke(*player, "a"); }},
      {New<OnQuestCommitted>(), [&] { zone->OnQuestCommitted().Invoke(*player, "c"); }},
      {New<OnQuestDropped>(), [&] { zone->OnQuestDropped().Invoke(*player, "d"); }},
      {New<OnQuestStateUpdated>(),
       [&] { zone->OnQuestStatusChanged().Invoke(*player, "s", "k", "v"); }},
  };
  const std::vector<std::function<void()>> all = {cases[0].raise, cases[1].raise, cases[2].raise,
                                                  cases[3].raise};
  const Log expected = {"a", "c", "d", "s"};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].trigger->ToString().str());
    seen.clear();
    group->Dispose();
    group = New<UnitEventTriggerCollection>(*unit);
    Bind({cases[i].trigger},
         {New<CallAction>([&](EventTriggerAdapter& api, const EventArguments& a) {
           EXPECT_EQ(a.TriggingUnit.get(), player);
           EXPECT_TRUE(a.TriggingQuestStatusKey.IsNull());  // not passed on
           seen.push_back(TriggingQuestIdentify().GetValue(api, a).str());
         })});
    // All four events are raised for every trigger, so the check that follows fails both when a
    // trigger misses its own event and when it hears another's. It also proves that the action,
    // with the expectations inside it, ran exactly once.
    for (const auto& raise : all) raise();
    EXPECT_EQ(seen, Log{expected[i]});
  }
  EXPECT_TRUE(
      TriggingQuestIdentify().GetValue(*group->GetEditEvent("s"), EventArguments()).IsNull());
}

TEST_F(QuestKinds, ValuesReadThePlayersQuestTableAndGiveNothingForEveryMissingInput) {
  // One quest is accepted and has the attribute k=v; the other is committed and has no attributes.
  // The table below relies on both.
  player->InitQuestData({[] {
                           auto q = New<QuestData>(Str("held"));
                           q->State = QuestState::Accepted;
                           q->Attributes.Put(Str("k"), Str("v"));
                           return q;
                         }(),
                         [] {
                           auto q = New<QuestData>(Str("done"));
                           q->State = QuestState::Commited;
                           return q;
                         }()});
  ValueAdapter api(zone.get(), unit);
  const EventArguments none;
  struct Case {
    InstanceUnit* who;
    const char* quest;  // null: no text
    const char* key;
    const char* field;  // null: no text
    bool accepted;
  };
  // Field and accepted are independent results. "held" with an unknown, empty or null key has no
  // field but still counts as accepted, while "done" fails accepted because its state has moved
  // on.
  const std::vector<Case> cases = {
      {player, "held", "k", "v", true},      {player, "held", "x", nullptr, true},
      {player, "held", "", nullptr, true},   {player, "held", nullptr, nullptr, true},
      {player, "done", "k", nullptr, false}, {player, "none", "k", nullptr, false},
      {player, "", "k", nullptr, false},     {player, nullptr, "k", nullptr, false},
      {unit, "held", "k", nullptr, false},   {nullptr, "held", "k", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.who ? c.who->Name().str() : "none") + "/" +
                 (c.quest ? c.quest : "null") + "/" + (c.key ? c.key : "null"));
    GetQuestField field;
    field.Unit = Who(c.who);
    field.QuestID = Text(c.quest);
    field.Key = Text(c.key);
    const Str got = field.GetValue(api, none);
    if (c.field == nullptr) {
      EXPECT_TRUE(got.IsNull()) << got.str();
    } else {
      EXPECT_EQ(got, Str(c.field));
    }
    // The fixed-text and the expression form are given the same unit and id and must agree in
    // every row, including the null id.
    QuestAccepted byName;
    byName.Unit = Who(c.who);
    byName.Quest = c.quest == nullptr ? Str() : Str(c.quest);
    EXPECT_EQ(byName.GetValue(api, none), c.accepted);
    QuestAcceptedSV byValue;
    byValue.Unit = Who(c.who);
    byValue.QuestID = Text(c.quest);
    EXPECT_EQ(byValue.GetValue(api, none), c.accepted);
  }

  // The expected main state; a quest not held is in none of them.
  struct StateCase {
    const char* quest;
    QuestState expect;
    bool holds;
  };
  const std::vector<StateCase> states = {
      {"held", QuestState::Accepted, true},  {"held", QuestState::Commited, false},
      {"done", QuestState::Commited, true},  {"none", QuestState::Uncharted, false},
      {"none", QuestState::Accepted, false}, {"", QuestState::Uncharted, false},
  };
  for (const StateCase& s : states) {
    SCOPED_TRACE(std::string(s.quest) + " " + std::to_string(static_cast<int>(s.expect)));
    GetQuestState state;
    state.Unit = Who(player);
    state.QuestID = Text(s.quest);
    state.ExpectState = s.expect;
    EXPECT_EQ(state.GetValue(api, none), s.holds);
  }
  // ExpectState keeps its default, which the next test shows to match an accepted quest. The false
  // result therefore comes from the unit not being a player.
  GetQuestState onUnit;
  onUnit.Unit = Who(unit);
  onUnit.QuestID = Text("held");
  EXPECT_FALSE(onUnit.GetValue(api, none));
}

TEST_F(QuestKinds, DefaultsReadTheFiringsUnitAndQuest) {
  // Accepting comes first because it puts the quest in the player's table; the status change then
  // writes the attribute "key", which is the key GetQuestField reads by default.
  player->doQuestAccepted("q");
  player->doQuestStatusChanged("q", "key", "level 2");
  ValueAdapter api(zone.get(), unit);
  EventArguments args;
  args.TriggingUnit = RefOf<InstanceUnit>(player);
  args.TriggingQuestID = "q";
  EXPECT_EQ(GetQuestField().GetValue(api, args), Str("level 2"));
  EXPECT_TRUE(GetQuestState().GetValue(api, args));
  EXPECT_TRUE(QuestAcceptedSV().GetValue(api, args));
  EXPECT_FALSE(QuestAccepted().GetValue(api, args));  // its typed-in id is empty
  // Outside a quest firing the default id is absent.
  args.TriggingQuestID = Str();
  EXPECT_FALSE(QuestAcceptedSV().GetValue(api, args));
  EXPECT_TRUE(GetQuestField().GetValue(api, args).IsNull());

  GetQuestState state;
  state.ExpectState = QuestState::Commited;
  // The display text is built from the operands' own texts plus the enum name, so the spelling of
  // the enum name is part of what this pins.
  EXPECT_EQ(state.ToString().str(), "单位[触发的单位]任务[触发的任务]状态是否为Commited");
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
