// The battle host on its own component: the scene set-up, the start path
// frame by frame on the host's per-frame step, the forms it closes, the
// leave paths, the synchronous start and the feature background pool.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "base/tests/support/temp_dir.h"
#include "battle_view/tests/flow/support/battle_flow_fixture.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "frame/ports/ui_shell_port.h"
#include "game_utils/ports/ui_manager_port.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/resource_manager.h"

namespace BattleFlowTesting {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// Records every close of the other forms.
class RecordingShell : public IUiShell {
 public:
  // The shell writes into the fixture's own list, so it has to be uninstalled before that list is
  // gone; TearDown does this with ResetUiShell.
  explicit RecordingShell(std::vector<std::string>& marks) : mMarks(marks) {}
  void CloseAllUIByExcludeMainUI(bool resetMainBottom) override {
    // The flag becomes part of the mark: false gives "close keep", true gives "close reset", so a
    // test can tell the two kinds of close apart by comparing strings.
    mMarks.push_back(std::string("close ") + (resetMainBottom ? "reset" : "keep"));
  }

 private:
  std::vector<std::string>& mMarks;
};

// Runs the tests against a BattleMain that lives on a BattleMainComp. The base fixture also owns a
// plain BattleMain named `host`; tests here go through Host() so that they reach the one on the
// component.
class BattleHostCompTest : public BattleFlowFixture {
 protected:
  void SetUp() override {
    BattleFlowFixture::SetUp();
    SetUiShell(std::make_shared<RecordingShell>(marks));
    // The type has to be in the runtime's registry before AddComponent can build it two lines
    // below.
    BattleMainComp::RegisterType(runtime.Registry());
    rootObject = runtime.CreateObject("BattleRoot");
    comp = rootObject->AddComponent<BattleMainComp>();
  }
  void TearDown() override {
    // The handle is empty after a test that destroyed the root object, and Host() would then have
    // nothing to return. The base TearDown stops just the battles of its own `host`, so those of
    // the component's host are stopped here.
    if (comp)
      for (const auto& control : Host().StartedBattles()) control->StopBattle();
    // These hooks are static and hold lambdas that capture locals of the finished test by
    // reference, so none may survive into the next test.
    BattleMain::OnClientBattleStartHandler = nullptr;
    BattleMain::MakeFeatureBgAnimation = nullptr;
    BattleMain::BattleCameraComp = nullptr;
    ResetUiShell();
    BattleFlowFixture::TearDown();
  }
  BattleMain& Host() { return comp->Host(); }
  void Start(int64_t battleId, bool showUI) { StartRoleBattle(Host(), battleId, showUI); }
  // Frames count from 1: the mark reads 1 while the runtime's count still equals firstFrame, and 3
  // once it has moved on by two.
  std::string FrameMark() const { return std::to_string(runtime.FrameCount() - firstFrame + 1); }

