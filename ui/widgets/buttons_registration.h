#pragma once

// Registration of the pointer-gesture, drag and tip-placement components
// and of their script exports. The components need the game utilities'
// components (LifecycleComp) registered first.

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUiButtonsComponents(Platform::Engine::ComponentRegistry& registry);
void RegisterUiButtonsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
