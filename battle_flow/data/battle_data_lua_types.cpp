/*
 * Exposes the battle data manager and the battle resource loader to Lua. Scripts never hold the
 * native objects: they get empty reference objects, and each instance member looks up the current
 * native instance when it is used. Static members go straight to the classes' static state and
 * functions. Registration adds both binders and arranges for script functions kept in the
 * manager's hooks to be dropped when the script state is replaced.
 */
#include "battle_flow/data/battle_data_lua_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_flow/data/battle_editor_mgr.h"
#include "battle_flow/data/battle_res_load.h"
#include "frame/lua_env_manager.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using CommonLang::Str;

// The script's BattleEditorMgr.Self: the instance of the moment.
struct EditorMgrScriptRef {
  // Looked up at each use, so a script that kept Self across a release gets an exception instead
  // of a dangling pointer, and after a new Create the same reference reaches the new manager.
  static BattleEditorMgr& Mgr() {
    auto* mgr = BattleEditorMgr::Self();
    if (mgr == nullptr) throw CommonLang::InvalidOperationException("There is no battle data manager.");
    return *mgr;
  }
};

// The script's BattleResLoad.Instance.
struct ResLoadScriptRef {
  // Follows the same rule as EditorMgrScriptRef::Mgr: resolve at each use, and raise when there is
  // no instance.
  static BattleResLoad& Res() {
    auto* res = BattleResLoad::Instance();
    if (res == nullptr) throw CommonLang::InvalidOperationException("There is no battle resource loader.");
    return *res;
  }
};

Platform::Lua::ClassBinder<EditorMgrScriptRef> EditorMgrLuaBinder() {
  using R = EditorMgrScriptRef;
  using FlyWord = BattleEditorMgr::GetBattleFlyWordHandler;
  Platform::Lua::ClassBinder<R> b("BattleEditorMgr");
  // The Static entries and static properties work without a manager, while each Property and
  // Method goes through R::Mgr() and raises when there is none.
  b.StaticField("OnceLoadCount", &BattleEditorMgr::OnceLoadCount)
      .StaticProperty(
          "loadedFinishAction", [] { return BattleEditorMgr::loadedFinishAction; },
          [](BattleEditorMgr::Action action) { BattleEditorMgr::loadedFinishAction = std::move(action); })
      .StaticProperty(
          "GetBattleFlyWord", [] { return BattleEditorMgr::GetBattleFlyWord.Get(); },
          [](FlyWord hook) { BattleEditorMgr::GetBattleFlyWord = std::move(hook); })
      .StaticProperty("Self", []() -> std::shared_ptr<R> {
        // The reference has no state, so a new one is made for each read. It is null while no
        // manager exists, which lets a script test Self before using it.
        return BattleEditorMgr::Self() != nullptr ? std::make_shared<R>() : nullptr;
      })
      .Static("Create", [](BattleEditorMgr::Action action) { BattleEditorMgr::Create(std::move(action)); },
              {"action"})
      .Static("GetUnitBaseScaleValue", &BattleEditorMgr::GetUnitBaseScaleValue, {"templateId"})
      .Static(
          "ParseFlyWord",
          [](int32_t type, int32_t effectValue) {
            // Scripts pass the word type as a plain number; it is cast without a range check.
            return BattleEditorMgr::ParseFlyWord(static_cast<HalvoCommon::FlyWordType>(type), effectValue);
          },
          {"type", "effectValue"})
      .Property("Progress", [](const R&) { return R::Mgr().Progress(); })
      .Property("GameEditorData", [](const R&) { return R::Mgr().GameEditorData; })
      .Property("Version", [](const R&) { return R::Mgr().Version; })
      .Property("ResVersion", [](const R&) { return R::Mgr().ResVersion; })
      .Method("Init", [](R&) { R::Mgr().Init(); })
      .Method("LoadUpdate", [](R&) { R::Mgr().LoadUpdate(); })
      .Method(
          "GetUnitAllSkills",
          [](R&, int32_t unitId) -> std::optional<std::vector<int32_t>> {
            // The manager returns a pointer into its own map. The list is copied, so what the
            // script receives does not depend on later loads, and a unit without recorded skills
            // gives an empty optional instead of an empty list.
            const auto* skills = R::Mgr().GetUnitAllSkills(unitId);
            if (skills == nullptr) return std::nullopt;
            return *skills;
          },
          {"unitId"})
      .Method("LoadSpell", [](R&, int32_t templateId) { R::Mgr().LoadSpell(templateId); }, {"templateId"})
      .Method("LoadBuff", [](R&, int32_t templateId) { R::Mgr().LoadBuff(templateId); }, {"templateId"})
      .Method(
          "GetBuffDesName",
          [](R&, int32_t templateID, int32_t effectValue) { return R::Mgr().GetBuffDesName(templateID, effectValue); },
          {"templateID", "effectValue"})
      .Method("GetUnitDesNameWR", [](R&, int32_t id) { return R::Mgr().GetUnitDesNameWR(id); }, {"id"})
      .Method("GetSkillDesNameWR", [](R&, int32_t id) { return R::Mgr().GetSkillDesNameWR(id); }, {"id"})
      .Method("GetBuffDesNameWR", [](R&, int32_t id) { return R::Mgr().GetBuffDesNameWR(id); }, {"id"});
  return b;
}

Platform::Lua::ClassBinder<ResLoadScriptRef> ResLoadLuaBinder() {
  using R = ResLoadScriptRef;
  Platform::Lua::ClassBinder<R> b("BattleResLoad");
  b.StaticProperty("Instance", []() -> std::shared_ptr<R> {
     // Tested here as well, so that reading Instance without a loader gives null and only a later
     // method call would raise.
     return BattleResLoad::Instance() != nullptr ? std::make_shared<R>() : nullptr;
   })
      .Static("LoadJson", [](Str key) { return BattleResLoad::LoadJson(key); }, {"key"})
      .Static("LoadAllJsonFile", [] { BattleResLoad::LoadAllJsonFile(); })
      .Method("LoadJsonFile", [](R&, Str path) { return R::Res().LoadJsonFile(path); }, {"path"})
      .Method("Destroy", [](R&) { R::Res().Destroy(); });
  return b;
}

// The manager's hooks drop the functions of a script state that is
// replaced.
void EditorMgrLuaForgetScriptHooks() {
  using FlyWord = BattleEditorMgr::GetBattleFlyWordHandler;
  // Cleared only if the hook wraps a script function; a hook set from native code stays in place.
  // Without this the static hook would outlive the script state its function belongs to.
  if (Platform::Lua::Delegate<CommonLang::Str(int32_t)>::ScriptOf(BattleEditorMgr::GetBattleFlyWord.Get()) != nullptr)
    BattleEditorMgr::GetBattleFlyWord = FlyWord();
  Platform::Lua::ForgetScriptHook(BattleEditorMgr::loadedFinishAction);
}

}  // namespace

void RegisterBattleDataLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so registering the types again, for instance for
  // a new script state, does not add the clearing callback a second time.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&EditorMgrLuaForgetScriptHooks);
  registry.AddBinder("Game.Battle.BattleEditorMgr", "", &EditorMgrLuaBinder);
  registry.AddBinder("Game.Battle.BattleResLoad", "", &ResLoadLuaBinder);
  registry.AddHook<BattleEditorMgr::GetBattleFlyWordHandler>("Game.Battle.BattleEditorMgr::GetBattleFlyWordHandler");
}