  std::vector<std::string> marks;
  Handle<SceneObject> rootObject;
  Handle<BattleMainComp> comp;
  int64_t firstFrame = 0;
};

// Pins the order and the frame of each stage of an asynchronous start, once shown and once in the
// background.
TEST_F(BattleHostCompTest, TheStartRoutineRunsFrameByFrameOnTheHostComponent) {
  // The wave is decided only on frame 100000, so no battle ends by itself within the few frames
  // stepped here.
  Flow().waves = {{100000, true}};
  ASSERT_EQ(BattleMain::Instance(), &Host());
  EXPECT_EQ(Host().Component(), comp.Get());
  for (const bool showUI : {true, false}) {
    SCOPED_TRACE(showUI);
    marks.clear();
    // Taken before the hooks are set and the start is made, so both rounds count their frames from
    // 1 although the runtime keeps running.
    firstFrame = runtime.FrameCount();
    BattleMain::OnClientBattleStartHandler = [&](int32_t, int64_t targetId, BattleControl*) {
      marks.push_back("start " + FrameMark() + " " + std::to_string(targetId));
    };
    BattleMain::OnShowEnterBattleHandler = [&](BattleControl*) { marks.push_back("enter " + FrameMark()); };
    // Each round needs its own id, because starting a known id changes the showing and starts
    // nothing.
    Start(showUI ? 11 : 12, showUI);
    auto* control = Host().StartedBattles().back().get();
    // The control exists only after Start has returned. Setting the handler now is still in time,
    // since initialisation comes on frame 2.
    control->HandlerOnInitlized = [&] { marks.push_back("initialised " + FrameMark()); };
    // Four steps go past frame 3, the latest mark expected, so a late or repeated call would also
    // land in the list.
    for (int32_t i = 0; i < 4; ++i) runtime.Step(kFrame);
    // The 9 is the role id that StartRoleBattle gives the enemy formation. A shown start has the
    // enter step and the closing of the other forms, which puts its last step one frame after that
    // of the background start.
    const std::vector<std::string> shown{"enter 1", "close keep", "initialised 2", "start 3 9"};
    const std::vector<std::string> background{"initialised 2", "start 2 9"};
    EXPECT_EQ(marks, showUI ? shown : background);
  }
  BattleMain::OnShowEnterBattleHandler = nullptr;
}

// A start takes until frame 3 to reach its handler; here the object that runs it is destroyed
// before any frame is stepped, and the handler must stay silent.
TEST_F(BattleHostCompTest, DestroyingTheHostObjectEndsAStartInFlight) {
  Flow().waves = {{100000, true}};
  int32_t started = 0;
  BattleMain::OnClientBattleStartHandler = [&](int32_t, int64_t, BattleControl*) { ++started; };
  Start(21, true);
  auto* control = Host().StartedBattles().back().get();
  control->StopBattle();  // the host's battles go with it
  runtime.Destroy(rootObject.Get());
  // An empty handle makes TearDown skip the host that went with the object.
  comp = nullptr;
  // One step more than a shown start would need, so a zero count means the routine ended and was
  // not merely still waiting.
  for (int32_t i = 0; i < 4; ++i) runtime.Step(kFrame);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(BattleMain::Instance(), nullptr);
}

// The cases run in order on the same battle 31, so each one begins with the showing the previous
// one left behind.
TEST_F(BattleHostCompTest, ShowingAKnownOrReplayedBattleClosesTheOtherForms) {
  Flow().waves = {{100000, true}};
  Start(31, false);
  // A background start makes its last step on frame 2, so after three steps GetBattle can find the
  // battle.
  for (int32_t i = 0; i < 3; ++i) runtime.Step(kFrame);
  ASSERT_NE(Host().GetBattle(31), nullptr);
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> closes;
  };
  const std::vector<Case> cases = {
      {"known id in the background", [&] { Start(31, false); }, {}},
      {"known id shown", [&] { Start(31, true); }, {"close keep"}},
      {"replay with the way back", [&] { Host().ReplayBattle(0, 31, false, true); }, {"close keep"}},
      {"replay without it", [&] { Host().ReplayBattle_ShowBack(0, 31, false); }, {"close reset"}},
      {"replay of an unknown id", [&] { Host().ReplayBattle(0, 32, false, false); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The close marks of one case must not count for the next; an empty list is itself an expected
    // result.
    marks.clear();
    c.act();
    EXPECT_EQ(marks, c.closes);
  }
  // The last case asked for id 32, which the host does not know; battle 31 is still the one shown
  // afterwards.
  EXPECT_EQ(Host().CurrentShowBattle, Host().GetBattle(31));
}

// Three ways of leaving must each clear the BattleCamera flag and disable the camera component.
// The two are checked separately because either could change without the other.
TEST_F(BattleHostCompTest, LeavingSwitchesTheBattleCameraOff) {
  const auto cameraObject = runtime.CreateObject("BattleCamera");
  // No scene is built in this fixture, so the test supplies the camera component itself; TearDown
  // empties the static handle again.
  BattleMain::BattleCameraComp = cameraObject->AddComponent<Platform::Engine::Camera>();
  Flow().waves = {{100000, true}};
  struct Case {
    const char* name;
    std::function<void()> leave;
  };
  const std::vector<Case> cases = {
      {"exit", [&] { Host().ExitBattle(); }},
      {"close all", [&] { Host().CloseAllRunningBattle(); }},
      {"the last battle stops", [&] { Host().StartedBattles().back()->StopBattle(); }},
  };
  // Raised before each start, giving 51, 52 and 53, so every round makes a new battle instead of
  // showing a known one.
  int64_t id = 50;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(++id, true);
    runtime.Step(kFrame);
    // A shown start only prepares its battle. StartPlay sets it going, and the camera comes on
    // some frames later, hence the wait.
    Host().StartedBattles().back()->StartPlay();
    ASSERT_TRUE(RunUntil([&] { return BattleMain::BattleCamera; }));
    EXPECT_TRUE(BattleMain::BattleCameraComp->IsEnabled());
    c.leave();
    EXPECT_FALSE(BattleMain::BattleCamera);
    EXPECT_FALSE(BattleMain::BattleCameraComp->IsEnabled());
  }
}

// Everything up to the last expectation happens inside the StartBattle call, with no runtime step
// in between; only the battle's own zone steps need frames.
TEST_F(BattleHostCompTest, TheSynchronousStartStepsAtOnceAndReturnsAKnownControl) {
  Flow().waves = {{100000, true}};
  // The user id equals the role id of the left formation, which makes it the player's own, as in
  // StartRoleBattle.
  DataMain::userID = 5;
  auto left = Line({1});
  left->RoleView = New<HalvoCommon::HalvoRoleView>();
  left->RoleView->ID = 5;
  std::vector<std::string> loaded;
  BattleMain::LoadEditorFilesByFormation = [&](const Ref<HalvoCommon::Formation>& f) {
    // Formations are told apart by identity: the reference equal to `left` is the player's, and
    // the other one counts as right.
    loaded.push_back(f == left ? "left" : "right");
  };
  int32_t started = 0;
  // Adding the function id checks the number of calls and the argument together: one call with 8
  // gives 8, while two would give 16.
  BattleMain::OnClientBattleStartHandler = [&](int32_t funcId, int64_t, BattleControl*) { started += funcId; };
  auto stage = Stages({9001});
  auto* control = Host().StartBattle(8, 0, 99, left, Line({3}), (*stage)[0], nullptr, 0, true, 2, "t", nullptr, true);
  // The hook refers to locals of this test and TearDown does not reset it. It is cleared ahead of
  // the ASSERT below, which could otherwise return first.
  BattleMain::LoadEditorFilesByFormation = nullptr;
  ASSERT_NE(control, nullptr);
  // The synchronous start asks for the editor files of both formations twice, in the same order
  // each time.
  EXPECT_EQ(loaded, (std::vector<std::string>{"left", "right", "left", "right"}));
  EXPECT_EQ(started, 8);
  EXPECT_EQ(marks, (std::vector<std::string>{"close keep"}));
  EXPECT_EQ(Host().CurrentShowBattle, control);
  // The lookup uses the id stored on the control, not the 0 passed to StartBattle.
  EXPECT_EQ(Host().GetBattle(control->BattleID), control);
  EXPECT_FLOAT_EQ(control->TimeScale(), 2.0f);
  EXPECT_TRUE(RunUntil([&] { return control->StepCount() > 0; }));
}

TEST_F(BattleHostCompTest, ASynchronousViewIsGivenItsPlayButNotLoaded) {
  for (const int32_t type : {BattlePlay::BattleSceneType_Normal, BattlePlay::BattleSceneType_Map}) {
    SCOPED_TRACE(type);
    const auto view = type == BattlePlay::BattleSceneType_Normal ? Host().CreateNormalBattleObj(nullptr, true)
                                                                 : Host().CreateMapBattleObj(nullptr, true);
    ASSERT_NE(view, nullptr);
    // The view made last is the one from the call just above, so its counts belong to this round
    // alone.
    const auto& made = *RecordingBattleView::Made().back();
    EXPECT_EQ(made.SceneType(), type);
    EXPECT_EQ(made.Count("SetBattlePlay"), 1);
    EXPECT_EQ(made.Count("StartLoad"), 0);
  }
  // Without the factory hook there is nothing to build a view with, and the host answers null.
  BattleMain::CreateBattleObject = nullptr;
  EXPECT_EQ(Host().CreateMapBattleObj(nullptr, true), nullptr);
}

// An idle animation under an object of its own.
class PooledAnimation : public BattleMain::FeatureBgAnimation {
 public:
  // Keeps a handle to the object, so the pool can notice when the object has been destroyed
  // although the animation itself is still referenced.
  explicit PooledAnimation(Handle<SceneObject> object) : mObject(std::move(object)) {}
  Handle<SceneObject> Object() const override { return mObject; }
  void Reset() override { ++resets; }
  int32_t resets = 0;

