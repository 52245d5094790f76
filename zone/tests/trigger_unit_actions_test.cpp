// Unit actions: each one against a small zone, by the unit or zone call it
// makes (seen through the unit's state and the events the zone hands
// over), the order its expressions are evaluated in, and the quiet
// refusals.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/binding/xml_util.h"
#include "base/lang/list.h"
#include "base/math/vector2.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/editor/region_data.h"
#include "zone/editor/zone_event.h"
#include "zone/server/zone_server_messages.h"
#include "zone/instance/zone_region.h"
#include "zone/messages/chat_messages.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/unit_actions.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Vector::Vector2;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using testing::BuffBuilder;
using testing::CatalogueZone;
using testing::ItemBuilder;
using testing::UnitBuilder;
using GivenInt = testing::Given<IntegerValue>;
using GivenUnit = testing::Given<UnitValue>;
using GivenPos = testing::Given<PositionValue>;
using GivenBool = testing::Given<BooleanValue>;
using GivenReal = testing::Given<RealValue>;
using GivenText = testing::Given<StringValue>;

// The collection calls a script makes, as "+name" and "-name".
class RecordingGroup : public IEventTriggerCollection {
 public:
  // A script that looks another event up through this group gets null, so the only thing an action
  // can leave here is a switch call by name.
  EventTriggerAdapter* GetEditEvent(const Str&) const override { return nullptr; }
  // The sign is the only record of which of the two calls was made, so a check compares the whole
  // string: switching "a" on gives "+a", and switching it off gives "-a".
  void EventActive(const Str& name) override { calls.push_back("+" + name.str()); }
  void EventDeactive(const Str& name) override { calls.push_back("-" + name.str()); }
  std::vector<std::string> calls;
};

// The smallest script an action can run on. It answers with the zone it was given and with no unit
// of its own, so an action finds its unit through its own expressions and the event arguments. The
// zone is held as a plain pointer and has to outlive the script's use.
class ActionScript : public EventTriggerAdapter {
 public:
  ActionScript(InstanceZone* zone, IEventTriggerCollection* group)
      : EventTriggerAdapter(New<ZoneEvent>(), group), mZone(zone) {}
  InstanceZone* ZoneAPI() const override { return mZone; }
  InstanceUnit* UnitAPI() const override { return nullptr; }

 private:
  InstanceZone* mZone;
};

constexpr int32_t kBuff = 7;
constexpr int32_t kItem = 5;
// Differs from the template ids 1 and 2 of the two standing units, so the id alone tells an added
// unit from those already in the zone.
constexpr int32_t kUnitTemplate = 10;

// A zone with a catalogue, the triggering unit `u` (force 1, 100 HP at
// 10,10), a unit `v` of force 2, and a script whose collection records.
struct ActionWorld {
  // Fills the catalogue first, then adds the units, and builds the script last because it needs
  // the zone pointer. The numbers of `u` (level 3, position 10,10, direction 0.5) are all
  // non-zero, so a check can tell a value taken from `u` from a default of zero.
  ActionWorld() {
    zone = New<CatalogueZone>();
    zone->Catalogue().addBuff(BuffBuilder(kBuff).LifeTime(100000).Build());
    // Read back from the catalogue instead of keeping the built object, so the actions are handed
    // the template under the same id that the zone looks up.
    buff = zone->Catalogue().getBuff(kBuff);
    auto item = ItemBuilder(kItem).Build();
    zone->Catalogue().addItem(item);
    this->item = item;
    zone->Catalogue().addUnit(UnitBuilder(kUnitTemplate).HP(80).Build());
    auto info = UnitBuilder(1).HP(100).Build();
    // Set before the unit is created from this info. The inventory cases put up to 3 items on `u`
    // and rely on it having slots.
    info->InventorySize = 4;
    u = zone->AddUnit(info, Str("u"), 1, 3, 10, 10, 0.5f);
    v = zone->AddUnit(UnitBuilder(2).HP(100).Build(), Str("v"), 2, 1, 40, 40, 0);
    // Most cases leave the action's unit expression at its default, and that default resolves to
    // this unit: the first case names no unit and still expects the money of `u` to grow.
    args.TriggingUnit = CommonLang::RefOf(u);
    api = New<ActionScript>(zone.get(), &group);
  }
  // The body runs before any member is destroyed, so the zone is shut down while the script, its
  // group and the arguments still exist. The plain pointers `u` and `v` must not be used after it.
  ~ActionWorld() { zone->Dispose(); }

