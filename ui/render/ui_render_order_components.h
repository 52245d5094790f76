#pragma once

// Registration of the UI mask and effect render order components.

namespace Platform::Engine {
class ComponentRegistry;
}

// Registers ImageMaskComp, UIMaskHelper, ParticleMask, ParticelsOrderSet
// and ParticelsSetMaterial, and the mask package's components they use;
// nothing for a type registered already.
void RegisterUiRenderOrderComponents(Platform::Engine::ComponentRegistry& registry);
