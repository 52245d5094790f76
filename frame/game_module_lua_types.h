#pragma once

// The game modules' types that scripts reach, under "Game.", and their
// hook types: GameModuleMgr (its instance, the modules, the life-cycle
// relays, battle start and exit, the battle-event subscriptions taking
// script functions, the four hooks and the enum GameModuleTypeEnum),
// IGameModule, GameRedDotModule and UIRedDotListenerComp.
//
// A subscription removed with a script function takes away the last
// occurrence of that same function. When the Lua environment manager is
// replaced, the red-dot start hook and the manager's four hooks forget
// the script functions they hold (battle subscriptions stay with the
// battle module).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterGameModuleLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