  // Runs the action at once, without a tick. Checks that read unit state directly therefore see
  // what the action did within the call, while checks on events have to go through Sent.
  void Run(AbstractAction& a) { a.DoAction(*api, args); }
  // The events of kind T the zone hands over at the next tick.
  template <class T>
  std::vector<T*> Sent() {
    // Drops whatever was recorded during setup, so that a size of 1 means one event from the
    // action. The clearing has to come before the tick: the action's own events are still queued
    // at this point and reach the recorder only during the step below.
    zone->Recorder().Clear();
    zone->Step(1, 33);
    // The result holds plain pointers, so read them before calling Sent again, which clears the
    // recorder and advances the zone by another tick.
    return zone->Recorder().Of<T>();
  }

  Ref<CatalogueZone> zone;
  RecordingGroup group;
  Ref<ActionScript> api;
  Ref<BuffTemplate> buff;
  Ref<ItemTemplate> item;
  InstanceUnit* u = nullptr;
  InstanceUnit* v = nullptr;
  EventArguments args;
};

// Builds an action with its defaults and then lets the caller change fields. The action type has
// to be spelled out at the call, because the setters are generic lambdas from which it can't be
// deduced. The setter runs before Make returns, so capturing locals by reference is fine there.
template <class A>
Ref<A> Make(const std::function<void(A&)>& set = nullptr) {
  auto a = New<A>();
  if (set) set(*a);
  return a;
}

Ref<GivenPos> At(float x, float y) {
  return New<GivenPos>(New<Vector2>(x, y));
}

// One row of the table. `make` runs first and may also prepare the world, for example by giving
// the unit money or a buff; `check` then gets the same world after the action has run.
struct Case {
  const char* name;
  std::function<Ref<AbstractAction>(ActionWorld&)> make;
  std::function<void(ActionWorld&)> check;
};

