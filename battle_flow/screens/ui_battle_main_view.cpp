// UI_BattleMain: showing the display, the clock, the counters and the
// magic lamp.

#include <string>

#include "account/client_battle_center.h"
#include "account/data_main.h"
#include "account/local_data_manager.h"
#include "base/lang/composite_format.h"
#include "base/lang/numeric.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/screens/battle_screen_wrapper_port.h"
#include "battle_flow/screens/screen_controls_internal.h"
#include "battle_flow/screens/ui_battle_main.h"
#include "battle_flow/screens/ui_battle_main_internal.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "config/config_main.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "config/lang_text.h"
#include "frame/game_event_manager.h"
#include "frame/lua_script.h"
#include "game_utils/format_tools.h"
#include "game_utils/particels_order_set.h"
#include "game_utils/transform_helper.h"
#include "anim/effects/client_effect_comp.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"
#include "zone/data/spell_template.h"

using Platform::Engine::Button;
using Platform::Engine::Handle;
using Platform::Engine::Image;
using Platform::Engine::Transform;

namespace BattleScreens {

// A null text becomes an empty string, so callers can format or display the result without a
// check.
std::string LangOf(int32_t lang) {
  const CommonLang::Str text = ConfigTools::GetLanguageValue(lang);
  return text.IsNull() ? std::string() : text.str();
}

void SetActive(const Handle<Transform>& t, bool active) {
  if (t) t->GetSceneObject().SetActive(active);
}

void SetText(const Handle<LangText>& label, const std::string& text) {
  if (label) label->SetText(CommonLang::Str(text));
}

// Switches the image's raycast target and leaves the button's interactable flag alone. A button
// without an image is left as it is.
void SetClickable(const Handle<Button>& button, bool clickable) {
  if (!button) return;
  if (auto image = button->GetSceneObject().GetComponent<Image>()) image->SetRaycastTarget(clickable);
}

float SpeedTimeScale(int32_t index) {
  const auto& constant = ConfigMain::constant;
  return constant != nullptr ? ConstantReaders::BattleTimeScale(*constant, index) : 1.0f;
}

}  // namespace BattleScreens

using namespace BattleScreens;

void UI_BattleMain::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<UI_BattleMain, UIBase>("UI_BattleMain", "Game.Battle.UI_BattleMain");
}

// Opens the form and passes the battle and its options to the form's script as parameters, then
// raises OnShow. The parameters must be set before that event, since the script reads them when it
// handles it.
void UI_BattleMain::ShowPanel(BattleControl* control, const std::string& showTitle, bool showSkip, bool showBack,
                              bool isReplay, bool isLocal) {
  UIManager* manager = UIManager::Instance();
  if (manager == nullptr) return;
  manager->CloseAllUIByExcludeMainUI(true);
  // The form's callback may run after the battle has ended. The weak token lets it notice that
  // without keeping the battle alive, and the script then gets an empty reference in place of the
  // battle.
  std::weak_ptr<const void> life = control != nullptr ? control->LifeToken() : std::weak_ptr<const void>{};
  manager->ShowForm(FormKey, false, [=](UIManager::GameObject obj) {
    if (!obj) return;
    BattleControl* shown = life.expired() ? nullptr : control;
    // The script turns to ShowView before SetLocalBattle; the display
    // already knows the battle is local, so its first speed is right.
    if (auto display = obj->GetComponent<UI_BattleMain>()) display->isLocalBattle = isLocal;
    LuaScript* script = obj->GetComponent<LuaScript>().Get();
    if (script == nullptr) return;
    try {
      script->setParam("IsLocalBattle", CommonLang::Dyn(isLocal));
      script->setParam("BattleControl", shown != nullptr ? UITools::ToScriptValue(shown) : Platform::Lua::LuaRef());
      script->setParam("ShowTitle", CommonLang::Dyn(showTitle));
      script->setParam("ShowSkip", CommonLang::Dyn(showSkip));
      script->setParam("ShowBack", CommonLang::Dyn(showBack));
      script->setParam("IsReplay", CommonLang::Dyn(isReplay));
      script->DoLuaEvent(LuaEventEnum::OnShow);
    } catch (...) {
      Platform::Engine::EngineLog::CurrentException("UI_BattleMain.ShowPanel");
    }
  });
}

void UI_BattleMain::Awake() { FindControls(); }

