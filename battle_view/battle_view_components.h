#pragma once

// Everything a shown battle is drawn with, registered once per runtime:
// the battle host's scene template "Prefabs/Battle/GameBattle" (MapRoot,
// BattleRoot as a 1080 x 1920 canvas, BattleBack, BattleCamera), the view
// host with its view template, the render units with the unit template,
// the bars, buff icons and fly words, the battle sound and the feature
// panels, and the battle screens. InstallBattleViews (view_host_components.h)
// then makes the battle host build these views.
//
// REQUIRES: the frame's script components are registered (UIBase,
// LuaScript).

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterBattleViewComponents(Platform::Engine::ComponentRegistry& registry);
