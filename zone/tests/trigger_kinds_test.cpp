// Trigger kinds in running scripts: each kind's filter evaluated at the
// start, its subscription and the arguments a firing fills; the bound-unit
// kinds in a script without a unit; the once-kinds; timers; chaining; and
// the pick decisions.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/lang/object.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/unit_event.h"
#include "zone/editor/area_data.h"
#include "zone/editor/region_data.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_region.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/abstract_condition.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/i_event_trigger_collection.h"
#include "zone/triggers/trigger_kinds.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_skills.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::RefOf;
using CommonLang::Str;
using Instance::InstanceFlag;
using Instance::InstanceItem;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Zone::testing::Given;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;

// A zone whose scene placed a region "r" and an area "a".
class FlagZone : public TestZone {
 public:
  Instance::GameEntity* get_edit_flag(const Str& name) const override {
    const auto it = flags.find(name);
    return it != flags.end() ? it->second.get() : nullptr;
  }
  std::unordered_map<Str, Ref<InstanceFlag>> flags;
};

// What a run saw.
struct Seen {
  const EventArguments* args = nullptr;
  InstanceUnit* unit = nullptr;
  InstanceFlag* flag = nullptr;
  InstanceItem* item = nullptr;
  ItemTemplate* itemTemplate = nullptr;
  BuffTemplate* buff = nullptr;
  SkillTemplate* skill = nullptr;
  SpellTemplate* spell = nullptr;
  std::string script;
};

class RecordAction : public AbstractAction {
 public:
  explicit RecordAction(std::vector<Seen>& log) : mLog(log) {}
  void DoAction(EventTriggerAdapter& api, const EventArguments& a) override {
    mLog.push_back(Seen{&a, a.TriggingUnit.get(), a.TriggingFlag.get(), a.TriggingItem.get(),
                        a.TriggingItemTemplate.get(), a.TriggingBuffTemplate.get(),
                        a.TriggingSkillTemplate.get(), a.TriggingSpellTemplate.get(),
                        api.Name().str()});
  }

 private:
  std::vector<Seen>& mLog;
};

class PassIf : public AbstractCondition {
 public:
  explicit PassIf(bool pass) : mPass(pass) {}
  bool Test(EventTriggerAdapter&, const EventArguments&) override { return mPass; }

 private:
  bool mPass;
};

// Scripts of one collection, bound to a unit or (unit null) to the zone
// alone, as a scene's are.
class Collection : public IEventTriggerCollection {
 public:
  EventTriggerAdapter* GetEditEvent(const Str& name) const override {
    const auto it = byName.find(name.IsNull() ? std::string() : name.str());
    return it != byName.end() ? it->second : nullptr;
  }
  void EventActive(const Str&) override {}
  void EventDeactive(const Str&) override {}
  std::map<std::string, EventTriggerAdapter*> byName;
};

class Script : public EventTriggerAdapter {
 public:
  Script(Ref<UnitEvent> data, Collection& group, InstanceZone* zone, InstanceUnit* unit)
      : EventTriggerAdapter(std::move(data), &group), mZone(zone), mUnit(unit) {}
  InstanceZone* ZoneAPI() const override { return mZone; }
  InstanceUnit* UnitAPI() const override { return mUnit; }

 private:
  InstanceZone* mZone;
  InstanceUnit* mUnit;
};

class TriggerKindsBase {
 public:
  static constexpr int32_t kStep = 33;

  void Build() {
    zone = New<FlagZone>();
    owner = zone->AddUnit(UnitBuilder(1).HP(100).Build(), "owner", 1, 10, 10);
    other = zone->AddUnit(UnitBuilder(2).HP(100).Build(), "other", 2, 20, 10);
    player = dynamic_cast<Instance::InstancePlayer*>(zone->AddUnit(
        UnitBuilder(3).HP(100).Type(UnitInfo::UnitType::TYPE_PLAYER).Build(), "player", 1, 30, 10));
    auto regionData = New<RegionData>();
    regionData->Name = "r";
    region = New<Instance::ZoneRegion>(*zone, *regionData);
    auto areaData = New<AreaData>();
    areaData->Name = "a";
    area = New<Instance::ZoneArea>(*zone, *areaData);
    zone->flags[Str("r")] = region;
    zone->flags[Str("a")] = area;
    itemTemplate = testing::ItemBuilder(9).Build();
    item = zone->AddItem(itemTemplate, "i", 12, 12, 0, 0);
    buffTemplate = testing::BuffBuilder(7).LifeTime(10000).Build();
    skillTemplate = testing::SkillBuilder(8).Build();
    spellTemplate = New<SpellTemplate>();
    source = New<Formula::AttackSource>();
    source->FromSkill = skillTemplate;
    source->FromSpell = spellTemplate;
    source->FromBuff = buffTemplate;
  }
  void TearDown_() {
    for (const auto& s : scripts) s->Dispose();
    scripts.clear();
    zone->flags.clear();
    zone->Dispose();
  }

