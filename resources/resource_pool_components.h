#pragma once

// Registers the component types of the instance pools: ParticleEffect and
// TypeComponent. GameResource::ObjectPool<T> is registered per T with its
// own RegisterType.
// REQUIRES: the game utilities' types are registered (LifecycleComp).

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterResourcePoolComponents(Platform::Engine::ComponentRegistry& registry);
