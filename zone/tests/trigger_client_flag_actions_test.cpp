// Client and camera actions (the events they queue, bundling and the
// bundle limit) and the flag, region, area and item actions, run by a
// real unit-bound script in a zone with named scene flags and a template
// catalogue.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/list.h"
#include "base/math/vector2.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_event.h"
#include "zone/editor/area_data.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_region.h"
#include "zone/instance/zone_way_point.h"
#include "zone/messages/client_events.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/kit/call_action.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/named_flags.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/client_actions.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/flag_actions.h"
#include "zone/triggers/unit_event_trigger_collection.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/position_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::RefOf;
using CommonLang::Str;
using CommonLang::Vector::Vector2;
using Instance::InstanceFlag;
using Instance::InstanceItem;
using Instance::InstanceUnit;
using Instance::ZoneArea;
using Instance::ZoneRegion;
using Zone::testing::Given;
using Zone::testing::ItemBuilder;
using Zone::testing::UnitBuilder;

using Body = std::function<void(EventTriggerAdapter&, const EventArguments&)>;

using Zone::testing::CallAction;

using SceneZone = Zone::testing::NamedFlags<Zone::testing::CatalogueZone>;

Ref<PositionValue> At(float x, float y) {
  return New<PositionValue::VALUE>(x, y);
}
// A position value that evaluates to null, for the cases where an action has nowhere to act.
Ref<PositionValue> Nowhere() {
  return New<Given<PositionValue>>(nullptr);
}

// Gathers the events still waiting in the zone's sending list that are an E or derive from it, in
// queue order. The pointers are borrowed from the zone's list, so use them before the next step
// hands the events over.
template <class E>
std::vector<E*> Queued(const Instance::InstanceZone& zone) {
  std::vector<E*> out;
  for (const Ref<Event>& e : zone.SendingEvents())
    if (auto* t = dynamic_cast<E*>(e.get())) out.push_back(t);
  return out;
}

// One unit, its one script (the actions the test gives), a zone stepped
// by hand.
class ScriptActions : public ::testing::Test {
 protected:
  // The unit is added before the collection because the collection is constructed on it.
  void SetUp() override {
    zone = New<SceneZone>();
    unit = zone->AddUnit(UnitBuilder(1).HP(100).Build(), "u", 1, 1, 10, 10, 0);
    group = New<UnitEventTriggerCollection>(*unit);
  }
  void TearDown() override {
    // The collection goes first: it was built on a unit that lives in the zone.
    group->Dispose();
    zone->Dispose();
  }

  // Binds a script running `actions` in order; the script is its adapter.
  EventTriggerAdapter& Bind(const std::vector<Ref<AbstractAction>>& actions) {
    auto e = New<UnitEvent>();
    e->Name = Str("s");
    // Emptying all three lists leaves a script with no triggers and no conditions, so it runs only
    // when a test calls it and then performs exactly the given actions.
    e->Triggers->Datas->Clear();
    e->Conditions->Datas->Clear();
    e->Actions->Datas->Clear();
    for (const auto& a : actions) e->Actions->Datas->Add(a);
    auto list = New<List<Ref<UnitEvent>>>();
    list->Add(e);
    group->Bind(list);
    // The name set above is the lookup key. The collection holds the adapter, so the returned
    // reference must not be used once that collection has been released.
    return *group->GetEditEvent("s");
  }
  // Runs the script once with the bound unit as the triggering unit.
  void Run(EventTriggerAdapter& api) {
    EventArguments args;
    args.TriggingUnit = RefOf(unit);
    // A failed ASSERT here leaves only this helper. The calling test carries on, with the failure
    // already recorded.
    ASSERT_TRUE(api.TestAndDoAction(args));
  }
  // The same arguments as Run uses, for tests that call DoAction directly on an action instead of
  // going through the script.
  EventArguments Args() const {
    EventArguments args;
    args.TriggingUnit = RefOf(unit);
    return args;
  }

  // Declared first, so it is constructed before the zone, the unit pointer and the collection, and
  // destroyed after them.
  Zone::testing::FormulaScope rules;
  Ref<SceneZone> zone;
  // Borrowed; set by SetUp and usable only while the zone keeps the unit.
  InstanceUnit* unit = nullptr;
  Ref<UnitEventTriggerCollection> group;
};

// ====================== Client and camera actions ======================

class ClientActionsTest : public ScriptActions {};

