#pragma once

// Registers the effect component types of anim/effects: the pool
// ("ClientEffectResPool"), the handle base ("IClientEffectComp") and the
// three effect components, short names and "Anim.<name>" full names.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterAnimEffectComponents(Platform::Engine::ComponentRegistry& registry);
