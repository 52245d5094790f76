#include "battle_view/view_host_components.h"

#include <memory>
#include <string>

#include "battle_flow/battle_main.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/feature_card_effect.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/render_base.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

void RegisterViewHostComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<RenderBase>();
  registry.RegisterOnce<BaseBattleObject>();
  registry.RegisterOnce<NormalBattleObject>();
  registry.RegisterOnce<BattleEffectObject>();
  registry.RegisterOnce<BoneEffectObject>();
  registry.RegisterOnce<FeatureCardEffect>();
}

void InstallBattleViews() {
  BattleMain::CreateBattleObject = [](int32_t) -> std::shared_ptr<IBattleView> { return nullptr; };
}
