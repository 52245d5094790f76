#pragma once

// The home data store as scripts reach it, "Game.DataCenter.PlayerHomeData"
// (DataMain.playerHomeData, read and replaced by scripts): its state, the
// record lookups, the requests whose local-home answers scripts give, and
// its hooks; and the two records, "Game.DataCenter.HomeBuildingInfo" and
// "Game.DataCenter.HomeWorkerInfo" (made with New, fields by name).
//
// Hooks (a function installs, nil uninstalls):
// - class-wide: HomeExpChange, HomeLevelChange, HomeWorkerNumChange,
//   KitchenCollectSuccessAction (hook types
//   PlayerHomeData::DelegateHomeExpChange, DelegateHomeLevelChange,
//   DelegateHomeWorkerNumChange, DelegateKitchenCollectSuccessAction; the
//   foods are a table of views of copies);
// - of a store, the local-home answers OnLocalWorkerDispatch,
//   OnLocalNewBuildingMerge, OnLocalCollectReward, OnLocalSetProduct,
//   OnLocalGetProductTime, OnLocalWorkerMerge, OnLocalUnlockArea (hook types
//   PlayerHomeData::LocalWorkerDispatchHandler, ... LocalUnlockAreaHandler).
//   Messages a hook answers are views (gamepb.HomeBuilding{...}); the
//   merge answers a native list made by CreateBuildingInfoList.
// Script hooks are dropped when the script state is replaced.
//
// Messages cross as views of the native messages (shared: a script's
// changes are the native side's), the kitchen foods as views of copies.

#include <memory>
#include <string>
#include <vector>

#include "account/account_pb_marshal.h"
#include "net/lua_pb_marshal.h"
#include "net/lua_pb_view.h"
#include "platform/lua/lua_marshal.h"
#include "protocol/gamepb/home_state.pb.h"

namespace Platform::Lua {
class LuaTypeRegistry;
}

// A list of messages held by value: a table of views of copies, read back
// from a table of views.
template <class M>
struct HomePbListMarshal {
  static void Push(lua_State* L, const std::vector<M>& values) {
    lua_createtable(L, static_cast<int>(values.size()), 0);
    lua_Integer slot = 0;
    for (const M& value : values) {
      LuaPbView::Push(L, std::make_shared<M>(value));
      lua_rawseti(L, -2, ++slot);
    }
  }
  static std::vector<M> Read(lua_State* L, int idx, const Platform::Lua::ArgContext& ctx) {
    std::vector<M> out;
    if (lua_isnoneornil(L, idx)) return out;
    if (lua_type(L, idx) != LUA_TTABLE) Platform::Lua::ThrowBadValue(ctx, Platform::Lua::ExpectedText(L, idx, "table"));
    idx = lua_absindex(L, idx);
    const auto n = static_cast<lua_Integer>(lua_rawlen(L, idx));
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_rawgeti(L, idx, i);
      const google::protobuf::Message* message = LuaPbView::ToMessage(L, -1);
      const bool fits = message != nullptr && message->GetDescriptor() == M::descriptor();
      if (fits) out.push_back(static_cast<const M&>(*message));
      lua_pop(L, 1);
      if (!fits) Platform::Lua::ThrowBadValue(ctx, "element " + std::to_string(i) + " is no " + M::descriptor()->full_name());
    }
    return out;
  }
  static int Match(lua_State* L, int idx) { return lua_isnil(L, idx) ? 1 : lua_type(L, idx) == LUA_TTABLE ? 1 : 0; }
};

template <>
struct Platform::Lua::Marshal<std::shared_ptr<gamepb::HomeBuilding>> : LuaPbMutableMarshal<gamepb::HomeBuilding> {};
template <>
struct Platform::Lua::Marshal<std::shared_ptr<gamepb::HomeBuildingRewardInfo>>
    : LuaPbMutableMarshal<gamepb::HomeBuildingRewardInfo> {};
template <>
struct Platform::Lua::Marshal<std::shared_ptr<gamepb::HomeBuildingOutputRewardRep>>
    : LuaPbMutableMarshal<gamepb::HomeBuildingOutputRewardRep> {};
template <>
struct Platform::Lua::Marshal<std::vector<gamepb::HomeKitchenCookingInfo>>
    : HomePbListMarshal<gamepb::HomeKitchenCookingInfo> {};

// Forgets the script functions the store's hooks (and the class-wide ones)
// hold.
void ForgetPlayerHomeDataScriptHooks();

void RegisterPlayerHomeDataLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
