#pragma once

// What scripts reach of the chat window and the game-side chat client: the
// window's opening (UI_Chat.ShowView) and the client's login, as the
// game's scripts open the chat once the player is in.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterChatWindowLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
