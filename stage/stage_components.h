#pragma once

// The stage map's engine components and the templates of its view and
// of its fog and cloud layers, for a program's start-up. May be called
// again; what is registered already is kept.
//
// Threading: main thread, at start-up.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterStageComponents(Platform::Engine::ComponentRegistry& registry);