// Each row goes through make, run and check in a world of its own. The assertions sit inside
// lambdas, so a failed ASSERT leaves only that row's check, and the loop carries on with the next
// row.
TEST(UnitActionsCalls, EachActionMakesItsCall) {
  const std::vector<Case> cases = {
      {"money grows", [](ActionWorld&) { return Make<UnitAddMoneyAction>(); },
       [](ActionWorld& w) { EXPECT_EQ(w.u->CurrentMoney(), 100); }},
      {"money 0 is a no-op",
       [](ActionWorld& w) {
         // A starting value other than 0 separates adding from setting: 30 + 0 stays 30, whereas
         // an action that stored its operand would leave 0.
         w.u->CurrentMoney(30);
         return Make<UnitAddMoneyAction>([](auto& a) { a.Money = New<IntegerValue::VALUE>(0); });
       },
       [](ActionWorld& w) { EXPECT_EQ(w.u->CurrentMoney(), 30); }},
      {"negative money lowers it",
       [](ActionWorld& w) {
         // The operand is signed: 30 + (-20) leaves 10.
         w.u->CurrentMoney(30);
         return Make<UnitAddMoneyAction>([](auto& a) { a.Money = New<IntegerValue::VALUE>(-20); });
       },
       [](ActionWorld& w) { EXPECT_EQ(w.u->CurrentMoney(), 10); }},
      {"kill", [](ActionWorld&) { return Make<KillUnitAction>(); },
       [](ActionWorld& w) { EXPECT_TRUE(w.u->IsDead()); }},
      {"remove", [](ActionWorld&) { return Make<RemoveUnitAction>(); },
       [](ActionWorld& w) { EXPECT_EQ(w.zone->getUnit(w.u->ID()), nullptr); }},
      {"add buff",
       [](ActionWorld&) { return Make<UnitAddBuffAction>([](auto& a) { a.BuffTemplateID = kBuff; }); },
       [](ActionWorld& w) { EXPECT_TRUE(w.u->has_buff(kBuff)); }},
      {"add buff to another unit",
       [](ActionWorld& w) {
         return Make<UnitAddBuffAction>([&](auto& a) {
           // Overrides the default of the triggering unit. The check looks at both units, since a
           // buff on `v` alone doesn't show that `u` was left out.
           a.Unit = New<GivenUnit>(CommonLang::RefOf(w.v));
           a.BuffTemplateID = kBuff;
         });
       },
       [](ActionWorld& w) {
         EXPECT_TRUE(w.v->has_buff(kBuff));
         EXPECT_FALSE(w.u->has_buff(kBuff));
       }},
      {"remove buff",
       [](ActionWorld& w) {
         // The buff has to be on the unit before the action runs, so that there is something to
         // take away.
         w.u->AddBuff(kBuff);
         return Make<UnitRemoveBuffAction>(
             [&](auto& a) { a.Buff = New<testing::Given<BuffTemplateValue>>(w.buff); });
       },
       [](ActionWorld& w) { EXPECT_FALSE(w.u->has_buff(kBuff)); }},
      {"clean buffs",
       [](ActionWorld& w) {
         w.u->AddBuff(kBuff);
         return Make<UnitCleanBuffAction>();
       },
       [](ActionWorld& w) { EXPECT_FALSE(w.u->has_buff(kBuff)); }},
      {"add HP (negative removes)",
       [](ActionWorld&) {
         return Make<UnitAddHPAction>([](auto& a) { a.AddHP = New<IntegerValue::VALUE>(-30); });
       },
       [](ActionWorld& w) { EXPECT_EQ(w.u->CurrentHP(), 70); }},
      {"add HP percent",
       [](ActionWorld& w) {
         // Brings 100 HP down to 50 first, so there is room to heal. The action keeps its default
         // percentage, which is worth 20 HP here: 50 + 20 gives the 70 checked below.
         w.u->AddHP(int64_t{-50});
         return Make<UnitAddHPPctAction>();
       },
       [](ActionWorld& w) { EXPECT_EQ(w.u->CurrentHP(), 70); }},
      {"transport",
       [](ActionWorld&) { return Make<UnitTransportAction>([](auto& a) { a.Pos = At(30, 20); }); },
       [](ActionWorld& w) {
         EXPECT_FLOAT_EQ(w.u->X(), 30);
         EXPECT_FLOAT_EQ(w.u->Y(), 20);
       }},
      {"pause", [](ActionWorld&) { return Make<UnitPauseAction>(); },
       [](ActionWorld& w) { EXPECT_TRUE(w.u->IsPaused()); }},
      {"add to the inventory",
       [](ActionWorld& w) {
         return Make<UnitAddInventoryItemAction>([&](auto& a) {
           a.Item = New<testing::Given<ItemTemplateValue>>(w.item);
           a.Count = New<IntegerValue::VALUE>(2);
         });
       },
       [](ActionWorld& w) { EXPECT_EQ(w.u->GetItemCountInInventory(kItem), 2); }},
      {"inventory count 0 is refused",
       [](ActionWorld& w) {
         return Make<UnitAddInventoryItemAction>([&](auto& a) {
           a.Item = New<testing::Given<ItemTemplateValue>>(w.item);
           // Only the count differs from the row above, so the zero alone is what keeps the item
           // out.
           a.Count = New<IntegerValue::VALUE>(0);
         });
       },
       [](ActionWorld& w) { EXPECT_EQ(w.u->GetItemCountInInventory(kItem), 0); }},
      {"drop from the inventory",
       [](ActionWorld& w) {
         // Starts with more than is dropped, so the result shows a partial removal: 3 - 2 leaves
         // 1.
         w.u->AddItemToEmptyInventory(w.item, 3);
         return Make<UnitDropInventoryItemAction>([&](auto& a) {
           a.Item = New<testing::Given<ItemTemplateValue>>(w.item);
           a.Count = New<IntegerValue::VALUE>(2);
         });
       },
       [](ActionWorld& w) { EXPECT_EQ(w.u->GetItemCountInInventory(kItem), 1); }},
      {"clear from the inventory",
       [](ActionWorld& w) {
         // The same 3 items as in the drop row, but this action is given no count and takes the
         // whole lot.
         w.u->AddItemToEmptyInventory(w.item, 3);
         return Make<UnitClearInventoryItemAction>(
             [&](auto& a) { a.Item = New<testing::Given<ItemTemplateValue>>(w.item); });
       },
       [](ActionWorld& w) { EXPECT_EQ(w.u->GetItemCountInInventory(kItem), 0); }},
      {"add a unit",
       [](ActionWorld&) {
         return Make<AddUnitAction>([](auto& a) {
           a.UnitTemplateID = kUnitTemplate;
           a.UnitLevel = 4;
           a.Force = New<IntegerValue::VALUE>(259);  // low 8 bits: force 3
           a.UnitName = Str("added");
           a.Position = At(20, 25);
         });
       },
       [](ActionWorld& w) {
         // Read without a tick in between, so the unit must have been added within the action's
         // own call. The constructor has already added two units, which is why the template id is
         // checked and not just that some unit was added last.
         const Ref<InstanceUnit>& added = w.zone->LastAddedUnit();
         ASSERT_NE(added, nullptr);
         EXPECT_EQ(added->Info()->ID, kUnitTemplate);
         EXPECT_EQ(added->Force(), 3);
         EXPECT_EQ(added->Level(), 4);
         EXPECT_EQ(added->Name(), Str("added"));
         EXPECT_FLOAT_EQ(added->X(), 20);
       }},
      {"add a unit of a missing template",
       [](ActionWorld&) { return Make<AddUnitAction>([](auto& a) { a.UnitTemplateID = 999; }); },
       [](ActionWorld& w) { EXPECT_EQ(w.zone->AllUnitsCount(), 2); }},
      {"clone with the defaults", [](ActionWorld&) { return Make<CloneUnitAction>(); },
       [](ActionWorld& w) {
         const Ref<InstanceUnit>& clone = w.zone->LastAddedUnit();
         ASSERT_NE(clone, nullptr);
         // Stops the row here if the source itself came back, since the comparisons below would
         // then be made between a unit and itself.
         ASSERT_NE(clone.get(), w.u);
         EXPECT_EQ(clone->Info()->UType, UnitInfo::UnitType::TYPE_MANUAL);
         EXPECT_NE(w.u->Info()->UType, UnitInfo::UnitType::TYPE_MANUAL);  // a copy was changed
         EXPECT_EQ(clone->Name(), Str("Clone"));
         // Force, level and position don't come from the source, which has force 1, level 3 and
         // stands at 10,10. They are the action's own defaults of 0.
         EXPECT_EQ(clone->Force(), 0);
         EXPECT_EQ(clone->Level(), 0);
         EXPECT_FLOAT_EQ(clone->X(), 0);
         EXPECT_FLOAT_EQ(clone->Y(), 0);
         // Direction is left to the source when the action doesn't set one: `u` was added facing
         // 0.5.
         EXPECT_FLOAT_EQ(clone->Direction(), 0.5f);
         EXPECT_EQ(clone->VisibleInfo(), w.u->VisibleInfo());
       }},
      {"add a unit trigger",
       [](ActionWorld& w) {
         // Only this row needs a trigger template, so it is registered here; it has to be in the
         // catalogue before the action looks up id 9.
         w.zone->Catalogue().addUnitTrigger(testing::TriggerBuilder(9).Build());
         return Make<UnitAddTriggerAction>([](auto& a) { a.TriggerTemplateID = 9; });
       },
       [](ActionWorld& w) { EXPECT_TRUE(w.u->containsTrigger(9)); }},
      {"unit effect", [](ActionWorld&) { return Make<AddUnitEffect>(); },
       [](ActionWorld& w) {
         const auto sent = w.Sent<UnitEffectEvent>();
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0]->object_id, w.u->ID());
       }},
      {"switch a unit script on",
       [](ActionWorld&) { return Make<UnitEventTriggerActive>([](auto& a) { a.EventName = Str("a"); }); },
       [](ActionWorld& w) { EXPECT_EQ(w.group.calls, std::vector<std::string>{"+a"}); }},
      {"switch a unit script off",
       [](ActionWorld&) {
         // The unit and scene variants reach the same group, because the script was built with
         // just one. The rows differ only in the event name, "a" or "s", and in the sign.
         return Make<UnitEventTriggerDeactive>([](auto& a) { a.EventName = Str("a"); });
       },
       [](ActionWorld& w) { EXPECT_EQ(w.group.calls, std::vector<std::string>{"-a"}); }},
      {"switch a scene script on",
       [](ActionWorld&) { return Make<EventTriggerActive>([](auto& a) { a.EventName = Str("s"); }); },
       [](ActionWorld& w) { EXPECT_EQ(w.group.calls, std::vector<std::string>{"+s"}); }},
      {"switch a scene script off",
       [](ActionWorld&) { return Make<EventTriggerDeactive>([](auto& a) { a.EventName = Str("s"); }); },
       [](ActionWorld& w) { EXPECT_EQ(w.group.calls, std::vector<std::string>{"-s"}); }},
      {"chat to a force",
       [](ActionWorld&) {
         return Make<SendChatMessage>([](auto& a) {
           a.SendTo = ChatMessageType::SystemToForce;
           a.ToForce = New<IntegerValue::VALUE>(2);
         });
       },
       [](ActionWorld& w) {
         const auto sent = w.Sent<ChatEvent>();
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0]->To, ChatMessageType::SystemToForce);
         EXPECT_EQ(sent[0]->Force, 2);
         // The row sets the recipient and the force but no message, so this is the text the action
         // carries by default.
         EXPECT_EQ(sent[0]->Message, Str("你好世界!"));
       }},
      {"chat to a non-player goes without a target",
       [](ActionWorld&) {
         return Make<SendChatMessage>([](auto& a) {
           a.SendTo = ChatMessageType::SystemToPlayer;
           // The triggering unit is a plain unit and no player. The message still goes out, marked
           // as meant for a player, but with nobody's id in it.
           a.ToPlayer = New<UnitValue::Trigging>();
         });
       },
       [](ActionWorld& w) {
         const auto sent = w.Sent<ChatEvent>();
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0]->To, ChatMessageType::SystemToPlayer);
         EXPECT_TRUE(sent[0]->ToPlayerUUID.IsNullOrEmpty());
       }},
      {"chat with an empty message",
       [](ActionWorld&) {
         return Make<SendChatMessage>([](auto& a) { a.Message = New<GivenText>(Str("")); });
       },
       [](ActionWorld& w) { EXPECT_TRUE(w.Sent<ChatEvent>().empty()); }},
      {"client script file",
       [](ActionWorld&) {
         return Make<RunClientScriptFileAction>(
             [](auto& a) { a.Script = New<StringValue::VALUE>(Str("intro.lua")); });
       },
       [](ActionWorld& w) {
         const auto sent = w.Sent<DoScriptEvent>();
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0]->ScriptFileName, Str("intro.lua"));
       }},
      {"client script file: none by default",
       [](ActionWorld&) { return Make<RunClientScriptFileAction>(); },
       [](ActionWorld& w) { EXPECT_TRUE(w.Sent<DoScriptEvent>().empty()); }},
      {"script command is only queued",
       [](ActionWorld&) {
         return Make<RunScriptCodeAction>(
             [](auto& a) { a.Script = New<StringValue::VALUE>(Str("camera.shake()")); });
       },
       [](ActionWorld& w) {
         // Sent clears the recorder and then steps, so finding the command here shows that it was
         // waiting in the queue and was not handed over during the call itself.
         const auto sent = w.Sent<ScriptCommandEvent>();
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0]->message, Str("camera.shake()"));
       }},
      {"music",
       [](ActionWorld&) { return Make<ChangeBGMAction>([](auto& a) { a.MusicFile = Str("bgm.ogg"); }); },
       [](ActionWorld& w) {
         const auto sent = w.Sent<ChangeBGMEvent>();
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0]->FileName, Str("bgm.ogg"));
       }},
      {"zone effect",
       [](ActionWorld&) {
         return Make<AddZoneEffect>([](auto& a) {
           a.Pos = At(5, 6);
           a.Direction = New<RealValue::VALUE>(1.5f);
         });
       },
       [](ActionWorld& w) {
         const auto sent = w.Sent<AddEffectEvent>();
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_FLOAT_EQ(sent[0]->x, 5);
         EXPECT_FLOAT_EQ(sent[0]->y, 6);
         EXPECT_FLOAT_EQ(sent[0]->direction, 1.5f);
       }},
      {"message to the game server", [](ActionWorld&) { return Make<SendMessageToGS>(); },
       [](ActionWorld& w) {
         // Read straight after the run with no tick, unlike the event rows: the message has
         // already left for the server by the time the action returns. Its text is the action's
         // default.
         ASSERT_NE(w.zone->LastSentMessageB2R(), nullptr);
         EXPECT_EQ(w.zone->LastSentMessageB2R()->Message, Str("msg"));
       }},
      {"bubble talk drops a talk whose unit is missing",
       [](ActionWorld& w) {
         // Three talks go in: one by a narrator, one whose unit is missing, and one by `v`. The
         // one to be dropped sits in the middle, so the check also covers the talk that comes
         // after it.
         auto a = New<BubbleTalk>();
         a->PauseBattle = true;
         auto narrator = New<BubbleTalk::TalkInfo>();
         narrator->IsNarrator = true;
         narrator->TalkContent = Str("once");
         auto gone = New<BubbleTalk::TalkInfo>();  // TalkUnit: no unit
         gone->TalkContent = Str("lost");
         auto said = New<BubbleTalk::TalkInfo>();
         said->TalkUnit = New<GivenUnit>(CommonLang::RefOf(w.v));
         said->TalkContent = Str("hi");
         said->TalkActionType = Str("wave");
         said->TalkDelayTimeMS = 100;
         said->TalkKeepTimeMS = 900;
         a->Talks->Add(narrator);
         a->Talks->Add(gone);
         a->Talks->Add(said);
         return a;
       },
       [](ActionWorld& w) {
         const auto sent = w.Sent<BubbleTalkEvent>();
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_TRUE(sent[0]->PauseBattle);
         const auto& talks = *sent[0]->TalkInfos;
         // Three talks minus the dropped one. The talk of `v` moves up from index 2 to index 1,
         // and the order is otherwise kept.
         ASSERT_EQ(talks.Count(), 2);
         // A narrator's talk has no unit and carries id 0. That flag is what separates it from the
         // dropped talk, which has no unit either.
         EXPECT_EQ(talks[0]->TalkUnit, 0u);
         EXPECT_EQ(talks[0]->TalkContent, Str("once"));
         EXPECT_EQ(talks[1]->TalkUnit, w.v->ID());
         EXPECT_EQ(talks[1]->TalkContent, Str("hi"));
         EXPECT_EQ(talks[1]->TalkActionType, Str("wave"));
         EXPECT_EQ(talks[1]->TalkDelayTimeMS, 100);
         EXPECT_EQ(talks[1]->TalkKeepTimeMS, 900);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each row keeps money, buffs and added units from leaking into the next
    // one. It is declared before the action, so the action is released first.
    ActionWorld w;
    const Ref<AbstractAction> action = c.make(w);
    w.Run(*action);
    c.check(w);
  }
}

