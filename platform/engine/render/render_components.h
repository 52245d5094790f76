#pragma once

// The render and UI component types of the engine, registered under their
// short names ("Renderer", "Image", "CanvasGroup" ...) and full names
// ("Engine.Renderer" ...). RegisterEngineComponents calls it.

namespace Platform::Engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Platform::Engine
