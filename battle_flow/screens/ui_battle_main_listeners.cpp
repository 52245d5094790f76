// UI_BattleMain: the buttons, the skip and the end of the battle.

#include <string>

#include "base/lang/array.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/screens/ui_battle_main.h"
#include "battle_flow/screens/ui_battle_main_internal.h"
#include "battle_flow/screens/ui_battle_result.h"
#include "battle_rules/scenes/formation.h"
#include "account/local_data_manager.h"
#include "config/config_tools.h"
#include "frame/game_event_manager.h"
#include "frame/lua_script.h"
#include "game_utils/ports/data_tools.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "ui/audio/audio_manager.h"
#include "ui/manager/ui_manager.h"
#include "frame/ports/float_text_port.h"
#include "ui/panels/ui_main_panel.h"

using Platform::Engine::Button;
using Platform::Engine::Handle;
using namespace BattleScreens;

namespace {

// Does nothing while no engine runtime is current.
void SetEngineTimeScale(float scale) {
  if (auto* runtime = Platform::Engine::Runtime::Current()) runtime->SetTimeScale(scale);
}

// Packs the value as the single element of an argument array, the shape in which the skip handler
// registered by ShowView reads its battle id, from element 0.
void RaiseWith(const char* key, const CommonLang::Dyn& value) {
  auto args = std::make_shared<CommonLang::Array<CommonLang::Dyn>>(1);
  (*args)[0] = value;
  GameEventManager::CallEvent(key, true, args);
}

}  // namespace

// Control() gives null once the battle's life token has expired, so the handler is taken off only
// a battle that still exists. A battle that has gone is not touched.
void UI_BattleMain::OnDestroy() {
  if (BattleControl* control = Control(); control != nullptr && mBattleOverAdded)
    control->RemoveBattleOver(mBattleOverToken);
  mBattleOverAdded = false;
  UIBase::OnDestroy();
}

// Unsubscribes first and clears the pointer and token afterwards, because Control() needs both to
// reach the battle. ShowView calls this before it takes a new battle; otherwise the old battle
// would keep a handler whose token had been overwritten.
void UI_BattleMain::ForgetControl() {
  if (BattleControl* control = Control(); control != nullptr && mBattleOverAdded)
    control->RemoveBattleOver(mBattleOverToken);
  mBattleOverAdded = false;
  battleControl = nullptr;
  mControlLife.reset();
}

void UI_BattleMain::SetButtonActive(const Handle<Button>& button, bool active) {
  if (button) button->GetSceneObject().SetActive(active);
}

// Runs the action after the given seconds by tweening a scale from its own value to the same
// value. Nothing visibly changes, and the tween's completion serves as the timer. The tween sits
// on the back button, or on the display itself when that button is missing.
void UI_BattleMain::Delay(float seconds, std::function<void()> action) {
  Platform::Engine::Transform& target =
      _backBtn ? _backBtn->GetSceneObject().GetTransform() : GetSceneObject().GetTransform();
  Handle<Platform::Engine::Transform> t = Platform::Engine::HandleOf(&target);
  const Platform::Engine::Vector3 own = target.GetLocalScale();
  // The tween reads and writes through a handle, so a transform destroyed midway yields the
  // remembered scale and ignores writes.
  Platform::Engine::Tweens::To([t, own] { return t ? t->GetLocalScale() : own; },
                               [t](Platform::Engine::Vector3 v) {
                                 if (t) t->SetLocalScale(v);
                               },
                               own, seconds)
      ->SetTarget(Platform::Engine::HandleOf(&target.GetSceneObject()))
      .OnComplete(std::move(action));
}

// Settles the speed and restrain buttons at once and leaves the rest to AfterLocalDelay one second
// later. In a local battle the speed button therefore shows during that second but takes no input.
void UI_BattleMain::SetLocalBattle(bool isLocal) {
  isLocalBattle = isLocal;
  SetButtonActive(_speedBtn, true);
  if (_speedBtn) _speedBtn->SetInteractable(!isLocal);
  SetButtonActive(_restrainBtn, false);
  Handle<UI_BattleMain> self = Platform::Engine::HandleOf(this);
  Delay(1.0f, [self] {
    if (self) self->AfterLocalDelay();
  });
}

