#pragma once

// Messages held as shared_ptr<const M> cross to scripts as views of that
// message (lua_pb_view.h); a view of another type does not fit. The player
// messages that the utilities' data hooks carry are specialised here, so
// every binding that passes them sees the same form: include this header
// wherever one crosses.

#include <memory>

#include "net/lua_pb_view.h"
#include "platform/lua/lua_marshal.h"
#include "protocol/gamepb/user_enter_game.pb.h"

template <class M>
struct LuaPbMessageMarshal {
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

template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::UserInfo>> : LuaPbMessageMarshal<gamepb::UserInfo> {};
template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::UserMainInfo>>
    : LuaPbMessageMarshal<gamepb::UserMainInfo> {};
