#pragma once

// The battle screens' components and the code templates of their forms:
// "Prefabs/UI/Battle/UI_BattleMain", "Prefabs/UI/Battle/UI_BattleResult",
// "Prefabs/UI/Battle/Item_BattleUnit",
// "Prefabs/UI/Battle/BattleEmbattleRenderer" and "Prefabs/UI/CutscenesUI".

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterBattleScreenComponents(Platform::Engine::ComponentRegistry& registry);