 private:
  Handle<SceneObject> mObject;
};

// Follows one animation through the pool under the key "fx": made, put back, taken again, put
// back, then lost with its object. `made` rises only when the pool had nothing usable.
TEST_F(BattleHostCompTest, FeatureBackgroundsAreReusedWhileTheirObjectLives) {
  const auto back = runtime.CreateObject("BattleBack");
  BattleMain::Back = back;
  const auto shown = runtime.CreateObject("Shown");
  int32_t made = 0;
  BattleMain::MakeFeatureBgAnimation = [&](const std::string&, IBattleView*, Platform::Engine::Transform* parent) {
    ++made;
    return std::make_shared<PooledAnimation>(runtime.CreateObject("bg", parent));
  };
  auto first = Host().GetFeatureBgAnimation("fx", nullptr, &shown->GetTransform());
  ASSERT_EQ(made, 1);
  Host().PutFeatureBgAnimation("fx", first);
  // Putting null is ignored: the count below stays at 1.
  Host().PutFeatureBgAnimation("fx", nullptr);
  EXPECT_EQ(static_cast<PooledAnimation&>(*first).resets, 1);
  // A pooled animation is moved under the Back object, and taking it out again moves it under the
  // parent passed to the call.
  EXPECT_EQ(first->Object()->GetTransform().GetParent().Get(), &back->GetTransform());
  EXPECT_EQ(Host().FeatureBgCount("fx"), 1u);

  // The pool is kept per key, so "other" cannot get the one stored for "fx"; this is the second
  // animation made.
  EXPECT_EQ(Host().GetFeatureBgAnimation("other", nullptr, nullptr) == first, false);
  auto again = Host().GetFeatureBgAnimation("fx", nullptr, &shown->GetTransform());
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->Object()->GetTransform().GetParent().Get(), &shown->GetTransform());

