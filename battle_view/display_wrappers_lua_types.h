#pragma once

// The display wrappers as the render layer's scripts reach them
// ("Game.Battle.BaseDE", "Game.Battle.UnitDE", "Game.Battle.SpellDE",
// "Game.Battle.BuffDE"): their properties, the fields scripts may set and
// the queries they call; also the battle control's two hooks that take a
// wrapper ("HandlerOnEnterRenderUnit", "HandlerOnEnterRenderSpell").

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterDisplayWrappersLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
