// The tutorial host on a stepped clock: its black mask, the script's
// ticks and UI functions, the loading face of a local home map, the
// one-shot local answers and the end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "protocol/gamepb/home_state.pb.h"
#include "ui/guide/guide_all_map.h"
#include "ui/ports/guide_ports.h"
#include "ui/tests/support/ui_guide_world.h"

namespace {

using Platform::Engine::Handle;

// A home map whose load ends when the test says so; notes its steps.
class GuideTestHomeMap final : public IGuideHomeMap {
 public:
  // Keeps the callback instead of running it, so the load stays open across as many LoadUpdate
  // calls as a test wants, until Finish runs it.
  void LocalShow(int32_t cameraPos, Action loaded) override {
    calls.push_back("show " + std::to_string(cameraPos));
    mLoaded = std::move(loaded);
  }
  void PreUpdate(int64_t) override { ++ticks; }
  // Does nothing before LocalShow has handed over a callback. The callback is kept afterwards, so
  // a second Finish would run it again.
  void Finish() {
    if (mLoaded) mLoaded();
  }
  std::vector<std::string> calls;
  int ticks = 0;

 private:
  Action mLoaded;
};

class GuideTestMapPort final : public IGuideMapPort {
 public:
  std::shared_ptr<IGuideHomeMap> NewLocalHomeMap() override { return map; }
  void SetStartGuide(bool started) override { calls.push_back(started ? "guide on" : "guide off"); }
  void ClearMapBasicLayer() override { calls.push_back("no basic layer"); }
  std::shared_ptr<GuideTestHomeMap> map = std::make_shared<GuideTestHomeMap>();
  std::vector<std::string> calls;
};

class GuideTestHomeData final : public IGuideHomeDataPort {
 public:
  bool HasHomeData() const override { return true; }
  void SetLocalHooks(GuideHomeLocalHooks h) override { hooks = std::move(h); }
  void SetHomelandLv(int32_t level) override { calls.push_back("level " + std::to_string(level)); }
  void DropHomeData() override { calls.push_back("drop"); }
  GuideHomeLocalHooks hooks;
  std::vector<std::string> calls;
};

class GuideHostTest : public ::testing::Test {
 protected:
  // Both ports go in before the host node is created, so the host finds them from its first call
  // on. The script's counters are cleared first too, which makes each count belong to one test.
  void SetUp() override {
    GuideMapPort::Install(mapPort);
    GuideHomeDataPort::Install(homeData);
    w.Run("GuideCounts = nil");
    host = GuideAllMap::CreatePlayerGuideNode();
    ASSERT_TRUE(host);
  }
  void TearDown() override {
    GuideMapPort::Reset();
    GuideHomeDataPort::Reset();
  }
  // Reads a counter out of the script's GuideCounts table as text. std::stoi throws on text that
  // is not a number, so ask for a counter only once the script has set it.
  int Count(const char* name) { return std::stoi(w.Eval(std::string("GuideCounts.") + name)); }
  // Dereferences the mask handle, so the host and its mask must still be alive when this is
  // called.
  Platform::Engine::Image& Mask() { return *host->guideMaskImg; }

