#pragma once

// MapAtmosphereOrder: a worker order whose steps a script writes. The home
// makes none itself; whoever files one in a worker's group gives it its
// script table with SetLuaOrder, which calls the table's RegistFunc as a
// method with the order ("function T:RegistFunc(order)"); there the script
// sets the order's hooks (LuaFuncStartOrder ... LuaFuncFindRouteFailed).
//
// Each base operation does its base step, then calls the hook of its name
// when set, so the script sees the order already started, the wait already
// cleared, the worker already idle at a walk's end. Finishing calls the
// hook first (the order still runs), then hands on to the group. An unset
// hook leaves the base behaviour alone.
//
// Once the order finishes or closes it forgets its table and hooks: script
// closures holding the order would otherwise keep it, and itself them,
// alive until the script state goes.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "home/base_worker_order.h"
#include "platform/lua/lua_state.h"

class MapAtmosphereOrder final : public BaseWorkerOrder {
 public:
  using LuaFuncStartOrder = std::function<void()>;
  using LuaFuncFinishOrder = std::function<void()>;
  using LuaFuncOnWaitBuildingDrag = std::function<void()>;
  using LuaFuncOnCancelWaitBuildingDrag = std::function<void(int64_t buildingId)>;
  using LuaFuncOnMoveStar = std::function<void(int64_t unitId)>;
  using LuaFuncOnMoveFinished = std::function<void(int64_t unitId)>;
  using LuaFuncOnMoveNotBlockStart = std::function<void(int64_t unitId)>;
  using LuaFuncOnMoveNotBlockFinished = std::function<void(int64_t unitId)>;
  using LuaFuncUpdateOrder = std::function<void(int64_t currentMS)>;
  using LuaFuncOnEndWait = std::function<void()>;
  using LuaFuncTalkFinished = std::function<void(int32_t talkConfigId)>;
  using LuaFuncFindRouteFailed = std::function<void(int64_t workerUnitId, int32_t finalLogicGrid, int32_t moveSpeed)>;

  static std::shared_ptr<MapAtmosphereOrder> Create(PlayerHome* playerHome);
  explicit MapAtmosphereOrder(PlayerHome* playerHome) noexcept : BaseWorkerOrder(playerHome) {}
  ~MapAtmosphereOrder() override;

  std::string_view OrderTypeName() const override { return "MapAtmosphereOrder"; }

  // Keeps `luaOrder` and calls its RegistFunc(luaOrder, this order) when it
  // has one. A table that is no table (nil included) is kept and asked
  // nothing. Throws LuaError when RegistFunc fails.
  void SetLuaOrder(Platform::Lua::LuaRef luaOrder);
  const Platform::Lua::LuaRef& LuaOrder() const noexcept { return luaOrder; }
  // The wait ends at the first step at or after `ms` (home logic time);
  // 0 waits for nothing.
  void SetFinalTimeMS(int64_t ms) noexcept { finalWaitMS = ms; }
  // The building whose drags the order waits on.
  void SetTargetBuildingID(int64_t buildingId) noexcept { targetBuildingId = buildingId; }
  // The order's worker's uid; 0 without one.
  int64_t WorkerUnitID() const;
  // Walks the order's own worker (nothing without one).
  void MoveTo(int32_t finalLogicGrid, int32_t moveSpeed);
  void MoveToNotBlock(int32_t finalLogicGrid, int32_t moveSpeed);
  // A talk of the order's worker ended.
  void TalkFinished(int32_t talkConfigId);

  void StartOrder(const GroupRef& orderGroups) override;
  void FinishOrder() override;
  void CloseOrder() override;
  void FindRouteFailed(const WorkerRef& workerUnit, int32_t finalLogicGrid, int32_t moveSpeed) override;
  void OnEndWait() override;
  void UpdateOrder(int64_t currentMS) override;
  void OnWaitBuildingDrag() override;
  void OnCancelWaitBuildingDrag(int64_t buildingId) override;
  void OnMoveStart(int64_t unitId) override;
  void OnMoveFinished(int64_t unitId) override;
  void OnMoveNotBlockStart(int64_t unitId) override;
  void OnMoveNotBlockFinished(int64_t unitId) override;

  // The script's hooks; RegistFunc sets them.
  LuaFuncStartOrder luaFuncStartOrder;
  LuaFuncFinishOrder luaFuncFinishOrder;
  LuaFuncOnWaitBuildingDrag luaFuncOnWaitBuildingDrag;
  LuaFuncOnCancelWaitBuildingDrag luaFuncOnCancelWaitBuildingDrag;
  LuaFuncOnMoveStar luaFuncOnMoveStar;
  LuaFuncOnMoveFinished luaFuncOnMoveFinished;
  LuaFuncOnMoveNotBlockStart luaFuncOnMoveNotBlockStart;
  LuaFuncOnMoveNotBlockFinished luaFuncOnMoveNotBlockFinished;
  LuaFuncUpdateOrder luaFuncUpdateOrder;
  LuaFuncOnEndWait luaFuncOnEndWait;
  LuaFuncTalkFinished luaFuncTalkFinished;
  LuaFuncFindRouteFailed luaFuncFindRouteFailed;

 private:
  // Drops the table and every hook.
  void ForgetScript();

  Platform::Lua::LuaRef luaOrder;
};
