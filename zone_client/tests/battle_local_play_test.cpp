/*
 * Drives a local battle by hand and checks what passes between the driver, its zone and its
 * optional layer. One frame is BeginUpdate, then the zone's Update, then the driver's Update.
 * Events flow from the zone through onEventHandler, where they are counted, while actions wait in
 * the zone for its next tick and queued tasks wait for the driver's Update. The later tests
 * replace or dispose the zone and check which state survives: the counters and the layer object
 * do, the zone and the queued tasks do not.
 */
#include "zone_client/battle/battle_local_play.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/lang/list.h"
#include "base/log/list_logger.h"
#include "base/log/logger_factory.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/messages/scene_events.h"
#include "zone/zone_types.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/tests/zone_layer_fixture.h"

namespace CommonAIClient {
namespace {

using CommonAI::Zone::Action;
using CommonAI::Zone::ClientEnterScene;
using CommonAI::Zone::Event;
using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::Instance::InstanceZone;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonAI::Zone::ZoneEditor::SceneData;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

class DriverTypesEnvironment : public ::testing::Environment {
 public:
  // Runs once, before the first test. The factory set here is what lets a driver build its zone,
  // so no test may construct one before this has run.
  void SetUp() override {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    TemplateManager::setFactory(CommonAI::Zone::Instance::InstanceZoneFactory::Create<
                                CommonAI::Zone::Instance::SimpleInstanceZoneFactory>());
  }
};
// Registered during static initialization, which puts it in place before the tests start.
// GoogleTest takes ownership of the environment and deletes it, so the pointer must not be deleted
// here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DriverTypesEnvironment);

// Keeps what the zone hands over, besides the driver's own counting.
class RecordingPlay : public BattleLocalPlay {
 public:
  using BattleLocalPlay::BattleLocalPlay;
  // Must pass the event on to the base, which does the counting; without that call RecvPackages
  // would stay behind the recorded events.
  void onEventHandler(const Ref<Event>& e) override {
    events.push_back(e);
    BattleLocalPlay::onEventHandler(e);
  }
  // The scene entries among the events, in order.
  std::vector<const ClientEnterScene*> Entries() const {
    // The pointers are borrowed from `events`, whose references keep the entries alive. They
    // dangle once that vector is cleared or the play is gone.
    std::vector<const ClientEnterScene*> out;
    for (const auto& e : events)
      if (const auto* enter = dynamic_cast<const ClientEnterScene*>(e.get())) out.push_back(enter);
    return out;
  }
  std::vector<Ref<Event>> events;
};

Ref<SceneData> Scene(int32_t id, const char* file = "scene.bg", const char* bgm = "theme.ogg") {
  auto scene = New<SceneData>();
  scene->ID = id;
  scene->FileName = Str(file);
  scene->BGM = Str(bgm);
  return scene;
}

// The resource version set here comes back as resVersion in the scene entry, which lets a test
// tell which root a zone was built from. The codec is the shared one of TemplateManager.
Ref<EditorTemplates> Root(const char* resourceVersion = "r7") {
  auto root = New<EditorTemplates>(Str(""), &TemplateManager::MessageCodec());
  root->Templates().ResourceVersion = Str(resourceVersion);
  return root;
}

constexpr int32_t kStepMS = 33;

// A zone action that no unit takes: the zone's action handlers see it.
class ProbeAction : public Action {
 public:
  void WriteExternal(CommonLang::IOutputStream&) override {}
  void ReadExternal(CommonLang::IInputStream&) override {}
};

// Construction alone delivers nothing: the counter is 0 and no event is recorded until the zone
// has ticked. The third constructor argument, false, asks for a driver without a layer.
TEST(BattleLocalPlayTest, TheSceneEntryArrivesAtTheEndOfTheFirstTick) {
  auto scene = Scene(12, "grass.bg", "march.ogg");
  auto play = New<RecordingPlay>(Root("r7"), scene, false, 5);
  ASSERT_NE(play->Zone(), nullptr);
  EXPECT_TRUE(play->Zone()->IsSyncZ());
  EXPECT_EQ(play->SceneData(), scene);
  EXPECT_EQ(play->RecvPackages(), 0);
  EXPECT_TRUE(play->events.empty());

  play->BeginUpdate(kStepMS);
  play->Zone()->Update(kStepMS);
  play->Update();

  // Every event is counted, the tick's position batch among them.
  EXPECT_EQ(play->RecvPackages(), static_cast<int64_t>(play->events.size()));
  ASSERT_EQ(play->Entries().size(), 1u);
  const ClientEnterScene* enter = play->Entries()[0];
  EXPECT_EQ(enter->sceneID, 12);
  EXPECT_EQ(enter->spaceDiv, play->Zone()->SpaceDivSize());
  EXPECT_EQ(enter->resVersion.str(), "r7");
  EXPECT_EQ(enter->backRes.str(), "grass.bg");
  EXPECT_EQ(enter->bgmRes.str(), "march.ogg");
  EXPECT_EQ(enter->sender, play->Zone());
}

// With no layer behind them, the queries fall back to null, false or 0 instead of failing.
TEST(BattleLocalPlayTest, ALayerlessDriverReportsNoNetAndNoLayer) {
  auto play = New<BattleLocalPlay>(Root(), Scene(1), false, 5);
  EXPECT_EQ(play->Layer(), nullptr);
  EXPECT_EQ(play->Actor(), nullptr);
  EXPECT_FALSE(play->IsNet());
  EXPECT_EQ(play->CurrentPing(), 0);
  EXPECT_EQ(play->KickMessage(), nullptr);
  EXPECT_EQ(play->SendPackages(), 0);
}

// SendPackages counts an action when it is sent, so it already reads 2 while the zone has handled
// none. The next zone tick then hands over both.
TEST(BattleLocalPlayTest, AnActionWithoutALayerHasNoSenderAndReachesTheZoneNextTick) {
  auto play = New<BattleLocalPlay>(Root(), Scene(1), false, 5);
  std::vector<const CommonAI::Zone::Instance::GameEntity*> senders;
  play->Zone()->OnHandleAction().Add(
      [&](InstanceZone&, Action& act) { senders.push_back(act.sender); });

  auto first = New<ProbeAction>();
  auto second = New<ProbeAction>();
  play->SendAction(first);
  play->SendAction(second);
  EXPECT_EQ(play->SendPackages(), 2);
  EXPECT_TRUE(senders.empty());  // not before the zone's next tick

  play->Zone()->Update(kStepMS);
  ASSERT_EQ(senders.size(), 2u);
  EXPECT_EQ(senders[0], nullptr);
  EXPECT_EQ(senders[1], nullptr);
}

using testing_layer::KeepingLoggers;

// A task queued by a running task goes to the back of the queue, and the same Update keeps going
// until the queue is empty. So "inner" follows "second", although it was queued from "outer".
TEST(BattleLocalPlayTest, TasksQueuedByATaskRunInTheSameUpdateEachAfterAWarning) {
  const Ref<CommonLang::LoggerFactory> saved = CommonLang::LoggerFactory::CurrentFactory();
  auto loggers = New<KeepingLoggers>();
  // The collecting factory is in place only while the driver is constructed, yet the warnings of
  // the later Update are expected in it. The driver must therefore get its logger at construction;
  // one fetched on first use would miss them.
  CommonLang::LoggerFactory::SetFactory(loggers);
  auto play = New<BattleLocalPlay>(Root(), Scene(1), false, 5);
  CommonLang::LoggerFactory::SetFactory(saved);

  std::vector<std::string> ran;
  play->QueueTask([&](AbstractBattle& b) {
    EXPECT_EQ(&b, play.get());
    ran.push_back("outer");
    b.QueueTask([&](AbstractBattle&) { ran.push_back("inner"); });
  });
  play->QueueTask([&](AbstractBattle&) { ran.push_back("second"); });
  EXPECT_TRUE(ran.empty());

  play->Update();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "second", "inner"}));
  const std::vector<std::string> lines = loggers->Lines("ZoneClient");
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_EQ(line, "AbstractBattle doTask : doTask ");

  // Each task runs once: a further Update finds the queue empty, and the count stays at 3.
  play->Update();
  EXPECT_EQ(ran.size(), 3u);
}

