/*
 * Builds the script binding of MapDayNightComp and hands the registry a pointer to the function
 * that builds it, filed under the full script name. Scripts register an item id to get a slot,
 * then move the item by that same id; the layer constants are the bits they combine for
 * validLayer.
 */
#include "stage/fog/day_night_lua_types.h"

#include <cstdint>

#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/fog/map_day_night_comp.h"

namespace {

Platform::Lua::ClassBinder<MapDayNightComp> MapDayNightCompBinder() {
  using M = MapDayNightComp;
  Platform::Lua::ClassBinder<M> b("MapDayNightComp");
  // Slots run from 1 to MAX_DYNAMIC_COUNT; GetDynamicItemIndex, RegistDynamicItem and
  // SetMapDynamicPosition return -1 when the id has none.
  b.Constant("UseDynamicLayer_Map", M::UseDynamicLayer_Map)
      .Constant("UseDynamicLayer_Fog", M::UseDynamicLayer_Fog)
      .Constant("UseDynamicLayer_Cloud", M::UseDynamicLayer_Cloud)
      .Constant("UseDynamicLayer_Units", M::UseDynamicLayer_Units)
      .Constant("UseDynamicLayer_All", M::UseDynamicLayer_All)
      .Constant("MAX_DYNAMIC_COUNT", M::MAX_DYNAMIC_COUNT)
      .Method("LoadMaterials", &M::LoadMaterials)
      .Method("ResetAllDynamicPos", &M::ResetAllDynamicPos)
      .Method("SetDayNightEnable", &M::SetDayNightEnable, {"enable"})
      .Method("GetDynamicItemIndex", &M::GetDynamicItemIndex, {"id"})
      .Method("RegistDynamicItem", &M::RegistDynamicItem, {"id"})
      .Method("UnregistDynamicItem", &M::UnregistDynamicItem, {"id"})
      .Method("SetMapDynamicPosition", &M::SetMapDynamicPosition, {"id", "validLayer", "x", "y", "r"})
      .Method("RemoveUnitDayNight", &M::RemoveUnitDayNight, {"unitId"});
  return b;
}

}  // namespace

void RegisterDayNightLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.MapDayNightComp", &MapDayNightCompBinder);
}