TEST_F(ClientActionsTest, EachKindQueuesItsEventAddressedToTheSender) {
  // Each check casts the event by reference or compares a cast pointer with null. A wrong event
  // type therefore fails the case, either through std::bad_cast or through the expectation.
  struct Case {
    const char* name;
    std::function<Ref<ClientAction>()> make;
    std::function<void(ClientEvent&)> check;
  };
  const std::vector<Case> cases = {
      {"ShowCheckPoint",
       [] {
         auto a = New<ShowCheckPoint>();
         a->Position = At(3, 4);
         return a;
       },
       [](ClientEvent& e) {
         auto& l = dynamic_cast<LookAtEvent&>(e);
         EXPECT_EQ(l.target, Str(""));
         EXPECT_EQ(l.x, 3.0f);
         EXPECT_EQ(l.y, 4.0f);
       }},
      {"ChangeTimeScale",
       [] {
         auto a = New<ChangeTimeScale>();
         a->TimeScalePct = 50;
         return a;
       },
       [](ClientEvent& e) {
         EXPECT_EQ(dynamic_cast<ChangeTimeScaleEvent&>(e).TimeScalePct, 50.0f);
       }},
      {"GamePause 0", [] { return New<GamePause>(); },
       [](ClientEvent& e) { EXPECT_EQ(dynamic_cast<GamePauseEvent&>(e).Seconds, 0.0f); }},
      {"GamePause 2.5",
       [] {
         auto a = New<GamePause>();
         a->Seconds = 2.5f;
         return a;
       },
       [](ClientEvent& e) { EXPECT_EQ(dynamic_cast<GamePauseEvent&>(e).Seconds, 2.5f); }},
      {"GameResume", [] { return New<GameResume>(); },
       [](ClientEvent& e) { EXPECT_NE(dynamic_cast<GameResumeEvent*>(&e), nullptr); }},
      {"CameraHold",
       [] {
         auto a = New<CameraHold>();
         a->Position = At(5, 6);
         a->TotalTimeMS = New<IntegerValue::VALUE>(250);
         return a;
       },
       [](ClientEvent& e) {
         auto& h = dynamic_cast<CameraHoldEvent&>(e);
         EXPECT_EQ(h.x, 5.0f);
         EXPECT_EQ(h.y, 6.0f);
         EXPECT_EQ(h.TimeMS, 250);
       }},
      {"CameraMoveTo",
       [] {
         auto a = New<CameraMoveTo>();
         a->Position = At(7, 8);
         a->MoveSpeedSec = 4.5f;
         return a;
       },
       [](ClientEvent& e) {
         auto& m = dynamic_cast<CameraMoveToEvent&>(e);
         EXPECT_EQ(m.x, 7.0f);
         EXPECT_EQ(m.y, 8.0f);
         EXPECT_EQ(m.MoveSpeedSec, 4.5f);
         // Moving by speed and moving by time share one event class. Here the speed is set and the
         // time stays 0; the by-time action below does the reverse.
         EXPECT_EQ(m.TimeMS, 0);
       }},
      {"CameraMoveToByTime defaults", [] { return New<CameraMoveToByTime>(); },
       [](ClientEvent& e) {
         auto& m = dynamic_cast<CameraMoveToEvent&>(e);
         EXPECT_EQ(m.x, 0.0f);
         EXPECT_EQ(m.y, 0.0f);
         EXPECT_EQ(m.MoveSpeedSec, 0.0f);
         // Nothing was set on this action, so these are its defaults: the origin, no speed and
         // 1000 ms.
         EXPECT_EQ(m.TimeMS, 1000);
       }},
      {"CameraFocusUnit", [] { return New<CameraFocusUnit>(); },
       [this](ClientEvent& e) {
         // The action's Unit was left at its default, which resolves to the triggering unit. The
         // event carries that unit's ID, not a reference to it.
         EXPECT_EQ(dynamic_cast<CameraFocusUnitEvent&>(e).ObjectID, unit->ID());
       }},
      {"CameraZoomTo",
       [] {
         auto a = New<CameraZoomTo>();
         a->ZoomDistance = 2.5f;
         a->ZoomSpeedSec = 3;
         return a;
       },
       [](ClientEvent& e) {
         auto& z = dynamic_cast<CameraZoomToEvent&>(e);
         EXPECT_EQ(z.ZoomDistance, 2.5f);
         EXPECT_EQ(z.ZoomSpeedSec, 3.0f);
       }},
      {"CameraRotateTo",
       [] {
         auto a = New<CameraRotateTo>();
         a->RotateAngle = 90;
         a->RotateSpeedSec = 30;
         return a;
       },
       [](ClientEvent& e) {
         auto& r = dynamic_cast<CameraRotateToEvent&>(e);
         EXPECT_EQ(r.RotateAngle, 90.0f);
         EXPECT_EQ(r.RotateSpeedSec, 30.0f);
       }},
      {"CameraReset", [] { return New<CameraReset>(); },
       [](ClientEvent& e) { EXPECT_NE(dynamic_cast<CameraResetEvent*>(&e), nullptr); }},
  };
  // An empty script is enough: only its adapter is needed, because each action below is called
  // directly.
  EventTriggerAdapter& api = Bind({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The zone is not stepped in this loop, so events from earlier cases stay queued. Each action
    // must add exactly one, and the new one is at the back.
    const size_t before = Queued<ClientEvent>(*zone).size();
    c.make()->DoAction(api, Args());
    const auto events = Queued<ClientEvent>(*zone);
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back()->sender, unit);  // the default Sender: the triggering unit
    c.check(*events.back());
  }
  // A Sender that yields nothing addresses everybody.
  auto reset = New<CameraReset>();
  reset->Sender = New<UnitValue::NA>();
  reset->DoAction(api, Args());
  EXPECT_EQ(Queued<ClientEvent>(*zone).back()->sender, nullptr);
}