  // A script of `triggers` whose one action records what it saw.
  Script& Add(const char* name, std::vector<Ref<AbstractTrigger>> triggers,
              InstanceUnit* unit = nullptr, bool pass = true) {
    auto e = New<UnitEvent>();
    e->Name = Str(name);
    e->Triggers->Datas->Clear();
    e->Conditions->Datas->Clear();
    e->Actions->Datas->Clear();
    for (auto& t : triggers) e->Triggers->Datas->Add(t);
    if (!pass) e->Conditions->Datas->Add(New<PassIf>(false));
    e->Actions->Datas->Add(New<RecordAction>(seen));
    auto s = New<Script>(e, group, zone.get(), unit);
    group.byName[name] = s.get();
    scripts.push_back(s);
    return *s;
  }
  void StartAll() {
    for (const auto& s : scripts) s->Start();
  }

  testing::FormulaScope rules;
  Ref<FlagZone> zone;
  InstanceUnit* owner = nullptr;
  InstanceUnit* other = nullptr;
  Instance::InstancePlayer* player = nullptr;
  Ref<Instance::ZoneRegion> region;
  Ref<Instance::ZoneArea> area;
  InstanceItem* item = nullptr;
  Ref<ItemTemplate> itemTemplate;
  Ref<BuffTemplate> buffTemplate;
  Ref<SkillTemplate> skillTemplate;
  Ref<SpellTemplate> spellTemplate;
  Ref<Formula::AttackSource> source;
  Collection group;
  std::vector<Ref<Script>> scripts;
  std::vector<Seen> seen;
};

class TriggerKindsTest : public TriggerKindsBase, public ::testing::Test {
 protected:
  void SetUp() override { Build(); }
  void TearDown() override { TearDown_(); }
};

// ---- The table of event triggers ----

using Check = void (*)(const Seen&, TriggerKindsBase&);

void UnitOnly(const Seen& s, TriggerKindsBase& w) {
  EXPECT_EQ(s.unit, w.other);
  EXPECT_EQ(s.flag, nullptr);
  EXPECT_EQ(s.item, nullptr);
}
void UnitAndSource(const Seen& s, TriggerKindsBase& w) {
  EXPECT_EQ(s.unit, w.other);
  EXPECT_EQ(s.skill, w.skillTemplate.get());
  EXPECT_EQ(s.spell, w.spellTemplate.get());
  EXPECT_EQ(s.buff, w.buffTemplate.get());
}
void UnitAndItem(const Seen& s, TriggerKindsBase& w) {
  EXPECT_EQ(s.unit, w.other);
  EXPECT_EQ(s.item, w.item);
  EXPECT_EQ(s.itemTemplate, w.itemTemplate.get());
}
void UnitAndItemTemplate(const Seen& s, TriggerKindsBase& w) {
  EXPECT_EQ(s.unit, w.other);
  EXPECT_EQ(s.item, nullptr);
  EXPECT_EQ(s.itemTemplate, w.itemTemplate.get());
}
void UnitAndBuff(const Seen& s, TriggerKindsBase& w) {
  EXPECT_EQ(s.unit, w.other);
  ASSERT_NE(s.buff, nullptr);
  EXPECT_EQ(s.buff->ID, w.buffTemplate->ID);
}
void UnitAndSkill(const Seen& s, TriggerKindsBase& w) {
  EXPECT_EQ(s.unit, w.other);
  ASSERT_NE(s.skill, nullptr);
  EXPECT_EQ(s.skill->ID, w.skillTemplate->ID);
}
void Nothing(const Seen& s, TriggerKindsBase&) {
  EXPECT_EQ(s.unit, nullptr);
  EXPECT_EQ(s.flag, nullptr);
  EXPECT_EQ(s.item, nullptr);
}
void RegionAndUnit(const Seen& s, TriggerKindsBase& w) {
  EXPECT_EQ(s.flag, w.region.get());
  EXPECT_EQ(s.unit, w.other);
}
void AreaAndUnit(const Seen& s, TriggerKindsBase& w) {
  EXPECT_EQ(s.flag, w.area.get());
  EXPECT_EQ(s.unit, w.other);
}
void RegionOnly(const Seen& s, TriggerKindsBase& w) {
  EXPECT_EQ(s.flag, w.region.get());
  EXPECT_EQ(s.unit, nullptr);
}

