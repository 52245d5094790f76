#pragma once

// The script surface of the records the script layer fills or hands back
// through ConfigTools' hooks (config_params.h) and of the config value
// records those hooks pass (IdNumStruct, PositionStruct,
// RelatedPositionStruct, HeroAttrTypeStruct): each record is a class with
// New() (an empty record as a new one is) and every field readable and
// assignable under its own name. BuildingOrnamentConfig, found at
// Game.DataCenter.BuildingOrnamentConfig, also has its Add* methods; the
// rest are plain globals.
//
// List fields are the native lists themselves (Add, Clear, l[i], #l), so a
// script filling a created-empty list fills the record's own.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterConfigParamLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