// The actions check their position or unit before they evaluate Sender. The counting values show
// which inputs were asked for, and the last action in the script shows that a skipped action does
// not stop the ones after it.
TEST_F(ClientActionsTest, NoPositionOrUnitSendsNothingWithoutAskingTheSenderAndTheScriptGoesOn) {
  auto sender = New<Given<UnitValue>>(RefOf(unit));
  auto check = New<ShowCheckPoint>();
  check->Position = Nowhere();
  check->Sender = sender;
  auto hold = New<CameraHold>();
  hold->Position = Nowhere();
  auto time = New<Given<IntegerValue>>(5);
  hold->TotalTimeMS = time;  // evaluated even so
  auto focus = New<CameraFocusUnit>();
  focus->Unit = New<UnitValue::NA>();
  int after = 0;
  EventTriggerAdapter& api =
      Bind({check, hold, focus,
            New<CallAction>([&](EventTriggerAdapter&, const EventArguments&) { ++after; })});
  Run(api);
  EXPECT_TRUE(Queued<ClientEvent>(*zone).empty());
  EXPECT_EQ(sender->evaluations, 0);
  // The hold's duration is evaluated once although its missing position means no event is sent, so
  // a duration value with side effects would still take effect.
  EXPECT_EQ(time->evaluations, 1);
  EXPECT_EQ(after, 1);
}