enum class Bind { Zone, Other };

struct Row {
  std::string name;
  std::function<Ref<AbstractTrigger>()> make;
  std::function<void(TriggerKindsBase&)> raise;
  Check check;
  Bind bind = Bind::Zone;
};

template <class K>
std::function<Ref<AbstractTrigger>()> Plain() {
  return [] { return New<K>(); };
}
// A specified-unit kind naming the unit "other".
template <class K>
std::function<Ref<AbstractTrigger>()> NamingOther() {
  return [] {
    auto k = New<K>();
    auto unit = New<UnitValue::Editor>();
    unit->EditorName = "other";
    k->Unit = unit;
    return k;
  };
}
template <class K, class V>
std::function<Ref<AbstractTrigger>()> WithFlag(const char* name) {
  return [name] {
    auto k = New<K>();
    auto flag = New<V>();
    flag->EditorName = name;
    k->Target = flag;
    return k;
  };
}

using W = TriggerKindsBase;

// Raising one unit's event on "other".
struct UnitEventRow {
  const char* event;
  std::function<void(W&)> raise;
  Check check;
};

std::vector<UnitEventRow> UnitEvents() {
  return {
      {"Activated", [](W& w) { w.other->OnActivated().Invoke(*w.other); }, UnitOnly},
      {"Attack", [](W& w) { w.other->OnAttack().Invoke(*w.other, w.owner, 5, w.source.get()); },
       UnitAndSource},
      {"Damaged", [](W& w) { w.other->OnDamage().Invoke(*w.other, w.owner, 5, w.source.get()); },
       UnitAndSource},
      {"Dead", [](W& w) { w.other->OnDead().Invoke(*w.other, nullptr); }, UnitOnly},
      {"Rebirth", [](W& w) { w.other->OnRebirth().Invoke(*w.other); }, UnitOnly},
      {"GotItem", [](W& w) { w.other->OnGotInventoryItem().Invoke(*w.other, *w.itemTemplate); },
       UnitAndItemTemplate},
      {"LostItem", [](W& w) { w.other->OnLostInventoryItem().Invoke(*w.other, *w.itemTemplate); },
       UnitAndItemTemplate},
      {"UseItem", [](W& w) { w.other->OnUseItem().Invoke(*w.other, *w.itemTemplate, nullptr); },
       UnitAndItemTemplate},
      {"GotInstanceItem", [](W& w) { w.other->OnGotInstanceItem().Invoke(*w.other, *w.item); },
       UnitAndItem},
      {"GotBuff",
       [](W& w) { ASSERT_TRUE(w.other->addBuff(w.buffTemplate, nullptr, nullptr, false, 0)); },
       UnitAndBuff},
      {"LaunchSkill",
       [](W& w) {
         InstanceUnit::SkillState skill(w.skillTemplate, New<LaunchSkill>(w.skillTemplate->ID),
                                        *w.other);
         w.other->OnLaunchSkill().Invoke(*w.other, skill);
       },
       UnitAndSkill},
  };
}

std::vector<std::function<Ref<AbstractTrigger>()>> SpecifyKinds() {
  return {NamingOther<SpecifyUnitActivated>(),       NamingOther<SpecifyUnitAttack>(),
          NamingOther<SpecifyUnitDamaged>(),         NamingOther<SpecifyUnitDead>(),
          NamingOther<SpecifyUnitRebirth>(),         NamingOther<SpecifyUnitGotItem>(),
          NamingOther<SpecifyUnitLostItem>(),        NamingOther<SpecifyUnitUseItem>(),
          NamingOther<SpecifyUnitGotInstanceItem>(), NamingOther<SpecifyUnitGotBuff>(),
          NamingOther<SpecifyUnitLaunchSkill>()};
}
std::vector<std::function<Ref<AbstractTrigger>()>> BindingKinds() {
  return {Plain<BindingUnitActivated>(),       Plain<BindingUnitAttack>(),
          Plain<BindingUnitDamaged>(),         Plain<BindingUnitDead>(),
          Plain<BindingUnitRebirth>(),         Plain<BindingUnitGotItem>(),
          Plain<BindingUnitLostItem>(),        Plain<BindingUnitUseItem>(),
          Plain<BindingUnitGotInstanceItem>(), Plain<BindingUnitGotBuff>(),
          Plain<BindingUnitLaunchSkill>()};
}