// Every action on a unit expression that yields nothing changes nothing.
TEST(UnitActionsCalls, NoUnitDoesNothing) {
  ActionWorld w;
  // The actions below are all built with default expressions, so taking away the triggering unit
  // leaves each of them without a unit.
  w.args.TriggingUnit = nullptr;
  // Gives the buff-cleaning action something it could wrongly remove; the buff must still be there
  // at the end.
  w.u->AddBuff(kBuff);
  const std::vector<Ref<AbstractAction>> actions = {
      Make<UnitAddMoneyAction>(),   Make<KillUnitAction>(),        Make<RemoveUnitAction>(),
      Make<UnitAddBuffAction>(),    Make<UnitCleanBuffAction>(),   Make<UnitAddHPAction>(),
      Make<UnitTransportAction>(),  Make<UnitPauseAction>(),       Make<CloneUnitAction>(),
      Make<UnitEscapeAction>(),     Make<UnitLaunchSpellAction>(), Make<UnitLaunchSkillAction>(),
      Make<UnitAddTriggerAction>(), Make<AddUnitEffect>()};
  // All the actions run one after another in the same world, and the state is compared once
  // afterwards.
  for (const auto& a : actions) w.Run(*a);
  // Two units is the count from setup: a removal would lower it and a clone would raise it.
  EXPECT_EQ(w.zone->AllUnitsCount(), 2);
  EXPECT_EQ(w.u->CurrentMoney(), 0);
  EXPECT_EQ(w.u->CurrentHP(), 100);
  EXPECT_TRUE(w.u->has_buff(kBuff));
  EXPECT_FALSE(w.u->IsPaused());
}

