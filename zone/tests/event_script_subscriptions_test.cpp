/*
 * Tests how event scripts subscribe to zone, unit, region, area and other-script events, what
 * their arguments hold when they run, and how disposal ends them. A table gives each subscription
 * a way to listen, a way to raise the event and a check. One parameterized test builds a fresh
 * world, binds two collections to the same event, raises it and disposes the collections in turn.
 * The remaining tests build their own zones or scenes and cover pick refusal, templates read from
 * XML, default scripts, scene scripts and slow-run logging. The XML tests observe their scripts
 * through a process-wide record list, which they clear before use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/lang/list.h"
#include "base/log/list_logger.h"
#include "base/time/clock.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/unit_event.h"
#include "zone/data/unit_event_template.h"
#include "zone/editor/area_data.h"
#include "zone/editor/editor_scene.h"
#include "zone/editor/region_data.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/zone_event.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_region.h"
#include "zone/tests/kit/call_action.h"
#include "zone/tests/kit/kit.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/trigger_kinds.h"
#include "zone/triggers/unit_actions.h"
#include "zone/triggers/unit_event_trigger_collection.h"
#include "zone/triggers/zone_event_trigger_collection.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_skills.h"
#include "tolvane_paths.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// Stored test kinds, entered into the registry by the tests that read
// them from XML.
namespace event_script_test {

// One run of a ProbeAction. The tests compare the unit by address and don't read through it, so a
// record doesn't keep the unit alive.
struct Record {
  int32_t tag;
  std::string script;
  Instance::InstanceUnit* unit;
  // True when looking up the running script's name in its group gives back this very adapter. With
  // two scripts of one name, that can hold for only one of them.
  bool foundByName;
};
// The function-local static is shared by all tests in the process, so records outlive the test
// that made them. A test must clear the list before the step it wants to observe.
std::vector<Record>& Records() {
  static std::vector<Record> records;
  return records;
}

// Hears every unit the zone adds.
class ProbeAdded : public AbstractTrigger {
  CL_REFLECT(ProbeAdded)
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override {
    // Without a zone there is nothing to hook, so the trigger subscribes to nothing and the script
    // never runs through it.
    if (auto* zone = api.ZoneAPI()) api.listen_GenericUnitAdded(args, *zone);
  }
};

// Runs after the sibling script named Target.
class ProbeChain : public AbstractTrigger {
  CL_REFLECT(ProbeChain)
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override {
    // The sibling is looked up once, when this script starts listening. For a script to name one
    // that comes later in the list, the group must know its scripts by name before they start to
    // listen. An unknown Target leaves the trigger silent rather than failing.
    if (EventTriggerAdapter* other = api.Group()->GetEditEvent(Target))
      api.listen_EventActionEnd(args, *other);
  }
  CommonLang::Str Target;
};

class ProbeAction : public AbstractAction {
  CL_REFLECT(ProbeAction)
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override {
    // The argument's unit is taken as a raw pointer, so a run without a triggering unit records
    // null. The tag tells which script ran even where two scripts share a name.
    Records().push_back(Record{Tag, api.Name().str(), args.TriggingUnit.get(),
                               api.Group()->GetEditEvent(api.Name()) == &api});
  }
  // The value a script keeps when its XML gives no Tag; the lenient reading test expects to see
  // it.
  int32_t Tag = 42;
};

// The string is the name under which the registry knows the type, so it has to agree with stored
// scripts that use it. The empty body declares no fields of its own.
CL_TYPE(ProbeAdded, "CommonAITest.EventScripts.ProbeAdded", AbstractTrigger) {}
CL_TYPE(ProbeChain, "CommonAITest.EventScripts.ProbeChain", AbstractTrigger) {
  CL_FIELDS(t, Target);
}
CL_TYPE(ProbeAction, "CommonAITest.EventScripts.ProbeAction", AbstractAction) {
  CL_FIELDS(t, Tag);
}

// LoadTemplate calls this each time, so one process may register the same module and types more
// than once, and the registry has to put up with that.
void RegisterProbes() {
  CommonLang::TypeRegistry::Global()
      .AddModule("CommonAITest.EventScripts")
      .Add<ProbeAdded, ProbeChain, ProbeAction>();
}

}  // namespace event_script_test

namespace {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::RefOf;
using CommonLang::Str;
using Instance::InstanceItem;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Zone::testing::CatalogueZone;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;
namespace probe = event_script_test;

using Body = std::function<void(EventTriggerAdapter&, const EventArguments&)>;

using Zone::testing::CallAction;
using Zone::testing::CallTrigger;

// Builds a script whose behaviour is given by two callbacks instead of stored trigger and action
// kinds. Passing nullptr for either one leaves that list empty: a script without a trigger runs
// only when it is called directly, and one without an action does nothing when run.
template <class E>
Ref<E> Script(const char* name, Body listen, Body action, bool active = true) {
  auto e = New<E>();
  e->Name = Str(name);
  e->Active = active;
  // A new script comes with default contents, which another test here relies on. They are cleared
  // first so that only the given callbacks can start the script or act.
  e->Triggers->Datas->Clear();
  e->Conditions->Datas->Clear();
  e->Actions->Datas->Clear();
  // A nullptr argument becomes an empty std::function, which tests false here. Adding it anyway
  // would put a callback in the list that throws when called.
  if (listen) e->Triggers->Datas->Add(New<CallTrigger>(std::move(listen)));
  if (action) e->Actions->Datas->Add(New<CallAction>(std::move(action)));
  return e;
}

template <class E>
Ref<List<Ref<E>>> ListOf(std::initializer_list<Ref<E>> items) {
  // The list keeps the order of the items, which is the order in which a collection is given its
  // scripts.
  auto list = New<List<Ref<E>>>();
  for (const auto& i : items) list->Add(i);
  return list;
}

// What a run saw of its arguments.
struct Seen {
  // The address of the arguments the action received. The tests use it only to tell whether two
  // runs shared one object and never read through it, because a chained run's arguments are a
  // local of the raising lambda and are gone by then.
  const EventArguments* args = nullptr;
  InstanceUnit* unit = nullptr;
  Instance::InstanceFlag* flag = nullptr;
  InstanceItem* item = nullptr;
  ItemTemplate* itemTemplate = nullptr;
  BuffTemplate* buff = nullptr;
  SkillTemplate* skill = nullptr;
  SpellTemplate* spell = nullptr;
  std::string quest;
};

// Copies the values out during the run. A subscription refills its own arguments for the next
// event, so reading them later would show the newer event. A null quest ID becomes an empty
// string, which keeps the field an ordinary std::string to compare.
Seen SeenOf(const EventArguments& a) {
  return Seen{&a,
              a.TriggingUnit.get(),
              a.TriggingFlag.get(),
              a.TriggingItem.get(),
              a.TriggingItemTemplate.get(),
              a.TriggingBuffTemplate.get(),
              a.TriggingSkillTemplate.get(),
              a.TriggingSpellTemplate.get(),
              a.TriggingQuestID.IsNull() ? std::string() : a.TriggingQuestID.str()};
}

// The objects the subscriptions hook.
struct SubscriptionWorld {
  // The zone is held by a Ref, while the units, player and item below are plain pointers obtained
  // from it. They are for use only until TearDown disposes the zone.
  Ref<TestZone> zone;
  InstanceUnit* owner = nullptr;  // the scripts' unit
  InstanceUnit* other = nullptr;  // the unit events are about
  Instance::InstancePlayer* player = nullptr;
  Ref<Instance::ZoneRegion> region;
  Ref<Instance::ZoneArea> area;
  InstanceItem* item = nullptr;
  Ref<ItemTemplate> itemTemplate;
  Ref<BuffTemplate> buffTemplate;
  Ref<SkillTemplate> skillTemplate;
  Ref<SpellTemplate> spellTemplate;
  // Names the skill, spell and buff templates above as the origin of a hit, so a check can expect
  // all three in the arguments.
  Ref<Formula::AttackSource> source;
  Ref<EventTriggerAdapter> target;  // the other script of the chaining rows
};

// One subscription under test. The test calls raise three times on the same world, so raise must
// be repeatable, and each call must make a listening script run exactly once.
struct SubscriptionRow {
  const char* name;
  std::function<void(EventTriggerAdapter&, const EventArguments&, SubscriptionWorld&)> listen;
  std::function<void(SubscriptionWorld&)> raise;
  std::function<void(const Seen&, SubscriptionWorld&)> check;
};

// The flag must stay null because these events concern no region or area. The chaining rows use
// this check too, since their raise step fills in only the unit.
void UnitOnly(const Seen& s, SubscriptionWorld& w) {
  EXPECT_EQ(s.unit, w.other);
  EXPECT_EQ(s.flag, nullptr);
}
// The rows using this raise the event with an item and no separate template, so the template in
// the arguments has to come from the item itself.
void UnitAndItem(const Seen& s, SubscriptionWorld& w) {
  EXPECT_EQ(s.unit, w.other);
  EXPECT_EQ(s.item, w.item);
  EXPECT_EQ(s.itemTemplate, w.itemTemplate.get());
}
// Inventory events carry a template and no object lying in the zone, so the item must stay null
// while the template is filled in.
void UnitAndItemTemplate(const Seen& s, SubscriptionWorld& w) {
  EXPECT_EQ(s.unit, w.other);
  EXPECT_EQ(s.item, nullptr);
  EXPECT_EQ(s.itemTemplate, w.itemTemplate.get());
}
// The raising rows also pass the owner as the second party. Expecting the other unit here proves
// that the arguments name the unit the event was raised for, not that second party.
void UnitAndSource(const Seen& s, SubscriptionWorld& w) {
  EXPECT_EQ(s.unit, w.other);
  EXPECT_EQ(s.skill, w.skillTemplate.get());
  EXPECT_EQ(s.spell, w.spellTemplate.get());
  EXPECT_EQ(s.buff, w.buffTemplate.get());
}
// Takes the expected unit as a parameter because opening and closing involve no unit and expect
// null, while entering and leaving expect the unit that moved.
void FlagIs(const Seen& s, Instance::InstanceFlag* f, InstanceUnit* u) {
  EXPECT_EQ(s.flag, f);
  EXPECT_EQ(s.unit, u);
}
void SeesNothing(const Seen& s, SubscriptionWorld&) {
  EXPECT_EQ(s.unit, nullptr);
  EXPECT_EQ(s.item, nullptr);
}
// Quest events are raised for the player, so the triggering unit is the player here and not the
// other unit as in most rows.
void PlayerAndQuest(const Seen& s, SubscriptionWorld& w) {
  EXPECT_EQ(s.unit, w.player);
  EXPECT_EQ(s.quest, "q1");
}

using A = EventTriggerAdapter;
using EA = EventArguments;

// The index in this table is the test parameter. The table is rebuilt on each call, including for
// naming the tests, when no world exists. The lambdas therefore capture nothing and get the world
// as an argument.
std::vector<SubscriptionRow> SubscriptionRows() {
  return {
      {"SceneInit", [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SceneInit(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnInit().Invoke(*w.zone); }, SeesNothing},
      {"RecvMessageFromGS",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_RecvMessageFromGS(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnRecvMessageFromGS().Invoke(*w.zone, nullptr); }, SeesNothing},
      {"TryPickItem",
       [](A& a, const EA& e, SubscriptionWorld& w) {
         // The subscription needs a decision as well as a run. Answering true lets the pick go
         // ahead, and the script then runs with the unit and the item; refusal has its own test
         // below.
         a.listen_TryPickItem(e, *w.zone,
                              [](const EA&, InstanceUnit&, InstanceItem&) { return true; });
       },
       [](SubscriptionWorld& w) { w.zone->cb_unitTryPickItem(*w.other, *w.item); }, UnitAndItem},
      {"ItemAdded", [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_ItemAdded(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnItemAdded().Invoke(*w.zone, *w.item, nullptr); },
       [](const Seen& s, SubscriptionWorld& w) {
         // The event is raised with a null last argument and concerns an item alone, so the unit
         // must stay null.
         EXPECT_EQ(s.item, w.item);
         EXPECT_EQ(s.itemTemplate, w.itemTemplate.get());
         EXPECT_EQ(s.unit, nullptr);
       }},
      {"FlagOpened", [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_FlagOpened(e, *w.region); },
       [](SubscriptionWorld& w) {
         // Switching the region off first makes switching it on a real change on each call. After
         // the first raise the region is left enabled, so without this step a later raise would
         // have nothing to open.
         w.region->Enable(false);
         w.region->Enable(true);
       },
       [](const Seen& s, SubscriptionWorld& w) { FlagIs(s, w.region.get(), nullptr); }},
      {"FlagClosed", [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_FlagClosed(e, *w.region); },
       [](SubscriptionWorld& w) {
         // The mirror of the opening row: the region has to be on before switching it off counts
         // as closing, and the previous raise left it off.
         w.region->Enable(true);
         w.region->Enable(false);
       },
       [](const Seen& s, SubscriptionWorld& w) { FlagIs(s, w.region.get(), nullptr); }},
      {"RegionEntered", [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_RegionEntered(e, *w.region); },
       [](SubscriptionWorld& w) { w.region->onObjectEnterView(w.region->Sensor(), *w.other); },
       [](const Seen& s, SubscriptionWorld& w) { FlagIs(s, w.region.get(), w.other); }},
      {"RegionLeft", [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_RegionLeft(e, *w.region); },
       [](SubscriptionWorld& w) { w.region->onObjectLeaveView(w.region->Sensor(), *w.other); },
       [](const Seen& s, SubscriptionWorld& w) { FlagIs(s, w.region.get(), w.other); }},
      {"AreaEntered", [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_AreaEntered(e, *w.area); },
       [](SubscriptionWorld& w) { w.area->do_onUnitEnter(*w.other); },
       [](const Seen& s, SubscriptionWorld& w) { FlagIs(s, w.area.get(), w.other); }},
      {"AreaLeft", [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_AreaLeft(e, *w.area); },
       [](SubscriptionWorld& w) { w.area->do_onUnitLeave(*w.other); },
       [](const Seen& s, SubscriptionWorld& w) { FlagIs(s, w.area.get(), w.other); }},
      {"GenericUnitAdded",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitAdded(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnUnitAdded().Invoke(*w.zone, *w.other); }, UnitOnly},
      {"GenericUnitRemoved",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitRemoved(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnUnitRemoved().Invoke(*w.zone, *w.other); }, UnitOnly},
      {"GenericUnitActivated",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitActivated(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnUnitActivated().Invoke(*w.zone, *w.other); }, UnitOnly},
      {"GenericUnitDamaged",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitDamaged(e, *w.zone); },
       [](SubscriptionWorld& w) {
         // The owner is the attacker and the source carries the three templates. The script must
         // report the unit that was hit, together with the templates.
         w.zone->OnUnitDamage().Invoke(*w.zone, *w.other, w.owner, 5, w.source.get());
       },
       UnitAndSource},
      {"GenericUnitDamaged without source",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitDamaged(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnUnitDamage().Invoke(*w.zone, *w.other, nullptr, 5, nullptr); },
       [](const Seen& s, SubscriptionWorld& w) {
         // With neither attacker nor source, the subscription must still run the script, leaving
         // the templates null instead of reading through the null source.
         EXPECT_EQ(s.unit, w.other);
         EXPECT_EQ(s.skill, nullptr);
         EXPECT_EQ(s.buff, nullptr);
       }},
      {"GenericUnitDead", [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitDead(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnUnitDead().Invoke(*w.zone, *w.other, nullptr); }, UnitOnly},
      {"GenericUnitRebirth",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitRebirth(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnUnitRebirth().Invoke(*w.zone, *w.other); }, UnitOnly},
      {"GenericUnitGotInstanceItem",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitGotInstanceItem(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnUnitGotInstanceItem().Invoke(*w.zone, *w.other, *w.item); },
       UnitAndItem},
      {"GenericUnitGotInventoryItem",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitGotInventoryItem(e, *w.zone); },
       [](SubscriptionWorld& w) {
         w.zone->OnUnitGotInventoryItem().Invoke(*w.zone, *w.other, *w.itemTemplate, 3);
       },
       UnitAndItemTemplate},
      {"GenericUnitLostInventoryItem",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitLostInventoryItem(e, *w.zone); },
       [](SubscriptionWorld& w) {
         w.zone->OnUnitLostInventoryItem().Invoke(*w.zone, *w.other, *w.itemTemplate, 3);
       },
       UnitAndItemTemplate},
      {"GenericUnitUseItem",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitUseItem(e, *w.zone); },
       [](SubscriptionWorld& w) {
         w.zone->OnUnitUseItem().Invoke(*w.zone, *w.other, *w.itemTemplate, nullptr);
       },
       UnitAndItemTemplate},
      {"GenericUnitGotBuff",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitGotBuff(e, *w.zone); },
       [](SubscriptionWorld& w) { ASSERT_TRUE(w.other->addBuff(w.buffTemplate, nullptr, nullptr, false, 0)); },
       [](const Seen& s, SubscriptionWorld& w) {
         // The event comes from really adding the buff, not from invoking it by hand. Comparing by
         // ID also accepts a copy of the template. The ASSERT leaves only this lambda, so the test
         // itself carries on after it fails.
         EXPECT_EQ(s.unit, w.other);
         ASSERT_NE(s.buff, nullptr);
         EXPECT_EQ(s.buff->ID, w.buffTemplate->ID);
       }},
      {"GenericUnitQuestAccepted",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitQuestAccepted(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnQuestAccepted().Invoke(*w.player, Str("q1")); }, PlayerAndQuest},
      {"GenericUnitQuestCompleted",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitQuestCompleted(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnQuestCommitted().Invoke(*w.player, Str("q1")); }, PlayerAndQuest},
      {"GenericUnitQuestDropped",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitQuestDropped(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnQuestDropped().Invoke(*w.player, Str("q1")); }, PlayerAndQuest},
      {"GenericUnitQuestStatusChanged",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitQuestStatusChanged(e, *w.zone); },
       [](SubscriptionWorld& w) {
         // The key and the value are passed only to complete the event. The check covers the
         // player and the quest ID.
         w.zone->OnQuestStatusChanged().Invoke(*w.player, Str("q1"), Str("k"), Str("v"));
       },
       PlayerAndQuest},
      {"GenericUnitPickUnit",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitPickUnit(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnUnitPickUnit().Invoke(*w.zone, *w.other, *w.owner); }, UnitOnly},
      {"GenericUnitLaunchSkill",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericUnitLaunchSkill(e, *w.zone); },
       [](SubscriptionWorld& w) {
         // The skill state is a local that ends with this lambda, so a handler can use it only
         // during the call. The check therefore looks at the skill template and not at the state.
         InstanceUnit::SkillState skill(w.skillTemplate, New<LaunchSkill>(w.skillTemplate->ID),
                                        *w.other);
         w.zone->OnUnitLaunchSkill().Invoke(*w.zone, *w.other, skill);
       },
       [](const Seen& s, SubscriptionWorld& w) {
         EXPECT_EQ(s.unit, w.other);
         ASSERT_NE(s.skill, nullptr);
         EXPECT_EQ(s.skill->ID, w.skillTemplate->ID);
       }},
      {"GenericPlayerReady",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_GenericPlayerReady(e, *w.zone); },
       [](SubscriptionWorld& w) { w.zone->OnPlayerReady().Invoke(*w.player); },
       [](const Seen& s, SubscriptionWorld& w) { EXPECT_EQ(s.unit, w.player); }},
      {"SpecifyUnitActivated",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SpecifyUnitActivated(e, *w.other); },
       [](SubscriptionWorld& w) { w.other->OnActivated().Invoke(*w.other); }, UnitOnly},
      {"SpecifyUnitAttack",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SpecifyUnitAttack(e, *w.other); },
       [](SubscriptionWorld& w) { w.other->OnAttack().Invoke(*w.other, w.owner, 5, w.source.get()); },
       UnitAndSource},
      {"SpecifyUnitDamaged",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SpecifyUnitDamaged(e, *w.other); },
       [](SubscriptionWorld& w) { w.other->OnDamage().Invoke(*w.other, w.owner, 5, w.source.get()); },
       UnitAndSource},
      {"SpecifyUnitDead",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SpecifyUnitDead(e, *w.other); },
       [](SubscriptionWorld& w) { w.other->OnDead().Invoke(*w.other, nullptr); }, UnitOnly},
      {"SpecifyUnitRebirth",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SpecifyUnitRebirth(e, *w.other); },
       [](SubscriptionWorld& w) { w.other->OnRebirth().Invoke(*w.other); }, UnitOnly},
      {"SpecifyUnitGotInstanceItem",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SpecifyUnitGotInstanceItem(e, *w.other); },
       [](SubscriptionWorld& w) { w.other->OnGotInstanceItem().Invoke(*w.other, *w.item); }, UnitAndItem},
      {"SpecifyUnitGotInventoryItem",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SpecifyUnitGotInventoryItem(e, *w.other); },
       [](SubscriptionWorld& w) { w.other->OnGotInventoryItem().Invoke(*w.other, *w.itemTemplate); },
       UnitAndItemTemplate},
      {"SpecifyUnitLostInventoryItem",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SpecifyUnitLostInventoryItem(e, *w.other); },
       [](SubscriptionWorld& w) { w.other->OnLostInventoryItem().Invoke(*w.other, *w.itemTemplate); },
       UnitAndItemTemplate},
      {"SpecifyUnitUseItem",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SpecifyUnitUseItem(e, *w.other); },
       [](SubscriptionWorld& w) { w.other->OnUseItem().Invoke(*w.other, *w.itemTemplate, nullptr); },
       UnitAndItemTemplate},
      {"SpecifyUnitGotBuff",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SpecifyUnitGotBuff(e, *w.other); },
       [](SubscriptionWorld& w) { ASSERT_TRUE(w.other->addBuff(w.buffTemplate, nullptr, nullptr, false, 0)); },
       [](const Seen& s, SubscriptionWorld& w) {
         // Same expectation as the zone-wide buff row, but here the script listens to the one unit
         // and not to the zone.
         EXPECT_EQ(s.unit, w.other);
         ASSERT_NE(s.buff, nullptr);
         EXPECT_EQ(s.buff->ID, w.buffTemplate->ID);
       }},
      {"SpecifyUnitLaunchSkill",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_SpecifyUnitLaunchSkill(e, *w.other); },
       [](SubscriptionWorld& w) {
         InstanceUnit::SkillState skill(w.skillTemplate, New<LaunchSkill>(w.skillTemplate->ID),
                                        *w.other);
         w.other->OnLaunchSkill().Invoke(*w.other, skill);
       },
       [](const Seen& s, SubscriptionWorld& w) {
         EXPECT_EQ(s.unit, w.other);
         ASSERT_NE(s.skill, nullptr);
         EXPECT_EQ(s.skill->ID, w.skillTemplate->ID);
       }},
      // Chaining: the other run's own arguments, no copy.
      {"EventActionBegin",
       [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_EventActionBegin(e, *w.target); },
       [](SubscriptionWorld& w) {
         // The target script has no trigger, so this call is the only thing that starts it. The
         // arguments built here are what the listening scripts receive, which is how the unit
         // reaches the check.
         EventArguments args;
         args.TriggingUnit = RefOf(w.other);
         w.target->TestAndDoAction(args);
       },
       UnitOnly},
      {"EventActionEnd", [](A& a, const EA& e, SubscriptionWorld& w) { a.listen_EventActionEnd(e, *w.target); },
       [](SubscriptionWorld& w) {
         // The target has no actions either, yet its end must still be announced; an empty run
         // counts as a run.
         EventArguments args;
         args.TriggingUnit = RefOf(w.other);
         w.target->TestAndDoAction(args);
       },
       UnitOnly},
  };
}

// Builds a new world for each row, so nothing one row does to units, regions or buffs carries over
// to the next. The parameter is an index into the table of rows.
class EventScriptSubscriptions : public ::testing::TestWithParam<size_t> {
 protected:
  // The order follows the dependencies: units, region, area and item need the zone, the attack
  // source needs the three templates, and the target collection needs the owner.
  void SetUp() override {
    w.zone = New<TestZone>();
    w.owner = w.zone->AddUnit(UnitBuilder(1).HP(100).Build(), "owner", 1, 10, 10);
    w.other = w.zone->AddUnit(UnitBuilder(2).HP(100).Build(), "other", 2, 20, 10);
    // The cast gives null if the zone makes something other than a player for this unit type. The
    // test asserts that it is not null before using it.
    w.player = dynamic_cast<Instance::InstancePlayer*>(w.zone->AddUnit(
        UnitBuilder(3).HP(100).Type(UnitInfo::UnitType::TYPE_PLAYER).Build(), "player", 1, 30, 10));
    auto regionData = New<RegionData>();
    regionData->Name = "r";
    w.region = New<Instance::ZoneRegion>(*w.zone, *regionData);
    auto areaData = New<AreaData>();
    areaData->Name = "a";
    w.area = New<Instance::ZoneArea>(*w.zone, *areaData);
    w.itemTemplate = testing::ItemBuilder(9).Build();
    w.item = w.zone->AddItem(w.itemTemplate, "i", 12, 12, 0, 0);
    w.buffTemplate = testing::BuffBuilder(7).LifeTime(10000).Build();
    w.skillTemplate = testing::SkillBuilder(8).Build();
    w.spellTemplate = New<SpellTemplate>();
    w.source = New<Formula::AttackSource>();
    w.source->FromSkill = w.skillTemplate;
    w.source->FromSpell = w.spellTemplate;
    w.source->FromBuff = w.buffTemplate;
    // A separate collection holds the script that the chaining rows listen to. It has no trigger
    // and no action, so it stays idle in the other rows.
    targetGroup = New<UnitEventTriggerCollection>(*w.owner);
    targetGroup->Bind(ListOf<UnitEvent>({Script<UnitEvent>("target", nullptr, nullptr)}));
    w.target = RefOf(targetGroup->GetEditEvent("target"));
  }
  void TearDown() override {
    // The collection belongs to a unit of the zone, so it lets go of its scripts while that unit
    // and zone are still in place.
    targetGroup->Dispose();
    w.zone->Dispose();
  }

  // Declared first, so it is in force before SetUp builds the world and is destroyed after the
  // other members.
  testing::FormulaScope rules;
  SubscriptionWorld w;
  Ref<UnitEventTriggerCollection> targetGroup;
};

// Two scripts hook the same object; disposing one takes back exactly its
// handler, and the other keeps hearing the event.
TEST_P(EventScriptSubscriptions, FillsTheCopyAndDisposalRemovesExactlyItsHandler) {
  // A copy is needed, because the vector returned by the call is gone at the end of this statement
  // and a reference into it would dangle.
  const SubscriptionRow row = SubscriptionRows()[GetParam()];
  ASSERT_NE(w.player, nullptr);
  std::vector<Seen> seenA, seenB;
  auto make = [&](std::vector<Seen>& seen) {
    // Both collections hang on the same unit and both name their script "s". Names are looked up
    // within a collection, so the two do not collide.
    auto group = New<UnitEventTriggerCollection>(*w.owner);
    group->Bind(ListOf<UnitEvent>({Script<UnitEvent>(
        "s", [&](A& a, const EA& e) { row.listen(a, e, w); },
        [&seen](A&, const EA& e) { seen.push_back(SeenOf(e)); })}));
    return group;
  };
  auto groupA = make(seenA);
  auto groupB = make(seenB);

  row.raise(w);
  ASSERT_EQ(seenA.size(), 1u);
  ASSERT_EQ(seenB.size(), 1u);
  row.check(seenA[0], w);
  // Each subscription has its own copy; chaining passes the other run's
  // own arguments instead.
  const bool chained = std::string(row.name).starts_with("EventAction");
  // Reads as two cases in one: for an ordinary row the two addresses must differ, and for a
  // chained row they must be equal, since both scripts were handed the one object.
  EXPECT_EQ(seenA[0].args == seenB[0].args, chained);

  // The second raise separates the two handlers. The disposed script stays at one run while the
  // other goes to two, so disposal removed neither too little nor too much.
  groupA->Dispose();
  row.raise(w);
  EXPECT_EQ(seenA.size(), 1u);
  ASSERT_EQ(seenB.size(), 2u);
  // Chained rows are left out because each raise builds new arguments on its own stack, so their
  // address says nothing about reuse.
  if (!chained) {
    EXPECT_EQ(seenB[1].args, seenB[0].args);  // refilled, not made anew
  }

  // With both collections gone, a third raise must reach nobody, and the count stays at two.
  groupB->Dispose();
  row.raise(w);
  EXPECT_EQ(seenB.size(), 2u);
}

// The range follows the size of the table, so a new row becomes a test without further changes.
INSTANTIATE_TEST_SUITE_P(, EventScriptSubscriptions, ::testing::Range<size_t>(0, SubscriptionRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "GenericUnitDamaged without source" becomes
                           // "GenericUnitDamaged_without_source". Names must still be unique after
                           // this replacement.
                           std::string name = SubscriptionRows()[info.param].name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

class EventScriptSubscriptionsUnits : public ::testing::Test {
 protected:
  testing::FormulaScope rules;
};

// Asking for a decision and running the script are separate steps: the Active flag holds back the
// run but not the question.
TEST_F(EventScriptSubscriptionsUnits, APickTryAsksAnInactiveScriptsDecisionAndHonoursFalse) {
  auto zone = New<TestZone>();
  InstanceUnit* u = zone->AddUnit(UnitBuilder(1).HP(100).Build(), "u", 1, 10, 10);
  InstanceItem* item = zone->AddItem(testing::ItemBuilder(9).Build(), "i", 12, 12, 0, 0);
  int asked = 0, runs = 0;
  auto group = New<UnitEventTriggerCollection>(*u);
  group->Bind(ListOf<UnitEvent>({Script<UnitEvent>(
      "s",
      [&](A& a, const EA& e) {
        // This predicate is the script's vote on the pick. It counts how often it is asked and
        // refuses, so one refusal is set against the approving handler added below.
        a.listen_TryPickItem(e, *a.ZoneAPI(), [&](const EA& args, InstanceUnit&, InstanceItem&) {
          EXPECT_EQ(args.TriggingItem.get(), item);
          ++asked;
          return false;
        });
      },
      [&](A&, const EA&) { ++runs; }, /*active=*/false)}));
  bool otherAsked = false;
  // Added after the script's handler and answering true. The pick must still be refused, so the
  // result can't simply be the last answer, and a refusal must not keep later handlers from being
  // asked.
  zone->OnTryPickItem().Add([&](InstanceZone&, InstanceUnit&, InstanceItem&) {
    otherAsked = true;
    return true;
  });
  EXPECT_FALSE(zone->cb_unitTryPickItem(*u, *item));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(otherAsked);  // every handler is asked
  // Once the script's vote is gone, only the approving handler is left. The same pick now
  // succeeds, and the count of questions stays at one.
  group->Dispose();
  EXPECT_TRUE(zone->cb_unitTryPickItem(*u, *item));
  EXPECT_EQ(asked, 1);
  zone->Dispose();
}

