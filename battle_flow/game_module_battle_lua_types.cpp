/*
 * Exposes the battle module to scripts: its static hooks, its methods, its result kinds and its
 * two callback types. RegisterGameModuleBattleLuaTypes adds the entries to the registry, whose
 * callbacks bind the class binder and put the result table once they are given a target. The hooks
 * are process-wide statics that scripts assign and C++ code calls, so a cleanup is also registered
 * to forget them when the script environment is replaced.
 */
#include "battle_flow/game_module_battle_lua_types.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/game_module_battle.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/scenes/formation.h"
#include "frame/game_module_mgr.h"
#include "frame/lua_env_manager.h"
#include "platform/engine/camera.h"
#include "battle_flow/halvo_lua_handle.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "zone/data/unit_action_data.h"
#include "zone/data/unit_info.h"

namespace {

using CommonLang::Ref;
using M = GameModuleBattle;

// A static hook of the module, read and written by scripts.
template <class V>
void ModuleHook(Platform::Lua::ClassBinder<M>& b, const std::string& name, V* hook) {
  // Both closures keep the raw pointer, so the hook must outlive the binding; the static members
  // passed below do. The getter returns a copy, so a script has to assign the property to change
  // the hook.
  b.StaticProperty(
      name, [hook]() { return *hook; }, [hook](V value) { *hook = std::move(value); });
}

// Builds the whole script surface of the module in one binder. Names and argument lists here are
// what scripts see, so renaming a C++ method does not rename it for them, while changing a
// parameter means changing its name list too.
Platform::Lua::ClassBinder<M> GameModuleBattleLuaBinder() {
  using FormationRef = M::FormationRef;
  using FormationListRef = Ref<M::FormationList>;
  using StageRef = M::StageSceneRef;
  using Camera = M::CameraHandle;
  Platform::Lua::ClassBinder<M> b("GameModuleBattle");
  // Goes through the module manager instead of M::Instance() because the manager's result casts to
  // a shared_ptr, while M::Instance() is a bare pointer that owns nothing. Scripts get null when
  // there is no manager, or when the module registered as Battle is of another class.
  b.StaticProperty("Instance", []() -> std::shared_ptr<M> {
    auto* mgr = GameModuleMgr::Instance();
    return mgr != nullptr
               ? std::dynamic_pointer_cast<M>(mgr->GetGameModule(GameModuleTypeEnum::Battle))
               : nullptr;
  });
  // Assigning this hook from a script changes how GetBattleResult decides. With it unset or
  // answering TypeNone, a home win gives TypeWin and anything else TypeLose.
  ModuleHook(b, "GetBattleResultFunc", &M::GetBattleResultFunc);
  ModuleHook(b, "GetSpellEffectTypeFunc", &M::GetSpellEffectTypeFunc);
  // SetFactorySuccess is atomic and cannot be copied, so it gets its own accessors instead of
  // ModuleHook. Enable is wrapped in lambdas further down for a different reason: it is overloaded
  // as getter and setter, and its bare member address would be ambiguous. Visible is bound with a
  // getter alone, so scripts change it through SetVisible.
  b.StaticProperty(
       "SetFactorySuccess", [] { return M::SetFactorySuccess.load(); },
       [](bool value) { M::SetFactorySuccess = value; })
      .Static("GameBattleKey", &M::GameBattleKey, {"funcId"})
      .Static("CreateStageSceneArray", &M::CreateStageSceneArray, {"length"})
      .Static("CreateFormationArray", &M::CreateFormationArray, {"length"})
      .Static("CreateEmptyActorProp", [] { return HalvoLuaOwned::Of(M::CreateEmptyActorProp()); })
      .Property("ModuleType", &M::ModuleType)
      .Property(
          "Enable", [](const M& m) { return m.Enable(); },
          [](M& m, bool value) { m.Enable(value); })
      .Property("Visible", &M::Visible)
      .Method("SetVisible", &M::SetVisible, {"value"})
      .Field("LoadSuccess", &M::LoadSuccess)
      .Method("OnInit", &M::OnInit)
      .Method("StartLoad", &M::StartLoad)
      .Method("OnDestroy", &M::OnDestroy)
      .Method("ConfigLoadSuccess", &M::ConfigLoadSuccess)
      .Method("OnEnterGameSuccess", &M::OnEnterGameSuccess)
      .Method("OnStartOuterGame", &M::OnStartOuterGame, {"toLogin"})
      .Method("BattleStart", &M::BattleStart)
      .Method("BattleShow", &M::BattleShow, {"isShow"})
      .Method("BattleExit", &M::BattleExit)
      .Method("AddOnBattleStartAction", &M::AddOnBattleStartAction, {"handler"})
      .Method("RemoveOnBattleStartAction", &M::RemoveOnBattleStartAction, {"handler"})
      .Method("AddOnBattleShowAction", &M::AddOnBattleShowAction, {"handler"})
      .Method("RemoveOnBattleShowAction", &M::RemoveOnBattleShowAction, {"handler"})
      .Method("AddOnBattleExitAction", &M::AddOnBattleExitAction, {"handler"})
      .Method("RemoveOnBattleExitAction", &M::RemoveOnBattleExitAction, {"handler"})
      .Method(
          "StartBattleWithCamera",
          [](M& m, int32_t funcId, int64_t battleId, int64_t randomSeed, FormationRef left,
             FormationListRef right, StageRef scene, M::BattleFinished finishCallback,
             int64_t startTime, CommonLang::Str showTitle, bool showUI, Camera camera,
             float timeScale, bool showSkip, bool showBack, bool isLocalBattle, bool hideCamera) {
            // A lambda picks the overload, since the member's address alone would be ambiguous.
            // This form takes a list of enemy formations and 16 arguments, with no isReplay.
            m.StartBattleWithCamera(funcId, battleId, randomSeed, left, right, scene,
                                    std::move(finishCallback), startTime, showTitle, showUI, camera,
                                    timeScale, showSkip, showBack, isLocalBattle, hideCamera);
          },
          {"funcId", "battleId", "randomSeed", "left", "right", "scene", "finishCallback",
           "startTime", "showTitle", "showUI", "camera", "timeScale", "showSkip", "showBack",
           "isLocalBattle", "hideCamera"})
      .Method("StartBattleWithCamera",
              [](M& m, int32_t funcId, int64_t battleId, int64_t randomSeed, FormationRef left,
                 FormationRef right, StageRef scene, M::BattleFinished finishCallback,
                 int64_t startTime, CommonLang::Str showTitle, bool showUI, Camera camera,
                 float timeScale, bool showSkip, bool showBack, bool isLocalBattle, bool hideCamera,
                 bool isReplay) {
                // The second overload under the same script name takes a single enemy formation
                // and adds isReplay as a 17th argument. The type of right and the argument count
                // are what tell the two apart, so keep both differences when changing either
                // signature.
                m.StartBattleWithCamera(funcId, battleId, randomSeed, left, right, scene,
                                        std::move(finishCallback), startTime, showTitle, showUI,
                                        camera, timeScale, showSkip, showBack, isLocalBattle,
                                        hideCamera, isReplay);
              },
              {"funcId", "battleId", "randomSeed", "left", "right", "scene", "finishCallback",
               "startTime", "showTitle", "showUI", "camera", "timeScale", "showSkip", "showBack",
               "isLocalBattle", "hideCamera", "isReplay"})
      .Method("StartBattleTargetArraysWithCamera", &M::StartBattleTargetArraysWithCamera,
              {"funcId", "battleId", "randomSeed", "left", "right", "scene", "finishCallback",
               "startTime", "showTitle", "showUI", "camera", "timeScale", "showSkip", "showBack",
               "isLocalBattle", "hideCamera", "isReplay"})
      .Method("StartTestLocalBattle", &M::StartTestLocalBattle,
              {"funcId", "randomSeed", "home", "visit", "scenes"})
      .Method("AppendBattleReportTask", &M::AppendBattleReportTask,
              {"funcId", "verifyUid", "homeFormation", "visitFormation", "stageScene", "reportFinished"})
      .Method("StartBattleReport", &M::StartBattleReport,
              {"funcId", "battleId", "randomSeed", "left", "right", "scenes", "finishCallback"})
      .Method("ResumePlayRunningBattle", &M::ResumePlayRunningBattle, {"clientKey"})
      .Method("CloseAllRunningBattle", &M::CloseAllRunningBattle)
      .Method("GetBattleResult", &M::GetBattleResult,
              {"funcId", "homeRemainHp", "targetRemainHp", "battleResult"})
      .Method("GetSkillActionName", &M::GetSkillActionName, {"skillTemplateId"})
      .Method("GetSkillActionTotalTimeMS", &M::GetSkillActionTotalTimeMS, {"skillTemplateId"})
      .Method("GetUnitInfoTemplate", &M::GetUnitInfoTemplate, {"unitCfgId"})
      .Method("GetUnitSkillActionData", &M::GetUnitSkillActionData, {"skillTemplateId"})
      .Method("GetUnitSkillActionBySkillName", &M::GetUnitSkillActionBySkillName,
              {"unitCfgId", "actName"});
  return b;
}

// GameModuleBattle.BattleResultType: the names of the results.
void PushBattleResultTypes(lua_State* L) {
  using Result = M::BattleResultType;
  // These values follow the client enum, where TypeWin is 1 and TypeLose is 2. The wire counts
  // lose as 1 and win as 2, so a script that compares a wire result with this table directly would
  // swap the two. A new enum member needs a row here before scripts can name it.
  const std::pair<const char*, Result> members[] = {{"TypeNone", Result::TypeNone},
                                                    {"TypeWin", Result::TypeWin},
                                                    {"TypeLose", Result::TypeLose},
                                                    {"TypeDraw", Result::TypeDraw}};
  // Reserves no array slots and four named ones, one for each row above. The table is left on top
  // of the stack for the caller.
  lua_createtable(L, 0, static_cast<int>(std::size(members)));
  for (const auto& [name, value] : members) {
    // After this push the value is at -1 and the table at -2, which is the index lua_setfield
    // uses. lua_setfield then pops the value, so the table is on top again for the next pass and
    // the stack does not grow.
    Platform::Lua::Push(L, value);
    lua_setfield(L, -2, name);
  }
}

// The two hooks outlive any script environment, so a function assigned by an old one would
// otherwise remain callable after that environment is gone. A further hook bound through
// ModuleHook needs a line here as well.
void ModuleLuaForgetBattleHooks() {
  Platform::Lua::ForgetScriptHook(M::GetBattleResultFunc);
  Platform::Lua::ForgetScriptHook(M::GetSpellEffectTypeFunc);
}

}  // namespace

void RegisterGameModuleBattleLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so registering the types again, for instance with
  // another registry, does not add the cleanup a second time. The token itself is never read,
  // hence maybe_unused.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&ModuleLuaForgetBattleHooks);
  // Scripts know the module as a global; its full name is a path too, so
  // the result kinds stand inside the class under theirs.
  registry.Add("Game.Battle.GameModuleBattle", "", [](Platform::Lua::LuaTypeTarget& target) {
    target.Bind(GameModuleBattleLuaBinder());
    target.Alias("Game.Battle.GameModuleBattle");
  });
  registry.Add("Game.Battle.GameModuleBattle::BattleResultType",
               [](Platform::Lua::LuaTypeTarget& target) { target.Put("BattleResultType", &PushBattleResultTypes); });
  // The template arguments are the same aliases that type the static hooks, so a changed hook
  // signature carries over to these entries. The names are plain strings and have to be updated by
  // hand.
  registry.AddHook<M::DelegateGetBattleResult>("Game.Battle.GameModuleBattle::DelegateGetBattleResult");
  registry.AddHook<M::HandlerGetSpellEffectType>("Game.Battle.GameModuleBattle::HandlerGetSpellEffectType");
}
