// The reward burst rows, the burst callbacks and the pooled drop flights
// on a stepped clock with a real effect pool.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_utils/fun.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "support/ui_reward_world.h"
#include "ui/ports/reward_ports.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

// Columns and rows are both 180 apart and each row is centred on x. With 7, five fill the lowest
// row from -360 to 360 and the other two stand at -90 and 90 above it. The lowest row lies at -90
// times the whole part of count / 5: 0 for 3 or 4, -90 for 5 or 7, -180 for 10.
TEST(RewardBurstRows, RowsOfFiveFromTheLowestUp) {
  struct Case {
    int32_t count;
    std::vector<Vector3> positions;
  };
  const std::vector<Case> cases = {
      {3, {{-180, 0, 0}, {0, 0, 0}, {180, 0, 0}}},
      {7, {{-360, -90, 0}, {-180, -90, 0}, {0, -90, 0}, {180, -90, 0}, {360, -90, 0}, {-90, 90, 0}, {90, 90, 0}}},
      {10, {{-360, -180, 0}, {-180, -180, 0}, {0, -180, 0}, {180, -180, 0}, {360, -180, 0},
            {-360, 0, 0}, {-180, 0, 0}, {0, 0, 0}, {180, 0, 0}, {360, 0, 0}}},
      {4, {{-270, 0, 0}, {-90, 0, 0}, {90, 0, 0}, {270, 0, 0}}},
      {5, {{-360, -90, 0}, {-180, -90, 0}, {0, -90, 0}, {180, -90, 0}, {360, -90, 0}}},  // kept: 90 low
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(UI_FlyReward::BurstPositions(c.count), c.positions);
  }
}

class RewardBurstTest : public ::testing::Test {
 protected:
  // Builds a new list with ids counting up from 100 and amounts from 0, so the first reward has an
  // amount of 0. A count of 0 gives an empty list, not a null one.
  ItemFlyReward::ListRef Rewards(int32_t count) {
    auto list = ItemFlyReward::CreateItemFlyRewardList();
    for (int32_t i = 0; i < count; ++i) {
      auto r = ItemFlyReward::CreateItemFlyReward();
      r->itemCid = 100 + i;
      r->itemNum = i;
      list->Add(r);
    }
    return list;
  }

  UiRewardTesting::RewardWorld rw;
};

TEST_F(RewardBurstTest, SevenBurstsLieInTheirRowsAndOnlyTheLastCallsBackAfterItsTimer) {
  int calls = 0;
  Transform* given = nullptr;
  UI_FlyReward& display = UI_FlyReward::Instance();
  // The callback counts its calls and keeps its argument, so the test can tell one call from one
  // per burst and check which transform was handed over.
  display.ShowEffects([&](Transform* parent) { ++calls, given = parent; }, Rewards(7), true);
  rw.Run(1.0f);
  Transform& parent = *display.effectTrans;
  // Fatal, because the loop below indexes children up to 7. The bare burst takes index 0, so
  // reward i is found at child i + 1.
  ASSERT_EQ(parent.ChildCount(), 8);  // the bare burst and seven
  EXPECT_EQ(parent.GetChild(0)->GetLocalPosition(), (Vector3{0, 0, 0}));
  const std::vector<Vector3> expected = UI_FlyReward::BurstPositions(7);
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(parent.GetChild(i + 1)->GetLocalPosition(), expected[static_cast<size_t>(i)]);
    EXPECT_EQ(parent.GetChild(i + 1)->GetLocalScale().x, 27);
    EXPECT_EQ(parent.GetChild(i + 1)->GetSceneObject().GetLayer(), 5);
  }
  // The first reward's effect has already been switched off after one second, while the callback
  // is still pending.
  EXPECT_FALSE(parent.GetChild(1)->Find("RewardGet_Effect")->GetSceneObject().ActiveSelf());
  EXPECT_EQ(calls, 0);
  // The total is now 1.2 s, so the timer must end between 1.0 s and 1.2 s.
  rw.Run(0.2f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(given, &parent);
  // Two more seconds would expose a second call from one of the other six bursts.
  rw.Run(2);
  EXPECT_EQ(calls, 1);
}

// A caller waiting for the callback must not hang when there is nothing to show. The 1.5 s exceed
// the 1.2 s within which the seven bursts have called back.
TEST_F(RewardBurstTest, AnEmptyListStillCallsBack) {
  int calls = 0;
  UI_FlyReward::Instance().ShowEffects([&](Transform*) { ++calls; }, Rewards(0), false);
  rw.Run(1.5f);
  EXPECT_EQ(calls, 1);
}

