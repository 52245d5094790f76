#pragma once

// The script side of DataTools' plain slots: each is a static property of
// Game.DataCenter.DataTools that scripts read (the installed function, nil
// while unset) and assign (a function installs, nil uninstalls), with its
// delegate as the hook type "Game.DataCenter.DataTools::<delegate>".
// GetGameUserMainInfo and the player-info hook (installed with
// SetPlayerInfo) answer server messages, which scripts hold as message
// views (gamepb.UserInfo() makes one).

#include <cstddef>

namespace Platform::Lua {
class LuaTypeRegistry;
}

// The hooks scripts install here, one hook type each.
size_t DataToolsScriptSlotCount();

// REQUIRES: the registry binds DataTools (RegisterGameUtilsLuaTypes).
void RegisterDataToolsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

// Uninstalls every bound slot that holds a script function; native hooks
// stay. Main thread only.
void ForgetDataToolsScriptHooks();
