#pragma once

// The map frame's engine components, MapMain and MapCtrl, registered
// together so templates and scripts can name them.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterMapFrameComponents(Platform::Engine::ComponentRegistry& registry);

// Everything a headless map frame runs on, in load order: the utilities',
// the application frame's, the resource user's, the animations', the UI's
// and the map frame's components.
void RegisterMapFrameStackComponents(Platform::Engine::ComponentRegistry& registry);
