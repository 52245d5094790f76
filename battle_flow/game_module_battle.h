#pragma once

// GameModuleBattle: the battle game module (type Battle) and the script
// layer's entry to battles: it loads the battle data once, in the keyed
// routine "GameModuleBattle"; starts, shows, resumes and closes battles
// through the battle host; raises the battle start, show and exit events;
// and holds the script hooks that decide results and effect types.
//
// The load runs the installed LoadSteps in order, each to its end, then
// sets LoadSuccess, waits one frame, runs LoadFinished and stops its key.
// What the steps load is the composition root's business.
//
// Every start first writes the formation slots (home units enter at their
// own index, enemy units at minus theirs) and drops missing enemies from
// enemy lists; without a battle host nothing more happens. A background
// start while the module is disabled marks the game in battle, raises
// OnBattleStart and starts nothing.
//
// Template lookups go through SkillTemplateLoader / UnitTemplateLoader /
// UnitSkillsLoader when installed, else through the templates already
// loaded in ClientEditorMgr::Instance().
//
// Threading: main thread only; SetFactorySuccess may be read anywhere.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_flow/verify/client_report_battle_result.h"
#include "frame/game_module.h"
#include "frame/game_module_mgr.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

namespace CommonAI::Zone {
class SkillTemplate;
class UnitActionData;
class UnitInfo;
}  // namespace CommonAI::Zone
namespace HalvoCommon {
class Formation;
class HalvoActorProp;
class StageScene;
}  // namespace HalvoCommon
namespace Platform::Engine {
class Camera;
}
class GameFormationStatistic;

class GameModuleBattle : public IGameModule, public IGameBattleEvents {
 public:
  // The result of a client battle. Not the server's numbering: the wire's
  // result type counts lose 1, win 2.
  enum class BattleResultType : int32_t {
    TypeNone = 0,
    TypeWin = 1,
    TypeLose = 2,
    TypeDraw = 3,
  };

  using RemainHpMap = CommonLang::HashMap<int32_t, int64_t>;
  using FormationRef = CommonLang::Ref<HalvoCommon::Formation>;
  using FormationList = CommonLang::List<FormationRef>;
  using StageSceneRef = CommonLang::Ref<HalvoCommon::StageScene>;
  using StageSceneList = CommonLang::List<StageSceneRef>;
  using CameraHandle = Platform::Engine::Handle<Platform::Engine::Camera>;
  // The same shape as BattleControl::BattleFinished.
  using BattleFinished = std::function<void(
      int64_t battleId, BattleResultType resultType, const std::string& md5,
      const CommonLang::Ref<RemainHpMap>& ourRemainHp,
      const CommonLang::Ref<RemainHpMap>& enemyRemainHp,
      const CommonLang::Ref<GameFormationStatistic>& outStatistic,
      const CommonLang::Ref<GameFormationStatistic>& enemyStatistic, bool isSkipBattle)>;

  using DelegateGetBattleResult = std::function<BattleResultType(
      int32_t funcId, const CommonLang::Ref<RemainHpMap>& homeRemainHp,
      const CommonLang::Ref<RemainHpMap>& targetRemainHp)>;
  using HandlerGetSpellEffectType = std::function<int32_t(const CommonLang::Str& fileName)>;
  using BattleShowHandler = std::function<void(bool showUI)>;
  using BattleExitHandler = std::function<void()>;
  using BattleStartHandler = std::function<void()>;
  // One step of the load; the load waits until the routine it returns has
  // ended (an empty routine ends at once).
  using LoadStep = std::function<Platform::Engine::Routine()>;

  static constexpr const char* kLoadKey = "GameModuleBattle";

  GameModuleBattle();
  ~GameModuleBattle() override;
  GameModuleBattle(const GameModuleBattle&) = delete;
  GameModuleBattle& operator=(const GameModuleBattle&) = delete;

  // The module made last that is still alive, or null.
  static GameModuleBattle* Instance() noexcept { return instance; }

