/*
 * Fills the static hooks of GameModuleBattle and VerifyTemplateLoader with closures over the
 * battle data manager; installing them loads nothing. The module's load routine later calls the
 * steps in order and waits for the routine each returns, so a step can rely on what earlier ones
 * built. The steps that read assets share one loader, which the first step makes and LoadFinished
 * destroys.
 */
#include "battle_flow/game_module_battle_load.h"

#include <memory>

#include "base/lang/list.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/data/battle_editor_mgr.h"
#include "battle_flow/data/battle_lua_state.h"
#include "battle_flow/data/battle_res_load.h"
#include "battle_flow/data/map_factory.h"
#include "battle_flow/game_module_battle.h"
#include "battle_flow/verify/client_report_battle.h"
#include "battle_flow/verify/verify_template_loader.h"
#include "resources/asset_loader.h"

namespace {

using Platform::Engine::Routine;

BattleEditorMgr* Editor() { return BattleEditorMgr::Self(); }

// Gives the last step a routine that ends at once, so its two branches return the same type.
Routine Nothing() { co_return; }

}  // namespace

void InstallGameModuleBattleLoad() {
  // One loader for the whole load; later loads make their own.
  auto loader = std::make_shared<std::shared_ptr<AssetLoader>>();
  // Each closure copies the outer pointer, so all of them see the loader that the first step
  // stores in the inner one.
  GameModuleBattle::LoadSteps = {
      [loader] {
        *loader = std::make_shared<AssetLoader>();
        // Create comes before LoadConfig because Editor() is dereferenced here without a null
        // test.
        BattleEditorMgr::Create(nullptr);
        return Editor()->LoadConfig();
      },
      [loader] { return BattleLuaState::LoadGlobalScripts(**loader); },
      [loader] { return BattleResLoad::LoadAllJsonFile(**loader); },
      [] {
        BattleMain::Initlized();
        return Editor()->LoadAllSpells();
      },
      [] { return Editor()->LoadAllBuffs(); },
      [loader] {
        BattleMapFactory::Init();
        BattleLuaFactory::Init();
        return BattleLuaState::LoadDataScripts(**loader);
      },
      [] { return Editor()->LoadAllUnits(); },
      [] { return Editor()->LoadAllSkills(); },
      [] { return Editor()->LoadAllScenes(); },
      [] { return Editor() != nullptr ? Editor()->LoadFinished() : Nothing(); },
  };
  GameModuleBattle::LoadFinished = [loader] {
    // Null if the first step has not run or the loader was already released, so a repeated call
    // does nothing.
    if (*loader == nullptr) return;
    (*loader)->Destroy();
    // The closures stay in static hooks, so without this reset they would keep the destroyed
    // loader alive until the next load.
    loader->reset();
  };

  GameModuleBattle::SkillTemplateLoader = [](int32_t id) {
    return Editor() != nullptr ? Editor()->LoadSkill(id) : nullptr;
  };
  GameModuleBattle::UnitTemplateLoader = [](int32_t id) {
    return Editor() != nullptr ? Editor()->LoadUnitInfo(id) : nullptr;
  };
  // Copies the ids into a new list, so a caller's edits do not reach the manager's own vector. A
  // unit without a skill list gives null, not an empty list.
  GameModuleBattle::UnitSkillsLoader = [](int32_t unitId) -> CommonLang::Ref<CommonLang::List<int32_t>> {
    const std::vector<int32_t>* skills = Editor() != nullptr ? Editor()->GetUnitAllSkills(unitId) : nullptr;
    if (skills == nullptr) return nullptr;
    auto list = CommonLang::New<CommonLang::List<int32_t>>();
    for (const int32_t id : *skills) list->Add(id);
    return list;
  };
  GameModuleBattle::DisposeAllLuaStates = [] { ClientReportBattle::DisposeAllLuaStates(); };
  // The returned template is dropped; the call is made for the load alone.
  VerifyTemplateLoader::LoadUnitInfo = [](int32_t id) {
    if (Editor() != nullptr) Editor()->LoadUnitInfo(id);
  };
  VerifyTemplateLoader::LoadSkill = [](int32_t id) {
    if (Editor() != nullptr) Editor()->LoadSkill(id);
  };
}
