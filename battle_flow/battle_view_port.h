#pragma once

// IBattleView: what the battle flow asks of a battle view. The battle
// views (BaseBattleObject and its kinds) derive from it; a battle play
// owns one for its whole life and reaches the battle's drawing only
// through these operations. The view
// loads after StartLoad and, once loaded, sets IsReady and tells its play
// (BattlePlay::OnBattleObjectLoadSuccess).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/lang/str.h"

class BattleControl;
class BattlePlay;
class SpellDE;
class UnitDE;

namespace CommonAIClient {
class ZoneSpell;
}
namespace CommonAI::Zone {
class AddEffectEvent;
}

class IBattleView {
 public:
  using ListenerOuterBattle = std::function<void()>;

  // Sorting orders of battle drawing and the battle step.
  static inline int32_t Order_BG = 0;
  static inline int32_t Order_Unit = 40;
  static inline int32_t Order_Mask = 70;
  static inline int32_t Order_BigSkill_BG = 75;
  static inline int32_t Order_Mask_Unit = 80;
  static inline int32_t Order_FlyWord = 90;
  static inline int32_t IntervalMS = 33;
  static inline float IntervalTime = 0.033f;

  virtual ~IBattleView() = default;

  // ---- set-up and loading ----
  virtual void SetBattlePlay(BattlePlay* battlePlay, bool visible) = 0;
  virtual void StartLoad() = 0;
  virtual void OnInitParam() = 0;
  // Names the view's scene object.
  virtual void SetName(const std::string& name) = 0;
  // Sets the view's local scale to (s, s, s).
  virtual void SetLocalScale(float scale) = 0;

  // ---- one battle step ----
  virtual void UpdateByCoroutine(int32_t intervalMS, int32_t delayMS) = 0;

  // ---- maps, showing and speed ----
  virtual void EnterMap() = 0;
  virtual void OuterMap() = 0;
  virtual void QuitMap() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void ToForeGround() = 0;
  virtual void ToBackGround() = 0;
  virtual void SetTimeScale(float timeScale) = 0;
  virtual void ShowBattleUI(BattleControl* battleControl, const CommonLang::Str& showTitle,
                            bool showSkip, bool showBack, bool isReplay, bool isLocalBattle) = 0;
  virtual void HideBattleUI() = 0;

  // ---- what the zone mirror brings ----
  virtual void AppendRenderUnit(const std::shared_ptr<UnitDE>& unitDE) = 0;
  // The wrapper of the spell's render spell, or null.
  virtual std::shared_ptr<SpellDE> AppendRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) = 0;
  virtual void RemoveRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) = 0;
  virtual void OnUnitHpChanged(int32_t force, int32_t index, int64_t currentHp, int64_t maxHp) = 0;
  // The view's effect object shows the event's effect at its position.
  virtual void ShowEffect(const CommonAI::Zone::AddEffectEvent& evt) = 0;
  virtual void OnGameOverEvent(bool isWin) = 0;

  // ---- background and music ----
  // Loads the background at `path` through the view's own loader and
  // shows it; false when it does not load.
  virtual bool SetBackGround(const std::string& path) = 0;
  virtual void PlayBGM(const CommonLang::Str& bgm) = 0;
  virtual void StopBGM() = 0;

  bool IsReady = false;
  bool InBackGround = false;
  // Raised once and cleared when the battle control stops the battle.
  ListenerOuterBattle OnOuterBattle;
};
