#pragma once

// Registers the resource layer's component types: ResourceUpdater (unless
// it registered itself already), ParticleEffect, TypeComponent,
// GameUsedResComp, the global ResMain and the boot's Resource::ResMain.
// GameResource::ObjectPool<T> is registered per T with its own
// RegisterType.
// The game utilities' types come first when they are not registered yet.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterResourcesComponents(Platform::Engine::ComponentRegistry& registry);
