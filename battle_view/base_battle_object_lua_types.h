#pragma once

namespace Platform::Lua {
class LuaTypeRegistry;
}

// BaseBattleObject for the script layer: its public operations,
// properties, writable statics and fields, and its four listener hooks.
void RegisterBattleViewHostLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
