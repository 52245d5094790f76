#pragma once

// The battle view host's engine components and the view template
// "Prefabs/Battle/MapBattleObject" (children Scene, Mark, Units, Effects,
// uiRoot and FlyTextLayer), and the factory that makes the battle host
// build these views.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterViewHostComponents(Platform::Engine::ComponentRegistry& registry);

// Sets BattleMain::CreateBattleObject: scene type 1 gives a
// NormalBattleObject and scene type 2 a MapBattleObject on a copy of the
// view template under BattleMain::Back; other types give null.
void InstallBattleViews();
