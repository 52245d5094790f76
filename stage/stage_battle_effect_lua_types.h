#pragma once

// The stage battle effect records as scripts reach them
// ("Game.GameMap.StageBattleEffect", "Game.GameMap.BattleBuffEffect",
// "Game.GameMap.BattleRecoveryEffect"): their fields, their makers and the
// two class hooks the scripts install.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterStageBattleEffectLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