// The game-over action ends the game: the zone's OnGameOver hears the
// winning force (low 8 bits) and the message.
TEST(UnitActionsGameOver, EndsTheGame) {
  // Both variants have to behave alike. They differ in the message, which is a plain string in one
  // and an expression in the other.
  for (const bool var : {false, true}) {
    SCOPED_TRACE(var ? "GameOverActionVar" : "GameOverAction");
    ActionWorld w;
    std::vector<std::pair<int, std::string>> heard;
    // Subscribed before the action runs. The force and text are copied out of the event, so the
    // list doesn't depend on how long the event lives.
    w.zone->OnGameOver().Add(
        [&](InstanceZone&, GameOverEvent& e) { heard.emplace_back(e.WinForce, e.message.str()); });
    Ref<AbstractAction> a;
    if (var) {
      a = Make<GameOverActionVar>([](auto& g) {
        // Only the low 8 bits reach the event: 258 - 256 = 2, the force expected below.
        g.WinForce = New<IntegerValue::VALUE>(258);
        g.Message = New<GivenText>(Str("won"));
      });
    } else {
      a = Make<GameOverAction>([](auto& g) {
        g.WinForce = New<IntegerValue::VALUE>(258);
        g.Message = Str("won");
      });
    }
    w.Run(*a);
    w.zone->Step(1, 33);
    // Comparing the whole list also fixes the number of calls: exactly one game over is heard.
    EXPECT_EQ(heard, (std::vector<std::pair<int, std::string>>{{2, "won"}}));
  }
}

