#pragma once

// The unit views' test world: the home test engine with the unit view
// components, an 8 x 12 land home, a recording host standing for the home
// map view, skeletal animations built in code and a random that hands out
// queued values and records each draw.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/anim_components.h"
#include "anim/skeleton/unit_animation.h"
#include "base/math/random.h"
#include "home/home_map_block_comp.h"
#include "home/testing/home_fixtures.h"
#include "home/view/home_base_unit_obj.h"
#include "home/view/home_work_unit_obj.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace WuvTesting {

inline constexpr float kFrame = HomeTesting::HomeTestWorld::kFrame;

inline constexpr const char* kSkeletonText =
    R"({"skeleton": {"name": "worker"}, "bones": [{"name": "root"}, {"name": "head", "parent": "root"}],)"
    R"( "skins": [{"name": "default", "attachments": ["body"]}],)"
    R"( "animations": [{"name": "Idle", "duration": 1, "timelines": []},)"
    R"( {"name": "Move", "duration": 1, "timelines": []},)"
    R"( {"name": "Work", "duration": 1, "timelines": []}]})";

// The home map view as the unit views see it.
class WuvHost final : public IHomeUnitHost, public IHomeWorkerHost {
 public:
  HomeMapBlockComp* HomeBlockComp() const override { return block; }
  bool IsForeground() const override { return foreground; }
  bool IsLocalHome() const override { return localHome; }
  int64_t SelectedBuildingUid() const override { return selected; }
  void OnVisibleRewardEvtBubbleUI(bool isVisible, const std::shared_ptr<RewardEvtOrder>& /*order*/,
                                  HomeWorkUnitObj* view) override {
    rewardBubbles.emplace_back(isVisible, view != nullptr);
  }
  void OnVisibleWorkerMoodBubble(int64_t /*workerId*/, bool visible, HomeWorkUnitObj* /*view*/,
                                 const std::string& /*resName*/) override {
    moodBubbles.push_back(visible);
  }

  HomeMapBlockComp* block = nullptr;
  bool foreground = true;
  bool localHome = false;
  int64_t selected = 0;
  std::vector<std::pair<bool, bool>> rewardBubbles;  // (visible, with a view)
  std::vector<bool> moodBubbles;
};

// Hands out queued values for ranged draws and records each (min, max).
class QueuedRandom final : public CommonLang::Random {
 public:
  int32_t Next(int32_t minValue, int32_t maxValue) override {
    draws.emplace_back(minValue, maxValue);
    EXPECT_FALSE(values.empty()) << "unexpected draw " << minValue << ".." << maxValue;
    if (values.empty()) return minValue;
    const int32_t v = values.front();
    values.pop_front();
    return v;
  }
  std::deque<int32_t> values;
  std::vector<std::pair<int32_t, int32_t>> draws;
};

// A unit view that counts its owner calls.
class CountingUnitObj final : public HomeBaseUnitObj {
 public:
  void StopMove() override { ++stops; }
  void MoveComplete() override { ++completes; }
  int32_t stops = 0;
  int32_t completes = 0;
};

class WuvTest : public ::testing::Test {
 protected:
  WuvTest() {
    if (world.engine.Registry().Find("SkeletonAnimation") == nullptr)
      Platform::Skeleton::RegisterSkeletonComponents(world.engine.Registry());
    RegisterAnimComponents(world.engine.Registry());
    RegisterHomeUnitViewComponents(world.engine.Registry());
    world.engine.Registry().Register<CountingUnitObj, HomeBaseUnitObj>("CountingUnitObj", "Tests.CountingUnitObj");
    host.block = home->HomeBlockComp();
  }
  // The views call the host while they go: take them down while it lives.
  ~WuvTest() override {
    for (const auto& root : world.engine.RootObjects()) world.engine.DestroyImmediate(root.Get());
  }

  // Logic cell (col, row) of the home's logic grid.
  static int32_t Logic(int32_t col, int32_t row) { return HomeMapBlockComp::LogicIndex(col, row); }

  // A skeletal animation on a new object of its own.
  std::shared_ptr<UnitAnimation> MakeAnimation(const std::string& resName = "Worker_01") {
    auto material = std::make_shared<Platform::Engine::Material>(nullptr, "mat_" + resName);
    auto atlas = std::make_shared<Platform::Skeleton::Atlas>(
        "body", std::vector<std::shared_ptr<Platform::Assets::Texture>>{}, material);
    auto skeleton = Platform::Skeleton::SkeletonAnimation::NewSkeletonAnimationGameObject(
        world.engine, Platform::Skeleton::SkeletonDataAsset::CreateRuntimeInstance(kSkeletonText, {atlas}, false, 1));
    auto animation = std::make_shared<UnitAnimation>();
    animation->SetSkeletonAnimation(skeleton);
    animation->ResName = resName;
    return animation;
  }

  // Steps the engine; `perFrame` runs after each frame.
  template <class F>
  void Frames(int32_t count, F perFrame) {
    for (int32_t i = 0; i < count; ++i) {
      world.Step();
      perFrame();
    }
  }

  HomeTesting::HomeTestWorld world;
  std::unique_ptr<HomeTesting::RecordingHome> home =
      HomeTesting::MakeAsciiHome(std::vector<std::string>(8, std::string(12, '.')));
  WuvHost host;
};

}  // namespace WuvTesting
