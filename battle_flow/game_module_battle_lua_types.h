#pragma once

// What scripts reach of the battle module: GameModuleBattle.Instance (the
// module the module manager holds, or nil), its hooks and conveniences,
// the starts, the life-cycle operations, the event subscriptions and the
// template lookups; and the enum BattleResultType under the class. The
// class stands both as the global GameModuleBattle and at its full name,
// Game.Battle.GameModuleBattle. The module's two hooks drop their script
// functions when the script state is replaced.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterGameModuleBattleLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