std::vector<Row> KindRows() {
  std::vector<Row> rows = {
      {"SceneInitialized", Plain<SceneInitialized>(),
       [](W& w) { w.zone->OnInit().Invoke(*w.zone); }, Nothing},
      {"RecvMessageFromGS", Plain<RecvMessageFromGS>(),
       [](W& w) { w.zone->OnRecvMessageFromGS().Invoke(*w.zone, nullptr); }, Nothing},
      {"AddedItem", Plain<AddedItem>(),
       [](W& w) { w.zone->OnItemAdded().Invoke(*w.zone, *w.item, nullptr); },
       [](const Seen& s, W& w) {
         EXPECT_EQ(s.item, w.item);
         EXPECT_EQ(s.itemTemplate, w.itemTemplate.get());
         EXPECT_EQ(s.unit, nullptr);
       }},
      {"GenericUnitAdded", Plain<GenericUnitAdded>(),
       [](W& w) { w.zone->OnUnitAdded().Invoke(*w.zone, *w.other); }, UnitOnly},
      {"GenericUnitRemoved", Plain<GenericUnitRemoved>(),
       [](W& w) { w.zone->OnUnitRemoved().Invoke(*w.zone, *w.other); }, UnitOnly},
      {"GenericUnitActivated", Plain<GenericUnitActivated>(),
       [](W& w) { w.zone->OnUnitActivated().Invoke(*w.zone, *w.other); }, UnitOnly},
      {"GenericUnitDamaged", Plain<GenericUnitDamaged>(),
       [](W& w) { w.zone->OnUnitDamage().Invoke(*w.zone, *w.other, w.owner, 5, w.source.get()); },
       UnitAndSource},
      {"GenericUnitGotBuff", Plain<GenericUnitGotBuff>(),
       [](W& w) { ASSERT_TRUE(w.other->addBuff(w.buffTemplate, nullptr, nullptr, false, 0)); },
       UnitAndBuff},
      {"GenericUnitDead", Plain<GenericUnitDead>(),
       [](W& w) { w.zone->OnUnitDead().Invoke(*w.zone, *w.other, nullptr); }, UnitOnly},
      {"GenericUnitRebirth", Plain<GenericUnitRebirth>(),
       [](W& w) { w.zone->OnUnitRebirth().Invoke(*w.zone, *w.other); }, UnitOnly},
      {"GenericUnitGotItem", Plain<GenericUnitGotItem>(),
       [](W& w) { w.zone->OnUnitGotInventoryItem().Invoke(*w.zone, *w.other, *w.itemTemplate, 3); },
       UnitAndItemTemplate},
      {"GenericUnitLostItem", Plain<GenericUnitLostItem>(),
       [](W& w) {
         w.zone->OnUnitLostInventoryItem().Invoke(*w.zone, *w.other, *w.itemTemplate, 3);
       },
       UnitAndItemTemplate},
      {"GenericUnitGotInstanceItem", Plain<GenericUnitGotInstanceItem>(),
       [](W& w) { w.zone->OnUnitGotInstanceItem().Invoke(*w.zone, *w.other, *w.item); },
       UnitAndItem},
      {"GenericUnitUseItem", Plain<GenericUnitUseItem>(),
       [](W& w) { w.zone->OnUnitUseItem().Invoke(*w.zone, *w.other, *w.itemTemplate, nullptr); },
       UnitAndItemTemplate},
      {"GenericUnitPickUnit", Plain<GenericUnitPickUnit>(),
       [](W& w) { w.zone->OnUnitPickUnit().Invoke(*w.zone, *w.other, *w.owner); }, UnitOnly},
      {"GenericUnitLaunchSkill", Plain<GenericUnitLaunchSkill>(),
       [](W& w) {
         InstanceUnit::SkillState skill(w.skillTemplate, New<LaunchSkill>(w.skillTemplate->ID),
                                        *w.other);
         w.zone->OnUnitLaunchSkill().Invoke(*w.zone, *w.other, skill);
       },
       UnitAndSkill},
      {"GenericPlayReady", Plain<GenericPlayReady>(),
       [](W& w) { w.zone->OnPlayerReady().Invoke(*w.player); },
       [](const Seen& s, W& w) { EXPECT_EQ(s.unit, w.player); }},
      {"FlagOpenedTrigger", WithFlag<FlagOpenedTrigger, FlagValue::EditorRegion>("r"),
       [](W& w) {
         w.region->Enable(false);
         w.region->Enable(true);
       },
       RegionOnly},
      {"FlagClosedTrigger", WithFlag<FlagClosedTrigger, FlagValue::EditorArea>("a"),
       [](W& w) {
         w.area->Enable(true);
         w.area->Enable(false);
       },
       [](const Seen& s, W& w) { EXPECT_EQ(s.flag, w.area.get()); }},
      {"UnitEnterRegion", WithFlag<UnitEnterRegion, FlagValue::EditorRegion>("r"),
       [](W& w) { w.region->onObjectEnterView(w.region->Sensor(), *w.other); }, RegionAndUnit},
      {"UnitLeaveRegion", WithFlag<UnitLeaveRegion, FlagValue::EditorRegion>("r"),
       [](W& w) { w.region->onObjectLeaveView(w.region->Sensor(), *w.other); }, RegionAndUnit},
      {"UnitEnterArea", WithFlag<UnitEnterArea, FlagValue::EditorArea>("a"),
       [](W& w) { w.area->do_onUnitEnter(*w.other); }, AreaAndUnit},
      {"UnitLeaveArea", WithFlag<UnitLeaveArea, FlagValue::EditorArea>("a"),
       [](W& w) { w.area->do_onUnitLeave(*w.other); }, AreaAndUnit},
  };
  const auto events = UnitEvents();
  const auto specify = SpecifyKinds();
  const auto binding = BindingKinds();
  for (size_t i = 0; i < events.size(); ++i) {
    rows.push_back({std::string("SpecifyUnit") + events[i].event, specify[i], events[i].raise,
                    events[i].check});
    rows.push_back({std::string("BindingUnit") + events[i].event, binding[i], events[i].raise,
                    events[i].check, Bind::Other});
  }
  return rows;
}

