#pragma once

// The stage map's engine components and its view's template, for a
// program's start-up. May be called again; what is registered already is
// kept.
//
// Threading: main thread, at start-up.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterStageComponents(Platform::Engine::ComponentRegistry& registry);
