#pragma once

// Messages cross to scripts as views of the message (lua_pb_view.h),
// shared as the binding shares every native object it pushes; a view of
// another type does not fit. LuaPbMessageMarshal serves messages held as
// shared_ptr<const M>, LuaPbMutableMarshal those the native side owns and
// a script may change in place (shared_ptr<M>). Each library specialises
// its messages in one header, so every binding that passes one sees the
// same form; the player messages of the utilities' data hooks are here.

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

template <class M>
struct LuaPbMutableMarshal {
  static void Push(lua_State* L, const std::shared_ptr<M>& value) { LuaPbView::Push(L, value); }
  static std::shared_ptr<M> Read(lua_State* L, int idx, const Platform::Lua::ArgContext& ctx) {
    if (lua_isnoneornil(L, idx)) return nullptr;
    LuaPbView::CheckMessage(L, idx, M::descriptor()->full_name(), ctx);
    return std::static_pointer_cast<M>(LuaPbView::Share(L, idx, ctx));
  }
  static int Match(lua_State* L, int idx) { return LuaPbMessageMarshal<M>::Match(L, idx); }
};

template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::UserInfo>> : LuaPbMessageMarshal<gamepb::UserInfo> {};
template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::UserMainInfo>>
    : LuaPbMessageMarshal<gamepb::UserMainInfo> {};