  // ---- process-wide ----
  // Set by the script layer. TypeNone leaves the decision to the zone.
  static inline DelegateGetBattleResult GetBattleResultFunc;
  // Set by the script layer; read by the effect animations.
  static inline HandlerGetSpellEffectType GetSpellEffectTypeFunc;
  // Set once the game's zone factory is registered with the templates.
  static inline std::atomic<bool> SetFactorySuccess{false};
  static inline int32_t gameBattleKey = 0;
  // The load, in order; installed by the composition root.
  static inline std::vector<LoadStep> LoadSteps;
  // Runs one frame after LoadSuccess is set (the load's own loader is
  // released here); optional.
  static inline std::function<void()> LoadFinished;
  // Disposes the verification runs' script states on entering the game;
  // optional, installed with the verification runs.
  static inline std::function<void()> DisposeAllLuaStates;
  // Template sources; each optional (see the top comment).
  static inline std::function<CommonLang::Ref<CommonAI::Zone::SkillTemplate>(int32_t id)>
      SkillTemplateLoader;
  static inline std::function<CommonLang::Ref<CommonAI::Zone::UnitInfo>(int32_t id)>
      UnitTemplateLoader;
  static inline std::function<CommonLang::Ref<CommonLang::List<int32_t>>(int32_t unitId)>
      UnitSkillsLoader;
  // Puts every process-wide value back to its start.
  static void ResetForTests();

  // ---- IGameModule ----
  GameModuleTypeEnum ModuleType() const override { return GameModuleTypeEnum::Battle; }
  // Starts the load (StartLoad).
  void OnInit() override;
  bool Enable() const override { return enabled; }
  // Tells the host (BattleMain::Enabled) only when the value changes.
  void Enable(bool enable) override;
  // BattleMain::Destroy.
  void OnDestroy() override;
  void ConfigLoadSuccess() override {}
  // Disposes the verification states, then enables the module without
  // telling the host.
  void OnEnterGameSuccess() override;
  // CloseAllRunningBattle.
  void OnStartOuterGame(bool toLogin) override;

  // LoadSuccess = false and the keyed load routine on CoroutineMgr (which
  // must exist: CoroutineMgr::CheckedInstance).
  void StartLoad();
  bool LoadSuccess = false;

  bool Visible() const noexcept { return visible; }
  void SetVisible(bool value) noexcept { visible = value; }

  // ---- events ----
  void BattleStart() override { battleStartHandler.Invoke(); }
  void BattleShow(bool isShow) { battleShowHandler.Invoke(isShow); }
  void BattleExit() override { battleExitHandler.Invoke(); }
  void AddOnBattleStartAction(BattleAction handler) override {
    battleStartHandler.Add(std::move(handler));
  }
  void RemoveOnBattleStartAction(const BattleAction& handler) override {
    battleStartHandler.Remove(handler);
  }
  void AddOnBattleShowAction(BattleShowAction handler) override {
    battleShowHandler.Add(std::move(handler));
  }
  void RemoveOnBattleShowAction(const BattleShowAction& handler) override {
    battleShowHandler.Remove(handler);
  }
  void AddOnBattleExitAction(BattleAction handler) override {
    battleExitHandler.Add(std::move(handler));
  }
  void RemoveOnBattleExitAction(const BattleAction& handler) override {
    battleExitHandler.Remove(handler);
  }

  // ---- starting and showing battles ----
  void StartBattleWithCamera(int32_t funcId, int64_t battleId, int64_t randomSeed,
                             const FormationRef& left, const CommonLang::Ref<FormationList>& right,
                             const StageSceneRef& scene, BattleFinished finishCallback,
                             int64_t startTime, const CommonLang::Str& showTitle, bool showUI,
                             const CameraHandle& camera, float timeScale, bool showSkip,
                             bool showBack, bool isLocalBattle, bool hideCamera);
  void StartBattleWithCamera(int32_t funcId, int64_t battleId, int64_t randomSeed,
                             const FormationRef& left, const FormationRef& right,
                             const StageSceneRef& scene, BattleFinished finishCallback,
                             int64_t startTime, const CommonLang::Str& showTitle, bool showUI,
                             const CameraHandle& camera, float timeScale, bool showSkip,
                             bool showBack, bool isLocalBattle, bool hideCamera, bool isReplay);
  void StartBattleTargetArraysWithCamera(
      int32_t funcId, int64_t battleId, int64_t randomSeed, const FormationRef& left,
      const CommonLang::Ref<FormationList>& right, const CommonLang::Ref<StageSceneList>& scene,
      BattleFinished finishCallback, int64_t startTime, const CommonLang::Str& showTitle,
      bool showUI, const CameraHandle& camera, float timeScale, bool showSkip, bool showBack,
      bool isLocalBattle, bool hideCamera, bool isReplay);
  // A debug battle, shown at time scale 2.2, finishing into
  // BattleMain::OnTestLocalBattleFinish; battle id = funcId.
  void StartTestLocalBattle(int32_t funcId, int64_t randomSeed, const FormationRef& home,
                            const CommonLang::Ref<FormationList>& visit,
                            const CommonLang::Ref<StageSceneList>& scenes);
  // ---- verification ----
  // Queues a run of one visiting formation on one stage scene on the host;
  // nothing without a host.
  void AppendBattleReportTask(int32_t funcId, int64_t verifyUid, const FormationRef& homeFormation,
                              const FormationRef& visitFormation,
                              const CommonLang::Ref<HalvoCommon::StageScene>& stageScene,
                              ReportBattleFinish reportFinished);
  void StartBattleReport(int32_t funcId, int64_t battleId, int64_t randomSeed, const FormationRef& left,
                         const CommonLang::Ref<FormationList>& right, const CommonLang::Ref<StageSceneList>& scenes,
                         ReportBattleFinish finishCallback);

