#pragma once

// The UI layer as scripts and object templates see it: its types for the
// script state (RegisterUiLuaTypes, after the engine's and the frame's)
// and its components for templates (RegisterUiComponents, after the
// frame's, which bring UIBase).

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUiLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
void RegisterUiComponents(Platform::Engine::ComponentRegistry& registry);
