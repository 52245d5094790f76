#pragma once

// The map frame's engine components, MapMain and MapCtrl, registered
// together so templates and scripts can name them.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterMapFrameComponents(Platform::Engine::ComponentRegistry& registry);