// Five entries go into the queue, but the one without a position and the null one add nothing,
// which leaves three events: move, hold, reset. Only the bundle has an address, and it comes from
// the queue's Sender; the members' events keep a null sender.
TEST_F(ClientActionsTest, AQueueBundlesItsMembersEventsInOrderAddressedByItsOwnSender) {
  auto queue = New<ClientActionQueue>();
  queue->Sender = New<UnitValue::NA>();
  auto memberSender = New<Given<UnitValue>>(RefOf(unit));
  auto move = New<CameraMoveTo>();
  move->Position = At(1, 2);
  move->Sender = memberSender;
  auto skipped = New<ShowCheckPoint>();
  skipped->Position = Nowhere();
  // All defaults: unlike the entry with no position, the default position does yield an event.
  auto hold = New<CameraHold>();
  queue->ActionQueue->Add(move);
  queue->ActionQueue->Add(skipped);
  queue->ActionQueue->Add(nullptr);
  queue->ActionQueue->Add(hold);
  queue->ActionQueue->Add(New<CameraReset>());
  EventTriggerAdapter& api = Bind({queue, New<GameResume>()});
  Run(api);
  // One step passes the waiting events from the sending list to the recorder, where the
  // expectations below read them.
  zone->Step(1, 33);

  // Handed over in the order the actions ran, in the same update.
  std::vector<ClientEvent*> out = zone->Recorder().Of<ClientEvent>();
  ASSERT_EQ(out.size(), 2u);
  auto* bundle = dynamic_cast<ClientEventQueue*>(out[0]);
  ASSERT_NE(bundle, nullptr);
  EXPECT_NE(dynamic_cast<GameResumeEvent*>(out[1]), nullptr);
  EXPECT_EQ(bundle->sender, nullptr);
  ASSERT_EQ(bundle->EventQueue->Count(), 3);
  EXPECT_NE(dynamic_cast<CameraMoveToEvent*>((*bundle->EventQueue)[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<CameraHoldEvent*>((*bundle->EventQueue)[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<CameraResetEvent*>((*bundle->EventQueue)[2].get()), nullptr);
  for (const auto& e : *bundle->EventQueue) EXPECT_EQ(e->sender, nullptr);
  // The member's own Sender is not merely overridden, it is not evaluated at all.
  EXPECT_EQ(memberSender->evaluations, 0);

  // An empty queue still sends an empty bundle.
  New<ClientActionQueue>()->DoAction(api, Args());
  const auto queued = Queued<ClientEventQueue>(*zone);
  // The step above emptied the sending list, so the single bundle found here is the new one.
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]->EventQueue->Count(), 0);
}

// The limit applies to the events produced, not to the entries in the list: 255 resets plus one
// entry without a position make 256 entries but only 255 events, which is accepted.
TEST_F(ClientActionsTest, ABundleHoldsAtMost255EventsAndMoreIsRefusedBeforeAnythingIsQueued) {
  EventTriggerAdapter& api = Bind({});
  auto queue = New<ClientActionQueue>();
  for (int i = 0; i < ClientEventQueue::kMaxEvents; ++i)
    queue->ActionQueue->Add(New<CameraReset>());
  // Members that yield nothing do not count.
  auto none = New<ShowCheckPoint>();
  none->Position = Nowhere();
  queue->ActionQueue->Add(none);
  queue->DoAction(api, Args());
  const auto queued = Queued<ClientEventQueue>(*zone);
  ASSERT_EQ(queued.size(), 1u);
  ASSERT_EQ(queued[0]->EventQueue->Count(), 255);
  // The full bundle still travels.
  CommonLang::MemoryStream buffer;
  // Serializing the bundle checks that the largest count the action accepts can also be written
  // with the message codec.
  CommonLang::OutputStream out(&buffer, &TemplateManager::MessageCodec());
  EXPECT_NO_THROW(queued[0]->WriteExternal(out));

  // Now the list has 257 entries, of which 256 yield an event, one over the limit.
  queue->ActionQueue->Add(New<GameResume>());
  try {
    queue->DoAction(api, Args());
    // Reached only if no exception was thrown. FAIL records the failure and returns; by default it
    // does not throw, so the catch below does not swallow it.
    FAIL() << "a 256-event bundle was accepted";
  } catch (const EventScriptException& e) {
    EXPECT_NE(std::string(e.what()).find("more than 255 events"), std::string::npos) << e.what();
  }
  // Still the one bundle from the first call: the refused action left nothing behind in the
  // sending list.
  EXPECT_EQ(Queued<ClientEventQueue>(*zone).size(), 1u);
}

TEST_F(ClientActionsTest, DisplayTexts) {
  auto pause = New<GamePause>();
  // With Seconds at 0 the text shows no duration; a non-zero value is put between the phrase and
  // its unit.
  EXPECT_EQ(pause->ToString(), Str("暂停游戏"));
  pause->Seconds = 2.5f;
  EXPECT_EQ(pause->ToString(), Str("暂停游戏2.5秒"));

  auto queue = New<ClientActionQueue>();
  auto reset = New<CameraReset>();
  queue->ActionQueue->Add(reset);
  queue->ActionQueue->Add(New<GameResume>());
  // The same object is added a second time, not an equal copy. This matters for the text below,
  // because the last entry is recognised by identity.
  queue->ActionQueue->Add(reset);
  // The separator follows every entry that is not the last action itself.
  EXPECT_EQ(queue->ToString(), Str("动作序列: 重置镜头继续游戏 -> 重置镜头"));
  // With the repeated reset gone, GameResume is last. The first reset is no longer the same object
  // as the last entry, so it now gets its separator.
  queue->ActionQueue->RemoveAt(2);
  EXPECT_EQ(queue->ToString(), Str("动作序列: 重置镜头 -> 继续游戏"));
}

// ============== Flag, region, area and item actions ==============

class FlagActionsTest : public ScriptActions {
 protected:
  // Sets the editor name on whichever of the three editor kinds the value is and returns the same
  // object, so callers may ignore the result. A value of another kind comes back unchanged and
  // without an error.
  Ref<FlagValue> Named(const char* name, Ref<FlagValue> kind) {
    if (auto* e = dynamic_cast<FlagValue::EditorPoint*>(kind.get())) e->EditorName = Str(name);
    if (auto* e = dynamic_cast<FlagValue::EditorRegion*>(kind.get())) e->EditorName = Str(name);
    if (auto* e = dynamic_cast<FlagValue::EditorArea*>(kind.get())) e->EditorName = Str(name);
    return kind;
  }
  Ref<ZoneArea> PlaceArea(const char* name) { return zone->Place<ZoneArea, AreaData>(name, 0, 0); }
  Ref<ZoneRegion> PlaceRegion(const char* name, float x, float y, float r) {
    return zone->Place<ZoneRegion, RegionData>(name, x, y, [r](RegionData& d) {
      d.RegionType = RegionData::Shape::ROUND;
      // W and H are full extents, so a radius of 5 gives 10 by 10.
      d.W = r * 2;
      d.H = r * 2;
    });
  }
  // Returns a borrowed pointer. Tests that remove the item and look at it afterwards wrap it in a
  // Ref first.
  InstanceItem* AddItem(float x, float y, const char* name = "i") {
    return zone->AddItem(ItemBuilder(9).Build(), name, x, y, 0, 0);
  }
};

// The five actions are open, open, close, close, open. The second and the fourth find the flag
// already in the wanted state and raise nothing, which leaves on, off, on.
TEST_F(FlagActionsTest, OpeningTwiceRaisesOnceAndClosingReportsOnlyAChange) {
  auto point = zone->Place<Instance::ZoneWayPoint, PointData>("p1", 0, 0);
  std::vector<std::string> log;
  point->AddOnFlagEnabled([&](InstanceFlag&) { log.push_back("on"); });
  point->AddOnFlagDisabled([&](InstanceFlag&) { log.push_back("off"); });
  auto open = New<FlagOpenAction>();
  Named("p1", open->Flag);
  auto close = New<FlagCloseAction>();
  Named("p1", close->Flag);
  EventTriggerAdapter& api = Bind({open, open, close, close, open});
  Run(api);
  // The first switch reports although the flag was on already.
  EXPECT_EQ(log, (std::vector<std::string>{"on", "off", "on"}));
  EXPECT_TRUE(point->Enable());
  // A name of no flag does nothing.
  auto other = New<FlagOpenAction>();
  Named("nope", other->Flag);
  EXPECT_NO_THROW(other->DoAction(api, Args()));
}

TEST_F(FlagActionsTest, ANewTagIsReportedOnceAndTheSameTagNotAgain) {
  zone->Place<Instance::ZoneWayPoint, PointData>("p1", 0, 0);
  auto tag = New<FlagTagAction>();
  Named("p1", tag->Flag);
  tag->Tag = New<StringValue::VALUE>(Str("red"));
  // The same action twice: the first run changes the tag and sends an event, the second finds the
  // tag already set.
  EventTriggerAdapter& api = Bind({tag, tag});
  Run(api);
  auto events = Queued<FlagTagChangedEvent>(*zone);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->Name, Str("p1"));
  EXPECT_EQ(events[0]->Tag, Str("red"));

  // No flag: the tag is evaluated all the same, nothing is sent.
  auto noFlag = New<FlagTagAction>();
  auto given = New<Given<StringValue>>(Str("blue"));
  noFlag->Tag = given;
  noFlag->DoAction(api, Args());
  EXPECT_EQ(given->evaluations, 1);
  // The one event is the earlier "red" one, still queued because the zone was not stepped.
  EXPECT_EQ(Queued<FlagTagChangedEvent>(*zone).size(), 1u);
}

// What one run of a nested action saw.
struct Seen {
  // Plain pointers, used only to compare identity with the test's own objects.
  EventTriggerAdapter* api;
  InstanceFlag* flag;
  InstanceUnit* unit;
  InstanceItem* item;
};

// Running the script only registers a listener on the area; the nested action runs later, when the
// unit enters. Each registration is separate and used up by one entry, so running the script twice
// gives two nested runs at the first entry and none at the next.
TEST_F(FlagActionsTest, AnAreaOnceDoRunsOnceForEachRegistrationWithTheRegistrationArguments) {
  auto area = PlaceArea("a1");
  InstanceUnit* other = zone->AddUnit(UnitBuilder(2).HP(100).Build(), "o", 2, 1, 30, 30, 0);
  InstanceItem* item = AddItem(40, 40);
  std::vector<Seen> seen;
  auto once = New<WhenUnitEnterAreaOnceDo>();
  Named("a1", once->Flag);
  once->Action = New<CallAction>([&](EventTriggerAdapter& api, const EventArguments& args) {
    seen.push_back(
        {&api, args.TriggingFlag.get(), args.TriggingUnit.get(), args.TriggingItem.get()});
  });
  EventTriggerAdapter& api = Bind({once});
  EventArguments args = Args();
  // An item that has nothing to do with the entry. Seeing it in the nested run proves that the
  // arguments were kept from registration.
  args.TriggingItem = RefOf(item);
  ASSERT_TRUE(api.TestAndDoAction(args));
  ASSERT_TRUE(api.TestAndDoAction(args));  // two registrations before the entry
  EXPECT_TRUE(seen.empty());

  // The second argument is the area left and the third the one entered, null meaning none. This
  // entry must not use up the registrations, which the next swap still needs.
  zone->swapArea(*other, nullptr, area.get());  // another unit: nothing
  EXPECT_TRUE(seen.empty());
  zone->swapArea(*unit, nullptr, area.get());
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.api, &api);
    // The registration arguments carried no flag; the entry fills in the area.
    EXPECT_EQ(s.flag, area.get());
    EXPECT_EQ(s.unit, unit);
    EXPECT_EQ(s.item, item);  // the rest as at registration
  }
  zone->swapArea(*unit, area.get(), nullptr);
  zone->swapArea(*unit, nullptr, area.get());
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(FlagActionsTest, OnceDoEvaluatesTheFlagFirstAndIgnoresAFlagOfTheOtherKindOrNoUnit) {
  auto area = PlaceArea("a1");
  PlaceRegion("r1", 0, 0, 5);
  int runs = 0;
  const auto count = [&runs](EventTriggerAdapter&, const EventArguments&) { ++runs; };
  std::vector<std::string> order;
  // Both logging values append to the one shared vector, so its contents give the evaluation order
  // across the two.
  struct LoggedFlag : FlagValue {
    LoggedFlag(std::vector<std::string>& l, Ref<InstanceFlag> f) : log(l), flag(std::move(f)) {}
    Ref<InstanceFlag> GetValue(IEditorValueAdapter&, const EventArguments&) override {
      log.push_back("flag");
      return flag;
    }
    std::vector<std::string>& log;
    Ref<InstanceFlag> flag;
  };
  struct LoggedUnit : UnitValue {
    LoggedUnit(std::vector<std::string>& l, Ref<InstanceUnit> u) : log(l), unit(std::move(u)) {}
    Ref<InstanceUnit> GetValue(IEditorValueAdapter&, const EventArguments&) override {
      log.push_back("unit");
      return unit;
    }
    std::vector<std::string>& log;
    Ref<InstanceUnit> unit;
  };
  auto wrongKind = New<WhenUnitEnterAreaOnceDo>();
  // The name r1 resolves to a region, while this action waits for an area.
  wrongKind->Flag = New<LoggedFlag>(order, zone->flags[Str("r1")]);
  wrongKind->Unit = New<LoggedUnit>(order, RefOf(unit));
  wrongKind->Action = New<CallAction>(count);
  // The opposite case: the flag is right, but there is no unit to wait for.
  auto noUnit = New<WhenUnitEnterAreaOnceDo>();
  Named("a1", noUnit->Flag);
  noUnit->Unit = New<UnitValue::NA>();
  noUnit->Action = New<CallAction>(count);
  EventTriggerAdapter& api = Bind({wrongKind, noUnit});
  Run(api);
  // The unit is evaluated even though the flag turned out to be of the wrong kind.
  EXPECT_EQ(order, (std::vector<std::string>{"flag", "unit"}));
  zone->swapArea(*unit, nullptr, area.get());
  EXPECT_EQ(runs, 0);
}

