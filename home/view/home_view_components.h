#pragma once

// The home view's engine components, for a program's start-up. May be
// called again; what is registered already is kept.
// Registers LifecycleComp too when it is missing (the older view's light
// renderer derives from it).
//
// Threading: main thread, at start-up.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterHomeViewComponents(Platform::Engine::ComponentRegistry& registry);