  std::shared_ptr<GuideTestMapPort> mapPort = std::make_shared<GuideTestMapPort>();
  std::shared_ptr<GuideTestHomeData> homeData = std::make_shared<GuideTestHomeData>();
  UiTestSupport::UiGuideWorld w;
  // Members go in reverse order, after TearDown: this handle first, then the world, then the two
  // ports. The world is therefore torn down with the ports already reset but their objects still
  // alive.
  Handle<GuideAllMap> host;
};

TEST_F(GuideHostTest, CreationBlackensTheScreenAndHidingRevealsItOverHalfASecond) {
  EXPECT_EQ(host->GetName(), "Guide");
  EXPECT_EQ(GuideAllMap::Instance.Get(), host.Get());
  EXPECT_TRUE(GuideAllMap::IsActive);
  EXPECT_EQ(Mask().GetSceneObject().GetName(), "GuideMask");
  EXPECT_EQ(Mask().GetTransform().GetParent().Get(), w.world.manager->CGLayer().Get());
  EXPECT_TRUE(Mask().IsEnabled());
  EXPECT_FLOAT_EQ(Mask().GetColor().a, 1);

  host->HideGuideMask(500);
  // Half of the 500 ms fade: the image must still be enabled and its alpha strictly between the
  // two ends.
  w.StepSeconds(0.25f);
  EXPECT_TRUE(Mask().IsEnabled());
  EXPECT_GT(Mask().GetColor().a, 0);
  EXPECT_LT(Mask().GetColor().a, 1);
  // 0.55 s in all, past the end of the fade. The image is then switched off as well as
  // transparent.
  w.StepSeconds(0.3f);
  EXPECT_FALSE(Mask().IsEnabled());
  EXPECT_FLOAT_EQ(Mask().GetColor().a, 0);

  host->HideGuideMask(500);  // disabled: nothing
  // An empty callback is accepted. The show must also bring back both things the fade took away,
  // the enabled flag and the full alpha.
  host->ShowGuideMask(0, nullptr);
  w.Step();
  EXPECT_TRUE(Mask().IsEnabled());
  EXPECT_FLOAT_EQ(Mask().GetColor().a, 1);
}

TEST_F(GuideHostTest, AZeroLengthShowRunsItsCallbackOnTheNextStep) {
  int shown = 0;
  host->ShowGuideMask(0, [&] { ++shown; });
  // Even with no time to wait the callback is not run inside ShowGuideMask, so a caller can finish
  // its own setup first.
  EXPECT_EQ(shown, 0);
  w.Step();
  EXPECT_EQ(shown, 1);
}

TEST_F(GuideHostTest, TheLogicTickCallsOnUpdateEveryTenthOfASecond) {
  w.Step();  // the host's first frame starts the ticks
  const int first = Count("OnUpdate");
  EXPECT_EQ(first, 1);
  // 32 frames of 1/32 s. 0.1 s is 3.2 frames, rounded up to 4, so 32 / 4 gives 8 calls and not 10.
  w.StepSeconds(1.0f);
  // A 0.1 s wait spans four 1/32 s frames.
  EXPECT_EQ(Count("OnUpdate") - first, 8);
  host->ShowAllUI();
  host->HideAllUI();
  // The repeated hide is passed on to the script as well: the host does not filter out calls that
  // change nothing.
  host->HideAllUI();
  EXPECT_EQ(Count("ShowAllUI"), 1);
  EXPECT_EQ(Count("HideAllUI"), 2);
}

TEST_F(GuideHostTest, DisposeStopsTheTicksAndClosesTheScriptUIEachTime) {
  w.Step();
  host->Dispose();
  EXPECT_FALSE(GuideAllMap::IsActive);
  EXPECT_FALSE(host->run);
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey(GuideAllMap::kLogicKey));
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey(GuideAllMap::kViewKey));
  const int updates = Count("OnUpdate");
  w.StepSeconds(0.5f);
  EXPECT_EQ(Count("OnUpdate"), updates);
  // Ending the guide after a Dispose goes through the closing steps again, hence two CloseAllUI
  // calls and two drops. Script and home data must both put up with the repeat.
  host->AllGuideFinished();
  EXPECT_EQ(Count("CloseAllUI"), 2);
  EXPECT_EQ(homeData->calls, (std::vector<std::string>{"drop", "drop"}));

  // The object and the mask stay until the host is destroyed.
  ASSERT_TRUE(host->guideMaskImg);
  // Taken while the host is alive, because the mask can't be reached through the host once that is
  // destroyed. Both handles must then test false.
  const auto mask = Platform::Engine::HandleOf(&host->guideMaskImg->GetSceneObject());
  GuideAllMap::DestroyGuideAllUI();
  w.Step();
  EXPECT_FALSE(host);
  EXPECT_FALSE(mask);
  GuideAllMap::DestroyGuideAllUI();  // no live host: nothing
}

TEST_F(GuideHostTest, OuterMapDisposesAndEndsAFrameLater) {
  w.Step();
  // No step follows, so the checks below see what the coroutine does as soon as it is started: the
  // guide is already inactive and the script UI closed.
  CoroutineMgr::Instance()->StarCor("outer", host->OuterMap());
  EXPECT_FALSE(GuideAllMap::IsActive);
  EXPECT_EQ(Count("CloseAllUI"), 1);
}

TEST_F(GuideHostTest, WithoutAMapToLoadTheTaskFinishesAtOnce) {
  // ShowGuideHomeMap was not called, so there is nothing to wait for and a single LoadUpdate takes
  // the task to 100 and finished. The test's map must stay untouched.
  const std::shared_ptr<ILoadingTask> task = host->AsLoadingTask();
  EXPECT_FALSE(task->IsFinished());
  task->LoadUpdate();
  EXPECT_TRUE(task->IsFinished());
  EXPECT_EQ(task->Progress(), 100);
  // The description is an empty text and not a null one; the two are different values of the
  // string type.
  EXPECT_FALSE(task->LoadDesc().IsNull());
  EXPECT_EQ(task->LoadDesc().str(), "");
  EXPECT_TRUE(mapPort->map->calls.empty());
}

