/*
 * Exposes the home model and two of its components to Lua, and cleans up the script callbacks they
 * hold. Registration hands binder functions and hook types to the type registry; the binders then
 * describe the properties and methods scripts may use. Components that receive a script callback
 * are noted in two function-level static lists. When the Lua environment is replaced, a cleanup
 * function walks those lists and drops the script callbacks, which would otherwise refer to the
 * old environment.
 */
#include "home/player_home_lua_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "frame/lua_env_manager.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_selected_building_comp.h"
#include "home/player_home.h"
#include "home/player_home_map.h"
#include "map/explore_comp.h"
#include "map/script_hook_owners.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;
using PhLuaHome = std::shared_ptr<PlayerHome>;

// Created on first use, so the list is ready whichever of the binder or the cleanup asks for it
// first.
ScriptHookOwners<HomeSelectedBuildingComp>& PhLuaTouchedSelections() {
  static ScriptHookOwners<HomeSelectedBuildingComp> selections;
  return selections;
}

ScriptHookOwners<HomeConstructionComp>& PhLuaTouchedConstructions() {
  static ScriptHookOwners<HomeConstructionComp> constructions;
  return constructions;
}

// The one table of script name and member for the selection delegates. Binding and cleanup both
// walk it, so a delegate added here gets both; one bound elsewhere would keep its script callback
// after the environment is replaced.
const auto PhLuaEachSelectionHook = [](auto&& fn) {
  using C = HomeSelectedBuildingComp;
  fn("Delegate_ReloadBuildingList", &C::Delegate_ReloadBuildingList);
  fn("Delegate_CheckBuildingMaxNum", &C::Delegate_CheckBuildingMaxNum);
  fn("Delegate_CheckBuildingCostEnougth", &C::Delegate_CheckBuildingCostEnougth);
};

// Selections go through the shared table. The construction handler is reached through a getter and
// a clear method instead of a delegate field, so it is handled by hand.
void PhLuaForgetScriptHooks() {
  ForgetScriptHooks(PhLuaTouchedSelections(), PhLuaEachSelectionHook);
  PhLuaTouchedConstructions().Drain([](HomeConstructionComp& construction) {
    using Check = HomeConstructionComp::BuildingDragConstructionCheckGridHandler;
    // Works on a copy: the script part is removed from the copy, and the component's handler is
    // cleared only if that leaves the copy empty. A handler set from C++ therefore stays in place.
    Check check = construction.CheckConstructionGridHandler();
    Platform::Lua::ForgetScriptHook(check);
    if (!check) construction.ClearBuildingDragConstructionCheckGridHandler();
  });
}

// A component of `home` sharing the home's owner; null when there is none.
template <class C>
std::shared_ptr<C> PhLuaShare(const PhLuaHome& home, C* comp) {
  // Uses the aliasing constructor: the result points at the component but counts as an owner of
  // the home. A script holding a component thus keeps the whole home alive, and the component is
  // never deleted through this pointer. The null test makes an absent component a plainly null
  // pointer.
  return comp != nullptr ? std::shared_ptr<C>(home, comp) : nullptr;
}

ClassBinder<PlayerHome> PhLuaHomeBinder() {
  using H = PlayerHome;
  // The component properties take the shared pointer instead of a plain reference because
  // PhLuaShare needs the owner. Names such as "Constrcution" are what scripts look up, so
  // correcting the spelling here would break them.
  ClassBinder<H> b("PlayerHome");
  b.Field("isLocal", &H::isLocal)
      .Property("PlayerID", [](H& h) { return h.PlayerID(); })
      .Property("FuncID", &H::FuncID)
      .Property("Selected", [](const PhLuaHome& h) { return PhLuaShare(h, h->Selected()); })
      .Property("Constrcution", [](const PhLuaHome& h) { return PhLuaShare(h, h->Constrcution()); })
      .Property("ExploreComp", [](const PhLuaHome& h) { return PhLuaShare(h, h->GetExploreComp()); })
      .Method("SetConstructionBuilding", &H::SetConstructionBuilding, {"upgradeId", "mapPos", "jumpToBuilding"})
      .Method("CheckContinueConstructionBuilding", &H::CheckContinueConstructionBuilding)
      .Method("CancelConstructionBuilding", &H::CancelConstructionBuilding);
  return b;
}