// Looks each control up by name under the display's root, so these strings must match the names in
// the template. It can run again at any time, as it only refills the handles.
void UI_BattleMain::FindControls() {
  Transform& root = GetSceneObject().GetTransform();
  _restrainBtn = ControlAt<Button>(root, "_restrainBtn");
  _timeBtn = ControlAt<Button>(root, "_timeBtn");
  _pauseBtn = ControlAt<Button>(root, "_pauseBtn");
  _speedBtn = ControlAt<Button>(root, "_speedBtn");
  _backBtn = ControlAt<Button>(root, "_backBtn");
  _pausePanelBtn = ControlAt<Button>(root, "_pausePanelBtn");
  _exitBtn = ControlAt<Button>(root, "_exitBtn");
  _continueBtn = ControlAt<Button>(root, "_continueBtn");
  _timeBtn_Guide = ControlAt<Button>(root, "_timeBtn_Guide");
  _timeTitleText = ControlAt<LangText>(root, "_timeTitleText");
  _timeTitleText2 = ControlAt<LangText>(root, "_timeTitleText2");
  _timeValueText = ControlAt<LangText>(root, "_timeValueText");
  _speedBtnText = ControlAt<LangText>(root, "_speedBtnText");
  _timeBtn_Txt = ControlAt<LangText>(root, "_timeBtn_Txt");
  homeKillCountTxt = ControlAt<LangText>(root, "homeKillCountTxt");
  homePassText = ControlAt<LangText>(root, "homePassText");
  timeTxt_lamp = ControlAt<LangText>(root, "timeTxt_lamp");
  battleTitle = ControlAt<LuaScript>(root, "battleTitle");
  homeKillCountTrans = ControlAt<Transform>(root, "homeKillCountTrans");
  lampTrans = ControlAt<Transform>(root, "lampTrans");
  lampParent = ControlAt<Transform>(root, "lampParent");
  lampSkillMask = ControlAt<Image>(root, "lampSkillMask");
}

// The raw pointer may be used only while the life token holds, so code should go through here and
// not read battleControl directly. A reset token counts as expired, which makes a cleared display
// answer null as well.
BattleControl* UI_BattleMain::Control() const { return mControlLife.expired() ? nullptr : battleControl; }

