#pragma once

// Registration of the chat list rows (message, channel, friend and channel
// icon rows) and of the message row's script hook. The rows need the
// utilities' and the UI widgets' components registered first.

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterChatItemsComponents(Platform::Engine::ComponentRegistry& registry);
void RegisterChatItemsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