  // Shows a battle running in the background; nothing (and no log) for an
  // id no running battle has.
  void ResumePlayRunningBattle(int64_t clientKey);
  // Closes every battle, leaves the battle state, disables the module
  // without telling the host.
  void CloseAllRunningBattle();
  // The hook's value unless it is unset or TypeNone; else TypeWin iff
  // `battleResult` (the home side won), TypeLose otherwise.
  BattleResultType GetBattleResult(int32_t funcId, const CommonLang::Ref<RemainHpMap>& homeRemainHp,
                                   const CommonLang::Ref<RemainHpMap>& targetRemainHp,
                                   bool battleResult) const;

  // ---- template lookups ----
  // The first queued action's name; none without the skill or actions.
  CommonLang::Str GetSkillActionName(int32_t skillTemplateId) const;
  // The queued actions' TotalTimeMS summed (wrapping); 0 without them.
  int32_t GetSkillActionTotalTimeMS(int32_t skillTemplateId) const;
  CommonLang::Ref<CommonAI::Zone::UnitInfo> GetUnitInfoTemplate(int32_t unitCfgId) const;
  CommonLang::Ref<CommonAI::Zone::UnitActionData> GetUnitSkillActionData(
      int32_t skillTemplateId) const;
  // Over the unit's skills in order: the first loaded one whose first
  // queued action is named `actName` gives that action; else none.
  CommonLang::Ref<CommonAI::Zone::UnitActionData> GetUnitSkillActionBySkillName(
      int32_t unitCfgId, const CommonLang::Str& actName) const;
  static CommonLang::Ref<CommonAI::Zone::SkillTemplate> LoadSkillTemplate(int32_t id);
  static CommonLang::Ref<CommonAI::Zone::UnitInfo> LoadUnitTemplate(int32_t id);
  // The unit's skill ids; none when the unit has no skill list.
  static CommonLang::Ref<CommonLang::List<int32_t>> UnitAllSkills(int32_t unitId);

  // ---- script conveniences ----
  // funcId × 1000000000 + the next value of the process-wide counter.
  static int64_t GameBattleKey(int32_t funcId);
  // Lists of `length` empty slots; ArgumentOutOfRangeException when
  // negative.
  static CommonLang::Ref<StageSceneList> CreateStageSceneArray(int32_t length);
  static CommonLang::Ref<FormationList> CreateFormationArray(int32_t length);
  static CommonLang::Ref<HalvoCommon::HalvoActorProp> CreateEmptyActorProp();

 private:
  void StartWithSlots(int32_t funcId, int64_t battleId, int64_t randomSeed,
                      const FormationRef& left, const CommonLang::Ref<FormationList>& right,
                      const CommonLang::Ref<StageSceneList>& scenes, BattleFinished finishCallback,
                      int64_t startTime, const CommonLang::Str& showTitle, bool showUI,
                      const CameraHandle& camera, float timeScale, bool showSkip, bool showBack,
                      bool isLocalBattle, bool hideCamera, bool isReplay);
  // GameModuleMgr's start (the in-battle mark and OnBattleStart); without
  // a manager only this module's event.
  void EnterBattleState();
  Platform::Engine::Routine LoadRoutine(std::weak_ptr<const int> life);
  static BattleResultType DecideBattleResult(int32_t funcId,
                                             const CommonLang::Ref<RemainHpMap>& homeRemainHp,
                                             const CommonLang::Ref<RemainHpMap>& targetRemainHp,
                                             bool battleResult);

  static inline GameModuleBattle* instance = nullptr;

  bool enabled = false;
  bool visible = false;
  GameBattleActionChain<bool> battleShowHandler;
  GameBattleActionChain<> battleExitHandler;
  GameBattleActionChain<> battleStartHandler;
  // Expires with the module, so a load still running can tell.
  std::shared_ptr<const int> mLife = std::make_shared<const int>(0);
};
