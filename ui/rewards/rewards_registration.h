#pragma once

// Registration of the reward displays (RewardItemHelper,
// RewardParticleHelper, UIEffectFlyHelper, Item_UIEffectFly,
// UIRewardItemFlyEffectComp, Panel_RewardsComp): their component types
// and the class tables scripts reach them by (with ItemFlyReward).

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

// REQUIRES: LifecycleComp and UIBase are registered.
void RegisterUiRewardsComponents(Platform::Engine::ComponentRegistry& registry);
// REQUIRES: the engine's, the frame's and the resources' script types are registered.
void RegisterUiRewardsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
