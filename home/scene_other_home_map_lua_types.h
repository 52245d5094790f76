#pragma once

// The visited home scene's script surface, "Game.GameMap.SceneOtherHomeMap":
// its statics, EnterSuccess, the visit operations and its four hooks (script
// functions install, nil uninstalls), and the hook types for the registry.
// The visited player's home data crosses as a view of the message.
//
// When the Lua environment manager is replaced, the scenes whose hooks a
// script set forget the script functions they hold.

#include <memory>

#include "net/lua_pb_view.h"
#include "platform/lua/lua_marshal.h"
#include "protocol/gamepb/home_visit.pb.h"

namespace Platform::Lua {
class LuaTypeRegistry;
}

template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::HomeOtherPlayerHomeData>> {
  using M = gamepb::HomeOtherPlayerHomeData;
  static void Push(lua_State* L, const std::shared_ptr<const M>& value) {
    LuaPbView::Push(L, std::const_pointer_cast<M>(value));
  }
  static std::shared_ptr<const M> Read(lua_State* L, int idx, const Platform::Lua::ArgContext& ctx) {
    if (lua_isnoneornil(L, idx)) return nullptr;
    LuaPbView::CheckMessage(L, idx, M::descriptor()->full_name(), ctx);
    return std::static_pointer_cast<const M>(LuaPbView::Share(L, idx, ctx));
  }
  static int Match(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return 1;
    const google::protobuf::Message* message = LuaPbView::ToMessage(L, idx);
    return message != nullptr && message->GetDescriptor() == M::descriptor() ? 2 : 0;
  }
};

void RegisterSceneOtherHomeMapLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