TEST(UnitActionsGameOver, ClosedQueueSendsNothing) {
  ActionWorld w;
  int heard = 0;
  w.zone->OnGameOver().Add([&](InstanceZone&, GameOverEvent&) { ++heard; });
  w.zone->CloseQueueEvent(true);
  w.Run(*Make<GameOverAction>());
  // The queue is opened again before the tick, so nothing holds delivery back by then. Hearing
  // nothing means the event was discarded when the action tried to queue it, not kept for later.
  w.zone->CloseQueueEvent(false);
  w.zone->Step(1, 33);
  EXPECT_EQ(heard, 0);
}

// Order of evaluation: Money before Unit; Item, Unit, Count; Position
// before SrcUnit and NewForce only with both; escape's distance before its
// time, only with a unit.
TEST(UnitActionsOrder, OperandsInTheirOrderAndOnlyWhenNeeded) {
  // The operands below write their name into one shared log when they are evaluated, so the log
  // shows both the order of evaluation and which operands were skipped.
  ActionWorld w;
  std::vector<std::string> order;
  class LogInt : public IntegerValue {
   public:
    LogInt(std::vector<std::string>* l, const char* n, int32_t v) : log(l), name(n), value(v) {}
    int32_t GetValue(IEditorValueAdapter&, const EventArguments&) override {
      log->push_back(name);
      return value;
    }
    Str ToString() const override { return Str(name); }
    std::vector<std::string>* log;
    const char* name;
    int32_t value;
  };
  class LogUnit : public UnitValue {
   public:
    // The unit may be null, which stands for an expression that finds no unit; the evaluation is
    // logged either way.
    LogUnit(std::vector<std::string>* l, Ref<InstanceUnit> u) : log(l), unit(std::move(u)) {}
    Ref<InstanceUnit> GetValue(IEditorValueAdapter&, const EventArguments&) override {
      log->push_back("unit");
      return unit;
    }
    Str ToString() const override { return Str("unit"); }
    std::vector<std::string>* log;
    Ref<InstanceUnit> unit;
  };
  class LogPos : public PositionValue {
   public:
    // With `some` false the expression is evaluated and logged but yields no position.
    LogPos(std::vector<std::string>* l, bool some) : log(l), some(some) {}
    Ref<Vector2> GetValue(IEditorValueAdapter&, const EventArguments&) override {
      log->push_back("pos");
      return some ? New<Vector2>(1.0f, 2.0f) : nullptr;
    }
    Str ToString() const override { return Str("pos"); }
    std::vector<std::string>* log;
    bool some;
  };

  // The log follows the order in which the action evaluates its operands, not the order in which
  // these fields are assigned, since nothing is evaluated until Run.
  auto money = Make<UnitAddMoneyAction>([&](auto& a) {
    a.Money = New<LogInt>(&order, "money", 5);
    a.Unit = New<LogUnit>(&order, CommonLang::RefOf(w.u));
  });
  w.Run(*money);
  EXPECT_EQ(order, (std::vector<std::string>{"money", "unit"}));

  order.clear();
  auto clone = Make<CloneUnitAction>([&](auto& a) {
    a.Position = New<LogPos>(&order, true);
    // With no source unit the clone is given up before the force is needed, so "force" must be
    // absent from the log.
    a.SrcUnit = New<LogUnit>(&order, nullptr);
    a.NewForce = New<LogInt>(&order, "force", 0);
  });
  w.Run(*clone);
  EXPECT_EQ(order, (std::vector<std::string>{"pos", "unit"}));
  // The same action gets a real source and runs again. Now both position and unit are present, and
  // the force is evaluated as the third operand.
  clone->SrcUnit = New<LogUnit>(&order, CommonLang::RefOf(w.u));
  order.clear();
  w.Run(*clone);
  EXPECT_EQ(order, (std::vector<std::string>{"pos", "unit", "force"}));

  order.clear();
  auto add = Make<AddUnitAction>([&](auto& a) {
    a.UnitTemplateID = kUnitTemplate;
    a.Position = New<LogPos>(&order, false);
    a.Force = New<LogInt>(&order, "force", 0);
  });
  // Counted here and not assumed to be 2, because the clone runs above worked in this same zone.
  const int32_t before = w.zone->AllUnitsCount();
  w.Run(*add);
  EXPECT_EQ(order, std::vector<std::string>{"pos"});
  EXPECT_EQ(w.zone->AllUnitsCount(), before);
}

