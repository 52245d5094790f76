#pragma once

// Registration of the button style, the click sounds and the UI side of
// the scaling button, and of their script exports. The components need
// the game utilities' components and UIBase registered first; registering
// them also connects ScaleButton to the form manager and the styles.

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUiButtons2Components(Platform::Engine::ComponentRegistry& registry);
// REQUIRES: the engine's and the utilities' script types are registered
// (ScaleButton gains its press members as extensions).
void RegisterUiButtons2LuaTypes(Platform::Lua::LuaTypeRegistry& registry);
