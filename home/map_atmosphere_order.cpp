/*
 * Connects a worker order's callbacks to optional hooks that a Lua table supplies. SetLuaOrder
 * stores the table and runs its registration function, which fills the hook members; after that
 * the overrides forward to them, mostly alongside the base step, while the two drag notices and
 * the two move-start notices go to the hook alone. Finishing or closing empties table and hooks
 * together, so a callback that arrives later runs only what the base class does.
 */
#include "home/map_atmosphere_order.h"

#include <utility>

#include "home/home_worker_unit.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"

namespace {

using MaoRegistFunc = std::function<void(const Platform::Lua::LuaRef& self, std::shared_ptr<MapAtmosphereOrder> order)>;

// t.RegistFunc, read the way a script reads it (metamethods included).
int MaoReadRegistFunc(lua_State* L) {
  // An __index metamethod may run here and raise a Lua error, so this read sits in a C function
  // that SetLuaOrder runs through ProtectedCall. Index 1 is the table, its only argument.
  lua_getfield(L, 1, "RegistFunc");
  return 1;
}

}  // namespace

std::shared_ptr<MapAtmosphereOrder> MapAtmosphereOrder::Create(PlayerHome* playerHome) {
  return std::make_shared<MapAtmosphereOrder>(playerHome);
}

MapAtmosphereOrder::~MapAtmosphereOrder() = default;

void MapAtmosphereOrder::SetLuaOrder(Platform::Lua::LuaRef table) {
  luaOrder = std::move(table);
  if (!luaOrder.IsValid()) return;
  // Declared outside the block so that the script is called only after the Lua stack is restored
  // and the lock released.
  MaoRegistFunc regist;
  {
    const auto lock = luaOrder.Lock();
    lua_State* L = luaOrder.Push();
    // The stack height before the push. With 5 values beforehand, the push makes 6 and base is 5,
    // so lua_settop(L, base) later drops the table and whatever was left above it.
    const int base = lua_gettop(L) - 1;
    if (lua_type(L, -1) == LUA_TTABLE) {
      lua_pushcfunction(L, &MaoReadRegistFunc);
      // The function now lies on top, which puts the table at -2; the copy becomes the call's
      // argument and the original stays below.
      lua_pushvalue(L, -2);
      try {
        Platform::Lua::ProtectedCall(L, 1, 1, "MapAtmosphereOrder.SetLuaOrder");
      } catch (...) {
        // The failure path restores the stack as well, before the error goes on to the caller; the
        // lock is released by unwinding.
        lua_settop(L, base);
        throw;
      }
      // Any other type, nil included, leaves regist empty, so the table is kept but no hooks get
      // registered.
      if (lua_type(L, -1) == LUA_TFUNCTION)
        regist = Platform::Lua::Delegate<void(const Platform::Lua::LuaRef&, std::shared_ptr<MapAtmosphereOrder>)>::
            FromStack(L, -1, "'RegistFunc' of a map atmosphere order");
    }
    lua_settop(L, base);
  }
  // shared_from_this needs an order already held by a shared_ptr, as Create returns it; the cast
  // gives the script the derived type, where the hooks live.
  if (regist) regist(luaOrder, std::static_pointer_cast<MapAtmosphereOrder>(shared_from_this()));
}

int64_t MapAtmosphereOrder::WorkerUnitID() const {
  const WorkerRef worker = WorkerUnit();
  return worker != nullptr ? worker->ID() : 0;
}

void MapAtmosphereOrder::MoveTo(int32_t finalLogicGrid, int32_t moveSpeed) {
  if (const WorkerRef worker = WorkerUnit()) UnitMoveTo(worker, finalLogicGrid, moveSpeed);
}

void MapAtmosphereOrder::MoveToNotBlock(int32_t finalLogicGrid, int32_t moveSpeed) {
  if (const WorkerRef worker = WorkerUnit()) UnitMoveToNotBlock(worker, finalLogicGrid, moveSpeed);
}

