#pragma once

// A UI fixture world for the reward displays: the reward components
// registered, the effect pool shared, the reward templates of
// testdata/ui/rewards served (icon, overlay, burst and drop effects) and
// the constants of testdata/ui/rewards/constants.json installed.

#include <nlohmann/json.hpp>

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
#include "ui/testing/ui_fixture_world.h"

namespace UiRewardTesting {

inline CommonLang::Ref<CommonLang::List<CommonLang::Ref<IdNumStruct>>> RewardRows(const nlohmann::json& rows) {
  auto list = CommonLang::New<CommonLang::List<CommonLang::Ref<IdNumStruct>>>();
  for (const auto& row : rows) {
    auto r = CommonLang::New<IdNumStruct>();
    r->ID = row[0].get<int32_t>();
    r->Str = CommonLang::Str(row[1].get<std::string>());
    list->Add(r);
  }
  return list;
}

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
    const std::filesystem::path data = std::filesystem::path(TOLVANE_TESTDATA) / "ui/rewards";
    world.ServeTemplate(RewardItemHelper::kTemplatePath, UiTesting::ReadFixture(data / "Item_RewardFlyAnimation.json"));
    world.ServeTemplate(UI_FlyReward::kOverlayPath, UiTesting::ReadFixture(data / "UI_FlyReward.json"));
    world.ServeTemplate("Prefabs/Effect/Level_Burst/Level_Burst", UiTesting::ReadFixture(data / "Level_Burst.json"));
    for (const char* drop : {"Drop_Fly_1", "Drop_Hit_1"})
      world.ServeTemplate(std::string("Prefabs/Effect/Drop/") + drop,
                          UiTesting::ReadFixture(data / (std::string(drop) + ".json")));
    world.runtime.CreateObject("ResMain")->AddComponent<GameUsedResComp>()->SetResourceType(
        Resource::ResourceType::Editor);
    pool = ClientEffectResPool::CreateEffectResPool(*world.runtime.CreateObject("EffectPool")).Get();
    pool->SetResPath("Prefabs/Effect/");
    ClientEffectResPool::SetShared(pool);
    RewardParticleHelper::SetAssetLoader(std::make_shared<AssetLoader>());

    const nlohmann::json c = nlohmann::json::parse(UiTesting::ReadFixture(data / "constants.json"));
    savedConstant = ConfigMain::constant;
    auto constant = CommonLang::New<ConstantConfig>();
    constant->RewardToBagScaleTime = c["RewardToBagScaleTime"];
    constant->RewardToBagStartScale = c["RewardToBagStartScale"];
    constant->RewardToBagTime = c["RewardToBagTime"];
    constant->RewardToBagEndScale = c["RewardToBagEndScale"];
    constant->DropFlyToBagQualityEff = RewardRows(c["DropFlyToBagQualityEff"]);
    constant->DropFlyToBagQualityHitEff = RewardRows(c["DropFlyToBagQualityHitEff"]);
    ConfigMain::constant = constant;
    world.Step();
  }
  ~RewardWorld() {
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
    for (float t = 0; t < seconds; t += UiTesting::kFrame) world.Step();
  }
  Platform::Engine::Transform& Top() { return world.Layer("TopLayer"); }

  UiTesting::UiFixtureWorld world;
  ClientEffectResPool* pool = nullptr;

 private:
  std::shared_ptr<ConstantConfig> savedConstant;
};

}  // namespace UiRewardTesting
