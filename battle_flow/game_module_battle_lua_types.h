#pragma once

// What scripts reach of the battle module: GameModuleBattle.Instance (the
// module the module manager holds, or nil), its hooks and conveniences,
// the starts, the life-cycle operations, the event subscriptions and the
// template lookups; and the enum BattleResultType under the class.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterGameModuleBattleLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
