#pragma once

// The script layer's view of the unit animation and effect types: the
// skeletal pool's static entries, the unit controller, the fade tools,
// the effect pool with its ready-component pool, the played effect's
// handle, the effect kinds and the scripts' own effect component pools.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterAnimLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
