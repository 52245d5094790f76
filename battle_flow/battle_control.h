#pragma once

// BattleControl: one client battle from its start to its end: the copied
// formations of both sides, the stage scenes (one a wave), the caller's
// seed, the time scale, the play of the current wave, the result and the
// report digest of every wave, the hooks through which the battle screens
// and the scripts follow the battle, and the finish callback.
//
// Two routines drive it on the main thread: BattleUpdate, the stepping
// (fixed 33 ms zone steps scaled by the time scale, see BattleStepClock),
// registered by the battle host under Key(); and RefreshLocalPlay, the
// wave change, which the stepping runs nested whenever a wave is due.
//
// Each wave plays on its own copy of its scene data (background, music
// and scene name are written there), so the shared templates stay as
// loaded. A wave whose stage scene has no scene data ends the battle: an
// error naming the template id, the finish callback once with TypeNone
// and an empty digest. Every stop path unregisters the control from the
// host.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_flow/game_module_battle.h"
#include "platform/engine/routine.h"

class BattlePlay;
class GameFormationStatistic;
class SpellDE;
class UnitDE;

namespace CommonAIClient {
class ZoneUnit;
}
namespace HalvoCommon {
class Formation;
class HalvoBattleOverEvent;
class HalvoFormationEvent;
class StageScene;
}  // namespace HalvoCommon

class BattleControl {
 public:
  using BattleResultType = GameModuleBattle::BattleResultType;
  using RemainHpMap = CommonLang::HashMap<int32_t, int64_t>;
  using FormationRef = CommonLang::Ref<HalvoCommon::Formation>;
  using FormationList = CommonLang::List<FormationRef>;
  using StageSceneList = CommonLang::List<CommonLang::Ref<HalvoCommon::StageScene>>;

  using BattleFinished = std::function<void(
      int64_t battleId, BattleResultType resultType, const std::string& md5,
      const CommonLang::Ref<RemainHpMap>& ourRemainHp, const CommonLang::Ref<RemainHpMap>& enemyRemainHp,
      const CommonLang::Ref<GameFormationStatistic>& outStatistic,
      const CommonLang::Ref<GameFormationStatistic>& enemyStatistic, bool isSkipBattle)>;
  using DelegateControlGetBattleResult =
      std::function<BattleResultType(int32_t funcId, const CommonLang::Ref<RemainHpMap>& homeRemainHp,
                               const CommonLang::Ref<RemainHpMap>& targetRemainHp, bool battleResult)>;
  using OnEnterRenderUnitHandler = std::function<void(const std::shared_ptr<UnitDE>& unitDE)>;
  using OnEnterRenderSpellHandler = std::function<void(const std::shared_ptr<SpellDE>& spellDE)>;
  using Handler = std::function<void()>;
  using ProgressHandler = std::function<void(int32_t progress)>;
  // The hooks through which the battle screens and the scripts follow the
  // battle, each the type of its field below.
  using OnBattleToFormationHandler = Handler;
  using OnBattleToGuardHandler = Handler;
  using OnBattleToGotoNextHandler = ProgressHandler;
  using OnBattleToIntoNextHandler = ProgressHandler;
  using OnBattleOverHandler = Handler;
  using OnBattleEnteredHandler = Handler;
  using OnInitlizedHandler = Handler;
  using OnStartUnitFeatureHandler = Handler;
  using OnFinishUnitFeatureHandler = Handler;
  using OnBattleQuitHandler = Handler;

  static constexpr int32_t IntervalMS = 33;
  static constexpr float WaitUpdateTime = 0.033f;

  // A control to be shown.
  BattleControl(int32_t funcId, int64_t battleId, int64_t startTime, BattleFinished finishAction,
                int64_t rSeed, bool showBackUI);
  BattleControl(int32_t funcId, int64_t battleId, int64_t rSeed, int64_t startTime,
                BattleFinished finishAction, Handler visibleCallback, CommonLang::Str title, bool visible,
                bool showBackUI);
  ~BattleControl();
  BattleControl(const BattleControl&) = delete;
  BattleControl& operator=(const BattleControl&) = delete;

  // "BattleControl_" and the battle id.
  std::string Key() const;

  // ---- start ----
  void SetLocalBattle(const FormationRef& left, const CommonLang::Ref<FormationList>& right,
                      const CommonLang::Ref<StageSceneList>& scenes);
  void StartLocalBattle(const FormationRef& left, const CommonLang::Ref<FormationList>& right,
                        const CommonLang::Ref<StageSceneList>& scenes);
  void StartPlay();
  void ReplayBattle();
  void SetGetBattleResult(DelegateControlGetBattleResult funcResult) { GetBattleResult = std::move(funcResult); }
  void SetTotalTime(int32_t totalTime) noexcept { TotalTime = totalTime; }

  // ---- routines ----
  Platform::Engine::Routine BattleUpdate();
  Platform::Engine::Routine RefreshLocalPlay();

  // ---- stage reactions (called by the play) ----
  void FormationBattle();
  void GuardBattle();
  void GotoNextBattle();
  void IntoNextBattle();
  void OverBattle();
  void StartBattle();
  void InitFormation(const HalvoCommon::HalvoFormationEvent& evt);
  void FinishedBattle();
  void OnStartUnitFeature();
  void OnFinishUnitFeature();
  void OnEnterRenderUnit(const std::shared_ptr<UnitDE>& unitDE);
  void OnEnterRenderSpell(const std::shared_ptr<SpellDE>& spellDE);
  // A new wrapper of `zoneUnit`, its word reports going to AddWordReport.
  std::shared_ptr<UnitDE> GetUnitDE(const CommonLang::Ref<CommonAIClient::ZoneUnit>& zoneUnit);
  void AddWordReport(int32_t type, const CommonLang::Str& report);