TEST_F(FlagActionsTest, AOnceDoOfADisposedOrReleasedScriptDoesNothing) {
  auto area = PlaceArea("a1");
  int runs = 0;
  auto enter = New<WhenUnitEnterAreaOnceDo>();
  Named("a1", enter->Flag);
  enter->Action = New<CallAction>([&](EventTriggerAdapter&, const EventArguments&) { ++runs; });
  auto leave = New<WhenUnitLeaveAreaOnceDo>();
  Named("a1", leave->Flag);
  // Sharing the nested action lets one counter cover both enter and leave.
  leave->Action = enter->Action;
  EventTriggerAdapter& api = Bind({enter, leave});
  Run(api);
  // Both listeners are already registered in the area at this point, so the entry below does reach
  // them; the disposed script keeps the nested action from running.
  api.Dispose();
  zone->swapArea(*unit, nullptr, area.get());
  EXPECT_EQ(runs, 0);

  // The collection and its scripts released altogether: the leave
  // listener still waits in the area and must not reach them.
  group->Dispose();
  // Replacing the collection drops the test's reference to the old one, and api must not be used
  // from here on. The new one also gives TearDown something to dispose.
  group = New<UnitEventTriggerCollection>(*unit);
  // The test's own references would otherwise keep the actions alive and hide an access to a
  // released object.
  enter.reset();
  leave.reset();
  zone->swapArea(*unit, area.get(), nullptr);
  EXPECT_EQ(runs, 0);
}

