/*
 * Builds a UI world for reward tests and undoes its process-wide effects afterwards. The
 * constructor registers the component types, resets the static reward state, installs fixtures and
 * constants, then steps once; tests advance time through Run and reach the top layer through Top.
 * The destructor puts the saved constants back and clears the same statics, so two such worlds
 * must not overlap in time.
 */
#pragma once

// A UI fixture world for the reward displays: the reward components
// registered, the effect pool shared, the reward templates of
// testdata/ui/rewards served (icon, overlay, burst and drop effects) and
// the constants of testdata/ui/rewards/constants.json installed.

#include <filesystem>
#include <memory>
#include <string>

#include "tolvane_paths.h"

#include "anim/effects/anim_effect_components.h"
#include "anim/effects/client_effect_res_pool.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"
#include "ui/rewards/reward_item_helper.h"
#include "ui/rewards/reward_particle_helper.h"
#include "ui/rewards/rewards_registration.h"
#include "ui/rewards/ui_fly_reward.h"
#include "ui/rewards/ui_reward_item_fly_effect_comp.h"
#include "ui/testing/reward_fixtures.h"
#include "ui/testing/ui_fixture_world.h"

namespace UiRewardTesting {

class RewardWorld {
 public:
  RewardWorld() {
    RegisterAnimEffectComponents(world.runtime.Registry());
    GameUsedResComp::RegisterType(world.runtime.Registry());
    RegisterUiRewardsComponents(world.runtime.Registry());
    GameUsedResComp::ResetForTests();
    ClientEffectResPool::ClearReadyPool();
    UI_FlyReward::TEST_Reset();
    UIRewardItemFlyEffectComp::TEST_Reset();
    pool = UiTesting::InstallRewardFixtures(world);
    // Saved before the replacement, so that the destructor can give back what was installed before
    // this world.
    savedConstant = ConfigMain::constant;
    ConfigMain::constant = UiTesting::RewardFixtureConstants();
    world.Step();
  }
  ~RewardWorld() {
    // The statics are cleared while `world` still exists, as members are destroyed only after this
    // body.
    ConfigMain::constant = savedConstant;
    RewardParticleHelper::SetAssetLoader(nullptr);
    UI_FlyReward::TEST_Reset();
    UIRewardItemFlyEffectComp::TEST_Reset();
    ClientEffectResPool::ClearReadyPool();
    ClientEffectResPool::SetShared(nullptr);
    GameUsedResComp::ResetForTests();
  }
  RewardWorld(const RewardWorld&) = delete;
  RewardWorld& operator=(const RewardWorld&) = delete;

  void Run(float seconds) {
    // A part of a frame still runs a whole one; zero or less runs none.
    for (float t = 0; t < seconds; t += UiTesting::kFrame) world.Step();
  }
  Platform::Engine::Transform& Top() { return world.Layer("TopLayer"); }

  UiTesting::UiFixtureWorld world;
  ClientEffectResPool* pool = nullptr;

 private:
  std::shared_ptr<ConstantConfig> savedConstant;
};

}  // namespace UiRewardTesting