std::string EventsFixture(const char* name) {
  return std::string(TOLVANE_TESTDATA) + "/zone/events/" + name;
}

// Returns null when the document can't be loaded, so callers assert on the result first. The probe
// kinds are registered before reading, because the reader can only create kinds that the registry
// knows.
Ref<UnitEventTemplate> LoadTemplate(const char* name) {
  probe::RegisterProbes();
  const auto doc = CommonLang::XmlUtil::LoadXML(Str(EventsFixture(name)));
  if (doc == nullptr) return nullptr;
  return CommonLang::XmlUtil::XmlToObject<Ref<UnitEventTemplate>>(doc, nullptr);
}

// Template 5: "arrive" hears units added (tag 1); two scripts named "dup"
// (tags 2 and 3); "first" (tag 4) runs after "second" (tag 5), which
// comes later in the list.
TEST_F(EventScriptSubscriptionsUnits, AUnitBindsItsOwnCopyOncePerTemplateAndAgainAfterReentry) {
  const Ref<UnitEventTemplate> tpl = LoadTemplate("minimal_unit_event.xml");
  ASSERT_NE(tpl, nullptr);
  ASSERT_EQ(tpl->Events->Count(), 5);
  auto zone = New<CatalogueZone>();
  // The template goes into the catalogue before the unit is added, since the unit looks for its
  // scripts as it enters the zone.
  zone->Catalogue().addUnitEvent(tpl);
  probe::Records().clear();
  // The unit names template 5 twice and template 99, which the catalogue doesn't hold. The repeat
  // must not bind a second set of scripts, and the unknown number must not stop the unit from
  // being added.
  InstanceUnit* u = zone->AddUnit(UnitBuilder(1).HP(100).Event(5).Event(5).Event(99).Build(), "u",
                                  1, 1, 10, 10, 0);
  ASSERT_NE(u, nullptr);
  // Lists the tags in run order. The expected 1, 3, 5, 4 means that "arrive" runs, the later "dup"
  // takes the place of the earlier so tag 2 never shows, and "second" (5) runs before "first" (4),
  // which waits for its end.
  auto tags = [] {
    std::vector<int32_t> t;
    for (const auto& r : probe::Records()) t.push_back(r.tag);
    return t;
  };
  // Its scripts start before the zone announces it: they see it arrive.
  EXPECT_EQ(tags(), (std::vector<int32_t>{1, 3, 5, 4}));
  for (const auto& r : probe::Records()) {
    EXPECT_EQ(r.unit, u) << r.script;
    EXPECT_TRUE(r.foundByName) << r.script;
  }

  // Re-entry binds afresh, once; removal ended the old scripts.
  probe::Records().clear();
  // The event is invoked by hand after the removal, so a subscription that had survived would
  // leave a record.
  u->onRemoved(*zone);
  zone->OnUnitAdded().Invoke(*zone, *u);
  EXPECT_TRUE(probe::Records().empty());
  // Adding the unit back binds the scripts, and the announcement is again raised by hand. The same
  // four tags, once each, show that no old set was kept beside the new one.
  u->onAdded(*zone);
  zone->OnUnitAdded().Invoke(*zone, *u);
  EXPECT_EQ(tags(), (std::vector<int32_t>{1, 3, 5, 4}));
  zone->Dispose();
}