TEST_F(FlagActionsTest, RegionOnceDoRunsAtTheUnitsNextEnterAndLeave) {
  auto region = PlaceRegion("r1", 50, 50, 5);
  std::vector<std::string> log;
  auto enter = New<WhenUnitEnterRegionOnceDo>();
  Named("r1", enter->Flag);
  enter->Action = New<CallAction>([&](EventTriggerAdapter&, const EventArguments& a) {
    log.push_back(a.TriggingFlag.get() == region.get() ? "enter r1" : "enter ?");
  });
  auto leave = New<WhenUnitLeaveRegionOnceDo>();
  Named("r1", leave->Flag);
  leave->Action = New<CallAction>([&](EventTriggerAdapter&, const EventArguments& a) {
    log.push_back(a.TriggingFlag.get() == region.get() ? "leave r1" : "leave ?");
  });
  EventTriggerAdapter& api = Bind({enter, leave});
  Run(api);
  // Updates the zone and then the region itself in each round. 32 rounds of 33 ms make 1056 ms of
  // zone time.
  const auto step = [&](int n) {
    for (int i = 0; i < n; ++i) {
      zone->Update(33);
      region->update();
    }
  };
  // Moves the unit to the region's centre. The leave action was registered while the unit was
  // still outside, and must stay quiet until the unit has been in and gone out again.
  unit->setPos(50, 50);
  step(32);
  EXPECT_EQ(log, (std::vector<std::string>{"enter r1"}));
  unit->setPos(10, 10);
  step(32);
  EXPECT_EQ(log, (std::vector<std::string>{"enter r1", "leave r1"}));
}

