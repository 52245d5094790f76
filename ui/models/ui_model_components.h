#pragma once

// The hero-model and effect-render components for templates and scenes.

namespace Platform::Engine {
class ComponentRegistry;
}

// Registers RoleModelManager, EffectRenderManager and StageMapHelper.
void RegisterUiModelComponents(Platform::Engine::ComponentRegistry& registry);
