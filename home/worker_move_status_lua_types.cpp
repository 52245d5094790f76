/*
 * Exposes the walk and its worker to scripts through two binder functions that are handed to the
 * registry by address. A script first creates a move for a unit, which changes nothing yet, and
 * then passes it to the unit's ChangeStatus to start it. The handler types are registered as hooks
 * beside them, so that script functions can be given as callbacks.
 */
#include "home/worker_move_status_lua_types.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "home/home_worker_unit.h"
#include "home/worker_move_status.h"
#include "map/unit_status_comp.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

ClassBinder<WorkerMoveStatus> WmsLuaBinder() {
  using W = WorkerMoveStatus;
  ClassBinder<W> b("WorkerMoveStatus");
  b.Static(
       "CreateMoveStatus",
       [](const std::shared_ptr<HomeWorkerUnit>& workerUnit, int64_t startMS, std::vector<int32_t> route,
          int32_t moveSpeed, W::OnMoveStartHandler moveStart,
          W::OnMoveFinishedHandler moveFinishedHandler) -> std::shared_ptr<W> {
         // A missing unit or status component gives null instead of an error. ChangeStatus below
         // ignores null, so a script may chain the two calls untested, but then no handler ever
         // fires.
         UnitStatusComp* status = workerUnit != nullptr ? workerUnit->Status() : nullptr;
         if (status == nullptr) return nullptr;
         return W::CreateMoveStatus(*status, startMS, std::move(route), moveSpeed, std::move(moveStart),
                                    std::move(moveFinishedHandler));
       },
       {"workerUnit", "startMS", "route", "moveSpeed", "moveStart", "moveFinishedHandler"})
      .Property("StatusEnum", &W::StatusEnum)
      .Property("Routes", [](const W& w) { return w.Routes(); })
      .Property("MoveSpeed", &W::MoveSpeed)
      .Property("CurrentLogicPoint", &W::CurrentLogicPoint)
      .Property("NextLogicPoint", &W::NextLogicPoint)
      .Property("IsStart", &W::IsStart)
      .Method("CheckRouteIsBlock", &W::CheckRouteIsBlock)
      .Method("Over", &W::Over);
  return b;
}

ClassBinder<HomeWorkerUnit> WmsLuaUnitBinder() {
  using U = HomeWorkerUnit;
  ClassBinder<U> b("HomeWorkerUnit");
  b.Property("ID", &U::ID)
      .Property("IsValid", &U::IsValid)
      .Property("StatusType",
                [](const U& u) { return u.Status() != nullptr ? u.Status()->StatusType() : UnitStatusEnum::None; })
      .Method(
          "ChangeStatus",
          [](U& u, const std::shared_ptr<WorkerMoveStatus>& status) {
            // The parameter type admits only walks, so scripts cannot set other status kinds
            // through this method.
            if (u.Status() != nullptr && status != nullptr) u.Status()->ChangeStatus(status);
          },
          {"newStatus"});
  return b;
}

}  // namespace

// The names are what scripts and hook lookups go by, so renaming a C++ type must leave these
// strings as they are.
void RegisterWorkerMoveStatusLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.Home.WorkerMoveStatus", &WmsLuaBinder);
  registry.AddBinder("Game.GameMap.Home.HomeWorkerUnit", &WmsLuaUnitBinder);
  registry.AddHook<WorkerMoveStatus::OnMoveStartHandler>("Game.GameMap.Home.WorkerMoveStatus::OnMoveStartHandler");
  registry.AddHook<WorkerMoveStatus::OnMoveFinishedHandler>(
      "Game.GameMap.Home.WorkerMoveStatus::OnMoveFinishedHandler");
}
