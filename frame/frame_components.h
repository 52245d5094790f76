#pragma once

// The frame's engine component types (the keyed-routine manager, the
// event bus, the loading component, the application root with its holder
// node and world placeholder, and the scripted components, with the
// pooled-component base they rest on), registered by the host on its engine before the first scene
// loads. The dispatcher registers itself when it is made.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterFrameComponents(Platform::Engine::ComponentRegistry& registry);