  // ---- leaving ----
  void StopBattle();
  void BattleQuit(bool isSkipBattle);
  void BattleQuitInBackground();
  void BattleFinish();
  void ExitBattle();
  void ResumeBattle();

  // ---- speed, pause, visibility ----
  void SetTimeScale(float ts);
  void StartUnitFeatureSkillTimeScale(float timeScale);
  void FinishUnitFeatureSkillTimeSale();
  void PauseBattle(bool isPause);
  float TimeScale() const noexcept { return timeScale; }
  bool Pause() const noexcept { return isPause; }
  void Pause(bool value) noexcept { isPause = value; }
  bool Visible() const noexcept { return isVisible; }
  void Visible(bool v);
  bool IsInitlized() const noexcept { return isIntilized; }
  void IsInitlized(bool v);

  // ---- queries ----
  int32_t PassSEC() const;
  int32_t CD() const;
  bool IsInfiniteDuration() const noexcept { return TotalTime == 0; }
  int32_t VisitFormationLength() const;
  int32_t GetVisitFormationOrder(int32_t index) const;
  int32_t GetEndlessStartWaveCount() const;
  int32_t GetEndlessMaxWaveCount() const;
  static CommonLang::Ref<GameFormationStatistic> FormationBattleStatistic(const FormationRef& formation);
  std::string ToWordReportString() const;
  const std::vector<std::string>& WordReports() const noexcept { return wordReports; }

  // ---- fields ----
  CommonLang::Str title;
  bool showBackUI = false;
  int64_t StartTime = 0;
  int64_t BattleID = 0;
  int32_t FuncID = 0;
  BattleFinished OnBattleFinished;
  Handler visibleCallback;
  DelegateControlGetBattleResult GetBattleResult;
  bool visible = false;
  bool IsOver = false;
  int64_t rSeed = 0;
  bool IsReplay = false;
  bool IsInBackGround = false;
  OnBattleToFormationHandler HandlerBattleToFormation;
  OnBattleToGuardHandler HandlerBattleToGuard;
  OnBattleToGotoNextHandler HandlerBattleToGotoNext;
  OnBattleToIntoNextHandler HandlerBattleIntoNext;
  OnBattleOverHandler HandlerBattleOver;
  OnBattleEnteredHandler HandlerOnBattleEntered;
  OnInitlizedHandler HandlerOnInitlized;
  OnBattleQuitHandler HandlerBattleQuit;
  OnStartUnitFeatureHandler HandlerStartUnitFeature;
  OnFinishUnitFeatureHandler HandlerFinishUnitFeature;
  std::shared_ptr<::BattlePlay> BattlePlay;
  FormationRef LeftFormation;
  CommonLang::Ref<FormationList> RightFormations;
  CommonLang::Ref<StageSceneList> StageScenes;
  int32_t Progress = -1;
  bool isLocalPlay = false;
  bool IsBattleStart = false;
  BattleResultType ResultType = BattleResultType::TypeNone;
  CommonLang::Ref<HalvoCommon::HalvoBattleOverEvent> Result;
  std::vector<std::string> ReportMD5;
  bool isUnitFeatureSkillTimeScale = false;
  float battleTimeScale = 1;
  int32_t TotalTime = 0;
  Handler OnBattleStart;
  CommonLang::Ref<HalvoCommon::StageScene> CurStageScene;
  OnEnterRenderUnitHandler HandlerOnEnterRenderUnit;
  OnEnterRenderSpellHandler HandlerOnEnterRenderSpell;

  // ---- end-of-battle handlers ----
  // Returns a token for RemoveBattleOver.
  int64_t AddBattleOver(Handler handler);
  void RemoveBattleOver(int64_t token);

  // Expires when the control is destroyed, so that what scripts hold of
  // it can tell.
  std::weak_ptr<const void> LifeToken() const noexcept { return mLifeToken; }

  // How many zone steps the stepping routine has run (for tests and logs).
  int64_t StepCount() const noexcept { return mStepCount; }
  // Whether the last wave change failed for want of scene data.
  bool IsWaveFailed() const noexcept { return mWaveFailed; }

 private:
  std::string ReportMd5Of(::BattlePlay& play) const;
  // The finish callback, at most once.
  void CallFinished(BattleResultType result, const std::string& md5);
  // Flags of every stop path.
  void SetStopFlags();
  // Returns the play to its pool and unregisters the control.
  void ReleasePlay();
  // A wave that cannot be built ends the battle.
  void FailWave(int32_t templateId);

  std::vector<std::string> wordReports;
  bool isPause = false;
  float timeScale = 1;
  bool isIntilized = false;
  bool isVisible = false;
  std::vector<std::pair<int64_t, Handler>> mBattleOver;
  int64_t mNextBattleOverToken = 1;
  int64_t mStepCount = 0;
  bool mWaveFailed = false;
  std::shared_ptr<const int> mLifeToken = std::make_shared<const int>(0);
};