TEST_F(FlagActionsTest, RangedItemsAreWalkedFromTheListFoundBeforeTheFirstRun) {
  // The references keep the items alive after the nested action removes them, so that IsInZone can
  // still be asked at the end.
  const Ref<InstanceItem> a = RefOf(AddItem(10, 10, "a"));
  const Ref<InstanceItem> b = RefOf(AddItem(13, 14, "b"));  // distance 5: on the boundary
  const Ref<InstanceItem> c = RefOf(AddItem(12, 10, "c"));
  Ref<InstanceItem> added;
  // Distance 6 from the centre at (10, 10), just beyond the range of 5.
  AddItem(16, 10, "far");
  std::vector<std::string> visited;
  std::vector<InstanceItem*> iterating;
  auto every = New<EveryRangedItemDoAction>();
  every->Position = At(10, 10);
  every->Range = 5;
  every->Action = New<CallAction>([&](EventTriggerAdapter& api, const EventArguments& args) {
    visited.push_back(args.IteratingItem->Name().str());
    iterating.push_back(args.IteratingItem.get());
    // The first run removes every item in range and adds a new one.
    if (visited.size() == 1) {
      // The item being visited is removed along with the two still to come, yet those are visited
      // as well because the list was taken beforehand. The new item at distance 1 is in range but
      // must not join the walk.
      for (const auto& i : {a, b, c}) api.ZoneAPI()->RemoveObject(*i);
      added = RefOf(AddItem(11, 10, "new"));
    }
  });
  int after = 0;
  EventTriggerAdapter& api =
      Bind({every, New<CallAction>([&](EventTriggerAdapter&, const EventArguments& args) {
              EXPECT_EQ(args.IteratingItem, nullptr);  // the run's own arguments are untouched
              ++after;
            })});
  Run(api);
  // The test does not depend on the order of the visits, only on which items were visited.
  std::sort(visited.begin(), visited.end());
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(after, 1);
  for (const auto& i : {a, b, c}) EXPECT_FALSE(i->IsInZone());
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->IsInZone());

  // No position: nothing.
  visited.clear();
  every->Position = Nowhere();
  every->DoAction(api, Args());
  EXPECT_TRUE(visited.empty());
}