  Host().PutFeatureBgAnimation("fx", again);
  // The animation is in the pool when its object dies. The next Get has to drop that entry and
  // make a third one, which leaves the count at 0.
  runtime.Destroy(again->Object().Get());
  // Lets the runtime carry out the destruction before the pool is asked again.
  runtime.Step(kFrame);
  Host().PutFeatureBgAnimation("fx", again);  // gone: ignored
  EXPECT_NE(Host().GetFeatureBgAnimation("fx", nullptr, nullptr), first);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(Host().FeatureBgCount("fx"), 0u);
  BattleMain::Back = nullptr;
}

// The scene template in an unpacked development folder.
class BattleHostSceneTest : public BattleFlowFixture {
 protected:
  // Packs a small scene template into a real asset file, so the set-up under test goes through the
  // resource manager as it would with a development folder.
  void SetUp() override {
    BattleFlowFixture::SetUp();
    const auto dir = folder.Path() / "Prefabs" / "Battle";
    std::filesystem::create_directories(dir);
    const auto bytes = Platform::Assets::BundleBuilder().AddTemplate("GameBattle", R"({"name": "GameBattle",
      "children": [{"name": "MapRoot"},
                   {"name": "BattleRoot", "ui": true, "sizeDelta": [720, 1280]},
                   {"name": "BattleBack"},
                   {"name": "BattleCamera", "components": [{"type": "Engine.Camera"}]}]})")
                           .Build();
    std::ofstream out(dir / "GameBattle.asset", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the bytes to disk before the resource manager can look for the file.
    out.close();
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(folder.Path());
    // The built scene is hung under this object, which the test confirms through its parent and
    // child count.
    mainNode = runtime.CreateObject("MainNode");
    UIManagerPort::cameraViewRect = {0.1f, 0, 0.8f, 1};
  }
  void TearDown() override {
    // The set-up makes a second host on the scene's battle root. Its battles are stopped here,
    // while the base TearDown takes care of the fixture's own.
    if (auto* host = BattleMain::Instance(); host != nullptr && host != &this->host)
      for (const auto& control : host->StartedBattles()) control->StopBattle();
    // These static handles point at objects of this fixture's runtime and must be emptied before
    // it goes away.
    BattleMain::MapRoot = BattleMain::Root = BattleMain::Back = nullptr;
    BattleMain::BattleCameraComp = nullptr;
    // The set-up replaced Size with the 720 by 1280 of the template, so it is put back for later
    // tests.
    BattleMain::Size = {1080, 1920};
    UIManagerPort::Reset();
    ResourceManager::TEST_Reset();
    BattleFlowFixture::TearDown();
  }

