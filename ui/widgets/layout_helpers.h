#pragma once

// The layout and toggle helpers' component types: ToggleHelper, UIPosFit
// (with its press relay UIPosFitPress) and CommonItemHelper.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterUiLayoutHelperComponents(Platform::Engine::ComponentRegistry& registry);