ClassBinder<HomeSelectedBuildingComp> PhLuaSelectionBinder() {
  using C = HomeSelectedBuildingComp;
  ClassBinder<C> b("HomeSelectedBuildingComp");
  // The constant is stored as its own std::string, and the two building properties use lambdas on
  // a const component, which selects the const getter where overloads exist.
  b.Constant("kEditForm", std::string(C::kEditForm))
      .Property("SelectedState", &C::SelectedState)
      .Property("IsConstruction", &C::IsConstruction)
      .Property("SelectedBuildingDE", [](const C& c) { return c.SelectedBuildingDE(); })
      .Property("ConstructionBuildingDE", [](const C& c) { return c.ConstructionBuildingDE(); })
      .Method("SelectedBuilding", &C::SelectedBuilding, {"buildingDE", "closeMenus"})
      .Method("CancelSelected", &C::CancelSelected)
      .Method("SetConstructionBuildingDE", &C::SetConstructionBuildingDE,
              {"upgradeConfigId", "pivotCol", "pivotRow", "isContinue", "jumpToBuilding"})
      .Method("CancelConstruction", &C::CancelConstruction)
      .Method("CancelConstructionBuildingOperate", &C::CancelConstructionBuildingOperate, {"isConstruction"})
      .Method("CheckConstrcutionBuilding", &C::CheckConstrcutionBuilding, {"homeBuildingDE"})
      .Method("RequestConstrcutionBuilding", &C::RequestConstrcutionBuilding, {"homeBuildingDE", "successCallback"})
      .Static("ShowWarning", &C::ShowWarning, {"lang"});
  // Adds the delegates from the shared table and passes the touched list along, so the cleanup can
  // find the components later.
  BindScriptHooks(b, PhLuaTouchedSelections(), PhLuaEachSelectionHook);
  return b;
}

ClassBinder<HomeConstructionComp> PhLuaConstructionBinder() {
  using C = HomeConstructionComp;
  using Check = C::BuildingDragConstructionCheckGridHandler;
  ClassBinder<C> b("HomeConstructionComp");
  // The lambdas pick one overload where a bare member pointer would be ambiguous. HasBuilding is
  // bound twice, told apart by its arguments: two numbers are a column and row, one is a grid
  // index.
  b.Method(
       "RegistBuildingDragConstructionCheckGridHandler",
       [](const std::shared_ptr<C>& c, Check handler) {
         // Notes the component before the handler is stored, since the cleanup visits just the
         // noted ones. This is why the lambda takes a shared pointer and not a reference.
         PhLuaTouchedConstructions().Touch(c);
         c->RegistBuildingDragConstructionCheckGridHandler(std::move(handler));
       },
       {"handler"})
      .Method("ClearBuildingDragConstructionCheckGridHandler", &C::ClearBuildingDragConstructionCheckGridHandler)
      .Method(
          "RefuseConstruction",
          [](const C& c, int32_t areaType, int32_t col, int32_t row) { return c.RefuseConstruction(areaType, col, row); },
          {"areaType", "col", "row"})
      .Method("HasBuilding", [](const C& c, int32_t col, int32_t row) { return c.HasBuilding(col, row); },
              {"col", "row"})
      .Method("HasBuilding", [](const C& c, int32_t gridIndex) { return c.HasBuilding(gridIndex); }, {"gridIndex"})
      .Method("Get", [](const C& c, int64_t uid) { return c.Get(uid); }, {"uid"})
      .Method("GetByGridIndex", &C::GetByGridIndex, {"index"})
      .Method("HasBuildingBySubTypeValue", &C::HasBuildingBySubTypeValue, {"sub"})
      .Method("GetSameUpgradeIDBuildingsCount", &C::GetSameUpgradeIDBuildingsCount, {"upgradeConfigId"})
      .Method("GetBuildingSubCount", &C::GetBuildingSubCount, {"buildingBaseCid"})
      .Method("ClearTempConstruction", &C::ClearTempConstruction);
  return b;
}

}  // namespace

void RegisterPlayerHomeLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The static makes the cleanup subscribe once, however often this function runs; a plain call
  // would add it again each time. The token itself isn't read.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&PhLuaForgetScriptHooks);
  // These strings are the type names known to the registry. They don't follow one pattern:
  // HomeConstructionComp sits directly under GameMap, without the Home part, so copy them exactly.
  registry.AddBinder("Game.GameMap.Home.PlayerHome", &PhLuaHomeBinder);
  registry.AddBinder("Game.GameMap.Home.HomeSelectedBuildingComp", &PhLuaSelectionBinder);
  registry.AddBinder("Game.GameMap.HomeConstructionComp", &PhLuaConstructionBinder);
  // The controller's read-only model property.
  registry.AddExtension<PlayerHomeMap>([](ClassBinder<PlayerHomeMap>& b) {
    b.Property("PlayerHome", [](const PlayerHomeMap& m) { return m.PlayerHomeRef(); });
  });
  using S = HomeSelectedBuildingComp;
  // Registers the delegate signatures under their names, in addition to the classes that use them.
  // A new delegate type needs its own line here as well as its entry in a binder.
  registry.AddHook<S::ReloadBuildingListHandler>("Game.GameMap.Home.HomeSelectedBuildingComp::ReloadBuildingListHandler");
  registry.AddHook<S::CheckBuildingMaxNumHandler>("Game.GameMap.Home.HomeSelectedBuildingComp::CheckBuildingMaxNumHandler");
  registry.AddHook<S::CheckBuildingCostEnougthHandler>(
      "Game.GameMap.Home.HomeSelectedBuildingComp::CheckBuildingCostEnougthHandler");
  registry.AddHook<HomeConstructionComp::BuildingDragConstructionCheckGridHandler>(
      "Game.GameMap.HomeConstructionComp::BuildingDragConstructionCheckGridHandler");
}
