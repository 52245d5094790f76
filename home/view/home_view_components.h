#pragma once

// The home view's engine components, for a program's start-up. May be
// called again; what is registered already is kept.
//
// Threading: main thread, at start-up.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterHomeViewComponents(Platform::Engine::ComponentRegistry& registry);
