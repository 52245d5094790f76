/*
 * Describes the map's unit views, lights and tap kinds to the script layer. Each helper builds one
 * class binder, a table of script names tied to getters, fields, methods or constants, and the
 * function at the end hands those helpers to the registry under their full type names. It also
 * registers the callback types, so that script functions can be passed where the bound methods
 * expect native handlers. The quoted names are what scripts use, so renaming one breaks scripts
 * without any compile error.
 */
#include "map_view/unit_view_lua_types.h"

#include <string>

#include "map_view/base_unit_obj.h"
#include "map_view/choice_map_item_type.h"
#include "map_view/home_map_renderer.h"
#include "map_view/map_light.h"
#include "map_view/unit_obj_pos_comp.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Lambdas stand in where a plain member pointer will not do. ItemW and ItemH are overloaded as
// getter and setter, so their address alone would be ambiguous. OnPlayAct takes a third argument
// that scripts do not supply; the lambda passes null for it.
Platform::Lua::ClassBinder<BaseUnitObj> UnitViewLuaUnitObjBinder() {
  using U = BaseUnitObj;
  Platform::Lua::ClassBinder<U> b("BaseUnitObj");
  // Properties with a single lambda bind a getter only; ItemW and ItemH also bind a setter.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property("MapUnitID", [](const U& u) { return u.MapUnitID(); })
      .Property("ItemType", [](const U& u) { return u.ItemType(); })
      .Property("MapLocation", [](const U& u) { return u.MapLocation(); })
      .Property("IsEnterViewArea", [](const U& u) { return u.IsEnterViewArea(); })
      .Property("SortingOrder", [](const U& u) { return u.SortingOrder(); })
      .Property("MScale", [](const U& u) { return u.MScale(); })
      .Property(
          "ItemW", [](const U& u) { return u.ItemW(); }, [](U& u, float v) { u.ItemW(v); })
      .Property(
          "ItemH", [](const U& u) { return u.ItemH(); }, [](U& u, float v) { u.ItemH(v); })
      .Field("WorkerChoiceType", &U::WorkerChoiceType)
      .Field("BaseScaleValue", &U::BaseScaleValue)
      .Field("CanSyncView", &U::CanSyncView)
      .Method("RegistOnExploreHandler", &U::RegistOnExploreHandler, {"handler"})
      .Method("ClearOnExploreHandler", &U::ClearOnExploreHandler)
      .Method("RegistOnEnterViewHandler", &U::RegistOnEnterViewHandler, {"handler"})
      .Method("ClearOnEnterViewHandler", &U::ClearOnEnterViewHandler)
      .Method("PosComp", [](U& u) { return u.PosComp(); })
      .Method("SetSortingOrder", [](U& u, int32_t order) { return u.SetSortingOrder(order); }, {"order"})
      .Method("IsInChoiceRange", [](U& u, float x, float y) { return u.IsInChoiceRange(x, y); },
              {"mapPosX", "mapPosY"})
      .Method("OnPlayAct", [](U& u, const std::string& name, bool loop) { u.OnPlayAct(name, loop, nullptr); },
              {"actName", "isLoop"})
      .Method("PlayIdleAct", &U::PlayIdleAct)
      .Method("PlayDeadEffect", &U::PlayDeadEffect)
      .Method("Disable", [](U& u) { u.Disable(); });
  return b;
}

// Binds the walk's controls and the registration of its hooks. Cell, target, facing and moving
// state are bound with getters only, so they change through the walk's own methods, while Range is
// bound as a plain field. SetSpeedTime takes milliseconds and stores seconds: 250 from a script
// becomes 0.25 per step.
Platform::Lua::ClassBinder<UnitObjPosComp> UnitViewLuaPosCompBinder() {
  using P = UnitObjPosComp;
  Platform::Lua::ClassBinder<P> b("UnitObjPosComp");
  // The names in braces follow the parameter order of the bound method, one for each parameter;
  // keep both in step when a signature changes.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property("CurPoint", [](const P& p) { return p.CurPoint(); })
      .Property("MoveToPoint", [](const P& p) { return p.MoveToPoint(); })
      .Property("Face", [](const P& p) { return p.Face(); })
      .Property("IsMove", [](const P& p) { return p.IsMove(); })
      .Field("Range", &P::Range)
      .Method("SetUnitObj", &P::SetUnitObj, {"unitObj"})
      .Method("SetSpeedTime", &P::SetSpeedTime, {"cfgTime"})
      .Method("SetCurPoint", &P::SetCurPoint, {"point"})
      .Method("AppendMovePoint", &P::AppendMovePoint, {"point", "intervalLength"})
      .Method("UpdateMovePos", &P::UpdateMovePos, {"deltaTime"})
      .Method("SetCompletePoint", &P::SetCompletePoint, {"point"})
      .Method("RequestStopMove", &P::RequestStopMove, {"logicPoint", "willToIndex", "finishAction"})
      .Method("Pause", &P::Pause)
      .Method("CheckUnitLogicStatus", &P::CheckUnitLogicStatus)
      .Method("RegistSyncFollowHandler", &P::RegistSyncFollowHandler, {"handler"})
      .Method("RegistSyncChangeUnitForceHandler", &P::RegistSyncChangeUnitForceHandler, {"handler"})
      .Method("RegistSyncStartMoveHandler", &P::RegistSyncStartMoveHandler, {"handler"})
      .Method("RegistSyncStopMoveHandler", &P::RegistSyncStopMoveHandler, {"handler"});
  return b;
}