// Binds the display to a battle and resets what an earlier showing left behind. With a null battle
// it stops after storing the fields: no handlers, clock or skip event are set up.
void UI_BattleMain::ShowView(BattleControl* control, const std::string& showTitle, bool skip, bool /*showBack*/,
                             bool isReplay) {
  // A template's children may come after its root's creation step.
  FindControls();
  GameEventManager::CallEvent("HideCurrentMap", true, nullptr);
  // Has to come before battleControl and its token are replaced, because it unsubscribes from the
  // battle they still name.
  ForgetControl();
  // The running record, if there is one, is what ShowJumpOver later asks for the result; null
  // means there is nothing to wait for.
  clientBattleInfo = control != nullptr ? DataMain::ClientBattles->GetRunningBattleByClientKey(control->BattleID)
                                        : nullptr;
  IsReplay = isReplay;
  showSkip = skip;
  battleControl = control;
  mControlLife = control != nullptr ? control->LifeToken() : std::weak_ptr<const void>{};
  if (control == nullptr) return;

  // The handlers hold a handle and not a bare this, so a battle that outlives the display calls
  // into nothing.
  Handle<UI_BattleMain> self = Platform::Engine::HandleOf(this);
  mBattleOverToken = control->AddBattleOver([self] {
    if (self) self->OnBattleOver();
  });
  mBattleOverAdded = true;
  // These two are single slots, unlike the battle-over list: assigning one replaces the handler of
  // an earlier display. ForgetControl does not clear them, so the handle check is what guards them
  // after the display is gone.
  control->HandlerOnEnterRenderUnit = [self](const std::shared_ptr<UnitDE>& unitDE) {
    if (self) self->OnEnterRenderUnit(unitDE);
  };
  control->HandlerOnEnterRenderSpell = [self](const std::shared_ptr<SpellDE>& spellDE) {
    if (self) self->OnEnterRenderSpell(spellDE);
  };

  // A local battle starts at index 1 and reads no saved speed. Others use the speed saved for
  // their function, or 0 when there is no data manager or the saved index lies outside
  // speedValueList.
  int32_t index = 1;
  if (!isLocalBattle) {
    index = LocalDataManager::Instance != nullptr ? LocalDataManager::Instance->GetBattleSpeed(control->FuncID) : 0;
    if (index < 0 || index >= static_cast<int32_t>(speedValueList.size())) index = 0;
  }
  ApplySpeed(index);

  // A display shown again must not run two clocks: each would add its 500 to curTime and the
  // countdown would go twice as fast.
  if (mClock) StopRoutine(mClock);
  mClock = StartRoutine(ClockRoutine(), "UI_BattleMain.Clock");

  if (showSkip)
    SetTitleTxt_Str(CommonLang::FormatOf(LangOf(LangSkipCountdown),
                                         ConstantReaders::SkipCountdownSeconds(RemainingSkipMS())));

  BattleScreens::SetActive(homeKillCountTrans, false);
  // The wave counts, and in the other branch the format text, must be stored before
  // ShowStatistics_HomeKillNum, which builds its label from them here and on later clock passes.
  if (control->FuncID == FuncEndless) {
    endlessStartWaveCount = control->GetEndlessStartWaveCount();
    endlessMaxWaveCount = control->GetEndlessMaxWaveCount();
    ShowStatistics_HomeKillNum();
  } else if (control->FuncID == FuncKillCount) {
    homeKillCountStr = LangOf(LangKillCount);
    BattleScreens::SetActive(homeKillCountTrans, true);
    ShowStatistics_HomeKillNum();
  }

  // Exactly one of the two time buttons shows, chosen by showSkip. ClockPass picks its clock label
  // by the same flag.
  if (_timeBtn_Guide) _timeBtn_Guide->GetSceneObject().SetActive(!showSkip);
  if (_timeBtn) _timeBtn->GetSceneObject().SetActive(showSkip);
  skipWaitTime = ConfigMain::constant != nullptr ? ConfigMain::constant->SkipTimes : 0;
  curTime = 0;
  checkResult = false;
  SetClickable(_timeBtn, false);
  SetClickable(_timeBtn_Guide, false);
  // A replay has no result to wait for, so the skip opens at once instead of after the countdown.
  if (IsReplay) {
    SetClickable(_timeBtn, true);
    SetTitleText(LangSkipAvailable);
    checkResult = true;
  }

  ShowPower(showTitle);

  // Cleared so that a skip in an earlier battle is not reported for this one.
  isSkipBattle = false;
  // The event is not tied to one battle, so the handler compares the id in the first argument with
  // its own battle's id and ignores others. An event without arguments is ignored too.
  // OnBattleOver ends this subscription.
  GameEventManager::RegistEvent(SkipEventKey, SkipEventTag,
                                [self](const std::string&, const GameEventManager::EventArgs& args) {
                                  if (!self || args == nullptr || args->Length() < 1) return;
                                  BattleControl* shown = self->Control();
                                  if (shown != nullptr && (*args)[0].Signed() == shown->BattleID) self->DoSkipBattle();
                                });
}

// With a wait of 10000 and a curTime of 2500 this gives 7500. It is not clamped and turns negative
// once curTime passes the wait.
int32_t UI_BattleMain::RemainingSkipMS() const {
  return skipWaitTime - CommonLang::TruncToS32(curTime);
}

// The label shows the value from speedValueList while the battle gets its scale from
// SpeedTimeScale, so changing one source does not change the other. An index outside the list
// shows X1. Index and label are updated even without a live battle.
void UI_BattleMain::ApplySpeed(int32_t index) {
  BattleControl* control = Control();
  speedSelectIndex = index;
  timeScal = index >= 0 && index < static_cast<int32_t>(speedValueList.size()) ? speedValueList[index] : 1;
  SetText(_speedBtnText, "X" + std::to_string(timeScal));
  if (control != nullptr) control->SetTimeScale(SpeedTimeScale(index));
}

// The first pass draws the clock at once without counting time. The loop has no end of its own;
// ShowView stops it through mClock before starting another.
Platform::Engine::Routine UI_BattleMain::ClockRoutine() {
  ClockPass(true);
  for (;;) {
    co_await WaitTime;
    ClockPass(false);
  }
}