void UI_BattleMain::AfterLocalDelay() {
  const DataTools::IsFunctionOpenHandler isOpen = DataTools::IsFunctionOpen();
  // A configured battle speed above 3, such as 4, opens the third speed step by itself. Otherwise
  // the function check decides, and an unset check counts as closed. OnClickSpeed relies on this
  // flag.
  speedOpend = ConfigTools::GetBattleSpeed() > 3 || (isOpen && isOpen(FuncSpeed4));
  for (const Handle<Button>* button : {&_restrainBtn, &_speedBtn, &_exitBtn, &_continueBtn})
    SetButtonActive(*button, !isLocalBattle);
  if (_timeBtn) _timeBtn->SetInteractable(!isLocalBattle);
}

// The back button is visible at once, but no button reacts until the clicks are attached two
// seconds later.
void UI_BattleMain::InitListener() {
  SetButtonActive(_backBtn, true);
  Handle<UI_BattleMain> self = Platform::Engine::HandleOf(this);
  Delay(2.0f, [self] {
    if (self) self->AttachClicks();
  });
}

void UI_BattleMain::AttachClicks() {
  // Listeners add up, so attaching twice would run each click twice. OnClickContinue, for one,
  // would then flip the pause and flip it straight back.
  if (mClicksAttached) return;
  mClicksAttached = true;
  Handle<UI_BattleMain> self = Platform::Engine::HandleOf(this);
  auto attach = [&self](const Handle<Button>& button, void (UI_BattleMain::*click)()) {
    // A button missing from the template is skipped, and the others still get their listeners.
    if (!button) return;
    button->OnClick().AddListener([self, click] {
      if (self) (self.Get()->*click)();
    });
  };
  attach(_restrainBtn, &UI_BattleMain::OnClickRestrain);
  attach(_timeBtn, &UI_BattleMain::OnClickTime);
  attach(_speedBtn, &UI_BattleMain::OnClickSpeed);
  attach(_backBtn, &UI_BattleMain::OnClickBack);
  attach(_pausePanelBtn, &UI_BattleMain::OnClickContinue);
  attach(_continueBtn, &UI_BattleMain::OnClickContinue);
  attach(_exitBtn, &UI_BattleMain::OnClickExit);
  // The pause button takes no action.
}

void UI_BattleMain::OnClickRestrain() {
  UIManager* manager = UIManager::Instance();
  BattleControl* control = Control();
  if (manager == nullptr) return;
  // The callback below holds this shared pointer, so the play and its formations stay readable
  // even if the battle goes before the form is ready. Without a battle the form still opens, with
  // empty unit lists.
  std::shared_ptr<BattlePlay> play = control != nullptr ? control->BattlePlay : nullptr;
  manager->ShowForm("UI_RaceTies", true, [play](UIManager::GameObject obj) {
    if (!obj) return;
    LuaScript* script = obj->GetComponent<LuaScript>().Get();
    if (script == nullptr) return;
    auto listOf = [](const CommonLang::Ref<HalvoCommon::Formation>& formation) {
      return formation != nullptr ? CommonLang::Dyn(formation->UnitList) : CommonLang::Dyn();
    };
    try {
      script->setParam("OurUnitViewList", listOf(play != nullptr ? play->GetOurFormation() : nullptr));
      script->setParam("EnemyUnitViewList", listOf(play != nullptr ? play->GetEnemyFormation() : nullptr));
      script->setParam("Type", CommonLang::Dyn("Battle"));
      script->DoLuaEvent(LuaEventEnum::OnShow);
    } catch (...) {
      Platform::Engine::EngineLog::CurrentException("UI_BattleMain.OnClickRestrain");
    }
  });
}

