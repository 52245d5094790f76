/*
 * Describes the script-driven order to the Lua layer. One list of hook names and member pointers
 * feeds two uses: the binder exposes each hook as a settable field, and the registration function
 * announces each hook's function type. Sharing the list keeps the names in both places equal.
 */
#include "home/map_atmosphere_order_lua_types.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "home/map_atmosphere_order.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using MaoLuaOrder = MapAtmosphereOrder;

// Every hook, under the name scripts set it by and its hook type's name.
template <class Fn>
void MaoLuaEachHook(Fn&& fn) {
  using O = MaoLuaOrder;
  // Member types differ from hook to hook, so fn must accept any member pointer. The strings are
  // the keys scripts assign to, so changing one breaks the scripts that use it, and a hook not
  // listed here is out of their reach.
  fn("LuaFuncStartOrder", &O::luaFuncStartOrder);
  fn("LuaFuncFinishOrder", &O::luaFuncFinishOrder);
  fn("LuaFuncOnWaitBuildingDrag", &O::luaFuncOnWaitBuildingDrag);
  fn("LuaFuncOnCancelWaitBuildingDrag", &O::luaFuncOnCancelWaitBuildingDrag);
  // Scripts must use this key exactly as spelled; it is the hook that OnMoveStart calls.
  fn("LuaFuncOnMoveStar", &O::luaFuncOnMoveStar);
  fn("LuaFuncOnMoveFinished", &O::luaFuncOnMoveFinished);
  fn("LuaFuncOnMoveNotBlockStart", &O::luaFuncOnMoveNotBlockStart);
  fn("LuaFuncOnMoveNotBlockFinished", &O::luaFuncOnMoveNotBlockFinished);
  fn("LuaFuncUpdateOrder", &O::luaFuncUpdateOrder);
  fn("LuaFuncOnEndWait", &O::luaFuncOnEndWait);
  fn("LuaFuncTalkFinished", &O::luaFuncTalkFinished);
  fn("LuaFuncFindRouteFailed", &O::luaFuncFindRouteFailed);
}

Platform::Lua::ClassBinder<MaoLuaOrder> MaoLuaBinder() {
  using O = MaoLuaOrder;
  Platform::Lua::ClassBinder<O> b("MapAtmosphereOrder");
  // The explicit return type makes the lambda hand out a reference; a deduced one would copy the
  // LuaRef. The two walk methods are bound to the wrappers that pick the order's own worker, so a
  // script passes only the cell and the speed.
  b.Property("LuaOrder", [](const O& o) -> const Platform::Lua::LuaRef& { return o.LuaOrder(); })
      .Method("SetLuaOrder", [](O& o, Platform::Lua::LuaRef luaOrder) { o.SetLuaOrder(std::move(luaOrder)); },
              {"luaOrder"})
      .Method("SetFinalTimeMS", &O::SetFinalTimeMS, {"ms"})
      .Method("SetTargetBuildingID", &O::SetTargetBuildingID, {"buildingId"})
      .Property("FinalWaitMS", [](const O& o) { return o.FinalWaitMS(); })
      .Property("IsWait", [](const O& o) { return o.IsWait(); })
      .Property("IsStart", [](const O& o) { return o.IsStart(); })
      .Property("TargetBuildingID", [](const O& o) { return o.TargetBuildingID(); })
      .Property("WorkerUnitID", [](const O& o) { return o.WorkerUnitID(); })
      .Method("UnitMoveTo", &O::MoveTo, {"finalLogicGrid", "moveSpeed"})
      .Method("UnitMoveToNotBlock", &O::MoveToNotBlock, {"finalLogicGrid", "moveSpeed"})
      .Method("TalkFinished", &O::TalkFinished, {"talkConfigId"})
      .Method("FinishOrder", [](O& o) { o.FinishOrder(); })
      .Method("CloseOrder", [](O& o) { o.CloseOrder(); });
  // Capturing b by reference is fine because the callback runs only during this call.
  MaoLuaEachHook([&b](const char* name, auto member) { b.Field(name, member); });
  return b;
}

}  // namespace

void RegisterMapAtmosphereOrderLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The registry gets the function that builds the binder, not a finished binder.
  registry.AddBinder("Game.GameMap.Home.MapAtmosphereOrder", &MaoLuaBinder);
  MaoLuaEachHook([&registry](const char* name, auto member) {
    using Hook = std::remove_reference_t<decltype(std::declval<MaoLuaOrder&>().*member)>;
    // Applying a member pointer yields a reference, which is stripped to get the bare function
    // type. For luaFuncUpdateOrder, Hook is std::function<void(int64_t)>, filed under the class
    // name plus "::LuaFuncUpdateOrder". Hooks with equal signatures, such as start and finish,
    // register the same type under different names.
    registry.AddHook<Hook>(std::string("Game.GameMap.Home.MapAtmosphereOrder::") + name);
  });
}
