#pragma once

// What scripts reach of the battle data: BattleEditorMgr (its settings and
// hooks, the instance's whole loads and queries) and BattleResLoad (the
// JSON configs and releasing the loader).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterBattleDataLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
