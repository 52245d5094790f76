#pragma once

// The visited home scene's script surface, "Game.GameMap.SceneOtherHomeMap":
// its statics, EnterSuccess, the visit operations and its four hooks (script
// functions install, nil uninstalls), and the hook types for the registry.
// The visited player's home data crosses as a view of the message.
//
// When the Lua environment manager is replaced, the scenes whose hooks a
// script set forget the script functions they hold.

#include <memory>

#include "account/account_pb_marshal.h"
#include "protocol/gamepb/home_visit.pb.h"

namespace Platform::Lua {
class LuaTypeRegistry;
}

template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::HomeOtherPlayerHomeData>>
    : LuaPbMessageMarshal<gamepb::HomeOtherPlayerHomeData> {};

void RegisterSceneOtherHomeMapLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