class TriggerKindsEvents : public TriggerKindsBase, public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override { Build(); }
  void TearDown() override { TearDown_(); }
};

TEST_P(TriggerKindsEvents, TheEventRunsTheScriptWithItsFieldsFilled) {
  const Row row = KindRows()[GetParam()];
  const Ref<AbstractTrigger> kind = row.make();
  EXPECT_EQ(kind->GetTypeMeta().FullName(), "CommonAI.Zone.ZoneEditor.EventTrigger." + row.name);
  Add("s", {kind}, row.bind == Bind::Other ? other : nullptr);
  StartAll();
  EXPECT_TRUE(seen.empty());
  row.raise(*this);
  ASSERT_EQ(seen.size(), 1u);
  row.check(seen[0], *this);
  scripts[0]->Dispose();
  row.raise(*this);
  EXPECT_EQ(seen.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, TriggerKindsEvents, ::testing::Range<size_t>(0, KindRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return KindRows()[info.param].name;
                         });

// A scene script has no bound unit: its bound-unit kinds hear nothing,
// even the events of the unit a sibling is bound to.
TEST_F(TriggerKindsTest, BoundUnitKindsInAScriptWithoutAUnitSubscribeNothing) {
  std::vector<Ref<AbstractTrigger>> kinds;
  for (const auto& make : BindingKinds()) kinds.push_back(make());
  Add("scene", kinds, nullptr);
  StartAll();
  for (const auto& e : UnitEvents()) e.raise(*this);
  EXPECT_TRUE(seen.empty());
}

// A filter naming nothing, or an object of the wrong class, subscribes
// nothing: the unit is looked up once, at the start.
TEST_F(TriggerKindsTest, FiltersThatYieldNothingOrTheWrongFlagSubscribeNothing) {
  auto late = New<SpecifyUnitDead>();
  auto lateName = New<UnitValue::Editor>();
  lateName->EditorName = "later";
  late->Unit = lateName;
  Add("s", {WithFlag<UnitEnterRegion, FlagValue::EditorRegion>("a")(),
            WithFlag<UnitEnterArea, FlagValue::EditorArea>("r")(),
            WithFlag<UnitEnterRegion, FlagValue::EditorRegion>("none")(), New<FlagOpenedTrigger>(),
            New<SpecifyUnitDead>(), late});
  // An unnamed area.
  Add("t", {New<UnitEnterArea>()});
  StartAll();
  InstanceUnit* later = zone->AddUnit(UnitBuilder(4).HP(100).Build(), "later", 2, 40, 10);
  region->onObjectEnterView(region->Sensor(), *other);
  area->do_onUnitEnter(*other);
  region->Enable(false);
  region->Enable(true);
  later->OnDead().Invoke(*later, nullptr);
  EXPECT_TRUE(seen.empty());
}

// ---- Once-kinds ----

template <class K>
Ref<K> Once(const char* unitName, const char* flagName) {
  auto k = New<K>();
  auto unit = New<UnitValue::Editor>();
  unit->EditorName = unitName;
  k->Unit = unit;
  auto flag = New<typename decltype(k->Target)::element_type>();
  flag->EditorName = flagName;
  k->Target = flag;
  return k;
}

TEST_F(TriggerKindsTest, OnceKindsFireOnTheUnitsFirstCrossingOnlyAndInRegistrationOrder) {
  Add("enter1", {Once<UnitEnterRegionOnce>("other", "r")});
  Add("enter2", {Once<UnitEnterRegionOnce>("other", "r")});
  Add("leave", {Once<UnitLeaveRegionOnce>("other", "r")});
  Add("areaIn", {Once<UnitEnterAreaOnce>("other", "a")});
  Add("areaOut", {Once<UnitLeaveAreaOnce>("other", "a")});
  Add("default", {New<UnitEnterRegionOnce>()});  // the triggering unit: none at the start
  StartAll();
  region->onObjectEnterView(region->Sensor(), *owner);  // another unit
  EXPECT_TRUE(seen.empty());
  for (int i = 0; i < 2; ++i) {
    region->onObjectEnterView(region->Sensor(), *other);
    region->onObjectLeaveView(region->Sensor(), *other);
    area->do_onUnitEnter(*other);
    area->do_onUnitLeave(*other);
  }
  std::vector<std::string> order;
  for (const Seen& s : seen) {
    order.push_back(s.script);
    EXPECT_EQ(s.unit, other);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"enter1", "enter2", "leave", "areaIn", "areaOut"}));
  EXPECT_EQ(seen[0].flag, region.get());
  EXPECT_EQ(seen[3].flag, area.get());
}