class DropFlightTest : public RewardBurstTest {
 protected:
  // The map root and camera must exist before the port is connected to them. The notice level is
  // global, so the old value is saved before it is set to 0. The log listener captures the
  // fixture, which is why TearDown has to unsubscribe it before the fixture goes.
  void SetUp() override {
    mapRoot = rw.world.runtime.CreateObject("MapUIRoot");
    camera = rw.world.runtime.CreateObject("MapCamera")->AddComponent<Platform::Engine::Camera>();
    RewardMapPort::Connect(Platform::Engine::HandleOf(&mapRoot->GetTransform()), camera);
    UIRewardItemFlyEffectComp::InitlizeEffectPath();
    bag = rw.world.runtime.CreateUIObject("Bag", &rw.world.Layer("BottomLayer"));
    savedNotice = Fun::NoticeLv.load();
    Fun::NoticeLv = 0;
    token = Platform::Engine::EngineLog::Subscribe([this](const Platform::Engine::LogEntry& e) { log.push_back(e.text); });
  }
  void TearDown() override {
    Platform::Engine::EngineLog::Unsubscribe(token);
    Fun::NoticeLv = savedNotice;
    RewardMapPort::Disconnect();
  }
  // Each matching line adds 1, since the comparison yields a bool. The two spaces in the searched
  // text are part of the match.
  int TimeoutLines() const {
    int n = 0;
    for (const std::string& line : log) n += line.find("UIRewardItemFlyEffectComp  timeout") != std::string::npos;
    return n;
  }
  // Finished flights stay in the pool as objects, so IsActive tells a running flight from an idle
  // one. The handle is empty when none is running.
  Handle<UIRewardItemFlyEffectComp> Active() const {
    for (const auto& f : rw.world.runtime.FindObjectsOfType<UIRewardItemFlyEffectComp>())
      if (f->IsActive) return f;
    return {};
  }

  Handle<Platform::Engine::SceneObject> mapRoot;
  Handle<Platform::Engine::Camera> camera;
  Handle<Platform::Engine::SceneObject> bag;
  std::vector<std::string> log;
  int64_t token = 0;
  int32_t savedNotice = 0;
};

// An empty target handle ends the flight inside the call: without a single frame stepped, one
// flight is idle and none is active.
TEST_F(DropFlightTest, AFlightWithoutTargetGoesBackToThePoolAtOnce) {
  UIRewardItemFlyEffectComp::PlayUIRewardItemFlyEffectComp(1, {}, 0, 0, 0, false, nullptr);
  EXPECT_EQ(UIRewardItemFlyEffectComp::IdleFlights(), 1u);
  EXPECT_FALSE(Active());
}

TEST_F(DropFlightTest, AFlightOutlivingItsLifeIsStoppedWithTheTimeoutLineEvenWhileItsHitPlays) {
  UIRewardItemFlyEffectComp::PlayUIRewardItemFlyEffectComp(1, Platform::Engine::HandleOf(&bag->GetTransform()), 10,
                                                           20, 0, false, nullptr);
  Handle<UIRewardItemFlyEffectComp> flight = Active();
  ASSERT_TRUE(flight);
  EXPECT_TRUE(flight->flyEffectComp);
  EXPECT_EQ(flight->GetTransform().GetPosition(), (Vector3{10, 20, 0}));
  // The two runs bracket the end of the flight's life: still active at 2.3 s, stopped by 2.7 s.
  // The 4 s hit effect would last longer than either, so its end cannot be what stops the flight.
  rw.Run(2.3f);
  EXPECT_TRUE(flight->IsActive);
  EXPECT_TRUE(flight->bongEffectComp);  // arrived; the 4 s hit still plays
  EXPECT_EQ(TimeoutLines(), 0);
  rw.Run(0.4f);
  EXPECT_FALSE(flight->IsActive);
  EXPECT_EQ(TimeoutLines(), 1);
  EXPECT_EQ(UIRewardItemFlyEffectComp::IdleFlights(), 1u);
  // Both effects went back to their pools along with the flight, one idle for each value of the
  // flag.
  EXPECT_EQ(UIRewardItemFlyEffectComp::IdleEffects(true, 1), 1u);
  EXPECT_EQ(UIRewardItemFlyEffectComp::IdleEffects(false, 1), 1u);
  // A returned flight hangs under the map root again, so it does not depend on the bag it flew to.
  EXPECT_EQ(flight->GetTransform().GetParent().Get(), &mapRoot->GetTransform());
}

TEST_F(DropFlightTest, TheScriptCheckWaitsForTheFrameAfterTheWaitAndLeavesWithTheFlight) {
  int asked = 0;
  // The check counts how often it is asked and answers true the first time, so a single question
  // is enough to end the flight.
  UIRewardItemFlyEffectComp::PlayUIRewardItemFlyEffectCompLua(1, Platform::Engine::HandleOf(&bag->GetTransform()), 0,
                                                              0, 0, false, [&] { return ++asked > 0; });
  Handle<UIRewardItemFlyEffectComp> flight = Active();
  ASSERT_TRUE(flight);
  rw.world.Step(2);  // the 0.05 s wait ends in the second frame
  EXPECT_EQ(asked, 0);
  EXPECT_NE(flight->beiSaiErTask, nullptr);
  rw.world.Step();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(flight->IsActive);
  EXPECT_EQ(UIRewardItemFlyEffectComp::IdleFlights(), 1u);

  // The same pooled flight, now for the map: the script's check is gone.
  UIRewardItemFlyEffectComp::PlayUIRewardItemFlyEffectComp(1, Platform::Engine::HandleOf(&bag->GetTransform()), 0, 0,
                                                           0, false, nullptr);
  // The same pointer shows that the idle flight was reused. That makes the next checks meaningful,
  // because a new flight could not have kept the old script check.
  EXPECT_EQ(Active().Get(), flight.Get());
  // Four frames are one more than the first flight needed to ask its check. The count staying at 1
  // shows that the check was dropped when the flight went back to the pool.
  rw.world.Step(4);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(flight->IsActive);
}

}  // namespace
