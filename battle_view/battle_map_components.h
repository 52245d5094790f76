#pragma once

// The battle map's components: the map view, the map scene, the surface
// layer and its cells and sorting objects, and the code templates they
// load.

namespace Platform::Engine {
class ComponentRegistry;
}

// Registers them once (safe to call again) and sets the templates.
void RegisterBattleMapComponents(Platform::Engine::ComponentRegistry& registry);
