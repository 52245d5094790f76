#pragma once

// Registers the render unit components (MapRenderUnit, NormalRenderUnit),
// the unit object template "Prefabs/Battle/MapRenderUnit" and the battle
// host's feature background maker.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterRenderUnitComponents(Platform::Engine::ComponentRegistry& registry);
