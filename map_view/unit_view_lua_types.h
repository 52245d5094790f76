#pragma once

// The script layer's view of the map's unit views and lights: BaseUnitObj
// (its hooks, id, tap kind and acts), UnitObjPosComp (the walk and its
// hooks), the home renderer's lights, the light effect and the tap kinds
// ("Game.GameMap.ChoiceMapItemType").

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUnitViewLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
