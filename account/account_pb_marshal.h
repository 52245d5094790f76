#pragma once

// How the account's messages cross to scripts (net/lua_pb_marshal.h):
// one header, so every binding file sees the same specialisations.

#include <memory>

#include "net/lua_pb_marshal.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::PersonalBaseInfo>>
    : LuaPbMessageMarshal<gamepb::PersonalBaseInfo> {};
template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::EnterQXGameRep>>
    : LuaPbMessageMarshal<gamepb::EnterQXGameRep> {};
template <>
struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::VentureArmyGroup>>
    : LuaPbMessageMarshal<gamepb::VentureArmyGroup> {};
