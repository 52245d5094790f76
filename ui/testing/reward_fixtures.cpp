/*
 * Sets up what reward tests need: InstallRewardFixtures serves the prefab templates to the world
 * and installs the shared effect pool and particle loader, while RewardFixtureConstants builds the
 * matching constants from JSON. The two are independent, and a test has to hand the constants to
 * the config itself.
 */
#include "ui/testing/reward_fixtures.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "anim/effects/client_effect_res_pool.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"
#include "tolvane_paths.h"
#include "ui/rewards/reward_item_helper.h"
#include "ui/rewards/reward_particle_helper.h"
#include "ui/rewards/ui_fly_reward.h"
#include "ui/testing/ui_fixture_world.h"

namespace UiTesting {

namespace {

std::filesystem::path RewardFixturesFolder() { return std::filesystem::path(TOLVANE_TESTDATA) / "ui/rewards"; }

// Each row is a JSON array of an id and a string, so [1, "abc"] becomes ID 1 with Str "abc". The
// order is kept, and a value of the wrong type throws.
CommonLang::Ref<CommonLang::List<CommonLang::Ref<IdNumStruct>>> RewardFixtureRows(const nlohmann::json& rows) {
  auto list = CommonLang::New<CommonLang::List<CommonLang::Ref<IdNumStruct>>>();
  for (const auto& row : rows) {
    auto r = CommonLang::New<IdNumStruct>();
    r->ID = row[0].get<int32_t>();
    r->Str = CommonLang::Str(row[1].get<std::string>());
    list->Add(r);
  }
  return list;
}

}  // namespace

// The templates are written into the world's own folder under the paths the reward code loads. The
// returned pool is a component of the world's "EffectPool" object, so the caller does not own it
// and must not use it after the world is gone.
ClientEffectResPool* InstallRewardFixtures(UiFixtureWorld& world) {
  const std::filesystem::path data = RewardFixturesFolder();
  world.ServeTemplate(RewardItemHelper::kTemplatePath, ReadFixture(data / "Item_RewardFlyAnimation.json"));
  world.ServeTemplate(UI_FlyReward::kOverlayPath, ReadFixture(data / "UI_FlyReward.json"));
  world.ServeTemplate("Prefabs/Effect/Level_Burst/Level_Burst", ReadFixture(data / "Level_Burst.json"));
  for (const char* drop : {"Drop_Fly_1", "Drop_Hit_1"})
    world.ServeTemplate(std::string("Prefabs/Effect/Drop/") + drop,
                        ReadFixture(data / (std::string(drop) + ".json")));
  // Sets the resource type to Editor on the component before the effect pool is made.
  world.runtime.CreateObject("ResMain")->AddComponent<GameUsedResComp>()->SetResourceType(
      Resource::ResourceType::Editor);
  ClientEffectResPool* pool = ClientEffectResPool::CreateEffectResPool(*world.runtime.CreateObject("EffectPool")).Get();
  pool->SetResPath("Prefabs/Effect/");
  // Flights reach the pool through ClientEffectResPool::Shared; without this they would find no
  // new effects.
  ClientEffectResPool::SetShared(pool);
  RewardParticleHelper::SetAssetLoader(std::make_shared<AssetLoader>());
  return pool;
}

CommonLang::Ref<ConstantConfig> RewardFixtureConstants() {
  // A missing file reads as empty text, which makes parse throw. The object is const, so the keys
  // read below must all be present: const operator[] adds no default.
  const nlohmann::json c = nlohmann::json::parse(ReadFixture(RewardFixturesFolder() / "constants.json"));
  auto constant = CommonLang::New<ConstantConfig>();
  constant->RewardToBagScaleTime = c["RewardToBagScaleTime"];
  constant->RewardToBagStartScale = c["RewardToBagStartScale"];
  constant->RewardToBagTime = c["RewardToBagTime"];
  constant->RewardToBagEndScale = c["RewardToBagEndScale"];
  constant->DropFlyToBagQualityEff = RewardFixtureRows(c["DropFlyToBagQualityEff"]);
  constant->DropFlyToBagQualityHitEff = RewardFixtureRows(c["DropFlyToBagQualityHitEff"]);
  return constant;
}

}  // namespace UiTesting
