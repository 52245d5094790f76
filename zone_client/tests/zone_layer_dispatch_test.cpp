/*
 * Checks how a ZoneLayer turns incoming messages into state, objects and callbacks. Tests send
 * messages through the fixture's ProcessMessage helper, then read the layer, the callbacks'
 * records or the captured "ZoneClient" log lines. Scene entry comes first, because it loads the
 * scene that later messages act in. Stepping is a pair of calls, BeginUpdate with an interval and
 * then Update, which drives tasks, timers and objects. Objects that no message can make are put in
 * through ZoneLayerTestPeer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zone/data/launch_spell.h"
#include "zone/messages/object_events.h"
#include "zone/space/move_helper.h"
#include "zone/messages/system_messages.h"
#include "zone_client/tests/zone_layer_fixture.h"

namespace CommonAIClient {
namespace {

using namespace testing_layer;

// A mirror that counts its per-step calls.
class CountingObject : public ZoneObject {
 public:
  // The trace is borrowed and may be null; a caller that passes one must keep it alive for as long
  // as the object can receive events.
  CountingObject(uint32_t id, ZoneLayer& layer, std::vector<std::string>* trace = nullptr)
      : ZoneObject(id, layer), trace(trace) {}
  float RadiusSize() const override { return 1.0f; }
  Str Name() const override { return Str("counting"); }
  Str DisplayName() const override { return Str("counting"); }
  // Records the call and does nothing with the event, so a test sees the order of delivery without
  // any change of position.
  void DoEvent(const Ref<Zone::ObjectEvent>&) override {
    if (trace != nullptr) trace->push_back("DoEvent");
  }
  void UpdateAI() override { ++ai; }
  void Update() override { ++updates; }
  int ai = 0;
  int updates = 0;
  std::vector<std::string>* trace;
};

class ZoneLayerDispatchTest : public LayerTest {
 protected:
  // The messages MessageReceived reported.
  std::vector<const CommonLang::IMessage*> received;
  // Tests call this after Enter(), so the list starts with what they send next. It holds raw
  // pointers for comparing identity, so a test that compares them must keep its own references to
  // the messages.
  void RecordReceived() {
    layer->MessageReceived.Add([this](ZoneLayer&, const ZoneLayer::Message& m) { received.push_back(m.get()); });
  }
};

TEST_F(ZoneLayerDispatchTest, SceneEntryLoadsACopyOnceAndRaisesLayerInitEachTime) {
  int inits = 0;
  layer->LayerInit.Add([&](ZoneLayer&) { ++inits; });
  EXPECT_FALSE(layer->IsLoaded());
  Enter();
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(layer->IsLoaded());
  ASSERT_NE(layer->Data(), nullptr);
  EXPECT_NE(layer->Data(), root->scenes[0]);  // a private copy
  EXPECT_EQ(layer->SceneID(), kSceneID);
  EXPECT_EQ(layer->ServerResourceVersion().str(), "r1");
  EXPECT_EQ(layer->SpaceDivSize(), 10.0f);
  // The entry message asks for a division of 10, and the layer reports that size, yet the count of
  // cells stays 0.
  EXPECT_EQ(layer->SpaceXCount(), 0);  // no space division is built
  EXPECT_EQ(layer->PathFinder(), nullptr);

  const auto first = layer->Data();
  // The memory root has no scene 8, so a second load would throw as a missing scene does. That
  // this entry passes, and the data pointer stays the same, shows that the load is skipped while
  // LayerInit is still raised.
  Enter(kSceneID + 1);  // a loaded layer loads nothing
  EXPECT_EQ(inits, 2);
  EXPECT_EQ(layer->Data(), first);
}

TEST_F(ZoneLayerDispatchTest, AMissingSceneIsAnError) {
  try {
    // The exception leaves ProcessMessage and reaches the sender. The layer must be left unloaded,
    // without half-set scene data.
    Enter(99);
    FAIL() << "no error";
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message(), "Can not load scene data : 99");
  }
  EXPECT_FALSE(layer->IsLoaded());
  EXPECT_EQ(layer->Data(), nullptr);
}

TEST_F(ZoneLayerDispatchTest, ResourceNamesFromAMessageStayInsideTheResourceRoot) {
  struct Case {
    std::string key;
    std::string expected;
  };
  // The expected value "scene.bg" also marks a name that must fall back to the scene's own. Dots
  // inside a name, as in "a..b.bg", are accepted; ".." as a whole path part is refused. The name
  // with a zero byte is built with an explicit length of 9, because a plain literal would end at
  // that byte.
  const std::vector<Case> cases = {
      {"", "scene.bg"},
      {"maps/grass.bg", "maps/grass.bg"},
      {"a..b.bg", "a..b.bg"},
      {"../secret.bg", "scene.bg"},
      {"maps/../../x.bg", "scene.bg"},
      {"..", "scene.bg"},
      {"/etc/passwd", "scene.bg"},
      {"maps\\grass.bg", "scene.bg"},
      {"C:grass.bg", "scene.bg"},
      {std::string("grass\0.bg", 9), "scene.bg"},
  };
  const auto enterWith = [&](const std::string& key) {
    // Each key needs a new layer, since a loaded one would keep its first scene and ignore the new
    // names. The returned reference keeps the data alive after the layer is gone.
    auto fresh = New<ZoneLayer>(*root, &client);
    auto enter = New<Zone::ClientEnterScene>();
    enter->sceneID = kSceneID;
    enter->backRes = Str(key);
    enter->bgmRes = Str(key);
    fresh->ProcessMessage(enter);
    return fresh->Data();
  };
  // What the scene's copy names without a message's names.
  const auto own = enterWith("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const auto data = enterWith(c.key);
    const bool kept = c.expected == "scene.bg";
    // The one key goes into both names, but their fallbacks differ, so a refused name is compared
    // with the matching field of a scene entered with empty names.
    EXPECT_EQ(data->FileName.str(), kept ? own->FileName.str() : c.expected);
    EXPECT_EQ(data->BGM.str(), kept ? own->BGM.str() : c.expected);
  }
  const auto warnings = logs.loggers->Lines("ZoneClient");
  // Seven of the ten keys are refused, and each is logged for backRes and for bgmRes: 7 * 2 = 14.
  // An empty key falls back without a warning.
  EXPECT_EQ(warnings.size(), 14u);  // both names of each refused case
  EXPECT_EQ(warnings[0], "Refused backRes outside the resource root : ../secret.bg");
}

TEST_F(ZoneLayerDispatchTest, APackIsDispatchedMessageByMessage) {
  Enter();
  RecordReceived();
  auto pack = New<Zone::PackEvent>();
  auto add = AddUnit(5, 1, 2);
  // The order in the pack matters: the position entry finds unit 5 only because the add before it
  // has already been handled. The unit therefore ends at (8, 9) and not at (1, 2).
  pack->events->Add(add);
  auto pos = New<Zone::SyncPosEvent>(false, false, 500);
  pos->units_pos = New<CommonLang::Array<Zone::SyncPosEvent::UnitPos>>(1);
  (*pos->units_pos)[0] = Zone::SyncPosEvent::UnitPos{5, 8, 9, 0, 1.5f};
  pack->events->Add(pos);
  Send(pack);
  ASSERT_NE(layer->GetUnit(5), nullptr);
  EXPECT_EQ(layer->GetUnit(5)->X(), 8.0f);
  EXPECT_EQ(layer->GetUnit(5)->Y(), 9.0f);
  EXPECT_EQ(layer->ServerTimeMS(), 500);
  // The pack itself is not reported, only the messages inside it, in their order.
  EXPECT_EQ(received, (std::vector<const CommonLang::IMessage*>{add.get(), pos.get()}));
}

TEST_F(ZoneLayerDispatchTest, AnObjectEventReachesItsObjectThenTheSubscribers) {
  Enter();
  std::vector<std::string> trace;
  auto obj = New<CountingObject>(9, *layer, &trace);
  ASSERT_TRUE(ZoneLayerTestPeer::Add(*layer, obj));
  layer->MessageReceived.Add([&](ZoneLayer&, const ZoneLayer::Message&) { trace.push_back("MessageReceived"); });
  layer->ObjectMessageReceived.Add([&](ZoneLayer&, const ZoneLayer::Message&, ZoneObject& o) {
    EXPECT_EQ(&o, obj.get());
    trace.push_back("ObjectMessageReceived");
  });
  obj->AddOnDoEvent([&](ZoneObject&, const Zone::ObjectEvent&) { trace.push_back("OnDoEvent"); });
  Send(New<Zone::ObjectForceSyncPosEvent>(9, 1, 1, 0));
  // The object handles the event before any subscriber hears of it, so a callback reads the state
  // after the change. The object's own callbacks come last.
  EXPECT_EQ(trace, (std::vector<std::string>{"DoEvent", "MessageReceived", "ObjectMessageReceived", "OnDoEvent"}));
}

TEST_F(ZoneLayerDispatchTest, AnEventForAnUnknownObjectIsLoggedAndRaisesNothing) {
  Enter();
  RecordReceived();
  // Id 0 gets no special treatment; it is looked up and logged like any other id that the layer
  // does not hold.
  for (uint32_t id : {0u, 77u}) Send(New<Zone::ObjectForceSyncPosEvent>(id, 1, 1, 0));
  EXPECT_TRUE(received.empty());
  // Lines() takes the lines out of the loggers, so the result is kept and not asked for twice.
  const auto lines = logs.loggers->Lines("ZoneClient");
  ASSERT_EQ(lines.size(), 2u);
  // A search with rfind from position 0 matches only at the start, so this checks the prefix and
  // leaves the rest of the line open.
  EXPECT_EQ(lines[0].rfind("Can not find object : 0 ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("Can not find object : 77 ", 0), 0u) << lines[1];
}

TEST_F(ZoneLayerDispatchTest, ADuplicateAddKeepsTheHeldObjectMovedAndRaisesNoEnter) {
  Enter();
  int enters = 0;
  layer->ObjectEnter.Add([&](ZoneLayer&, ZoneObject&) { ++enters; });
  Send(AddUnit(5, 1, 2, 0.5f));
  ZoneUnit* held = layer->GetUnit(5);
  ASSERT_NE(held, nullptr);
  // The second add must not replace the object, since pointers such as held would be left behind.
  // Its position and direction are applied to the unit already there.
  Send(AddUnit(5, 30, 40, 2.0f));
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(layer->ObjectsCount(), 1);
  EXPECT_EQ(layer->GetUnit(5), held);
  EXPECT_EQ(held->X(), 30.0f);
  EXPECT_EQ(held->Y(), 40.0f);
  EXPECT_EQ(held->Direction(), 2.0f);
}

TEST_F(ZoneLayerDispatchTest, AddsAndRemovalsFileObjectsByKind) {
  Enter();
  std::vector<std::string> trace;
  layer->ObjectEnter.Add([&](ZoneLayer&, ZoneObject& o) { trace.push_back("enter " + std::to_string(o.ObjectID())); });
  layer->ObjectLeave.Add([&](ZoneLayer&, ZoneObject& o) {
    EXPECT_FALSE(o.IsEnable());  // disposed before it is reported
    trace.push_back("leave " + std::to_string(o.ObjectID()));
  });
  Send(AddUnit(1, 0, 0));
  Send(AddItem(2, 3, 3));
  auto spell = New<Zone::AddSpellEvent>();
  spell->spell_id = 3;
  spell->launch_data = New<Zone::LaunchSpell>();
  spell->launch_data->SpellID = kSpellTemplate;
  spell->launcher_unit_id = 1;
  // The sender is looked up among objects of every kind, so the item's id works here despite the
  // field's name. The same id given as the target finds nothing, because a target must be a unit.
  spell->sender_unit_id = 2;
  spell->target_obj_id = 2;  // an item is no unit target
  spell->height = 1.5f;
  Send(spell);
  auto unitTemplateMissing = AddUnit(4, 0, 0);
  unitTemplateMissing->Sync->TemplateID = 999;
  Send(unitTemplateMissing);  // ignored silently

  // Three objects are held: unit 1, item 2 and spell 3. Unit 4 has an unknown template, so it is
  // neither stored nor reported as entering.
  EXPECT_EQ(layer->ObjectsCount(), 3);
  EXPECT_EQ(layer->UnitsCount(), 1);
  EXPECT_EQ(layer->SpellsCount(), 1);
  EXPECT_EQ(layer->GetObject<ZoneItem>(2), layer->GetObject(2));
  EXPECT_EQ(layer->GetObject<ZoneUnit>(2), nullptr);
  ZoneSpell* s = layer->GetObject<ZoneSpell>(3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Launcher().get(), layer->GetUnit(1));
  EXPECT_EQ(s->Sender().get(), layer->GetObject(2));
  EXPECT_EQ(s->Target(), nullptr);
  EXPECT_EQ(s->LaunchHeight(), 1.5f);
  EXPECT_EQ(layer->GetUnitByTemplateID(kUnitTemplate), layer->GetUnit(1));

  Send(Remove(1));
  // A second removal of the same id raises no further ObjectLeave, which is why the trace below
  // has a single "leave 1".
  Send(Remove(1));  // gone already
  EXPECT_EQ(layer->UnitsCount(), 0);
  EXPECT_EQ(s->Launcher(), nullptr);  // back links do not keep it
  EXPECT_EQ(trace, (std::vector<std::string>{"enter 1", "enter 2", "enter 3", "leave 1"}));
}

TEST_F(ZoneLayerDispatchTest, ObjectSyncCreatesOrMovesAndLogsWhatItCannotCreate) {
  Enter();
  Send(AddUnit(5, 1, 1));
  auto sync = New<Zone::SyncObjectsEvent>();
  sync->Objects = New<CommonLang::List<Ref<Zone::SyncObjectInfo>>>();
  // The three records take the three paths: id 5 is held and gets moved, id 6 is new and gets
  // created, and id 7 cannot be created. Unlike an add event with an unknown template, the last
  // one leaves a log line.
  auto moved = UnitSync(5, 20, 21);
  moved->direction = 1.0f;
  sync->Objects->Add(moved);
  sync->Objects->Add(ItemSync(6, 4, 4));
  auto missing = UnitSync(7, 0, 0);
  missing->TemplateID = 999;
  sync->Objects->Add(missing);
  Send(sync);
  EXPECT_EQ(layer->GetUnit(5)->X(), 20.0f);
  EXPECT_EQ(layer->GetUnit(5)->Direction(), 1.0f);
  ASSERT_NE(layer->GetObject(6), nullptr);
  EXPECT_EQ(layer->GetObject(6)->X(), 4.0f);
  EXPECT_EQ(layer->GetObject(7), nullptr);
  const auto lines = logs.loggers->Lines("ZoneClient");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("SyncObject : Can Not Create Object : 999 as ", 0), 0u) << lines[0];
}

TEST_F(ZoneLayerDispatchTest, TheActorLockTakesTheZoneVariables) {
  Enter();
  auto lock = New<Zone::LockActorEvent>();
  lock->CurrentZoneVars = New<CommonLang::Array<Ref<Zone::ClientStruct::ZoneEnvironmentVar>>>(2);
  // This gives "wave" the value 3 and "boss" the value 4. They are wrapped as int32_t and read
  // back as the same type.
  for (int i = 0; i < 2; ++i) {
    auto var = New<Zone::ClientStruct::ZoneEnvironmentVar>();
    var->Key = Str(i == 0 ? "wave" : "boss");
    var->Value = CommonLang::Dyn(int32_t{i + 3});
    (*lock->CurrentZoneVars)[i] = var;
  }
  Send(lock);
  EXPECT_EQ(CommonLang::DynCast<int32_t>(layer->GetEnvironmentVar(Str("wave"))), 3);
  EXPECT_EQ(CommonLang::DynCast<int32_t>(layer->GetEnvironmentVar(Str("boss"))), 4);
  EXPECT_EQ(layer->ListEnvironmentVars().size(), 2u);
  EXPECT_EQ(layer->Actor(), nullptr);  // no unit data, no actor
  EXPECT_EQ(layer->ActorID(), 0u);

  // A later change replaces the value under its key, so "wave" goes from 3 to 9. A key that was
  // never set reads as null and does not throw.
  auto change = New<Zone::SyncEnvironmentVarEvent>();
  change->Key = Str("wave");
  change->Value = CommonLang::Dyn(int32_t{9});
  Send(change);
  EXPECT_EQ(CommonLang::DynCast<int32_t>(layer->GetEnvironmentVar(Str("wave"))), 9);
  EXPECT_TRUE(layer->GetEnvironmentVar(Str("none")).IsNull());
}

TEST_F(ZoneLayerDispatchTest, ScriptAndSoundEventsAreOnlyRaised) {
  Enter();
  RecordReceived();
  std::vector<std::string> raised;
  // The callbacks receive the text exactly as sent, in the order of sending; what to do with it is
  // left to the subscriber.
  layer->OnScriptFile.Add([&](ZoneLayer&, const Str& s) { raised.push_back("file " + s.str()); });
  layer->OnScriptCommand.Add([&](ZoneLayer&, const Str& s) { raised.push_back("command " + s.str()); });
  layer->OnChangeBGM.Add([&](ZoneLayer&, const Str& s) { raised.push_back("bgm " + s.str()); });
  auto file = New<Zone::DoScriptEvent>();
  file->ScriptFileName = Str("os.execute('x')");
  auto command = New<Zone::ScriptCommandEvent>();
  command->message = Str("print(1)");
  auto bgm = New<Zone::ChangeBGMEvent>();
  bgm->FileName = Str("boss.ogg");
  Send(file);
  Send(command);
  Send(bgm);
  EXPECT_EQ(raised, (std::vector<std::string>{"file os.execute('x')", "command print(1)", "bgm boss.ogg"}));
  EXPECT_EQ(received.size(), 3u);
}

TEST_F(ZoneLayerDispatchTest, GameOverWithoutAnActorIsNoWinAndStatusRaisesNothing) {
  Enter();
  RecordReceived();
  std::vector<bool> wins;
  layer->GameOver.Add([&](ZoneLayer&, bool isWin, const Str& text) {
    wins.push_back(isWin);
    EXPECT_EQ(text.str(), "over");
  });
  auto over = New<Zone::GameOverEvent>();
  // With force 0 as the winner, a plain comparison against a default force of 0 would count as a
  // win, so the lack of an actor has to be handled by itself.
  over->WinForce = 0;  // the force a missing actor would read as
  over->message = Str("over");
  Send(over);
  EXPECT_EQ(wins, std::vector<bool>{false});

  auto status = New<Zone::ServerStatusB2C>();
  status->PID = 42;
  Send(status);
  // The layer keeps the status object it was sent. The check after this one shows that it did not
  // pass through MessageReceived, where only the game over event appears.
  EXPECT_EQ(layer->ServerStatus(), status);
  EXPECT_EQ(received, std::vector<const CommonLang::IMessage*>{over.get()});
}

TEST_F(ZoneLayerDispatchTest, ADispatchedEventKeepsNoSender) {
  Enter();
  auto add = AddUnit(5, 0, 0);
  // A message can outlive its dispatch, as it does here, so it must not keep pointing at the
  // layer. The link is cleared even when the event finds no object, as with id 77 below.
  add->sender = layer.get();
  Send(add);
  EXPECT_EQ(add->sender, nullptr);
  auto unknown = New<Zone::ObjectForceSyncPosEvent>(77, 0, 0, 0);
  unknown->sender = layer.get();
  Send(unknown);
  EXPECT_EQ(unknown->sender, nullptr);
}

TEST_F(ZoneLayerDispatchTest, BeginUpdateWithoutIntervalRunsTasksOnly) {
  Enter();
  auto obj = New<CountingObject>(9, *layer);
  ZoneLayerTestPeer::Add(*layer, obj);
  int tasks = 0;
  layer->QueueTask([&](ZoneLayer&) { ++tasks; });
  // No positive interval has been given yet, so there is none to fall back on: the queued task
  // runs, but objects are not stepped and no time passes.
  layer->BeginUpdate(0);
  layer->Update();
  EXPECT_EQ(tasks, 1);
  EXPECT_EQ(layer->CurrentIntervalMS(), 0);
  EXPECT_EQ(layer->LocalPassTimeMS(), 0);
  EXPECT_EQ(obj->ai, 0);
  EXPECT_EQ(obj->updates, 0);

  int timed = 0;
  // The delay of 50 outlasts the first step of 33. The next step reuses 33, and 33 + 33 = 66 sets
  // the task off.
  layer->AddTimeDelayMS(50, [&](CommonLang::TimeTaskMS&) { ++timed; });
  layer->BeginUpdate(33);
  layer->Update();
  EXPECT_EQ(obj->ai, 1);
  EXPECT_EQ(obj->updates, 1);
  EXPECT_EQ(timed, 0);
  // The expected value comes from the same helper, so the floats can be compared exactly.
  EXPECT_EQ(layer->MinStep(), Zone::Helper::MoveHelper::GetDistance(33, 0.3f));

  layer->BeginUpdate(0);  // the last positive interval stays
  layer->Update();
  // The two counts part here: UpdateAI needs a positive interval in this BeginUpdate, while Update
  // runs on the one kept from before. The layer's passed time also stays at 33, although the timer
  // has moved on.
  EXPECT_EQ(obj->ai, 1);
  EXPECT_EQ(obj->updates, 2);
  EXPECT_EQ(timed, 1);
  EXPECT_EQ(layer->LocalPassTimeMS(), 33);
}

TEST_F(ZoneLayerDispatchTest, StepsUpdateObjectsNewestFirst) {
  Enter();
  std::vector<uint32_t> order;
  class Ordered : public CountingObject {
   public:
    Ordered(uint32_t id, ZoneLayer& layer, std::vector<uint32_t>& order) : CountingObject(id, layer), order(order) {}
    void Update() override { order.push_back(ObjectID()); }
    std::vector<uint32_t>& order;
  };
  // Added as 3, 1, 2, the objects must be visited as 2, 1, 3. These ids tell the reverse of
  // insertion apart from both ascending and descending id order.
  for (uint32_t id : {3u, 1u, 2u}) ZoneLayerTestPeer::Add(*layer, New<Ordered>(id, *layer, order));
  layer->BeginUpdate(33);
  layer->Update();
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 1, 3}));
}

TEST_F(ZoneLayerDispatchTest, DisposalEmptiesTheLayerAndLeavesItReusable) {
  int oldInits = 0;
  int leaves = 0;
  layer->LayerInit.Add([&](ZoneLayer&) { ++oldInits; });
  layer->ObjectLeave.Add([&](ZoneLayer&, ZoneObject&) { ++leaves; });
  Enter();
  Send(AddUnit(5, 0, 0));
  ZoneUnit* unit = layer->GetUnit(5);
  int tasks = 0;
  layer->QueueTask([&](ZoneLayer&) { ++tasks; });
  // Taken while the unit is still held, so that disposal must bring the count down by exactly one.
  const int32_t active = ZoneLayerObject::ActiveObjectCount();

  layer->Dispose();
  EXPECT_FALSE(layer->IsDesposed());  // ready for the next battle
  // Disposal clears the objects without raising ObjectLeave, so a subscriber cannot count on that
  // callback for its own cleanup.
  EXPECT_EQ(leaves, 0);
  EXPECT_EQ(layer->ObjectsCount(), 0);
  EXPECT_EQ(layer->Data(), nullptr);
  EXPECT_FALSE(layer->IsLoaded());
  EXPECT_EQ(ZoneLayerObject::ActiveObjectCount(), active - 1);
  (void)unit;
  layer->BeginUpdate(33);
  // The task queued before the disposal was dropped with the rest and does not run in the next
  // battle.
  EXPECT_EQ(tasks, 0);

  int newInits = 0;
  layer->LayerInit.Add([&](ZoneLayer&) { ++newInits; });
  Enter();
  // The old subscriber stays at 1 through the second entry because disposal also removes
  // callbacks. Whoever reuses the layer must subscribe again, as newInits does.
  EXPECT_EQ(oldInits, 1);
  EXPECT_EQ(newInits, 1);
  EXPECT_TRUE(layer->IsLoaded());
  // Id 5 was used before the disposal; it can be added again and counts as a single new unit.
  Send(AddUnit(5, 0, 0));
  EXPECT_EQ(layer->UnitsCount(), 1);
}

}  // namespace
}  // namespace CommonAIClient