void UI_BattleMain::OnClickTime() {
  // Stays false until ShowJumpOver finds a result or ShowView opens a replay, so earlier clicks
  // are ignored.
  if (!checkResult) return;
  if (IsReplay) {
    DoSkipBattle();
    return;
  }
  // Outside a replay the click raises an event carrying the battle id instead of ending the battle
  // directly.
  BattleControl* control = Control();
  if (control != nullptr) RaiseWith("OnBattleSkip", CommonLang::Dyn(static_cast<int64_t>(control->BattleID)));
}

void UI_BattleMain::OnClickSpeed() {
  BattleControl* control = Control();
  if (control == nullptr) return;
  // Steps 0, 1, 2 and back to 0 when the third speed is open, and 0, 1, 0 when it is not. Index 2
  // matches neither branch and so wraps to 0.
  int32_t index = 0;
  if (speedSelectIndex == 0)
    index = 1;
  else if (speedSelectIndex == 1)
    index = speedOpend ? 2 : 0;
  ApplySpeed(index);
  // The choice is stored under the battle's function id, from which ShowView reads it for the next
  // battle of that function.
  if (LocalDataManager::Instance != nullptr) LocalDataManager::Instance->ChangeBattleSpeed(control->FuncID, index);
}

// Needs a live battle, and without one the click changes nothing, not even the form.
void UI_BattleMain::OnClickBack() {
  BattleControl* control = Control();
  if (control == nullptr) return;
  control->SetTimeScale(SpeedTimeScale(2));
  // Flips the current pause state rather than setting a fixed one; the continue button and the
  // skip do the same.
  control->Pause(!control->Pause());
  if (AudioManager* audio = AudioManager::Instance()) audio->PauseBGM(true);
  UI_MainPanel::Show(true, "", nullptr);
  UI_MainPanel::OnReloadData();
  RaiseWith("MainBottomSelect", CommonLang::Dyn(int32_t{3}));
  if (BattleMain* host = BattleMain::Instance()) host->ExitBattle();
  // Leaving may have ended the battle; only a live one still holds the
  // handler.
  ForgetControl();
  if (UIManager* manager = UIManager::Instance()) manager->CloseForm(FormKey);
}

void UI_BattleMain::OnClickContinue() {
  // The pause panel is hidden even when the battle has gone; the pause state and time scale change
  // only for a live one.
  SetButtonActive(_pausePanelBtn, false);
  BattleControl* control = Control();
  if (control == nullptr) return;
  control->Pause(!control->Pause());
  SetEngineTimeScale(1);
}

void UI_BattleMain::OnClickExit() { FloatText::Show(0, CommonLang::Str("结束战斗暂未开发"), 0.25f, "Warning"); }

// Shared by the replay's time button and the skip event.
void UI_BattleMain::DoSkipBattle() {
  if (BattleControl* control = Control()) {
    control->Pause(!control->Pause());
    SetEngineTimeScale(1);
  }
  // Must be set before OnBattleOver, which copies the flag and hands it to the result panel.
  isSkipBattle = true;
  OnBattleOver();
}

// Ends the display both when the battle reports its end and when it is skipped. Nothing happens
// while the battle host is absent or not showing.
void UI_BattleMain::OnBattleOver() {
  BattleMain* host = BattleMain::Instance();
  if (host == nullptr || !host->IsShow()) return;
  // The battle and both flags are read before ForgetControl clears the pointer and before the form
  // is closed. ForgetControl also removes the battle-over handler, so this battle cannot call back
  // here again.
  BattleControl* control = Control();
  const bool skipped = isSkipBattle;
  const bool local = isLocalBattle;
  ForgetControl();
  if (UIManager* manager = UIManager::Instance()) {
    manager->CloseForm("UI_RaceTies");
    manager->CloseForm(FormKey);
  }
  UI_BattleResult::ShowPanel(control, skipped, local);
  UnRegistEvent();
}

// Key and tag must be the pair ShowView registered with, or the skip handler stays subscribed.
void UI_BattleMain::UnRegistEvent() { GameEventManager::UnRegistEvent(SkipEventKey, SkipEventTag); }