TEST_F(TriggerKindsTest, AOnceListenerForAUnitRemovedFromTheZoneNeverFires) {
  Add("enter", {Once<UnitEnterRegionOnce>("other", "r")});
  StartAll();
  const Ref<InstanceUnit> keep = RefOf(other);
  zone->RemoveObject(*other);
  region->onObjectEnterView(region->Sensor(), *other);
  EXPECT_TRUE(seen.empty());
}

TEST_F(TriggerKindsTest, AOnceListenerOutlivingItsScriptStartsNothing) {
  Add("enter", {Once<UnitEnterRegionOnce>("other", "r")});
  StartAll();
  scripts[0]->Dispose();
  region->onObjectEnterView(region->Sensor(), *other);
  EXPECT_TRUE(seen.empty());
}

// ---- Timers ----

// The update numbers (33 ms each) at which the script ran.
std::vector<int32_t> Runs(TriggerKindsBase& t, int32_t updates) {
  std::vector<int32_t> at;
  for (int32_t i = 1; i <= updates; ++i) {
    const size_t before = t.seen.size();
    t.zone->Update(TriggerKindsBase::kStep);
    if (t.seen.size() != before) at.push_back(i);
  }
  return at;
}

// The update in which `ms` milliseconds have passed.
int32_t UpdateAt(int32_t ms) {
  return (ms + TriggerKindsBase::kStep - 1) / TriggerKindsBase::kStep;
}

Ref<TimeTask> Task(float delay, float every, int32_t repeat) {
  auto k = New<TimeTask>();
  k->DelayTimeSEC = delay;
  k->EveryTimeSEC = every;
  k->RepeatCount = repeat;
  return k;
}

TEST_F(TriggerKindsTest, TimeTaskCountsItsIntervalCallsAndNotTheDelay) {
  Add("s", {Task(0, 5, 3)});
  StartAll();
  EXPECT_EQ(Runs(*this, UpdateAt(25000)),
            (std::vector<int32_t>{UpdateAt(5000), UpdateAt(10000), UpdateAt(15000)}));
}

TEST_F(TriggerKindsTest, ADelayedTimeTaskCallsOnceMoreAtTheDelay) {
  Add("s", {Task(2, 5, 3)});
  StartAll();
  EXPECT_EQ(Runs(*this, UpdateAt(25000)), (std::vector<int32_t>{UpdateAt(2000), UpdateAt(7000),
                                                                UpdateAt(12000), UpdateAt(17000)}));
}

TEST_F(TriggerKindsTest, ATimeTaskWithCountZeroNeverEnds) {
  Add("s", {Task(0, 1, 0)});
  StartAll();
  EXPECT_EQ(Runs(*this, UpdateAt(10000)).size(), 10u);
}