TEST_F(GuideHostTest, ALocalHomeMapClimbsTo80ThenReports100ForTwelveStepsAndFinishes) {
  int actions = 0;
  host->ShowGuideHomeMap(77, {1, 2}, [&](const GuideAllMap::HomeMapPtr& map) {
    EXPECT_EQ(map.get(), mapPort->map.get());
    ++actions;
  }, 1.5f);
  std::vector<int32_t> progress;
  // The first step reports 45 and the 36th reports 80, which fits one point a step (45 + 35). The
  // last four steps check that it holds at 80 while the load is open.
  for (int i = 0; i < 40; ++i) {
    host->LoadUpdate();
    progress.push_back(host->Progress());
  }
  EXPECT_EQ(progress.front(), 45);
  EXPECT_EQ(progress[35], 80);
  EXPECT_EQ(progress.back(), 80);
  // Forty updates asked the map to show just once.
  EXPECT_EQ(mapPort->map->calls, (std::vector<std::string>{"show 77"}));
  EXPECT_EQ(homeData->calls, (std::vector<std::string>{"level 1"}));

  mapPort->map->Finish();
  for (int i = 0; i < 12; ++i) {
    host->LoadUpdate();
    EXPECT_EQ(host->Progress(), 100) << i;
    EXPECT_FALSE(host->IsFinished()) << i;
  }
  EXPECT_EQ(host->waitCount, 10);
  // The load has ended, but the map does not count as current until the task finishes.
  EXPECT_FALSE(host->CurrentMapType().has_value());
  // The thirteenth step after the load finishes the task. By then the action has run once, the map
  // kind is set and the guide is switched on.
  host->LoadUpdate();
  EXPECT_TRUE(host->IsFinished());
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(host->CurrentMapType(), MapTypeEnum::PlayerHome);
  EXPECT_EQ(mapPort->calls, (std::vector<std::string>{"guide on"}));

  // The shown map gets the logic tick; hiding it leaves no map kind.
  w.StepSeconds(0.5f);
  EXPECT_GT(mapPort->map->ticks, 0);
  host->HideCurrentGuideMap();
  EXPECT_FALSE(host->CurrentMapType().has_value());
  // The order matters here: the basic layer is cleared before the guide is switched off.
  EXPECT_EQ(mapPort->calls, (std::vector<std::string>{"guide on", "no basic layer", "guide off"}));
}

TEST_F(GuideHostTest, EachRegisteredAnswerServesOneRequest) {
  host->ShowGuideHomeMap(1, {}, nullptr, 1);
  host->LoadUpdate();  // the load points the home data's hooks at the host
  const GuideHomeLocalHooks& hooks = homeData->hooks;
  ASSERT_TRUE(hooks.OnLocalGetProductTime);

  host->RegistLocalGetProductTimeListener([] { return 7; });
  // The first request uses the listener up; the second finds none and gets -1.
  EXPECT_EQ(hooks.OnLocalGetProductTime(), 7);
  EXPECT_EQ(hooks.OnLocalGetProductTime(), -1);

  auto building = std::make_shared<gamepb::HomeBuilding>();
  std::vector<int32_t> asked;
  host->RegistLocalSetProductListener([&](int32_t cid) {
    asked.push_back(cid);
    return building;
  });
  EXPECT_EQ(hooks.OnLocalSetProduct(12), building);
  // The request for 13 gets null without reaching the used listener, which is why asked holds 12
  // alone.
  EXPECT_EQ(hooks.OnLocalSetProduct(13), nullptr);
  EXPECT_EQ(asked, (std::vector<int32_t>{12}));

  auto reward = std::make_shared<gamepb::HomeBuildingRewardInfo>();
  host->RegistLocalBuildingSpeedUpListener([&](int64_t, int32_t, int32_t, bool) {
    return GuideAllMap::RewardInfoList{reward, reward};
  });
  EXPECT_EQ(hooks.OnLocalBuildingSpeedUp(1, 2, 3, true).size(), 2u);
  EXPECT_TRUE(hooks.OnLocalBuildingSpeedUp(1, 2, 3, true).empty());
  // Nothing was registered for these two, so they answer null from the start, as a used-up
  // listener does.
  EXPECT_EQ(hooks.OnLocalCollectReward(5), nullptr);
  EXPECT_EQ(hooks.OnLocalWorkerDispatch(1, 2, 3, 4), nullptr);
}

TEST_F(GuideHostTest, ScriptsDriveTheHost) {
  // Seen collects one word per step: active, the answer 30, then -1 because the listener is spent,
  // finished, 100, and inactive after Dispose. IsFinished and Progress are read as fields here,
  // although they are methods in C++.
  w.Run(R"(
    local G = Game.Guide.GuideAllMap
    Seen = tostring(G.IsActive)
    G.Instance:RegistLocalGetProductTimeListener(function() return 30 end)
    Seen = Seen .. " " .. G.Instance:OnHomeMapLocalGetProductTime() .. " " .. G.Instance:OnHomeMapLocalGetProductTime()
    G.Instance:HideGuideMask(0)
    G.Instance.waitCount = 4
    G.Instance:LoadUpdate()
    Seen = Seen .. " " .. tostring(G.Instance.IsFinished) .. " " .. G.Instance.Progress
    G.Instance:Dispose()
    Seen = Seen .. " " .. tostring(G.IsActive)
  )");
  EXPECT_EQ(w.Eval("Seen"), "true 30 -1 true 100 false");
  // The script's write reached the C++ field, and an update with no map to load left it alone.
  EXPECT_EQ(host->waitCount, 4);
  EXPECT_EQ(Count("CloseAllUI"), 1);
  w.Step();
  EXPECT_FALSE(Mask().IsEnabled());
}

}  // namespace