void UI_BattleMain::ClockPass(bool first) {
  if (!first) {
    // Time is counted in passes and not measured: after six waits curTime is 3000. A change to
    // WaitTime therefore changes the countdown's pace unless this step follows it.
    curTime += 500;
    if (showSkip) {
      const int32_t remaining = ConstantReaders::SkipCountdownSeconds(RemainingSkipMS());
      if (remaining < 1) {
        SetTitleText(LangSkipAvailable);
        // Asked again on each pass until the result is there. The text already says that skipping
        // is available, but the button takes clicks only once checkResult is set.
        if (!checkResult) ShowJumpOver();
      } else {
        SetTitleTxt_Str(CommonLang::FormatOf(LangOf(LangSkipCountdown), remaining));
      }
    }
    ShowStatistics_HomeKillNum();
    UpdateLamp();
  }
  BattleControl* control = Control();
  if (control == nullptr) return;
  // The remaining seconds are padded to two digits and the minutes are not: 125 gives 2:05 and 59
  // gives 0:59.
  const int32_t cd = control->CD();
  const int32_t seconds = cd % 60;
  const std::string clock = std::to_string(cd / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
  SetText(showSkip ? _timeValueText : _timeBtn_Txt, clock);
}

void UI_BattleMain::ShowJumpOver() {
  // Without a running record there is no server result to wait for: the
  // wait alone opens the button.
  bool ready = clientBattleInfo == nullptr;
  // A failure while asking is logged and leaves ready false, so the button stays shut and the next
  // pass tries again.
  if (!ready) {
    try {
      ready = clientBattleInfo->ReceiveResult();
    } catch (...) {
      Platform::Engine::EngineLog::CurrentException("UI_BattleMain.ShowJumpOver");
    }
  }
  if (!ready) return;
  // Both are needed: OnClickTime tests the flag, and the image must take clicks for it to be
  // called at all.
  checkResult = true;
  SetClickable(_timeBtn, true);
}

void UI_BattleMain::ShowStatistics_HomeKillNum() {
  BattleControl* control = Control();
  if (control == nullptr) return;
  const BattlePlay* play = control->BattlePlay.get();
  if (control->FuncID == FuncEndless) {
    const int32_t visitIndex = play != nullptr ? play->CurrentVisitIndex() : 0;
    // The formation order counts from 0, hence the added 1. A start count of 10, an order of 2 and
    // a maximum of 50 show 13-50.
    const int32_t wave = endlessStartWaveCount + (control->GetVisitFormationOrder(visitIndex) + 1);
    SetText(homePassText, std::to_string(wave) + "-" + std::to_string(endlessMaxWaveCount));
  } else if (control->FuncID == FuncKillCount) {
    SetText(homeKillCountTxt, CommonLang::FormatOf(homeKillCountStr, play != nullptr ? play->HomeKillCount() : 0));
  }
}

// A missing battle, formation or role view counts as a power of 0. Script errors are caught here
// so that ShowView still goes on to register the skip event.
void UI_BattleMain::ShowPower(const std::string& title) {
  if (!battleTitle) return;
  BattleControl* control = Control();
  const BattlePlay* play = control != nullptr ? control->BattlePlay.get() : nullptr;
  auto powerOf = [](const CommonLang::Ref<HalvoCommon::Formation>& formation) {
    return formation != nullptr && formation->RoleView != nullptr ? formation->RoleView->CombatPower : 0;
  };
  try {
    battleTitle->setParam("LeftPower", CommonLang::Dyn(play != nullptr ? powerOf(play->GetOurFormation()) : 0));
    battleTitle->setParam("RightPower", CommonLang::Dyn(play != nullptr ? powerOf(play->GetEnemyFormation()) : 0));
    battleTitle->setParam("Title", CommonLang::Dyn(title));
    battleTitle->DoLuaEvent(LuaEventEnum::OnShow);
  } catch (...) {
    Platform::Engine::EngineLog::CurrentException("UI_BattleMain.ShowPower");
  }
}

void UI_BattleMain::SetTitleText(int32_t lang) { SetTitleTxt_Str(LangOf(lang)); }

void UI_BattleMain::SetTitleTxt_Str(const std::string& btnStr) {
  SetText(_timeTitleText, btnStr);
  SetText(_timeTitleText2, btnStr);
}

// Only hides the lamp. OnEnterRenderUnit shows it once a home unit with the lamp skill has its
// effect.
void UI_BattleMain::ShowLampSkill() { BattleScreens::SetActive(lampTrans, false); }

// Turns the time a lamp spell has run into the mask's fill, which is the part of the current
// interval already passed, and the seconds to show. With an interval of 4000 and 2500 passed, the
// fill is 0.625, rest is 1 and the seconds are 2.
UI_BattleMain::LampCoolDown UI_BattleMain::LampCoolDownOf(int32_t passMS, int32_t intervalMS) {
  LampCoolDown out;
  if (intervalMS <= 0) return out;  // a lamp spell that never hits has no cool-down to show
  // 64-bit values, because the end of the current interval can exceed the 32-bit range when pass
  // is close to its limit.
  const int64_t pass = passMS;
  const int64_t interval = intervalMS;
  out.fill = static_cast<float>(pass % interval) / static_cast<float>(interval);
  const int64_t hits = pass / interval;
  const int64_t rest = (interval * (hits + 1) - pass) / 1000;
  // Right after a hit the whole interval is left, and 0 is shown instead of a full count: 4000
  // passed of 4000 gives rest 4 and one hit, so 0. Before the first hit that rule is off, and 0
  // passed gives 5. In all other cases the seconds are rounded down and raised by 1.
  out.seconds = rest == interval / 1000 && hits >= 1 ? 0 : rest + 1;
  return out;
}

void UI_BattleMain::UpdateLamp() {
  BattleControl* control = Control();
  if (control == nullptr || control->FuncID != FuncLamp) return;
  // Both the home unit and its spell must have been seen; until then the mask and text stay as
  // OnEnterRenderUnit left them.
  if (!HomeHasLampSkill() || homeLampSpellInfo == nullptr) return;
  const int32_t pass = control->BattlePlay != nullptr ? control->BattlePlay->GetRenderSpellPassMS(homeLampSpellId) : 0;
  const LampCoolDown cd = LampCoolDownOf(pass, homeLampSpellInfo->HitIntervalMS);
  if (lampSkillMask) lampSkillMask->SetFillAmount(cd.fill);
  SetText(timeTxt_lamp, FormatTools::SetCountdown_1(cd.seconds));
}

// Remembers the first unit with the lamp skill on each side, where force 0 is the home side and an
// id of 0 means none found yet. Later units with the skill are ignored. Only the home side gets an
// effect on screen.
void UI_BattleMain::OnEnterRenderUnit(const std::shared_ptr<UnitDE>& unitDE) {
  BattleControl* control = Control();
  if (control == nullptr || control->FuncID != FuncLamp || unitDE == nullptr) return;
  const BattleScreenWrapperPort::UnitFacts unit = BattleScreenWrapperPort::Unit(*unitDE);
  if (unit.force != 0) {
    if (visitHasLampSkillUnitID == 0 && BattleScreenWrapperPort::HasSkill(*unitDE, LampSkillId))
      visitHasLampSkillUnitID = unit.id;
    return;
  }
  if (homeHasLampSkillUnitID != 0 || !BattleScreenWrapperPort::HasSkill(*unitDE, LampSkillId)) return;
  // Stored before the effect is created, so the unit's spells are still matched when no effect can
  // be made, and creation is not tried again for a later unit.
  homeHasLampSkillUnitID = unit.id;
  const BattleMain::HandlerCreateLampEffectCompBySkillId createLamp = BattleMain::CreateLampEffectCompBySkillId;
  if (!createLamp) return;
  IClientEffectComp* effect = createLamp(LampSkillId, lampParent.Get());
  if (effect == nullptr) return;
  lampEffectComp = effect;
  if (auto object = effect->Object()) {
    TransformHelper::SetLayer(object->GetTransform(), GetSceneObject().GetLayer());
    if (auto order = object->GetComponent<ParticelsOrderSet>()) {
      order->SetSortingLayer("Default");
      order->SetSortingOrder(11);
    }
    object->GetTransform().SetLocalScale({1, 1, 1});
  }
  BattleScreens::SetActive(lampTrans, true);
  // Full mask and no text are the starting state, kept until UpdateLamp has a spell to measure.
  if (lampSkillMask) lampSkillMask->SetFillAmount(1);
  SetText(timeTxt_lamp, "");
}

void UI_BattleMain::OnEnterRenderSpell(const std::shared_ptr<SpellDE>& spellDE) {
  BattleControl* control = Control();
  if (control == nullptr || control->FuncID != FuncLamp || spellDE == nullptr) return;
  BattleScreenWrapperPort::SpellFacts spell = BattleScreenWrapperPort::Spell(*spellDE);
  if (spell.templateId != LampSpellId) return;
  // A spell is matched by its owner, so the unit must have entered before its spell; a spell of an
  // unrecorded owner is dropped. A later spell of the same owner replaces the earlier one.
  if (homeHasLampSkillUnitID != 0 && spell.ownerUnitId == homeHasLampSkillUnitID) {
    homeLampSpellId = spell.objectId;
    homeLampSpellInfo = std::move(spell.info);
  } else if (visitHasLampSkillUnitID != 0 && spell.ownerUnitId == visitHasLampSkillUnitID) {
    visitLampSpellId = spell.objectId;
    visitLampSpellInfo = std::move(spell.info);
  }
}
