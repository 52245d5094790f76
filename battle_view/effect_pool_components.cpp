/*
 * Registers the effect pool and its instance marker as engine components and points BattleMain's
 * hook at the pool, so the host needn't name the class.
 */
#include "battle_view/effect_pool_components.h"

#include "battle_flow/battle_main.h"
#include "battle_view/client_battle_effect_pool.h"
#include "platform/engine/component_registry.h"

void RegisterEffectPoolComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<ClientBattleEffectPool>();
  registry.RegisterOnce<ClientBattleEffectResComp>();
  BattleMain::CreateBattleEffectPool = [](AssetLoader& assetLoader) {
    ClientBattleEffectPool::CreateBattleEffectPool(assetLoader);
  };
}
