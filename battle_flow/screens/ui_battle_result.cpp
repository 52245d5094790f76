/*
 * Shows the result of a finished battle and leads the player out of it. ShowPanel opens the form
 * and passes the battle to ShowView, which settles the result, files the battle's record as
 * finished, plays the music and hands everything to the form's script. The script also receives a
 * callback that ends in OnQuitBattle, which closes the battle through its host. The battle is held
 * by raw pointer beside a weak life token, so later steps must reach it through Control().
 */
#include "battle_flow/screens/ui_battle_result.h"

#include <string>

#include "account/client_battle_center.h"
#include "account/data_main.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/battle_flow_lua_types.h"
#include "battle_flow/battle_main.h"
#include "frame/game_event_manager.h"
#include "frame/lua_script.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/scene_object.h"
#include "ui/audio/audio_manager.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"
#include "ui/panels/ui_main_panel.h"

namespace {

void StopAmbientMusic() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PauseBGM(true);
}

// The functions whose record keeps the result the server gave it.
bool KeepsRecordResult(int32_t funcId) { return funcId >= 15001 && funcId <= 15003; }

}  // namespace

void UI_BattleResult::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<UI_BattleResult, Platform::Engine::Behaviour>("UI_BattleResult", "Game.Battle.UI_BattleResult");
}

void UI_BattleResult::ShowPanel(BattleControl* battleControl, bool isSkip, bool isLocalBattle) {
  UIManager* manager = UIManager::Instance();
  if (manager == nullptr) return;
  std::weak_ptr<const void> life = battleControl != nullptr ? battleControl->LifeToken() : std::weak_ptr<const void>{};
  manager->ShowForm(FormKey, true, [battleControl, life, isSkip, isLocalBattle](UIManager::GameObject obj) {
    if (!obj) return;
    auto result = obj->GetComponent<UI_BattleResult>();
    if (!result) return;
    // The battle may have gone while the form loaded.
    result->ShowView(life.expired() ? nullptr : battleControl, isSkip, isLocalBattle);
  });
}

void UI_BattleResult::Awake() { uiResult = GetSceneObject().GetComponent<LuaScript>(); }

// Null both after the battle has gone and after OnQuitBattle has cleared the token.
BattleControl* UI_BattleResult::Control() const { return mControlLife.expired() ? nullptr : battleControl; }

void UI_BattleResult::ShowView(BattleControl* control, bool isSkip, bool isLocal) {
  StopAmbientMusic();
  battleControl = control;
  mControlLife = control != nullptr ? control->LifeToken() : std::weak_ptr<const void>{};
  isLocalBattle = isLocal;

  std::shared_ptr<ClientBattleInfo> record =
      control != nullptr ? DataMain::ClientBattles->GetRunningBattleByClientKey(control->BattleID) : nullptr;
  BattleResultType shownResult =
      control != nullptr ? static_cast<BattleResultType>(control->ResultType) : BattleResultType::TypeNone;
  if (record != nullptr) {
    // The battle's own result is written into the record unless the battle was skipped or the
    // record keeps its own. The shown result is then read back from the record: for function
    // 15002, a record without a win plays the fail music even if the battle itself ended in one.
    if (!isSkip && !KeepsRecordResult(record->funcId)) record->ResultType = shownResult;
    DataMain::ClientBattles->AppendFinishedBattle(record->serverVerifyId, record);
    shownResult = record->ResultType;
  }
  // Everything other than a win, including TypeNone for a missing battle, plays the fail music.
  if (AudioManager* audio = AudioManager::Instance())
    audio->Play(shownResult == BattleResultType::TypeWin ? WinMusic : FailMusic);

  // Covers a showing in which Awake has not found the script. Without a script the record is
  // already filed, but nothing is displayed.
  if (!uiResult) uiResult = GetSceneObject().GetComponent<LuaScript>();
  if (!uiResult) return;
  try {
    LuaScript& script = *uiResult;
    script.setParam("IsSkipBattle", CommonLang::Dyn(isSkip));
    script.setParam("BattleInfo", record != nullptr ? UITools::ToScriptValue(record) : Platform::Lua::LuaRef());
    script.setParam("BattleControl", control != nullptr ? UITools::ToScriptValue(control) : Platform::Lua::LuaRef());
    Platform::Engine::Handle<UI_BattleResult> self = Platform::Engine::HandleOf(this);
    // The script may keep this callback longer than the panel lives, so it holds a handle and does
    // nothing once the panel is gone.
    std::function<void()> quit = [self, isSkip] {
      if (self) self->OnQuitBattle(isSkip);
    };
    script.setParam("QuitCallback", UITools::ToScriptValue(quit));
    script.setParam("IsLocalBattle", CommonLang::Dyn(isLocal));
    script.DoLuaEvent(LuaEventEnum::OnShow);
  } catch (...) {
    Platform::Engine::EngineLog::CurrentException("UI_BattleResult.ShowView");
  }
}

void UI_BattleResult::OnQuitBattle(bool isSkipBattle) {
  // Clearing the battle at the end makes a second call stop here, so the host is asked to quit
  // once per showing.
  if (Control() == nullptr) return;
  StopAmbientMusic();
  BattleMain* host = BattleMain::Instance();
  if (isLocalBattle) {
    if (host != nullptr) host->QuitBattle(isSkipBattle);
  } else {
    // Outside local battles the main panel reloads its data before the battle quits and is shown
    // only afterwards. A local battle leaves the main panel untouched.
    UI_MainPanel::OnReloadData();
    if (host != nullptr) host->QuitBattle(isSkipBattle);
    UI_MainPanel::Show(false, "", nullptr);
    GameEventManager::CallEvent("OnBattleFinishSelectMain", true, nullptr);
  }
  battleControl = nullptr;
  mControlLife.reset();
}
