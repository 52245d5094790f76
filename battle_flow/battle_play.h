#pragma once

// BattlePlay: the client side of the wave a BattleControl runs. It binds a
// zone play (HalvoBattlePlay, also the zone's battle driver) to a battle
// view, advances the zone by the steps the control asks for, follows the
// zone mirror (units and spells entering and leaving, effects, formation,
// stage and battle-over events), keeps the battle clock, the time-out, the
// kill counts and a set of countdowns, and ends the battle 1.0 s of engine
// time after the zone reports it over.
//
// Plays are pooled by scene type and map file (every normal play under
// "NormalBattle"), so a view, costly to build, serves battle after battle.
// A play asks the host for at most one view at a time.
//
// Failures: a step runs under one guard (the error goes to the engine's
// error log and the next step runs normally); every mirror handler has its
// own guard, so an error on the view side never leaves the zone tick half
// done.
//
// Threading: main thread only (steps, mirror events, routines, the pool).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/time/time_expire.h"
#include "battle_rules/scenes/stage_state.h"

class IBattleView;
class BattleControl;

namespace CommonLang {
class IMessage;
}
namespace CommonAIClient {
class AbstractBattle;
class ZoneLayer;
class ZoneObject;
}  // namespace CommonAIClient
namespace HalvoCommon {
class Formation;
class HalvoBaseScene;
class HalvoBattleOverEvent;
class HalvoBattlePlay;
class HalvoStageEvent;
}  // namespace HalvoCommon

class BattlePlay : public std::enable_shared_from_this<BattlePlay> {
 public:
  using StageState = HalvoCommon::StageState;
  using TimeExpire = CommonLang::TimeExpire<int32_t>;
  // (milliseconds of the step, the countdown ended)
  using TimeExpireAction = std::function<void(int32_t ms, bool ended)>;
  using RemainHpMap = CommonLang::HashMap<int32_t, int64_t>;

  static constexpr float DelayBattleOverTime = 1.0f;
  static constexpr int32_t BattleSceneType_Normal = 1;
  static constexpr int32_t BattleSceneType_Map = 2;
  static constexpr const char* NormalBattleKey = "NormalBattle";

  // ---- pool ----
  // The first idle play of that scene type and key (its view re-enters
  // its map), or a new one whose view is requested from the host.
  static std::shared_ptr<BattlePlay> Get(int32_t sceneType, const CommonLang::Str& mapFileName);
  // Resets `play` and appends it to its queue; null is ignored.
  static void Put(const std::shared_ptr<BattlePlay>& play);
  // Idle plays of that scene type and key.
  static int32_t PoolCount(int32_t sceneType, const CommonLang::Str& mapFileName);
  // Drops every idle play (the end of a session, tests).
  static void ClearPool();

  // A new play that asks the host for its view.
  static std::shared_ptr<BattlePlay> Create(int32_t sceneType, const CommonLang::Str& mapFileName);
  ~BattlePlay();
  BattlePlay(const BattlePlay&) = delete;
  BattlePlay& operator=(const BattlePlay&) = delete;

  void OnDispose() { Put(shared_from_this()); }
  void Reset();

  // ---- client battle ----
  // Binds `battle` (a HalvoBattlePlay); null is logged and changes nothing.
  void InitClientBattle(const CommonLang::Ref<CommonAIClient::AbstractBattle>& battle, bool visible);
  // Subscribes to the zone mirror and the zone's army hooks once.
  void OnBattleObjectLoadSuccess();
  void ClearClientBattle();
  void OuterBattle();
  void SetBattleControl(BattleControl* control) noexcept { mBattleControl = control; }

  // ---- stepping ----
  void Update(int32_t intervalMS);

  // ---- zone mirror handlers ----
  void OnLayerInit(CommonAIClient::ZoneLayer& layer);
  void OnObjectEnter(CommonAIClient::ZoneLayer& layer, CommonAIClient::ZoneObject& obj);
  void OnObjectLeave(CommonAIClient::ZoneLayer& layer, CommonAIClient::ZoneObject& obj);
  void Layer_MessageReceived(CommonAIClient::ZoneLayer& layer,
                             const CommonLang::Ref<CommonLang::IMessage>& msg);
  void OnStage(const HalvoCommon::HalvoStageEvent& evt);
  void OnBattleOver(const CommonLang::Ref<HalvoCommon::HalvoBattleOverEvent>& evt);

  // ---- routines ----
  void DelayBattleOver(float delaySecond);
  // Offered to the script layer: a second later both sides play
  // automatically and the battle counts as started.
  void WaitFormate();

  // ---- view control ----
  void ShowBattleUI(BattleControl* battleControl, const CommonLang::Str& showTitle, bool showSkip,
                    bool showBack, bool isReplay, bool isLocalBattle);
  void StartPlay();
  void SetVisible(bool visible);
  void SetTimeScale(float timeScale);
  void PauseRunning(bool pause);
  void Pause(bool) {}
  void SetBattleObjectOffset(bool reset);
  void OnStartUnitFeature();
  void OnFinishUnitFeature();