TEST_F(EventScriptSubscriptionsUnits, ReadingIsLenientAboutUnknownKindsAndFields) {
  const Ref<UnitEventTemplate> tpl = LoadTemplate("lenient_read.xml");
  ASSERT_NE(tpl, nullptr);
  ASSERT_EQ(tpl->Events->Count(), 1);
  const auto& e = (*tpl->Events)[0];
  EXPECT_EQ(e->Name, Str("lenient"));
  EXPECT_TRUE(e->Active);  // absent: the default
  // An unknown kind where the list names only the abstract base reads as
  // nothing and is skipped when the script runs.
  ASSERT_EQ(e->Triggers->Datas->Count(), 2);
  // The unknown kind keeps its place in the list as null, so the count stays 2 and code walking
  // these lists has to expect null entries.
  EXPECT_EQ((*e->Triggers->Datas)[0], nullptr);
  ASSERT_EQ(e->Actions->Datas->Count(), 2);
  EXPECT_EQ((*e->Actions->Datas)[0], nullptr);
  auto zone = New<CatalogueZone>();
  zone->Catalogue().addUnitEvent(tpl);
  probe::Records().clear();
  zone->AddUnit(UnitBuilder(1).HP(100).Event(6).Build(), "u", 1, 1, 10, 10, 0);
  // One record shows that the null entries did no harm: the remaining trigger still started the
  // script and the remaining action still ran.
  ASSERT_EQ(probe::Records().size(), 1u);
  EXPECT_EQ(probe::Records()[0].tag, 42);  // the unknown child is ignored, Tag keeps its default
  zone->Dispose();
}