TEST_F(TriggerKindsTest, ElapsedAndPeriodicTimers) {
  auto elapsed = New<TimeElapsed>();
  elapsed->Time = 0;  // the next update
  auto periodic = New<TimePeriodic>();
  periodic->Time = 0.1f;
  Add("elapsed", {elapsed});
  StartAll();
  EXPECT_EQ(Runs(*this, 5), (std::vector<int32_t>{1}));
  Add("periodic", {periodic});
  scripts[1]->Start();
  EXPECT_EQ(Runs(*this, 9), (std::vector<int32_t>{4, 7}));  // 132 ms, 231 ms
}

// The valued kinds evaluate their fields once, at the start: the interval,
// then the delay, then the count. ValuedTimeTask's delay defaults to 5 s.
TEST_F(TriggerKindsTest, ValuedTimeTaskEvaluatesOnceInItsOrderAndDelaysFiveSecondsByDefault) {
  auto byDefault = New<ValuedTimeTask>();
  auto every = New<Given<RealValue>>(5.0f);
  auto delay = New<Given<RealValue>>(0.0f);
  auto repeat = New<Given<IntegerValue>>(1);
  auto valued = New<ValuedTimeTask>();
  valued->EveryTimeSEC = every;
  valued->DelayTimeSEC = delay;
  valued->RepeatCount = repeat;
  Add("default", {byDefault});
  Add("valued", {valued});
  StartAll();
  EXPECT_EQ(every->evaluations, 1);
  EXPECT_EQ(delay->evaluations, 1);
  EXPECT_EQ(repeat->evaluations, 1);
  every->value = 0.1f;  // a running task keeps its time
  std::vector<int32_t> defaultRuns, valuedRuns;
  for (int32_t i = 1; i <= UpdateAt(16000); ++i) {
    const size_t before = seen.size();
    zone->Update(kStep);
    for (size_t k = before; k < seen.size(); ++k)
      (seen[k].script == "default" ? defaultRuns : valuedRuns).push_back(i);
  }
  EXPECT_EQ(defaultRuns, (std::vector<int32_t>{UpdateAt(5000), UpdateAt(10000), UpdateAt(15000)}));
  EXPECT_EQ(valuedRuns, (std::vector<int32_t>{UpdateAt(5000)}));
  EXPECT_EQ(every->evaluations, 1);
}

TEST_F(TriggerKindsTest, ValuedTimeTaskEvaluatesIntervalThenDelayThenCount) {
  std::vector<std::string> order;
  struct LoggedReal : RealValue {
    LoggedReal(const char* n, std::vector<std::string>& o) : name(n), log(o) {}
    float GetValue(IEditorValueAdapter&, const EventArguments&) override {
      log.push_back(name);
      return 1;
    }
    Str ToString() const override { return name; }
    const char* name;
    std::vector<std::string>& log;
  };
  struct LoggedInt : IntegerValue {
    explicit LoggedInt(std::vector<std::string>& o) : log(o) {}
    int32_t GetValue(IEditorValueAdapter&, const EventArguments&) override {
      log.push_back("count");
      return 1;
    }
    Str ToString() const override { return "count"; }
    std::vector<std::string>& log;
  };
  auto k = New<ValuedTimeTask>();
  k->DelayTimeSEC = New<LoggedReal>("delay", order);
  k->EveryTimeSEC = New<LoggedReal>("every", order);
  k->RepeatCount = New<LoggedInt>(order);
  EXPECT_EQ(k->ToString(), Str("延时delay秒，每隔every秒，执行count次"));
  Add("s", {k});
  StartAll();
  EXPECT_EQ(order, (std::vector<std::string>{"every", "delay", "count"}));
}

// A script that starts after the zone's first update misses the scene's
// start and runs from its timer alone.
TEST_F(TriggerKindsTest, ALateScriptMissesTheSceneStartButNotItsTimer) {
  zone->Update(kStep);
  auto elapsed = New<TimeElapsed>();
  elapsed->Time = 0.05f;
  Add("s", {New<SceneInitialized>(), elapsed});
  StartAll();
  EXPECT_EQ(Runs(*this, 4), (std::vector<int32_t>{2}));
}

// ---- Chaining ----

template <class K>
Ref<K> Chain(const char* name) {
  auto k = New<K>();
  k->EventName = name;
  return k;
}

