#pragma once

// The registrations of the chat screens: the chat window's components and
// those of the panels, rows and text widgets it hosts, and the types and
// hooks scripts reach.

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterChatUiComponents(Platform::Engine::ComponentRegistry& registry);
void RegisterChatUiLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