// A new script's defaults: when the bound unit takes damage, the
// triggering unit adds the buff.
TEST_F(EventScriptSubscriptionsUnits, TheNewScriptDefaultsAddTheBuffWhenTheBoundUnitIsHit) {
  auto zone = New<CatalogueZone>();
  zone->Catalogue().addBuff(testing::BuffBuilder(7).LifeTime(10000).Build());
  auto tpl = testing::UnitEventBuilder(5).Script("hit").Build();
  // Only the buff number is set; trigger and action are the defaults of a new script. This relies
  // on the first default action being the one that adds a buff.
  std::dynamic_pointer_cast<UnitAddBuffAction>((*(*tpl->Events)[0]->Actions->Datas)[0])
      ->BuffTemplateID = 7;
  zone->Catalogue().addUnitEvent(tpl);
  InstanceUnit* u = zone->AddUnit(UnitBuilder(1).HP(100).Event(5).Build(), "u", 1, 1, 10, 10, 0);
  InstanceUnit* other = zone->AddUnit(UnitBuilder(2).HP(100).Build(), "o", 2, 1, 12, 10, 0);
  other->OnDamage().Invoke(*other, u, 5, nullptr);  // not the bound unit
  // Here the bound unit is hit, and the buff must land on it and not on the attacker passed as the
  // second party. The earlier hit on the other unit must have left both without it.
  u->OnDamage().Invoke(*u, other, 5, nullptr);
  EXPECT_FALSE(other->has_buff(7));
  EXPECT_TRUE(u->has_buff(7));
  zone->Dispose();
}