TEST_F(FlagActionsTest, RegionItemsAreVisitedOnceEachAndAnEmptyRegionRunsNothing) {
  PlaceRegion("full", 0, 0, 5);
  PlaceRegion("empty", 100, 100, 5);
  zone->Place<Instance::ZoneWayPoint, PointData>("point", 0, 0);
  AddItem(1, 1, "x");
  AddItem(-2, 0, "y");
  // Outside the radius of 5; x and y lie at about 1.41 and 2 from the centre.
  AddItem(20, 0, "out");
  std::vector<std::string> visited;
  const auto record = [&](EventTriggerAdapter&, const EventArguments& args) {
    visited.push_back(args.IteratingItem->Name().str());
  };
  auto full = New<EveryItemInRegionDoAction>();
  Named("full", full->Region);
  full->Action = New<CallAction>(record);
  EventTriggerAdapter& api = Bind({full});
  Run(api);
  std::sort(visited.begin(), visited.end());
  EXPECT_EQ(visited, (std::vector<std::string>{"x", "y"}));

  visited.clear();
  for (const char* name : {"empty", "point"}) {
    auto other = New<EveryItemInRegionDoAction>();
    other->Region = New<FlagValue::EditorRegion>();
    Named(name, other->Region);
    if (std::string(name) == "point") {  // a way point is not a region
      auto p = New<FlagValue::EditorPoint>();
      p->EditorName = Str(name);
      // Replaces the region value set above with one that resolves to the way point, so the action
      // gets an existing flag of the wrong kind.
      other->Region = p;
    }
    other->Action = New<CallAction>(record);
    other->DoAction(api, Args());
  }
  EXPECT_TRUE(visited.empty());
}

TEST_F(FlagActionsTest, AddItemPlacesTheTemplatesItemWithTheForcesLowByte) {
  // The action names its template by ID only, so the template has to be in the zone's catalogue.
  zone->Catalogue().addItem(ItemBuilder(12).Build());
  int added = 0;
  InstanceItem* gem = nullptr;
  zone->OnItemAdded().Add([&](Instance::InstanceZone&, InstanceItem& item, InstanceUnit*) {
    ++added;
    gem = &item;
  });
  auto add = New<AddItemAction>();
  add->ItemTemplateID = 12;
  add->Name = Str("gem");
  // 258 is 0x102; its low byte is 2, the force expected on the item below.
  add->TargetForce = New<IntegerValue::VALUE>(258);
  add->Position = At(20, 30);
  add->Direction = New<RealValue::VALUE>(1.5f);
  EventTriggerAdapter& api = Bind({add});
  Run(api);
  EXPECT_EQ(added, 1);  // inside the action
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->Name(), Str("gem"));
  EXPECT_EQ(gem->Info()->ID, 12);
  EXPECT_EQ(gem->X(), 20.0f);
  EXPECT_EQ(gem->Y(), 30.0f);
  EXPECT_EQ(gem->Direction(), 1.5f);
  EXPECT_EQ(gem->Force(), 2);

  // An unknown template or no position: nothing, and the force and the
  // direction are not evaluated.
  for (bool unknown : {true, false}) {
    auto none = New<AddItemAction>();
    // One cause per round: first ID 99, which is not in the catalogue, then the known 12 without a
    // position.
    none->ItemTemplateID = unknown ? 99 : 12;
    if (!unknown) none->Position = Nowhere();
    auto force = New<Given<IntegerValue>>(1);
    auto dir = New<Given<RealValue>>(0.0f);
    none->TargetForce = force;
    none->Direction = dir;
    none->DoAction(api, Args());
    // Counts cannot be negative, so a sum of 0 means that neither value was evaluated.
    EXPECT_EQ(force->evaluations + dir->evaluations, 0);
  }
  EXPECT_EQ(added, 1);
}

TEST_F(FlagActionsTest, RemoveItemTakesTheItemOutOfTheZone) {
  // Held by reference so that the item can still be examined after its removal.
  const Ref<InstanceItem> box = RefOf(AddItem(5, 5, "box"));
  auto remove = New<RemoveItemAction>();
  remove->Item = New<ItemValue::Trigging>();
  EventTriggerAdapter& api = Bind({remove, remove});  // the second finds it gone
  EventArguments args = Args();
  args.TriggingItem = box;
  // The script still reports success although its second action had nothing left to remove.
  ASSERT_TRUE(api.TestAndDoAction(args));
  EXPECT_FALSE(box->IsInZone());
  // No item (the default names an item the engine zone cannot find).
  EXPECT_NO_THROW(New<RemoveItemAction>()->DoAction(api, Args()));
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
