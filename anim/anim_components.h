#pragma once

// The unit animation and effects components, registered together so a
// scene's templates can name them: the effect renderers the engine
// stand-in keeps apart (line renderers, timelines), the skeletal runtime
// and its pool, the effect components and their resource pool, the map
// effects and the frame-sprite units.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterAnimComponents(Platform::Engine::ComponentRegistry& registry);
