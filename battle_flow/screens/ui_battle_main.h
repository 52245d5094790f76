#pragma once

// UI_BattleMain: the head-up display over a shown battle (form
// "UI_BattleMain"): title and both sides' combat power, the battle clock,
// the skip countdown and skip button, the speed button, the kill or
// endless-wave counter of functions 15001 and 15003, and the home magic
// lamp's cool-down in battles of function 4. When the battle ends, or the
// player skips it, it closes itself and opens the result screen.
//
// The form's script calls ShowView first, then SetLocalBattle and
// InitListener. The controls are the children of the form's object named
// like the fields below (found once, when the component is created); a
// missing control is skipped wherever it is used.
//
// The control is held by pointer and checked against its life token at
// every use, so a display that outlives its battle reads as having none.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

class BattleControl;
class ClientBattleInfo;
class IClientEffectComp;
class LangText;
class LuaScript;
class SpellDE;
class UnitDE;

namespace CommonAI::Zone {
class SpellTemplate;
}
namespace Platform::Engine {
class Button;
class Image;
class Transform;
}  // namespace Platform::Engine

class UI_BattleMain : public UIBase {
 public:
  template <class T>
  using Handle = Platform::Engine::Handle<T>;

  static constexpr const char* FormKey = "UI_BattleMain";
  static constexpr int32_t LampSkillId = 30001;
  static constexpr int32_t LampSpellId = 300011;
  static constexpr int32_t LangSkipCountdown = 920410031;
  static constexpr int32_t LangSkipAvailable = 920410032;
  static constexpr int32_t LangKillCount = 950810061;
  static constexpr int32_t FuncLamp = 4;
  static constexpr int32_t FuncKillCount = 15001;
  static constexpr int32_t FuncEndless = 15003;
  static constexpr int32_t FuncSpeed4 = 4018;
  static constexpr const char* SkipEventKey = "BattleSkip";
  static constexpr const char* SkipEventTag = "BattleMain";

  // The multipliers shown for speed index 0, 1 and 2.
  static inline std::vector<int32_t> speedValueList{1, 2, 3};
  static void ResetForTests() { speedValueList = {1, 2, 3}; }

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Closes every form but the main ones and opens the display; once it is
  // loaded its script gets the six values and "OnShow".
  static void ShowPanel(BattleControl* battleControl, const std::string& showTitle, bool showSkip, bool showBack,
                        bool isReplay, bool isLocalBattle);

  // ---- called by the form's script ----
  void ShowView(BattleControl* battleControl, const std::string& showTitle, bool showSkip, bool showBack,
                bool isReplay);
  void SetLocalBattle(bool isLocalBattle);
  void InitListener();
  void ShowLampSkill();

  // ---- the control's hooks ----
  void OnEnterRenderUnit(const std::shared_ptr<UnitDE>& unitDE);
  void OnEnterRenderSpell(const std::shared_ptr<SpellDE>& spellDE);
  void OnBattleOver();

  void DoSkipBattle();
  void ShowJumpOver();
  void ShowStatistics_HomeKillNum();
  void ShowPower(const std::string& title);
  void SetTitleText(int32_t lang);
  void SetTitleTxt_Str(const std::string& btnStr);
  void UnRegistEvent();

  // ---- clicks (InitListener attaches them) ----
  void OnClickRestrain();
  void OnClickTime();
  void OnClickSpeed();
  void OnClickBack();
  void OnClickContinue();
  void OnClickExit();

  // The lamp's cool-down of a spell `passMS` into its life with hits
  // every `intervalMS`: the mask's fill and the seconds to show.
  struct LampCoolDown {
    float fill = 0;
    int64_t seconds = 0;
  };
  static LampCoolDown LampCoolDownOf(int32_t passMS, int32_t intervalMS);

  bool HomeHasLampSkill() const noexcept { return homeHasLampSkillUnitID != 0; }
  bool VisitHasLampSkill() const noexcept { return visitHasLampSkillUnitID != 0; }
  // The control while it exists; null otherwise.
  BattleControl* Control() const;

  // ---- controls ----
  Handle<Platform::Engine::Button> _restrainBtn, _timeBtn, _pauseBtn, _speedBtn, _backBtn, _pausePanelBtn, _exitBtn,
      _continueBtn, _timeBtn_Guide;
  Handle<LangText> _timeTitleText, _timeTitleText2, _timeValueText, _speedBtnText, _timeBtn_Txt, homeKillCountTxt,
      homePassText, timeTxt_lamp;
  Handle<LuaScript> battleTitle;
  Handle<Platform::Engine::Transform> homeKillCountTrans, lampTrans, lampParent;
  Handle<Platform::Engine::Image> lampSkillMask;

  // ---- state ----
  BattleControl* battleControl = nullptr;
  int32_t timeScal = 1;
  int32_t speedSelectIndex = 0;
  bool showSkip = false;
  int32_t skipWaitTime = 0;
  float curTime = 0;
  bool checkResult = false;
  bool isSkipBattle = false;
  std::string homeKillCountStr;
  bool IsReplay = false;
  bool isLocalBattle = false;
  std::shared_ptr<ClientBattleInfo> clientBattleInfo;
  IClientEffectComp* lampEffectComp = nullptr;
  uint32_t homeHasLampSkillUnitID = 0;
  uint32_t homeLampSpellId = 0;
  CommonLang::Ref<CommonAI::Zone::SpellTemplate> homeLampSpellInfo;
  uint32_t visitHasLampSkillUnitID = 0;
  uint32_t visitLampSpellId = 0;
  CommonLang::Ref<CommonAI::Zone::SpellTemplate> visitLampSpellInfo;
  bool speedOpend = false;
  int32_t endlessStartWaveCount = 0;
  int32_t endlessMaxWaveCount = 0;
  Platform::Engine::WaitSeconds WaitTime{0.5f};
  // The display replaces the base's removal step with none (scripts may
  // still call it).
  void OnRemoved() override {}

 protected:
  // ... and its creation step with none: Awake only finds the controls.
  void OnCreate() override {}
  void Awake() override;
  void OnDestroy() override;

 private:
  Platform::Engine::Routine ClockRoutine();
  void ClockPass(bool first);
  void UpdateLamp();
  void ApplySpeed(int32_t index);
  // Evaluates speedOpend and shows the buttons of a non-local battle.
  void AfterLocalDelay();
  void AttachClicks();
  void FindControls();
  // Drops what the display registered on its last control.
  void ForgetControl();
  int32_t RemainingSkipMS() const;
  // Runs `action` `seconds` later: a scale tween of the back button (or,
  // without one, of the display) to its own scale.
  void Delay(float seconds, std::function<void()> action);
  void SetButtonActive(const Handle<Platform::Engine::Button>& button, bool active);

  std::weak_ptr<const void> mControlLife;
  int64_t mBattleOverToken = 0;
  bool mBattleOverAdded = false;
  Platform::Engine::RoutineHandle mClock;
  bool mClicksAttached = false;
};
