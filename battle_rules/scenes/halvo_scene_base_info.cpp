/*
 * Runs the scene's script functions and answers position questions from its field grid.
 * Construction only stores the scene and takes a grid; the script waits for InitBaseInfo, because
 * loading reads the scene's property record, script state and id. Four functions are then looked
 * up once and kept, while the two relief functions are looked up at each call. Without a script
 * the kept pointers stay null and the script calls do nothing or answer false, except the finish
 * check, which the caller must test for first.
 */
#include "battle_rules/scenes/halvo_scene_base_info.h"

#include <string>
#include <variant>

#include "base/lang/exceptions.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/lua_values.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/halvo_scene.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/normal_scene_data.h"
#include "zone/data/unit_info.h"

namespace HalvoCommon {

using CommonLang::Ref;

HalvoSceneBaseInfo::HalvoSceneBaseInfo(HalvoScene* owner)
    : scene(owner), sceneData(NormalSceneData::Get()) {}

HalvoSceneBaseInfo::~HalvoSceneBaseInfo() { NormalSceneData::Put(sceneData); }

void HalvoSceneBaseInfo::InitBaseInfo() { LoadLua(); }

void HalvoSceneBaseInfo::LoadLua() {
  const auto& prop = scene->SceneProp();
  if (prop == nullptr || prop->LuaFileName.IsNullOrEmpty()) return;
  luaFile = scene->LuaState()->Load("Scene/" + std::string(prop->LuaFileName.view()));
  if (luaFile == nullptr) return;
  // SceneFunction reads luaFile, so the file has to be stored before these lookups.
  luaFuncCheckFinish = SceneFunction("CheckBattleFinish_");
  luaFuncTimeUpdate = SceneFunction("SceneTimeUpdate_");
  luaFuncExpandInfo = SceneFunction("SceneExpandInfo_");
  luaFuncUnitJoin = SceneFunction("UnitJoin_");
}

std::shared_ptr<ILuaFunction> HalvoSceneBaseInfo::SceneFunction(const std::string& prefix) const {
  if (luaFile == nullptr) return nullptr;
  // With scene id 12, the prefix "UnitJoin_" gives "UnitJoin_12".
  return luaFile->GetFunction(prefix + std::to_string(scene->TemplateID()));
}

void HalvoSceneBaseInfo::CallWithScene(const std::shared_ptr<ILuaFunction>& func) {
  if (func != nullptr) func->Call({LuaObject(scene)});
}

bool HalvoSceneBaseInfo::Lua_SceneExpandInfo() {
  if (luaFuncExpandInfo == nullptr) return false;
  CallWithScene(luaFuncExpandInfo);
  return true;
}

bool HalvoSceneBaseInfo::Lua_UnitJoin(const Ref<CommonAI::Zone::UnitInfo>& unitTemplate,
                                      const Ref<HalvoUnitView>& unitView, uint8_t force) {
  if (luaFuncUnitJoin == nullptr) return false;
  luaFuncUnitJoin->Call({LuaObject(scene), Ref<CommonLang::Object>(unitTemplate),
                         Ref<CommonLang::Object>(unitView), force});
  return true;
}

void HalvoSceneBaseInfo::Lua_TimeUpdate(int32_t intervalMS, int32_t passMS) {
  if (luaFuncTimeUpdate != nullptr) luaFuncTimeUpdate->Call({LuaObject(scene), intervalMS, passMS});
}

bool HalvoSceneBaseInfo::Lua_CheckBattleFinish() {
  // The pointer is used without a null test, hence the precondition. The function's name goes in
  // as a lambda, so its text is built only if LuaToCheckedBool asks for it.
  return LuaToCheckedBool(luaFuncCheckFinish->CallWith(scene), [this] {
    return "CheckBattleFinish_" + std::to_string(scene->TemplateID());
  });
}

void HalvoSceneBaseInfo::Lua_AppendHomeRelief() { CallWithScene(SceneFunction("AppendHomeRelief_")); }

void HalvoSceneBaseInfo::Lua_AppendVisitRelief() { CallWithScene(SceneFunction("AppendVisitRelief_")); }

float HalvoSceneBaseInfo::PosX(int32_t col) const { return sceneData->PosX(col); }
float HalvoSceneBaseInfo::PosY(int32_t row) const { return sceneData->PosY(row); }
int32_t HalvoSceneBaseInfo::Col(float posX) const { return sceneData->Col(posX); }
int32_t HalvoSceneBaseInfo::Row(float posY) const { return sceneData->Row(posY); }
int32_t HalvoSceneBaseInfo::MaxCol() const { return sceneData->MaxCols; }
int32_t HalvoSceneBaseInfo::MaxRow() const { return sceneData->MaxRows; }

void HalvoSceneBaseInfo::TargetAroundByPos(const HalvoUnit& unit, AroundPositions& around,
                                           float /*aroundDis*/) const {
  const float w = sceneData->GridW;
  const float h = sceneData->GridH;
  const float x = unit.X();
  const float y = unit.Y();
  // Offsets start from the unit's exact position, not from a cell centre, and are not clamped: a
  // unit at the edge gets points outside the grid. With w = 2, h = 3 and the unit at (10, 20),
  // around[0] is (8, 20) and around[6] is (12, 23).
  around[0] = {x - w, y};
  around[1] = {x + w, y};
  around[2] = {x, y - h};
  around[3] = {x, y + h};
  around[4] = {x - w, y - h};
  around[5] = {x + w, y - h};
  around[6] = {x + w, y + h};
  around[7] = {x - w, y + h};
}

}  // namespace HalvoCommon
