// ConfigTools' converters from script tables to config records. Keys are
// read in a fixed order (a script table may compute its fields), absent
// keys keep the field's default, and a value of the wrong kind throws
// LuaError (LuaTableView).

#include <cstdint>
#include <memory>

#include "config/config_records.h"
#include "config/config_rows.h"
#include "config/config_tools.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/lua_table_view.h"

namespace {

using CommonLang::List;
using CommonLang::Ref;
using Platform::Lua::LuaRef;
using Platform::Lua::LuaTableView;

// Elements 1..#table converted in order; an absent table gives an empty
// list.
template <class T, class Convert>
Ref<List<Ref<T>>> CtlpList(const LuaRef& table, Convert convert) {
  auto list = std::make_shared<List<Ref<T>>>();
  const LuaTableView view(table);
  const int32_t length = view.Length();
  for (int32_t i = 1; i <= length; ++i) list->Add(convert(view.TableAt(i)));
  return list;
}

// A building's cell: only the plane's two coordinates.
Ref<PositionStruct> CtlpPlanePosition(const LuaRef& table) {
  auto pos = std::make_shared<PositionStruct>();
  const LuaTableView view(table);
  pos->Pos_X = view.GetInt("Pos_X");
  pos->Pos_Y = view.GetInt("Pos_Y");
  return pos;
}

Ref<IdNumStruct> CtlpBuildNum(const LuaRef& table) {
  auto idNum = std::make_shared<IdNumStruct>();
  const LuaTableView view(table);
  idNum->ID = view.GetInt("ID");
  idNum->Num = view.GetInt("Num");
  return idNum;
}

// A work position on the building's plane: Offset_Z stays 0.
Ref<RelatedPositionStruct> CtlpWorkPos(const LuaRef& table) {
  auto pos = std::make_shared<RelatedPositionStruct>();
  const LuaTableView view(table);
  pos->GridIndex = view.GetInt("GridIndex");
  pos->SubGridIndex = view.GetInt("SubGridIndex");
  pos->Offset_X = view.GetInt("Offset_X");
  pos->Offset_Y = view.GetInt("Offset_Y");
  return pos;
}

}  // namespace

Ref<IdNumStruct> ConfigTools::ParseIdNumStructLuaTable(const LuaRef& luaTable) {
  auto idNum = std::make_shared<IdNumStruct>();
  const LuaTableView view(luaTable);
  idNum->ID = view.GetInt("ID", idNum->ID);
  idNum->Num = view.GetInt("Num", idNum->Num);
  idNum->Str = view.GetStr("Str");  // null when absent, as a new record's
  idNum->Pro = view.GetInt("Pro", idNum->Pro);
  idNum->Weight = view.GetInt("Weight", idNum->Weight);
  return idNum;
}

Ref<List<Ref<IdNumStruct>>> ConfigTools::ParseIdNumStructListLuaTable(const LuaRef& luaTable) {
  return CtlpList<IdNumStruct>(luaTable, &ConfigTools::ParseIdNumStructLuaTable);
}

Ref<PositionStruct> ConfigTools::ParsePositionStructLuaTable(const LuaRef& luaTable) {
  auto pos = std::make_shared<PositionStruct>();
  const LuaTableView view(luaTable);
  pos->Pos_ID = view.GetInt("Pos_ID", pos->Pos_ID);
  pos->Pos_X = view.GetInt("Pos_X", pos->Pos_X);
  pos->Pos_Y = view.GetInt("Pos_Y", pos->Pos_Y);
  pos->Pos_Z = view.GetInt("Pos_Z", pos->Pos_Z);
  return pos;  // Pos_W is not a column of the scripts' rows
}

Ref<List<Ref<PositionStruct>>> ConfigTools::ParsePositionStructListLuaTable(
    const LuaRef& luaTable) {
  return CtlpList<PositionStruct>(luaTable, &ConfigTools::ParsePositionStructLuaTable);
}

Ref<RelatedPositionStruct> ConfigTools::ParseRelatedPositionStructLuaTable(const LuaRef& luaTable) {
  auto pos = std::make_shared<RelatedPositionStruct>();
  const LuaTableView view(luaTable);
  pos->GridIndex = view.GetInt("GridIndex", pos->GridIndex);
  pos->SubGridIndex = view.GetInt("SubGridIndex", pos->SubGridIndex);
  pos->Offset_X = view.GetInt("Offset_X", pos->Offset_X);
  pos->Offset_Y = view.GetInt("Offset_Y", pos->Offset_Y);
  pos->Offset_Z = view.GetInt("Offset_Z", pos->Offset_Z);
  return pos;
}

Ref<List<Ref<RelatedPositionStruct>>> ConfigTools::ParseRelatedPositionStructListLuaTable(
    const LuaRef& listLuaTable) {
  return CtlpList<RelatedPositionStruct>(listLuaTable,
                                         &ConfigTools::ParseRelatedPositionStructLuaTable);
}

// A sub-table the row lacks reads as an empty one: empty lists and a
// building size of zeros, never a crash.
Ref<BuildingConfig> ConfigTools::ParseBuildingConfig(const LuaRef& luaTable) {
  auto config = std::make_shared<BuildingConfig>();
  const LuaTableView view(luaTable);
  config->ID = view.GetInt("ID");
  config->BuildingType = static_cast<BuildingTypeEnum>(view.GetInt("BuildingType"));
  config->BuildingSub = static_cast<BuildingSubEnum>(view.GetInt("BuildingSub"));
  config->IsProduction = view.GetBool("IsProduction");
  config->MaxNum = view.GetInt("MaxNum");
  config->MaxLv = view.GetInt("MaxLv");
  config->HomeLvLimit = view.GetInt("HomeLvLimit");
  config->BuildingAreaType = static_cast<BuildingAreaTypeEnum>(view.GetInt("BuildingAreaType"));
  config->Function = static_cast<FunctionEnum>(view.GetInt("Function"));

  config->BuildingSize = CtlpPlanePosition(view.GetTable("BuildingSize"));
  config->BuildNum = CtlpList<IdNumStruct>(view.GetTable("BuildNum"), &CtlpBuildNum);
  config->WallPos = CtlpList<PositionStruct>(view.GetTable("WallPos"), &CtlpPlanePosition);
  config->WorkPos = CtlpList<RelatedPositionStruct>(view.GetTable("WorkPos"), &CtlpWorkPos);

  config->StaffConfiguration = std::make_shared<List<CommonLang::Str>>();
  const LuaRef staffTable = view.GetTable("StaffConfiguration");
  const LuaTableView staff(staffTable);
  const int32_t staffCount = staff.Length();
  for (int32_t i = 1; i <= staffCount; ++i) config->StaffConfiguration->Add(staff.StrAt(i));

  config->ManRes = view.GetInt("ManRes");
  config->BuildingName = view.GetInt("BuildingName");
  config->BuildingIntro = view.GetInt("BuildingIntro");
  config->BuildingListIntro = view.GetInt("BuildingListIntro");
  config->OpenType = view.GetInt("OpenType");
  return config;
}