  // ---- countdowns ----
  void AppendTimeExpire(const std::shared_ptr<TimeExpire>& timeExpire, TimeExpireAction action);
  void RemoveTimeExpire(const std::shared_ptr<TimeExpire>& timeExpire);

  // ---- queries ----
  std::string GetReportMd5();
  bool GetResult() const;
  std::string GetRandomSeedStr() const;
  CommonLang::Ref<HalvoCommon::Formation> GetOurFormation() const;
  CommonLang::Ref<HalvoCommon::Formation> GetEnemyFormation() const;
  CommonLang::Ref<RemainHpMap> GetOurRemainHp() const;
  CommonLang::Ref<RemainHpMap> GetEnemyRemainHp() const;
  std::string GetStatisiticString() const;
  int32_t GetRenderSpellPassMS(uint32_t spellId) const;
  int32_t PassSEC();
  int64_t ServerTimeMS() const;

  int32_t PassVisitFormationIndex() const noexcept { return passVisitFormationIndex; }
  int32_t HomeKillCount() const noexcept { return homeKillCount; }
  int32_t GetTotalHomeKillCount() const noexcept { return homeKillCount; }
  int32_t CurrentVisitIndex() const noexcept { return currentVisitIndex; }
  int32_t VisitKillCount() const noexcept { return visitKillCount; }
  const std::shared_ptr<IBattleView>& BattleObject() const noexcept { return mBattleObject; }
  const CommonLang::Ref<HalvoCommon::HalvoBattlePlay>& HalvoBattlePlay() const noexcept {
    return mHalvoBattlePlay;
  }
  const CommonLang::Ref<CommonAIClient::AbstractBattle>& ABattle() const noexcept { return mABattle; }
  BattleControl* GetBattleControl() const noexcept { return mBattleControl; }
  bool IsReady() const noexcept { return isReady; }
  bool IsRunning() const noexcept { return isRunning; }
  bool BattleVisible() const noexcept { return battleVisible; }
  int32_t SceneType() const noexcept { return sceneType; }
  const CommonLang::Str& MapFileName() const noexcept { return mapFileName; }
  StageState State() const noexcept { return state; }
  int32_t BattleMS() const noexcept { return battleMS; }
  int32_t Frame() const noexcept { return frame; }
  bool IsTimeOut() const noexcept { return isTimeOut; }
  bool IsShowBattleUI() const noexcept { return isShowBattleUI; }
  size_t CountDownCount() const noexcept { return allCountDowns.size(); }

 private:
  BattlePlay(int32_t sceneType, CommonLang::Str mapFileName);

  // Asks the host for a view unless a request is pending; `adopt` runs on
  // the play when the view arrives.
  void RequestBattleObject(bool map, bool visible,
                           std::function<void(BattlePlay&, const std::shared_ptr<IBattleView>&)> adopt);
  // Scale one and in the foreground when visible, else scale zero and in
  // the background.
  void ApplyViewScale();
  void NameAndScaleView();
  HalvoCommon::HalvoBaseScene* Scene() const;
  std::string ControlKey() const;
  // Runs `body`; an error is written to the engine's error log.
  template <class F>
  void Guarded(const char* where, F&& body) noexcept;

  CommonLang::Ref<CommonAIClient::AbstractBattle> mABattle;
  BattleControl* mBattleControl = nullptr;
  CommonLang::Ref<HalvoCommon::HalvoBattlePlay> mHalvoBattlePlay;
  int32_t passVisitFormationIndex = 0;
  int32_t currentVisitIndex = 0;
  int32_t homeKillCount = 0;
  int32_t visitKillCount = 0;
  std::shared_ptr<IBattleView> mBattleObject;
  bool isReady = false;
  bool battleVisible = true;
  int32_t sceneType = 0;
  CommonLang::Str mapFileName;
  bool isShowBattleUI = false;
  CommonLang::Str title;
  bool showSkip = false;
  bool showBack = false;
  bool isReplay = false;
  bool isLocalBattle = false;
  int32_t battleMS = 0;
  StageState stageState = StageState::None;
  bool isTimeOut = false;
  int32_t frame = 0;
  bool isRunning = false;
  StageState state = StageState::None;
  int64_t startCDMS = 0;
  int32_t passSec = 0;
  std::vector<std::pair<std::shared_ptr<TimeExpire>, TimeExpireAction>> allCountDowns;  // added order
  std::vector<std::shared_ptr<TimeExpire>> overTimes;

  // Disposes the drivers unbound during the zone tick.
  void EndStep();

  bool mViewPending = false;
  bool mInStep = false;
  std::vector<CommonLang::Ref<CommonAIClient::AbstractBattle>> mDeferredDispose;
  uint64_t mLayerInitToken = 0;
  uint64_t mObjectEnterToken = 0;
  uint64_t mObjectLeaveToken = 0;
  uint64_t mMessageToken = 0;
};
