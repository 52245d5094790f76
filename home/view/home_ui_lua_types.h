#pragma once

// The home UI as scripts reach it ("Game.GameMap.Home.HomeUI", held by
// shared_ptr): its export list, the two panels and the chest bars' static
// operations.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterHomeUILuaTypes(Platform::Lua::LuaTypeRegistry& registry);