  CommonLang::testing::TempDir folder;
  Handle<SceneObject> mainNode;
};

TEST_F(BattleHostSceneTest, SetUpBuildsTheSceneOnceAndPutsTheHostOnTheBattleRoot) {
  int32_t poolsMade = 0;
  // The comparison adds 1 only when the pool gets the host's own loader, so a wrong loader shows
  // up as a count of 0.
  BattleMain::CreateBattleEffectPool = [&](AssetLoader& loader) { poolsMade += &loader == &BattleMain::assetLoader(); };
  BattleMain::Initlized();
  // The scene is loaded over several frames; Root being set is the sign that it has arrived.
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(BattleMain::Root); }));
  // A second call must find the scene in place. The single child of MainNode and the single effect
  // pool below show that nothing was built twice.
  BattleMain::Initlized();
  runtime.Step(kFrame);
  BattleMain::CreateBattleEffectPool = nullptr;

  const auto scene = BattleMain::Root->GetTransform().GetParent();
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->GetName(), "GameBattle");
  EXPECT_EQ(scene->GetParent().Get(), &mainNode->GetTransform());
  EXPECT_EQ(mainNode->GetTransform().ChildCount(), 1);
  EXPECT_EQ(BattleMain::MapRoot->GetName(), "MapRoot");
  EXPECT_EQ(BattleMain::Back->GetName(), "BattleBack");
  // Both numbers come from the sizeDelta of BattleRoot in the template, not from the default size.
  EXPECT_EQ(BattleMain::Size.x, 720);
  EXPECT_EQ(BattleMain::Height, 1280);

  const auto comp = BattleMain::Root->GetComponent<BattleMainComp>();
  ASSERT_TRUE(comp);
  EXPECT_EQ(BattleMain::Instance(), &comp->Host());
  EXPECT_EQ(poolsMade, 1);
  ASSERT_TRUE(BattleMain::BattleCameraComp);
  // The camera starts disabled and is switched on only when a shown battle plays.
  EXPECT_FALSE(BattleMain::BattleCameraComp->IsEnabled());
  EXPECT_EQ(BattleMain::BattleCameraComp->GetRect(), UIManagerPort::cameraViewRect);
  EXPECT_EQ(BattlePlay::PoolCount(BattlePlay::BattleSceneType_Normal, ""), 2);
}

}  // namespace
}  // namespace BattleFlowTesting