TEST_F(EventScriptSubscriptionsUnits, NoSceneScriptRunsUnlessACollectionBindsIt) {
  int runs = 0;
  auto data = New<SceneData>();
  data->ID = 3;
  data->Name = "field";
  auto e = Script<ZoneEvent>("opening", nullptr, [&](A&, const EA&) { ++runs; });
  // The helper emptied the trigger list, so the stored trigger for scene start is put in by hand.
  // The script is then ready to run as soon as something binds it.
  e->Triggers->Datas->Add(New<SceneInitialized>());
  data->Events->Add(e);
  TemplateManager templates;
  {
    // This scene is built from data that contains the script, yet no collection is attached. Two
    // updates without a run show that the data alone starts nothing.
    auto scene = New<EditorScene>(&templates, nullptr, data, 1, 7);
    scene->Update(33);
    scene->Update(33);
    EXPECT_EQ(runs, 0);
    scene->Dispose();
  }
  auto scene = New<EditorScene>(&templates, nullptr, data, 1, 7);
  // The collection is bound before the first update of this second scene, so that the script is
  // already listening when the scene initializes.
  auto events = New<ZoneEventTriggerCollection>(scene.get());
  events->Bind(data->Events);
  scene->SetZoneEvents(events);
  ASSERT_NE(events->GetEditEvent("opening"), nullptr);
  // A scene script belongs to no unit, so the unit side is null and only the zone side is set.
  // Triggers and actions used in scene scripts have to allow for that.
  EXPECT_EQ(events->GetEditEvent("opening")->UnitAPI(), nullptr);
  EXPECT_EQ(events->GetEditEvent("opening")->ZoneAPI(), scene.get());
  // Two updates but one run: the scene announces its start once, not on each update.
  scene->Update(33);
  scene->Update(33);
  EXPECT_EQ(runs, 1);
  // The scene was given the collection through SetZoneEvents, so disposing the scene also empties
  // it, and no separate disposal is needed.
  scene->Dispose();
  EXPECT_EQ(events->Count(), 0);
}