// Binds the light controls of the home renderer. Static and dynamic lights have separate add,
// remove and close calls, so a script must use the remove call of the same kind it added the light
// with.
Platform::Lua::ClassBinder<HomeMapRenderer> UnitViewLuaHomeRendererBinder() {
  using H = HomeMapRenderer;
  Platform::Lua::ClassBinder<H> b("HomeMapRenderer");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("StaticLightsCount", &H::StaticLightsCount)
      .Method("ToForeGround", &H::ToForeGround)
      .Method("ToBackGround", &H::ToBackGround)
      .Method("Dispose", [](H& h) { h.Dispose(); })
      .Method("AddOrUpdateStaticLight", &H::AddOrUpdateStaticLight, {"lightId", "mapX", "mapY", "r", "lightType"})
      .Method("RemoveStaticLight", &H::RemoveStaticLight, {"lightId"})
      .Method("AddOrUpdateDynamicLight", &H::AddOrUpdateDynamicLight, {"lightId", "mapX", "mapY", "r", "lightType"})
      .Method("RemoveDynamicLight", &H::RemoveDynamicLight, {"lightId"})
      .Method("CloseAllStaticLights", &H::CloseAllStaticLights)
      .Method("CloseAllDynamicLights", &H::CloseAllDynamicLights)
      .Method("SetLightsToRenderer", &H::SetLightsToRenderer);
  return b;
}

// IsDestroy is bound as a field, so a script holding a light can test it before calling the
// methods.
Platform::Lua::ClassBinder<MapLight> UnitViewLuaMapLightBinder() {
  using L = MapLight;
  Platform::Lua::ClassBinder<L> b("MapLight");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("IsDestroy", &L::IsDestroy)
      .Method("SetOrder", &L::SetOrder, {"order"})
      .Method("Show", &L::Show)
      .Method("Hide", &L::Hide);
  return b;
}

// Binds named constants only, with no base class and no methods; a tap kind added to the C++ type
// stays unknown to scripts until it gets a line here.
Platform::Lua::ClassBinder<ChoiceMapItemType> UnitViewLuaChoiceTypeBinder() {
  using C = ChoiceMapItemType;
  Platform::Lua::ClassBinder<C> b("ChoiceMapItemType");
  b.Constant("HomeBuilding", C::HomeBuilding)
      .Constant("HomeWorker", C::HomeWorker)
      .Constant("HomeFishingSpot", C::HomeFishingSpot)
      .Constant("HomeRewardBox", C::HomeRewardBox)
      .Constant("HomeGuideBonfire", C::HomeGuideBonfire)
      .Constant("StageTeam", C::StageTeam);
  return b;
}

}  // namespace

// Passes the address of each binder function along with the name the type is registered under.
// That qualified name is separate from the short one given to the binder's constructor.
void RegisterUnitViewLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.BaseUnitObj", &UnitViewLuaUnitObjBinder);
  registry.AddBinder("Game.GameMap.UnitObjPosComp", &UnitViewLuaPosCompBinder);
  registry.AddBinder("Game.GameMap.HomeMapRenderer", &UnitViewLuaHomeRendererBinder);
  registry.AddBinder("Game.GameMap.MapLight", &UnitViewLuaMapLightBinder);
  registry.AddBinder("Game.GameMap.ChoiceMapItemType", &UnitViewLuaChoiceTypeBinder);
  registry.AddHook<BaseUnitObj::OnUnitExploreHandler>("Game.GameMap.BaseUnitObj::OnUnitExploreHandler");
  registry.AddHook<BaseUnitObj::OnUnitEnterViewHandler>("Game.GameMap.BaseUnitObj::OnUnitEnterViewHandler");
  registry.AddHook<UnitObjPosComp::SyncFollowUnitPosHandler>("Game.GameMap.UnitObjPosComp::SyncFollowUnitPosHandler");
  registry.AddHook<UnitObjPosComp::SyncUnitChangeForceHandler>(
      "Game.GameMap.UnitObjPosComp::SyncUnitChangeForceHandler");
  // StartMoveHandler and StopMoveHandler are aliases of the same std::function<void()>, so this
  // one registration names the C++ type that both the start and the stop hook take.
  registry.AddHook<UnitObjPosComp::StartMoveHandler>("Game.GameMap.UnitObjPosComp::StartMoveHandler");
}
