#pragma once

// Registers the map effect component ("MapEffectObject", full name
// "Anim.MapEffectObject").

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterAnimMapEffectComponents(Platform::Engine::ComponentRegistry& registry);
