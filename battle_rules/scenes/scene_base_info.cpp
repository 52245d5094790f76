/*
 * Ties a battle scene to its Lua script: it derives the file name from the scene, loads the file
 * at once or through a coroutine, and keeps handles to the entry functions that the later calls
 * use. Both loads end in LookUpFunctions, so one of them has to finish before a Lua call can reach
 * the script. The scene pointer must be set before any load, because it is dereferenced without a
 * check. A function the file lacks is a null handle, which the calls skip, except the finish
 * check, which throws.
 */
#include "battle_rules/scenes/scene_base_info.h"

#include <variant>

#include "base/lang/exceptions.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/lua_values.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "zone/data/unit_info.h"

namespace HalvoCommon {

using CommonLang::Ref;

// The pointer is borrowed: nothing here deletes the scene, so it must stay valid until Set or
// Reset replaces it.
SceneBaseInfo::SceneBaseInfo(HalvoBaseScene* scene) : baseScene(scene) {}

SceneBaseInfo::~SceneBaseInfo() = default;

void SceneBaseInfo::Set(HalvoBaseScene* scene) {
  baseScene = scene;
}

// Leaves no scene behind, so Set has to come before the next load or name query.
void SceneBaseInfo::Reset() {
  baseScene = nullptr;
  luaFile = nullptr;
  ClearFunctions();
}

std::string SceneBaseInfo::IdText() const {
  return std::to_string(baseScene->TemplateID());
}

std::string SceneBaseInfo::LuaName() const {
  const auto& prop = baseScene->Prop();
  // A scene without properties falls back to the id just like one with an empty file name:
  // template 1201 then loads "Scene/1201".
  if (prop != nullptr && !prop->LuaFileName.IsNullOrEmpty())
    return std::string(prop->LuaFileName.view());
  return IdText();
}

void SceneBaseInfo::ClearFunctions() {
  funcStart = nullptr;
  funcUnitJoin = nullptr;
  funcPetJoin = nullptr;
  funcTriggerJoin = nullptr;
  funcCheckFinish = nullptr;
  funcTimeUpdate = nullptr;
  funcInitExpandInfo = nullptr;
}

void SceneBaseInfo::LookUpFunctions() {
  // Cleared before the file check, so a load that yields no file cannot leave handles from an
  // earlier script in place.
  ClearFunctions();
  if (luaFile == nullptr) return;
  // The suffix is the template id even when the file has a name of its own: scene 1201 with file
  // "boss" looks for SceneStart_1201 in "Scene/boss".
  const std::string id = IdText();
  funcStart = luaFile->GetFunction("SceneStart_" + id);
  funcUnitJoin = luaFile->GetFunction("UnitJoin_" + id);
  funcPetJoin = luaFile->GetFunction("PetJoin_" + id);
  funcCheckFinish = luaFile->GetFunction("CheckBattleFinish_" + id);
  funcTimeUpdate = luaFile->GetFunction("SceneTimeUpdate_" + id);
  funcInitExpandInfo = luaFile->GetFunction("SceneExpandInfo_" + id);
  funcTriggerJoin = luaFile->GetFunction("TriggerJoin_" + id);
}

void SceneBaseInfo::InitBaseInfo() {
  LoadLua();
}

CommonLang::CoRoutine SceneBaseInfo::InitBaseInfoAsync() {
  co_yield LoadLuaAsync();
}

void SceneBaseInfo::LoadLua() {
  luaFile = baseScene->LuaState()->Load("Scene/" + LuaName());
  LookUpFunctions();
}

CommonLang::CoRoutine SceneBaseInfo::LoadLuaAsync() {
  const std::string name = LuaName();
  // A failure left over from an earlier load would otherwise end the wait below with an exception.
  loadError = false;
  co_yield baseScene->LuaState()->LoadAsync("Scene/" + name,
                                            [this](std::shared_ptr<ILuaFile> file) {
                                              // The callback captures this, so the object must
                                              // outlive the pending load.
                                              luaFile = std::move(file);
                                              if (luaFile == nullptr) loadError = true;
                                            });
  // Polls once per resume until the callback has stored a file or flagged the failure.
  for (;;) {
    if (luaFile != nullptr) {
      LookUpFunctions();
      co_yield 0;
      co_return;
    }
    if (loadError) throw CommonLang::NullReferenceException("luaFile = null luaName = " + name);
    co_yield 0;
  }
}

void SceneBaseInfo::Lua_InitExpandInfo() {
  if (funcInitExpandInfo != nullptr) funcInitExpandInfo->Call({LuaObject(baseScene)});
}

void SceneBaseInfo::Lua_SceneStart() {
  if (funcStart != nullptr) funcStart->Call({LuaObject(baseScene)});
}

// The result tells whether a function was there to call; what the script itself returns is
// dropped.
bool SceneBaseInfo::CallJoin(const std::shared_ptr<ILuaFunction>& func,
                             const Ref<CommonAI::Zone::UnitInfo>& unitTemplate,
                             const Ref<HalvoUnitView>& view, uint8_t force) {
  if (func == nullptr) return false;
  func->Call(
      {LuaObject(baseScene), Ref<CommonLang::Object>(unitTemplate), Ref<CommonLang::Object>(view), force});
  return true;
}

bool SceneBaseInfo::Lua_UnitJoin(const Ref<CommonAI::Zone::UnitInfo>& unitTemplate,
                                 const Ref<HalvoUnitView>& unitView, uint8_t force) {
  return CallJoin(funcUnitJoin, unitTemplate, unitView, force);
}

bool SceneBaseInfo::Lua_PetJoin(const Ref<CommonAI::Zone::UnitInfo>& unitTemplate,
                                const Ref<HalvoUnitView>& petView, uint8_t force) {
  return CallJoin(funcPetJoin, unitTemplate, petView, force);
}

bool SceneBaseInfo::LuaTriggerJoin(const Ref<CommonAI::Zone::UnitInfo>& unitTemplate,
                                   const Ref<HalvoUnitView>& triggerView, uint8_t force) {
  return CallJoin(funcTriggerJoin, unitTemplate, triggerView, force);
}

// Callers unsure of the script can ask HasLuaFuncCheckFinish first, since a missing function is
// not taken as "not finished".
bool SceneBaseInfo::Lua_CheckBattleFinish() {
  // Called every frame: the function's name is spelt out only for an error.
  if (funcCheckFinish == nullptr)
    throw CommonLang::InvalidOperationException("Scene/" + LuaName() + " defines no " +
                                                "CheckBattleFinish_" + IdText());
  return LuaToCheckedBool(funcCheckFinish->CallWith(baseScene),
                          [this] { return "CheckBattleFinish_" + IdText(); });
}

void SceneBaseInfo::Lua_TimeUpdate(int32_t intervalMS, int64_t passMS) {
  if (funcTimeUpdate != nullptr) funcTimeUpdate->Call({LuaObject(baseScene), intervalMS, passMS});
}

}  // namespace HalvoCommon
