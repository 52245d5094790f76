#pragma once

// How the account's messages cross to scripts: a message held as
// shared_ptr<const M> crosses as a view of that message (shared, as the
// binding shares every native object it pushes); a view of another type
// does not fit. One header, so every binding file sees the same
// specialisations.

#include <memory>

#include "net/lua_pb_view.h"
#include "platform/lua/lua_marshal.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

template <class M>
struct AccountPbMarshal {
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
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::PersonalBaseInfo>>
    : AccountPbMarshal<gamepb::PersonalBaseInfo> {};
template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::EnterQXGameRep>>
    : AccountPbMarshal<gamepb::EnterQXGameRep> {};
template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::VentureArmyGroup>>
    : AccountPbMarshal<gamepb::VentureArmyGroup> {};
