#pragma once

// Registers the render spell components (MapRenderSpell,
// NormalRenderSpell) and chains the formation spells' pool warm-up onto
// the battle host's PreloadViews.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterRenderSpellComponents(Platform::Engine::ComponentRegistry& registry);