// A slow scene script's log line names the scene by its data.
TEST_F(EventScriptSubscriptionsUnits, ASlowSceneScriptIsLoggedWithItsScene) {
  auto logger = New<CommonLang::ListLogger>(Str("EventTriggerAdapter"));
  // The logger and the stopwatch clock are set on the class, not on one adapter, so they affect
  // all scripts until they are set back.
  EventTriggerAdapter::UseLogger(logger.get());
  CommonLang::FakeClock clock;
  EventTriggerAdapter::UseStopwatchClock(&clock);
  auto data = New<SceneData>();
  data->ID = 3;
  data->Name = "field";
  // The action itself moves the fake clock on by 11, so the run measures as slow without any real
  // waiting and gives the same figure each time.
  auto e = Script<ZoneEvent>("slow", nullptr, [&](A&, const EA&) { clock.AdvanceMS(11); });
  TemplateManager templates;
  auto scene = New<EditorScene>(&templates, nullptr, data, 1, 7);
  auto events = New<ZoneEventTriggerCollection>(scene.get());
  events->Bind(ListOf<ZoneEvent>({e}));
  // The script has no trigger, so it is run directly. The result true says that it did run.
  EXPECT_TRUE(events->GetEditEvent("slow")->TestAndDoAction(EventArguments()));
  // Both hooks are taken back before the first ASSERT, which could leave the test early while the
  // class still pointed at the local clock and logger.
  EventTriggerAdapter::UseStopwatchClock(nullptr);
  EventTriggerAdapter::UseLogger(nullptr);
  List<Str> lines;
  logger->PopLogs(lines);
  ASSERT_EQ(lines.Count(), 1);
  // The scene part is built from the data's name and ID, "field" and 3, and the time part from 11
  // measured against a limit of 10. Changing the limit or the wording of the log line breaks this
  // comparison.
  EXPECT_EQ(lines[0], Str("scene event [RunInternal] at scene[field(3)] -> event[slow] : stopwatch "
                          "time 11 > 10ms"));
  // This collection was never handed to the scene, so it is disposed by hand, and before the scene
  // its scripts refer to.
  events->Dispose();
  scene->Dispose();
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
