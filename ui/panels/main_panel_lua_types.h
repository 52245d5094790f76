#pragma once

// The main panel, the shared bars, the transition panel, the prayer-altar
// renderer and the effect parameter components as scripts and
// templates see them: RegisterMainPanelLuaTypes (after the UI layer's
// types) and RegisterMainPanelComponents (after the frame's and the
// utilities' components).

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMainPanelLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
void RegisterMainPanelComponents(Platform::Engine::ComponentRegistry& registry);
