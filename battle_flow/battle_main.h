#pragma once

// BattleMain: the host of every client battle. It keeps the battles whose
// stepping is registered (shown and background alike) and the one on
// screen, starts and stops their stepping routines (keyed routines on
// CoroutineMgr), runs the start path that turns a start request into a
// running battle, builds battle views through the installed view factory,
// and forwards finished battles to the script hooks.
//
// The battle scene itself (its roots and camera) comes with the engine
// set-up; here the battle camera is the switch the battles turn on and
// off. One host per process: the last one made is Instance().
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_flow/battle_control.h"

class BaseBattleObject;
class BattlePlay;
class GameFormationStatistic;

namespace HalvoCommon {
class Formation;
class StageScene;
}  // namespace HalvoCommon

class BattleMain {
 public:
  using BattleObjectCallback = std::function<void(const std::shared_ptr<BaseBattleObject>& view)>;
  // Makes the view of a scene type (1 normal, 2 map); null when it cannot.
  using BattleObjectFactory = std::function<std::shared_ptr<BaseBattleObject>(int32_t sceneType)>;
  using ClientBattleStartHandler = std::function<void(int32_t funcId, int64_t targetId, BattleControl* control)>;
  using ShowEnterBattleHandler = std::function<void(BattleControl* control)>;

  BattleMain();
  ~BattleMain();
  BattleMain(const BattleMain&) = delete;
  BattleMain& operator=(const BattleMain&) = delete;

  static BattleMain* Instance() noexcept { return instance; }

  // ---- process-wide ----
  // The views' maker, installed by the battle views (tests: recording views).
  static inline BattleObjectFactory CreateBattleObject;
  // Whether the battle camera is on.
  static inline bool BattleCamera = false;
  static inline std::function<void()> BattleStartedHandler;
  static inline ClientBattleStartHandler OnClientBattleStartHandler;
  static inline ShowEnterBattleHandler OnShowEnterBattleHandler;
  static void Enabled(bool enable);
  // Pre-makes pooled plays: two normal ones and one of each map battle
  // key, all back in the pool; then the views' own pre-warm.
  static void Preload();
  static inline std::function<void()> PreloadViews;
  static inline const char* const mapBattleKey[] = {"MonsterInvadeHome", "MonsterInvadeStage", "Challenge",
                                                    "Gameplay"};

  // ---- views ----
  // The view is made at once here; with no factory or no view the callback
  // is not called.
  void CreateNormalBattleObjAsync(BattlePlay* battlePlay, bool visible, BattleObjectCallback callback);
  void CreateMapBattleObjAsync(BattlePlay* battlePlay, bool visible, BattleObjectCallback callback);

  // ---- battles ----
  // The one start path (see the battle module). `showSkip`, `showBack` and
  // `isLocalBattle` are not used.
  void StartBattleAsync(int32_t funcId, int64_t battleId, int64_t randomSeed,
                        const CommonLang::Ref<HalvoCommon::Formation>& left,
                        const CommonLang::Ref<BattleControl::FormationList>& right,
                        const CommonLang::Ref<BattleControl::StageSceneList>& scenes,
                        BattleControl::BattleFinished finishCallback,
                        BattleControl::DelegateControlGetBattleResult getBattleResult, int64_t startTime,
                        bool showUI, float timeScale, bool showSkip, const CommonLang::Str& ShowTitle,
                        bool showBack, BattleControl::Handler visibleCallback, bool isLocalBattle,
                        bool showExitUI, bool isReplay);
  // The first registered control of that battle id, or null.
  BattleControl* GetBattle(int64_t battleId) const;
  void StartBattleUpdate(BattleControl* control);
  void StopBattleUpdate(BattleControl* control);
  void RemoveBattle(int32_t funcID);
  void RemoveBattleControl(BattleControl* control);
  // Shows a known battle again from its start; `teamID` and `showSkip` are
  // not used.
  void ReplayBattle(int64_t teamID, int64_t funcID, bool showSkip, bool showBack);
  void ReplayBattle_ShowBack(int64_t teamID, int64_t funcID, bool showBack);
  // A developer battle: prepared, shown, not stepped until registered.
  BattleControl* StartTestLocalBattle(int32_t funcId, int64_t randomSeed,
                                      const CommonLang::Ref<HalvoCommon::Formation>& home,
                                      const CommonLang::Ref<BattleControl::FormationList>& visit,
                                      const CommonLang::Ref<BattleControl::StageSceneList>& scenes);
  static void OnTestLocalBattleFinish(int64_t, BattleControl::BattleResultType, const std::string&,
                                      const CommonLang::Ref<BattleControl::RemainHpMap>&,
                                      const CommonLang::Ref<BattleControl::RemainHpMap>&,
                                      const CommonLang::Ref<GameFormationStatistic>&,
                                      const CommonLang::Ref<GameFormationStatistic>&, bool) {}
  void ExitBattle();
  void QuitBattle(bool isSkipBattle);
  void CloseAllRunningBattle();
  void FinishBattleOnForeground(int64_t battleId);
  void FinishBattleOnBackground(int64_t battleId, const std::string& md5);
  void Enable();
  void Disable();
  static CommonLang::Ref<GameFormationStatistic> ReportFormationBattleStatistic(
      const CommonLang::Ref<HalvoCommon::Formation>& formation);

  bool IsShow() const noexcept { return CurrentShowBattle != nullptr; }
  bool IsEnable() const noexcept { return isEnable; }
  const std::vector<BattleControl*>& AllBattles() const noexcept { return allBattles; }
  // The controls the start path made; the host owns them.
  const std::vector<std::unique_ptr<BattleControl>>& StartedBattles() const noexcept { return mStarted; }

  BattleControl* CurrentShowBattle = nullptr;

 private:
  Platform::Engine::Routine StartRoutine(BattleControl* control, CommonLang::Ref<HalvoCommon::Formation> left,
                                         CommonLang::Ref<BattleControl::FormationList> right,
                                         CommonLang::Ref<BattleControl::StageSceneList> scenes,
                                         BattleControl::DelegateControlGetBattleResult getBattleResult,
                                         bool showUI, float timeScale, bool showExitUI);
  void CreateBattleObjAsync(int32_t sceneType, BattlePlay* battlePlay, bool visible,
                            BattleObjectCallback callback);

  static inline BattleMain* instance = nullptr;

  std::vector<BattleControl*> allBattles;
  std::vector<std::unique_ptr<BattleControl>> mStarted;
  bool isEnable = false;
};
