#pragma once

// The home model as scripts reach it, from PlayerHomeMap's PlayerHome:
// "Game.GameMap.Home.PlayerHome" (its local flag, owner and function ids,
// placing a new building, and its components Selected, Constrcution and
// ExploreComp), "Game.GameMap.Home.HomeSelectedBuildingComp" (selection and
// placement state, the checks, and the building list panel's hooks
// Delegate_ReloadBuildingList, Delegate_CheckBuildingMaxNum,
// Delegate_CheckBuildingCostEnougth: hook types
// HomeSelectedBuildingComp::ReloadBuildingListHandler,
// CheckBuildingMaxNumHandler, CheckBuildingCostEnougthHandler) and
// "Game.GameMap.HomeConstructionComp" (the building lookups, the cell
// check, and its drag check registered with
// RegistBuildingDragConstructionCheckGridHandler: hook type
// HomeConstructionComp::BuildingDragConstructionCheckGridHandler).
//
// A component reaches scripts sharing its home's owner, so a script's
// reference keeps the home alive. Script hooks are dropped when the script
// state is replaced.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterPlayerHomeLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
