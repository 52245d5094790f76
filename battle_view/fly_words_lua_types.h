#pragma once

// The fly words' script face: FlyWords::NumType (enum), FlyWordObject, and
// the show and finish hooks.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterFlyWordsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