TEST_F(TriggerKindsTest, ChainingRunsAroundTheOtherRunWithItsOwnArguments) {
  // The chained scripts come first: list order between scripts does not
  // matter.
  Add("before", {Chain<EventBeginInvoke>("main")});
  Add("after", {Chain<EventEndInvoke>("main")});
  Add("afterFailing", {Chain<EventEndInvoke>("failing")});
  Add("nobody",
      {Chain<EventEndInvoke>(""), Chain<EventBeginInvoke>("unknown"), New<EventEndInvoke>()});
  Add("main", {New<GenericUnitDead>()});
  Add("failing", {New<GenericUnitDead>()}, nullptr, /*pass=*/false);
  StartAll();
  zone->OnUnitDead().Invoke(*zone, *other, nullptr);
  std::vector<std::string> order;
  for (const Seen& s : seen) order.push_back(s.script);
  EXPECT_EQ(order, (std::vector<std::string>{"before", "main", "after"}));
  ASSERT_EQ(seen.size(), 3u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.unit, other);
    EXPECT_EQ(s.args, seen[1].args);  // the very arguments of the other run
  }
}

// A script chained to itself stops at the run time's nesting limit.
TEST_F(TriggerKindsTest, AScriptChainedToItselfEnds) {
  Add("loop", {New<SceneInitialized>(), Chain<EventEndInvoke>("loop")});
  StartAll();
  zone->OnInit().Invoke(*zone);
  EXPECT_EQ(seen.size(), static_cast<size_t>(EventTriggerAdapter::kMaxNestingDepth));
}

// ---- Pick decisions ----

// A condition that counts its evaluations and sees whether a triggering
// unit was given.
struct Decide : BooleanValue {
  explicit Decide(bool v) : value(v) {}
  bool GetValue(IEditorValueAdapter&, const EventArguments& args) override {
    ++evaluations;
    sawUnit = sawUnit || args.TriggingUnit != nullptr;
    return value;
  }
  Str ToString() const override { return "decide"; }
  bool value;
  int evaluations = 0;
  bool sawUnit = false;
};

TEST_F(TriggerKindsTest, PickingTheNamedItemAsksTheConditionAfterTheActionsRan) {
  InstanceItem* b = zone->AddItem(itemTemplate, "b", 14, 12, 0, 0);
  auto k = New<TryUnitPickItem>();
  k->Item = New<Given<ItemValue>>(RefOf(item));
  auto decide = New<Decide>(false);
  k->Condition = decide;
  Add("s", {k});
  StartAll();
  EXPECT_TRUE(zone->cb_unitTryPickItem(*other, *b));  // another item: allowed, not asked
  EXPECT_EQ(decide->evaluations, 0);
  EXPECT_EQ(seen.size(), 1u);  // the actions ran anyway
  EXPECT_FALSE(zone->cb_unitTryPickItem(*other, *item));
  EXPECT_EQ(decide->evaluations, 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].item, item);
  EXPECT_EQ(seen[1].unit, other);
  decide->value = true;
  EXPECT_TRUE(zone->cb_unitTryPickItem(*other, *item));
  EXPECT_FALSE(decide->sawUnit);  // evaluated with the start arguments
}

TEST_F(TriggerKindsTest, PickDecisionsWithoutAnItemOrForAnyItem) {
  auto none = New<TryUnitPickItem>();  // no item: every pick allowed
  auto noneDecide = New<Decide>(false);
  none->Condition = noneDecide;
  auto any = New<TryUnitPickAnyItem>();
  auto anyDecide = New<Decide>(false);
  any->Condition = anyDecide;
  Add("none", {none});
  Add("any", {any});
  StartAll();
  EXPECT_FALSE(zone->cb_unitTryPickItem(*other, *item));
  EXPECT_EQ(noneDecide->evaluations, 0);
  EXPECT_EQ(anyDecide->evaluations, 1);
  EXPECT_FALSE(anyDecide->sawUnit);
  anyDecide->value = true;
  EXPECT_TRUE(zone->cb_unitTryPickItem(*other, *item));
}

// Display texts built from the fields.
TEST_F(TriggerKindsTest, TextsShowTheirFields) {
  EXPECT_EQ(Once<UnitLeaveAreaOnce>("boss", "a1")->ToString(), Str("(单位:boss)离开(Area:a1)一次"));
  EXPECT_EQ(NamingOther<SpecifyUnitGotBuff>()()->ToString(), Str("当(单位:other)中了BUFF"));
  EXPECT_EQ(Chain<EventEndInvoke>("main")->ToString(), Str("main已执行"));
  EXPECT_EQ(Task(2.5f, 0.1f, 3)->ToString(), Str("延时2.5秒，每隔0.1秒，执行3次"));
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