// EveryForceUnitDoAction with KillUnitAction on the iterating unit kills
// each unit of the force once, in the zone's unit order, and leaves the
// caller's arguments alone.
TEST(UnitActionsEach, KillsEveryUnitOfTheForce) {
  ActionWorld w;
  // A second unit of force 1, next to `v` of force 2, so the walk has two units to take and one to
  // leave.
  InstanceUnit* u2 = w.zone->AddUnit(UnitBuilder(3).HP(100).Build(), Str("u2"), 1, 1, 12, 12, 0);
  std::vector<uint32_t> killed;
  // Wraps the kill so that the visit is noted first: the id is logged before the unit dies, and
  // the list then gives both the order and the number of visits.
  class Recorded : public AbstractAction {
   public:
    explicit Recorded(std::vector<uint32_t>* k) : killed(k) {}
    void DoAction(EventTriggerAdapter& api, const EventArguments& args) override {
      killed->push_back(args.IteratingUnit->ID());
      // Passes the arguments on unchanged, because the kill finds its target through the iterating
      // unit they carry.
      kill.DoAction(api, args);
    }
    std::vector<uint32_t>* killed;
    UnitCallAction<unit_action_rows::KillUnit> kill;
  };
  auto each = Make<EveryForceUnitDoAction>([&](auto& a) {
    a.SelectForce = New<IntegerValue::VALUE>(1);
    auto inner = New<Recorded>(&killed);
    // Without this the kill would act on its default, the triggering unit, and `u2` would survive
    // the walk.
    inner->kill.Unit = New<UnitValue::PickingIteratingUnit>();
    a.Action = inner;
  });
  w.Run(*each);
  EXPECT_EQ(killed, (std::vector<uint32_t>{w.u->ID(), u2->ID()}));
  EXPECT_TRUE(w.u->IsDead());
  EXPECT_TRUE(u2->IsDead());
  EXPECT_FALSE(w.v->IsDead());
  // The inner action saw an iterating unit, yet the caller's arguments still have none, so the
  // walk must hand its action a separate arguments object.
  EXPECT_EQ(w.args.IteratingUnit, nullptr);
}

