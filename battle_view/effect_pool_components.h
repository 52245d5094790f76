#pragma once

// Registers the battle effect pool's components (ClientBattleEffectPool,
// ClientBattleEffectResComp) and installs the battle host's pool maker
// (BattleMain::CreateBattleEffectPool).

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterEffectPoolComponents(Platform::Engine::ComponentRegistry& registry);
