#pragma once

// The script layer's view of the mail model: PlayerMails (its fields,
// queries, state changes and requests; the server's mail lists and pushes
// come in as protocol views) and the WriteMailTypeEnum values.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterChatMailModelLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