void MapAtmosphereOrder::TalkFinished(int32_t talkConfigId) {
  // The hook is copied before the call, here and in the methods below, because a script may finish
  // the order from inside its own hook. ForgetScript then empties the member, and the copy keeps
  // the running function alive until it returns.
  if (auto hook = luaFuncTalkFinished) hook(talkConfigId);
}

void MapAtmosphereOrder::StartOrder(const GroupRef& groups) {
  BaseWorkerOrder::StartOrder(groups);
  if (auto hook = luaFuncStartOrder) hook();
}

void MapAtmosphereOrder::FinishOrder() {
  const auto self = shared_from_this();  // the group may drop its last hold on us
  if (auto hook = luaFuncFinishOrder) hook();
  BaseWorkerOrder::FinishOrder();
  ForgetScript();
}

void MapAtmosphereOrder::CloseOrder() {
  // Keeps the order alive until ForgetScript is done, as in FinishOrder. Closing has no hook, so
  // the script gets no call from here.
  const auto self = shared_from_this();
  BaseWorkerOrder::CloseOrder();
  ForgetScript();
}

void MapAtmosphereOrder::FindRouteFailed(const WorkerRef& worker, int32_t finalLogicGrid, int32_t moveSpeed) {
  BaseWorkerOrder::FindRouteFailed(worker, finalLogicGrid, moveSpeed);
  // The script receives the worker's uid instead of the object, and 0 when there is no worker.
  if (auto hook = luaFuncFindRouteFailed) hook(worker != nullptr ? worker->ID() : 0, finalLogicGrid, moveSpeed);
}

void MapAtmosphereOrder::OnEndWait() {
  BaseWorkerOrder::OnEndWait();
  if (auto hook = luaFuncOnEndWait) hook();
}

void MapAtmosphereOrder::UpdateOrder(int64_t currentMS) {
  BaseWorkerOrder::UpdateOrder(currentMS);
  if (auto hook = luaFuncUpdateOrder) hook(currentMS);
}

void MapAtmosphereOrder::OnWaitBuildingDrag() {
  if (auto hook = luaFuncOnWaitBuildingDrag) hook();
}

void MapAtmosphereOrder::OnCancelWaitBuildingDrag(int64_t buildingId) {
  if (auto hook = luaFuncOnCancelWaitBuildingDrag) hook(buildingId);
}

void MapAtmosphereOrder::OnMoveStart(int64_t unitId) {
  if (auto hook = luaFuncOnMoveStar) hook(unitId);
}

void MapAtmosphereOrder::OnMoveFinished(int64_t unitId) {
  BaseWorkerOrder::OnMoveFinished(unitId);
  if (auto hook = luaFuncOnMoveFinished) hook(unitId);
}

void MapAtmosphereOrder::OnMoveNotBlockStart(int64_t unitId) {
  if (auto hook = luaFuncOnMoveNotBlockStart) hook(unitId);
}

void MapAtmosphereOrder::OnMoveNotBlockFinished(int64_t unitId) {
  BaseWorkerOrder::OnMoveNotBlockFinished(unitId);
  if (auto hook = luaFuncOnMoveNotBlockFinished) hook(unitId);
}

// An empty std::function tests false, which is what turns the callbacks above back into plain base
// steps. A newly added hook must be cleared here too, or its closure would outlive the order's
// end.
void MapAtmosphereOrder::ForgetScript() {
  luaFuncStartOrder = nullptr;
  luaFuncFinishOrder = nullptr;
  luaFuncOnWaitBuildingDrag = nullptr;
  luaFuncOnCancelWaitBuildingDrag = nullptr;
  luaFuncOnMoveStar = nullptr;
  luaFuncOnMoveFinished = nullptr;
  luaFuncOnMoveNotBlockStart = nullptr;
  luaFuncOnMoveNotBlockFinished = nullptr;
  luaFuncUpdateOrder = nullptr;
  luaFuncOnEndWait = nullptr;
  luaFuncTalkFinished = nullptr;
  luaFuncFindRouteFailed = nullptr;
  luaOrder = Platform::Lua::LuaRef();
}