// A default-constructed thread id stands for "not run yet". Joining the producer before `ranOn` is
// read keeps that read free of a data race, and it also ensures the task is in the queue before
// Update.
TEST(BattleLocalPlayTest, ATaskQueuedOnAnotherThreadRunsOnTheSteppingThread) {
  auto play = New<BattleLocalPlay>(Root(), Scene(1), false, 5);
  std::thread::id ranOn;
  std::thread producer([&] { play->QueueTask([&](AbstractBattle&) { ranOn = std::this_thread::get_id(); }); });
  producer.join();
  EXPECT_EQ(ranOn, std::thread::id());
  play->Update();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Update and SendAction may still be called on a disposed driver. The task is gone, and an action
// that no zone takes is not counted.
TEST(BattleLocalPlayTest, DisposeDropsQueuedTasksUnrun) {
  auto play = New<BattleLocalPlay>(Root(), Scene(1), false, 5);
  int ran = 0;
  play->QueueTask([&](AbstractBattle&) { ++ran; });
  play->Dispose();
  EXPECT_EQ(play->Zone(), nullptr);
  play->Update();
  EXPECT_EQ(ran, 0);
  play->SendAction(New<ProbeAction>());  // no zone takes it
  EXPECT_EQ(play->SendPackages(), 0);
}

// The scene's ID decides. Scene 1 given again keeps the running zone with its pass time, and the
// new file name "other.bg" is not taken over. Scene 2 gets a new zone, and the old one is
// disposed.
TEST(BattleLocalPlayTest, SetSceneDataKeepsAZoneOfTheSameTemplateAndReplacesAnother) {
  auto play = New<RecordingPlay>(Root(), Scene(1), false, 5);
  auto* const first = play->Zone();
  play->Zone()->Update(kStepMS);
  ASSERT_EQ(play->Entries().size(), 1u);
  const int64_t passed = play->Zone()->PassTimeMS();

  play->SetSceneData(Scene(1, "other.bg"), false, 9);
  EXPECT_EQ(play->Zone(), first);
  EXPECT_EQ(play->Zone()->PassTimeMS(), passed);
  EXPECT_EQ(play->Zone()->Data()->FileName.str(), "scene.bg");
  EXPECT_FALSE(first->IsDesposed());

  auto kept = CommonLang::RefOf(first);  // to look at the old zone afterwards
  play->SetSceneData(Scene(2, "cave.bg"), false, 9);
  EXPECT_NE(play->Zone(), first);
  EXPECT_TRUE(kept->IsDesposed());
  EXPECT_EQ(play->SceneData()->ID, 2);

  play->Zone()->Update(kStepMS);
  // The new zone sends a scene entry of its own in its first tick, next to the one recorded from
  // the old zone. The driver's counter runs on across both.
  ASSERT_EQ(play->Entries().size(), 2u);
  EXPECT_EQ(play->Entries()[1]->sceneID, 2);
  EXPECT_EQ(play->Entries()[1]->backRes.str(), "cave.bg");
  EXPECT_EQ(play->RecvPackages(), static_cast<int64_t>(play->events.size()));
}

TEST(BattleLocalPlayTest, SetAfterDisposeGivesAWorkingDriverThatDisposesAgain) {
  auto play = New<RecordingPlay>(Root(), Scene(1), false, 5);
  play->Zone()->Update(kStepMS);
  play->SendAction(New<ProbeAction>());
  play->Dispose();
  EXPECT_EQ(play->Zone(), nullptr);
  EXPECT_EQ(play->SceneData(), nullptr);
  // Read after the Dispose, so the comparison below covers Set alone. The first tick has delivered
  // at least the scene entry, hence more than 0.
  const int64_t received = play->RecvPackages();
  ASSERT_GT(received, 0);

  auto root = Root("r8");
  play->Set(root, Scene(3, "dune.bg"), false, 11);
  EXPECT_EQ(play->DataRoot(), root);
  ASSERT_NE(play->Zone(), nullptr);
  EXPECT_TRUE(play->Zone()->IsSyncZ());
  EXPECT_EQ(play->RecvPackages(), received);  // Set keeps the counters
  EXPECT_EQ(play->SendPackages(), 1);

  int handled = 0;
  // Action handlers belong to a zone and not to the driver, so this one is added after Set has
  // built the new zone.
  play->Zone()->OnHandleAction().Add([&](InstanceZone&, Action&) { ++handled; });
  play->SendAction(New<ProbeAction>());
  play->BeginUpdate(kStepMS);
  play->Zone()->Update(kStepMS);
  play->Update();
  EXPECT_EQ(handled, 1);
  // The recorder keeps its events across Dispose, so index 0 is still the entry of the first zone,
  // and the new scene with version "r8" is at index 1.
  ASSERT_EQ(play->Entries().size(), 2u);
  EXPECT_EQ(play->Entries()[1]->sceneID, 3);
  EXPECT_EQ(play->Entries()[1]->resVersion.str(), "r8");

  auto zone = CommonLang::RefOf(play->Zone());
  play->Dispose();
  EXPECT_TRUE(zone->IsDesposed());
  EXPECT_EQ(play->Zone(), nullptr);
}

// A null scene throws from the constructor and from SetSceneData alike. The second call is refused
// before anything is replaced, so the driver still holds scene 1.
TEST(BattleLocalPlayTest, ANullSceneIsRefused) {
  EXPECT_THROW(New<BattleLocalPlay>(Root(), nullptr, false, 5), CommonLang::ArgumentNullException);
  auto play = New<BattleLocalPlay>(Root(), Scene(1), false, 5);
  EXPECT_THROW(play->SetSceneData(nullptr, false, 5), CommonLang::ArgumentNullException);
  EXPECT_EQ(play->SceneData()->ID, 1);
}

// A data root whose scenes and one unit template come from memory.
Ref<testing_layer::MemoryRoot> LayerRoot() {
  auto root = New<testing_layer::MemoryRoot>();
  root->Templates().ResourceVersion = Str("r7");
  // The layer tests pass this ID to AddUnit, which returns null in them if the template is
  // missing.
  auto unit = New<CommonAI::Zone::UnitInfo>();
  unit->ID = 101;
  unit->Name = Str("Soldier");
  root->Templates().addUnit(unit);
  return root;
}

// Units added before the first tick are not lost: the layer stays unloaded until the frame has
// run, and then LayerInit has fired once and both units are mirrored. A mirror is found by the ID
// of the zone's unit and has exactly its position and force.
TEST(BattleLocalPlayTest, ALayerShowsTheSceneAfterTheFirstTickAndMirrorsTheZonesUnits) {
  auto root = LayerRoot();
  auto scene = root->AddScene(12, "grass.bg", "march.ogg");
  auto play = New<BattleLocalPlay>(root, scene, true, 5);
  // Held as a reference, which keeps the layer alive apart from the driver.
  const Ref<ZoneLayer> layer = play->Layer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->LayerClient(), play.get());
  EXPECT_EQ(layer->ActorSyncMode(), CommonAI::Zone::SyncMode::ForceByServer);
  int inits = 0;
  layer->LayerInit.Add([&](ZoneLayer&) { ++inits; });
  auto* a = play->Zone()->AddUnit(101, Str("a"), 0, 1, 3, 4, 0.5f);
  auto* b = play->Zone()->AddUnit(101, Str("b"), 1, 1, 8, 9, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(layer->IsLoaded());

  play->BeginUpdate(kStepMS);
  play->Zone()->Update(kStepMS);
  play->Update();
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(layer->IsLoaded());
  EXPECT_EQ(layer->SceneID(), 12);
  EXPECT_EQ(layer->Data()->FileName.str(), "grass.bg");
  EXPECT_EQ(layer->Data()->BGM.str(), "march.ogg");
  EXPECT_EQ(layer->ServerResourceVersion().str(), "r7");
  EXPECT_EQ(layer->LocalPassTimeMS(), kStepMS);
  EXPECT_TRUE(layer->IsSyncZ());
  ASSERT_EQ(layer->UnitsCount(), 2);
  ZoneUnit* mirror = layer->GetUnit(a->ID());
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(mirror->X(), a->X());
  EXPECT_EQ(mirror->Y(), a->Y());
  EXPECT_EQ(mirror->Force(), 0);
  EXPECT_EQ(layer->GetUnit(b->ID())->Force(), 1);
  EXPECT_GT(play->RecvPackages(), 2);

  // A local battle has no actor: actions carry no sender.
  EXPECT_EQ(play->Actor(), nullptr);
  std::vector<const CommonAI::Zone::Instance::GameEntity*> senders;
  play->Zone()->OnHandleAction().Add([&](InstanceZone&, Action& act) { senders.push_back(act.sender); });
  play->SendAction(New<ProbeAction>());
  play->Zone()->Update(kStepMS);
  EXPECT_EQ(senders, std::vector<const CommonAI::Zone::Instance::GameEntity*>{nullptr});
}

// Dispose empties the layer but keeps the object, so a holder of the reference can go on using it.
// It also drops the LayerInit subscribers: `oldInits` stays at 1 when the second scene loads, and
// whoever wants the next battle must subscribe after Dispose.
TEST(BattleLocalPlayTest, DisposeEmptiesTheLayerAndSetBringsTheSceneBackForNewSubscribers) {
  auto root = LayerRoot();
  auto play = New<BattleLocalPlay>(root, root->AddScene(12), true, 5);
  const Ref<ZoneLayer> layer = play->Layer();
  int oldInits = 0;
  layer->LayerInit.Add([&](ZoneLayer&) { ++oldInits; });
  play->Zone()->AddUnit(101, Str("a"), 0, 1, 3, 4, 0);
  play->BeginUpdate(kStepMS);
  play->Zone()->Update(kStepMS);
  play->Update();
  ASSERT_EQ(layer->UnitsCount(), 1);

  play->Dispose();
  EXPECT_EQ(play->Layer(), layer);  // kept for the next battle
  EXPECT_EQ(layer->ObjectsCount(), 0);
  EXPECT_EQ(layer->Data(), nullptr);

  int newInits = 0;
  layer->LayerInit.Add([&](ZoneLayer&) { ++newInits; });
  play->Set(root, root->AddScene(13), true, 6);
  // Set only prepares the zone. The subscriber is called in the first frame after it, as with a
  // new driver.
  EXPECT_EQ(newInits, 0);
  play->BeginUpdate(kStepMS);
  play->Zone()->Update(kStepMS);
  play->Update();
  EXPECT_EQ(oldInits, 1);
  EXPECT_EQ(newInits, 1);
  EXPECT_EQ(layer->SceneID(), 13);
}

}  // namespace
}  // namespace CommonAIClient
