/*
 * Describes the home map's unit views to the script layer. Each builder function fills a class
 * binder with script names, mostly forwarding straight to the C++ members, and the function at the
 * end hands the builders to the type registry under their full Game.GameMap.Home names. The
 * builders hold no view state and no logic of their own, so behaviour is changed in the views, not
 * here. The atmosphere unit builds on the base unit's binder, while the other four start from the
 * engine behaviour binder.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "home/view/atmosphere_unit_obj.h"
#include "home/view/home_base_unit_obj.h"
#include "home/view/home_work_unit_obj.h"
#include "home/view/worker_mood_comp.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// UnitID and BaseScaleValue are one C++ name for both reading and writing, so lambdas pick the
// overload by its arguments. IsActive and PosComp are given a getter alone, which offers scripts
// no way to assign them through this table.
Platform::Lua::ClassBinder<HomeBaseUnitObj> HuvBaseUnitBinder() {
  using U = HomeBaseUnitObj;
  Platform::Lua::ClassBinder<U> b("HomeBaseUnitObj");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property(
          "UnitID", [](const U& u) { return u.UnitID(); }, [](U& u, int64_t id) { u.UnitID(id); })
      .Property(
          "BaseScaleValue", [](const U& u) { return u.BaseScaleValue(); }, [](U& u, float v) { u.BaseScaleValue(v); })
      .Property("IsActive", [](const U& u) { return u.IsActive(); })
      .Property("PosComp", [](U& u) { return u.PosComp(); })
      .Method("StopMove", [](U& u) { u.StopMove(); })
      .Method("OnPlayMoveAct", [](U& u) { u.OnPlayMoveAct(); })
      .Method("OnPlayIdleAct", [](U& u) { u.OnPlayIdleAct(); })
      .Method("RemoveBindEffect", [](U& u, int32_t id) { u.RemoveBindEffect(id); }, {"instanceId"});
  return b;
}

// The methods are bound by member pointer, which compiles only while the name has a single
// overload; a second overload would need a lambda, as in the base unit's binder. The names in
// braces follow the order of the C++ parameters and have to change with them.
Platform::Lua::ClassBinder<HomeUnitObjPosComp> HuvPosCompBinder() {
  using P = HomeUnitObjPosComp;
  Platform::Lua::ClassBinder<P> b("HomeUnitObjPosComp");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property("IsMove", [](const P& p) { return p.IsMove(); })
      .Property("IsDestroy", [](const P& p) { return p.IsDestroy(); })
      .Property("CurLogicPoint", [](const P& p) { return p.CurLogicPoint(); })
      .Method("SetMoveCfgUseTime", &P::SetMoveCfgUseTime, {"seconds"})
      .Method("SetCurPoint", &P::SetCurPoint, {"logicPoint"})
      .Method("AppendTo", &P::AppendTo, {"point"})
      .Method("MoveComplete", &P::MoveComplete, {"point"})
      .Method("StopMove", &P::StopMove);
  return b;
}

// CheckStopHandler is taken by value and moved on, so the component gets the callable without a
// second copy. The same handler type is registered by name with AddHook at the end.
Platform::Lua::ClassBinder<HomeUnitObjMoveRouteComp> HuvMoveRouteCompBinder() {
  using R = HomeUnitObjMoveRouteComp;
  Platform::Lua::ClassBinder<R> b("HomeUnitObjMoveRouteComp");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property("IsDestroy", [](const R& r) { return r.IsDestroy(); })
      .Method(
          "RegistCheckStopHandler", [](R& r, R::CheckStopHandler handler) { r.RegistCheckStopHandler(std::move(handler)); },
          {"handler"})
      .Method("SetRoute", &R::SetRoute, {"moveRoute", "moveSpeed"})
      .Method("OnUpdate", &R::OnUpdate, {"deltaTime"})
      .Method("Stop", &R::Stop)
      .Method("Complete", &R::Complete);
  return b;
}

// The C++ OnPlayAct takes a finish callback as its third argument. The script form has two
// arguments and passes null for it, so a script is not told when the act ends. GridIndex and
// LogicPoint read -1 once the worker is gone.
Platform::Lua::ClassBinder<HomeWorkUnitObj> HuvWorkUnitBinder() {
  using W = HomeWorkUnitObj;
  Platform::Lua::ClassBinder<W> b("HomeWorkUnitObj");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property("MapUnitID", [](const W& w) { return w.MapUnitID(); })
      .Property("LogicPoint", [](const W& w) { return w.LogicPoint(); })
      .Property("GridIndex", [](const W& w) { return w.GridIndex(); })
      .Method("ShowAlpha", &W::ShowAlpha)
      .Method("HideAlpha", &W::HideAlpha)
      .Method("ChangeAlpha", &W::ChangeAlpha, {"alphaValue"})
      .Method("ChangeSortingOrder", &W::ChangeSortingOrder, {"order"})
      .Method("ChangeMood", &W::ChangeMood, {"moodType"})
      .Method("ChangeWorkerMood", &W::ChangeWorkerMood, {"moodPath"})
      .Method("OnPlayAct", [](W& w, const std::string& name, bool loop) { w.OnPlayAct(name, loop, nullptr); },
              {"actName", "isLoop"});
  return b;
}

Platform::Lua::ClassBinder<AtmosphereUnitObj> HuvAtmosphereUnitBinder() {
  using A = AtmosphereUnitObj;
  Platform::Lua::ClassBinder<A> b("AtmosphereUnitObj");
  // Starting from the base unit's binder brings in entries such as UnitID, StopMove and
  // RemoveBindEffect, so they are not listed again below.
  b.Base(HuvBaseUnitBinder())
      .Property(
          "IsMoveable", [](const A& a) { return a.IsMoveable(); }, [](A& a, bool v) { a.IsMoveable(v); })
      .Property("IsDestroy", [](const A& a) { return a.IsDestroy(); })
      .Property("LogicPoint", [](A& a) { return a.LogicPoint(); })
      .Property("RouteComp", [](A& a) { return a.RouteComp(); })
      .Method("SetMapLocation", &A::SetMapLocation, {"mapLocation"})
      .Method("SetLogicLocation", &A::SetLogicLocation, {"logicLocation"})
      .Method(
          "SetMoveRoute",
          [](A& a, const std::vector<int32_t>& routes, float speed, std::function<void()> done) {
            // The lambda's parameter types fix what a script has to supply: a list of 32-bit route
            // points, a speed and a callback that takes and returns nothing.
            a.SetMoveRoute(routes, speed, std::move(done));
          },
          {"routes", "moveSpeed", "completeCallback"})
      .Method(
          "RegistCheckStopHandler",
          [](A& a, HomeUnitObjMoveRouteComp::CheckStopHandler handler) { a.RegistCheckStopHandler(std::move(handler)); },
          {"handler"})
      .Method(
          "PlayAct",
          [](A& a, const std::string& act, bool loop, std::function<void()> finish) {
            a.PlayAct(act, loop, std::move(finish));
          },
          {"actName", "isLoop", "finishFunc"})
      .Method("OnUpdate", &A::OnUpdate, {"deltaTime"})
      .Method("Dispose", [](A& a) { a.Dispose(); });
  return b;
}

}  // namespace

// The builders are passed by address. The last part of each key equals the short name given to
// that builder's binder, so a renamed class needs both strings changed.
void RegisterHomeUnitViewLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.Home.HomeBaseUnitObj", &HuvBaseUnitBinder);
  registry.AddBinder("Game.GameMap.Home.HomeUnitObjPosComp", &HuvPosCompBinder);
  registry.AddBinder("Game.GameMap.Home.HomeUnitObjMoveRouteComp", &HuvMoveRouteCompBinder);
  registry.AddBinder("Game.GameMap.Home.HomeWorkUnitObj", &HuvWorkUnitBinder);
  registry.AddBinder("Game.GameMap.Home.AtmosphereUnitObj", &HuvAtmosphereUnitBinder);
  // This key joins the class and its nested handler type with "::", while the class keys above use
  // dots throughout.
  registry.AddHook<HomeUnitObjMoveRouteComp::CheckStopHandler>("Game.GameMap.Home.HomeUnitObjMoveRouteComp::CheckStopHandler");
}