TEST(UnitActionsEach, RangedWalkTakesUnitsInsideTheCircle) {
  ActionWorld w;
  std::vector<uint32_t> seen;
  class Seen : public AbstractAction {
   public:
    explicit Seen(std::vector<uint32_t>* s) : seen(s) {}
    void DoAction(EventTriggerAdapter&, const EventArguments& args) override {
      seen->push_back(args.IteratingUnit->ID());
    }
    std::vector<uint32_t>* seen;
  };
  auto each = Make<EveryRangedUnitDoAction>([&](auto& a) {
    // From 12,12 the unit `u` at 10,10 is about 2.8 away, inside the range of 5, while `v` at
    // 40,40 is nearly 40 away.
    a.Position = At(12, 12);
    a.Range = 5;
    a.Action = New<Seen>(&seen);
  });
  w.Run(*each);
  EXPECT_EQ(seen, std::vector<uint32_t>{w.u->ID()});
}

// A walk over a region takes the units inside it; a flag that is not a
// region walks nothing.
TEST(UnitActionsEach, RegionWalkTakesUnitsInside) {
  ActionWorld w;
  // The region lies at 10,10, exactly where `u` stands. The unit `v` is 30 further along both
  // axes, well outside a width of 10.
  RegionData d;
  d.X = 10;
  d.Y = 10;
  d.W = 10;
  auto region = New<Instance::ZoneRegion>(*w.zone, d);
  std::vector<uint32_t> seen;
  class Seen : public AbstractAction {
   public:
    explicit Seen(std::vector<uint32_t>* s) : seen(s) {}
    void DoAction(EventTriggerAdapter&, const EventArguments& args) override {
      seen->push_back(args.IteratingUnit->ID());
    }
    std::vector<uint32_t>* seen;
  };
  auto each = Make<EveryUnitInRegionDoAction>([&](auto& a) {
    a.Region = New<testing::Given<FlagValue>>(region);
    a.Action = New<Seen>(&seen);
  });
  w.Run(*each);
  EXPECT_EQ(seen, std::vector<uint32_t>{w.u->ID()});

  seen.clear();
  // The same walk with a flag expression that yields null: the log was cleared above, so it stays
  // empty only if no unit is visited.
  each->Region = New<testing::Given<FlagValue>>(nullptr);
  w.Run(*each);
  EXPECT_TRUE(seen.empty());
}

// The talks of a bubble talk are stored as nested records and read back
// with their unit expressions.
TEST(UnitActionsStored, BubbleTalkKeepsItsTalks) {
  auto a = New<BubbleTalk>();
  auto talk = New<BubbleTalk::TalkInfo>();
  // A concrete expression class with no value of its own, so what has to survive storage is its
  // type.
  talk->TalkUnit = New<UnitValue::Trigging>();
  talk->TalkContent = Str("hi");
  talk->TalkKeepTimeMS = 900;
  a->Talks->Add(talk);
  const auto doc = CommonLang::XmlUtil::ObjectToXml(a);
  const auto back = CommonLang::XmlUtil::XmlToObject<Ref<BubbleTalk>>(doc, nullptr);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Talks->Count(), 1);
  const auto& read = (*back->Talks)[0];
  // The field is declared as a general unit expression, so the cast is what shows that the stored
  // record kept the concrete class.
  EXPECT_NE(std::dynamic_pointer_cast<UnitValue::Trigging>(read->TalkUnit), nullptr);
  EXPECT_EQ(read->TalkContent, Str("hi"));
  EXPECT_EQ(read->TalkKeepTimeMS, 900);
  // This field was not set before storing, so it has to come back with its default.
  EXPECT_FALSE(read->IsNarrator);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
