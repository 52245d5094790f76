#pragma once

// The home map controller's script surface, "Game.GameMap.Home.PlayerHomeMap":
// its statics, the guide blocks, the state queries, the enter and leave
// operations, the camera operations and the view and guide hooks whose
// arguments scripts can take (a script function installs, nil clears).
//
// When the Lua environment manager is replaced, the controllers whose
// hooks a script set forget the script functions they hold.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterPlayerHomeMapLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
