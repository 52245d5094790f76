#pragma once

// BattleMain: the host of every client battle. It keeps the battles whose
// stepping is registered (shown and background alike) and the one on
// screen, starts and stops their stepping routines (keyed routines on
// CoroutineMgr), runs the start path that turns a start request into a
// running battle, builds battle views through the installed view factory,
// and forwards finished battles to the script hooks.
//
// The scene set-up (Initlized) loads "Prefabs/Battle/GameBattle" under
// "MainNode" and puts a BattleMainComp on its battle root: that component
// owns the host and is its step on the engine frame loop (start routines
// run on it, and every frame it drains what the host queues for the main
// thread). A host made without a scene (tools, tests) runs its start
// routines on CoroutineMgr instead. One host per process: the last one
// made is Instance().
//
// What lives with the battle views (the effect pool, the fly-word sprites,
// the feature background animations, the render-spell pre-warm) is reached
// through the hooks below, which the views install.
//
// Verification runs: the script layer queues tasks, the host starts them
// in its per-frame step (as many as the dispatcher has free workers, the
// rest wait in order), each run on a pool worker with a run id of its own,
// and the outcomes come back through a queue drained in the same step.
// Closing all battles stops every run and ends the session: outcomes of
// runs of an ended session never reach the script layer.
//
// Threading: main thread only, except the verification queues, which pool
// workers append to and remove from (they are locked).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/verify/client_report_battle_result.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class AssetLoader;
class IClientEffectComp;
class LuaScript;
class BattleMainComp;

namespace Platform::Assets {
class Sprite;
}
namespace Platform::Engine {
class Camera;
class ComponentRegistry;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class IBattleView;
class BattlePlay;
class BattleReportResult;
class BattleReportTask;
class ClientReportBattle;
class GameFormationStatistic;

namespace HalvoCommon {
class Formation;
class StageScene;
}  // namespace HalvoCommon

class BattleMain {
 public:
  using BattleObjectCallback = std::function<void(const std::shared_ptr<IBattleView>& view)>;
  // Makes the view of a scene type (1 normal, 2 map); null when it cannot.
  using BattleObjectFactory = std::function<std::shared_ptr<IBattleView>(int32_t sceneType)>;
  using ReportBattleFinish = ::ReportBattleFinish;
  // The script layer's hooks on the host, each the type of its static below.
  using HandlerBattleStarted = std::function<void()>;
  using HandlerCreateLampEffectCompBySkillId =
      std::function<IClientEffectComp*(int32_t skillId, Platform::Engine::Transform* parent)>;
  using HandlerBattleMainCreated = std::function<void()>;
  using HandlerOnClientBattleStart = std::function<void(int32_t funcId, int64_t targetId, BattleControl* control)>;
  using HandlerShowEnterBattle = std::function<void(BattleControl* control)>;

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
  // Called once when a battle's fight begins, then cleared.
  static inline HandlerBattleStarted BattleStartedHandler;
  static inline HandlerOnClientBattleStart OnClientBattleStartHandler;
  static inline HandlerShowEnterBattle OnShowEnterBattleHandler;
  // Shows or hides the battle camera (the flag and, once the scene is set
  // up, the camera component).
  static void SwitchBattleCamera(bool on);
  static void Enabled(bool enable);

  // ---- scene ----
  // Builds the battle scene once; nothing when Root is set.
  static void Initlized();
  // The battle camera's viewport becomes the UI camera's, when it exists.
  static void SetMapCameraRect();
  // Nothing: the host lives to the end of the process.
  static void Destroy() {}
  static inline Platform::Engine::Handle<Platform::Engine::SceneObject> MapRoot;
  static inline Platform::Engine::Handle<Platform::Engine::SceneObject> Root;
  static inline Platform::Engine::Handle<Platform::Engine::SceneObject> Back;
  static inline Platform::Engine::Handle<Platform::Engine::Camera> BattleCameraComp;
  static inline float AspectScale = 1;
  static inline float Height = 0;
  static inline Platform::Engine::Vector2 Size{1080, 1920};
  static inline bool SwitchEffectOpen = true;
  // The layer of Root (0 before set-up).
  static int32_t Layer();
  // The host's own loader.
  static AssetLoader& assetLoader();
  // Installed by the battle views: the fly-word sprites and the effect
  // pool, both loaded through the host's loader.
  static inline std::function<void(AssetLoader&)> LoadAllSpriteAssets;
  static inline std::function<void(AssetLoader&)> CreateBattleEffectPool;
  // Installed by the script layer; the battle screen calls the first.
  static inline HandlerCreateLampEffectCompBySkillId CreateLampEffectCompBySkillId;
  // Held for the script layer; nothing here calls it.
  static inline HandlerBattleMainCreated BattleMainCreated;

  // ---- synchronous loads through the caller's loader ----
  static std::shared_ptr<Platform::Assets::Sprite> LoadSprite(AssetLoader& loader, std::string_view path);
  static void LoadBackGround(AssetLoader& loader, std::string_view path,
                             const std::function<void(std::shared_ptr<Platform::Assets::Sprite>)>& callback);
  static Platform::Engine::Handle<Platform::Engine::SceneObject> LoadSpell(AssetLoader& loader,
                                                                          const std::string& name,
                                                                          Platform::Engine::Transform* parent);
  static Platform::Engine::Handle<Platform::Engine::SceneObject> LoadGameObject(AssetLoader& loader,
                                                                               std::string_view path,
                                                                               Platform::Engine::Transform* parent);
  // Despawns through the host's loader (destroy mode).
  static void DestroyBattleNode(const Platform::Engine::Handle<Platform::Engine::SceneObject>& object);
  // Pre-makes pooled plays: two normal ones and one of each map battle
  // key, all back in the pool; then the views' own pre-warm.
  static void Preload();
  static inline std::function<void()> PreloadViews;
  static inline const char* const mapBattleKey[] = {"MonsterInvadeHome", "MonsterInvadeStage", "Challenge",
                                                    "Gameplay"};

  // ---- feature backgrounds ----
  // An idle feature background animation: its scene object and the reset
  // that readies it for its next use. The animation kind lives with the
  // battle views, which install MakeFeatureBgAnimation.
  class FeatureBgAnimation {
   public:
    virtual ~FeatureBgAnimation() = default;
    virtual Platform::Engine::Handle<Platform::Engine::SceneObject> Object() const = 0;
    virtual void Reset() = 0;
  };
  using FeatureBgAnimationRef = std::shared_ptr<FeatureBgAnimation>;
  // A new animation of that effect file under `parent`, sorted at
  // Order_BigSkill_BG; null when the effect does not load.
  static inline std::function<FeatureBgAnimationRef(const std::string& fileName, IBattleView* battleObject,
                                                    Platform::Engine::Transform* parent)>
      MakeFeatureBgAnimation;
  // An idle animation of that file whose object is alive, moved under
  // `parent`; else a new one.
  FeatureBgAnimationRef GetFeatureBgAnimation(const std::string& fileName, IBattleView* battleObject,
                                              Platform::Engine::Transform* parent);
  // Resets it, parks it under Back and queues it; a missing or dead one is
  // ignored.
  void PutFeatureBgAnimation(const std::string& fileName, const FeatureBgAnimationRef& animation);
  size_t FeatureBgCount(const std::string& fileName) const;

  // ---- per frame ----
  // The host component's step: the verification tasks (those that can
  // start now, in order), then the waiting second-path starts, then the
  // outcomes.
  void OnFrame();
  BattleMainComp* Component() const noexcept { return mComp; }

  // ---- views ----
  // The view is made at once here; with no factory or no view the callback
  // is not called.
  void CreateNormalBattleObjAsync(BattlePlay* battlePlay, bool visible, BattleObjectCallback callback);
  // The same view made and given its play, not loaded; null with no
  // factory or no view.
  std::shared_ptr<IBattleView> CreateNormalBattleObj(BattlePlay* battlePlay, bool visible);
  std::shared_ptr<IBattleView> CreateMapBattleObj(BattlePlay* battlePlay, bool visible);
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
  // Synchronous starts (unused by the battle flow itself): a known id only
  // changes its showing; otherwise a control of battle id = the server
  // time, started at once.
  BattleControl* StartBattle(int32_t funcID, int64_t teamID, int64_t randomSeed,
                             const CommonLang::Ref<HalvoCommon::Formation>& left,
                             const CommonLang::Ref<BattleControl::FormationList>& right,
                             const CommonLang::Ref<BattleControl::StageSceneList>& scenes,
                             BattleControl::BattleFinished finishCallback, int64_t startTime, bool showUI,
                             int32_t timeScale, const CommonLang::Str& showTitle,
                             BattleControl::Handler visibleCallback, bool showExitUI);
  BattleControl* StartBattle(int32_t funcID, int64_t teamID, int64_t randomSeed,
                             const CommonLang::Ref<HalvoCommon::Formation>& left,
                             const CommonLang::Ref<HalvoCommon::Formation>& right,
                             const CommonLang::Ref<HalvoCommon::StageScene>& scene,
                             BattleControl::BattleFinished finishCallback, int64_t startTime, bool showUI,
                             int32_t timeScale, const CommonLang::Str& showTitle,
                             BattleControl::Handler visibleCallback, bool showExitUI);
  // Makes sure the unit templates of a formation's units and pets, and the
  // skill templates of their attribute records, are loaded (through
  // VerifyTemplateLoader).
  static void LoadFormationEditorFiles(const CommonLang::Ref<HalvoCommon::Formation>& formation);
  // The loader the starts use; tests may replace it.
  static inline std::function<void(const CommonLang::Ref<HalvoCommon::Formation>&)> LoadEditorFilesByFormation =
      &BattleMain::LoadFormationEditorFiles;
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

  // ---- verification ----
  // Queues a task for the next drain.
  void AppendBattleReportTask(const CommonLang::Ref<BattleReportTask>& task);
  // Queues an outcome of the current session; any thread.
  void AppendReportResult(const CommonLang::Ref<BattleReportResult>& result);
  // Starts one run on a pool worker, recorded under a run id of its own
  // (a battle id already running still gets its run and its record). The
  // formations' templates are loaded first when some are missing, which
  // waits while runs are active (they read the templates). False, with
  // nothing started or recorded, when the run has to wait: no free
  // worker, or templates to load while runs are active.
  bool StartClientBattleReport(int32_t funcID, int64_t battleId, int64_t randomSeed,
                               const CommonLang::Ref<HalvoCommon::Formation>& left,
                               const CommonLang::Ref<BattleControl::FormationList>& right,
                               const CommonLang::Ref<BattleControl::StageSceneList>& scenes,
                               ReportBattleFinish battleFinish);
  // Forgets the run of that run id; its worker calls it when it ends.
  void OnClientBattleReportRunningOver(int64_t runId);
  // Every recorded run stops between two frames, with no outcome.
  void StopAllRunningBattleReport();
  // The second path: the play's own whole-run report generation on the
  // engine's thread pool (all stage scenes, the relief formations
  // appended by the play itself), its outcome straight to finishCallback
  // on a later drain. When templates must load while runs are active it
  // starts on a later frame instead.
  void StartBattleReport(int32_t funcID, int64_t battleId, int64_t randomSeed,
                         const CommonLang::Ref<HalvoCommon::Formation>& left,
                         const CommonLang::Ref<BattleControl::FormationList>& right,
                         const CommonLang::Ref<BattleControl::StageSceneList>& scenes,
                         ReportBattleFinish finishCallback);
  // Sends CliBattleSimulateReq for the outcome (armyId the low 32 bits of
  // teamUnitId); a non-zero error in the reply is logged.
  static void SendBattleResult(int64_t battleId, const CommonLang::Ref<ClientReportBattleResult>& reportResult,
                               int64_t teamUnitId);
  // The session of verification outcomes; a close-all starts a new one.
  static int64_t ReportGeneration() noexcept { return reportGeneration.load(); }
  size_t ReportTaskCount() const;
  size_t ReportResultCount() const;
  // Recorded runs, and second-path runs under way.
  size_t RunningBattleReportCount() const;
  size_t RunningSecondPathCount() const;

  bool IsShow() const noexcept { return CurrentShowBattle != nullptr; }
  bool IsEnable() const noexcept { return isEnable; }
  const std::vector<BattleControl*>& AllBattles() const noexcept { return allBattles; }
  // The controls the start path made; the host owns them.
  const std::vector<std::unique_ptr<BattleControl>>& StartedBattles() const noexcept { return mStarted; }

  BattleControl* CurrentShowBattle = nullptr;
  bool UseParticelsMirror = false;
  LuaScript* LuaBattleMain = nullptr;

 private:
  friend class BattleMainComp;
  // The other forms close (all but the main ones).
  static void CloseOtherForms(bool resetMainBottom);
  void ShowKnown(BattleControl* known, bool showUI, bool showExitUI);
  // The two replays differ only in when the other forms close.
  void ReplayKnown(int64_t funcID, bool showBack, bool closeFirst);
  // The start handler, when the home formation is the player's own.
  void NotifyClientBattleStart(BattleControl* control, const CommonLang::Ref<HalvoCommon::Formation>& left,
                               const CommonLang::Ref<BattleControl::FormationList>& right);
  Platform::Engine::Routine StartRoutine(BattleControl* control, CommonLang::Ref<HalvoCommon::Formation> left,
                                         CommonLang::Ref<BattleControl::FormationList> right,
                                         CommonLang::Ref<BattleControl::StageSceneList> scenes,
                                         BattleControl::DelegateControlGetBattleResult getBattleResult,
                                         bool showUI, float timeScale, bool showExitUI);
  static std::shared_ptr<IBattleView> CreateBattleObj(int32_t sceneType, BattlePlay* battlePlay, bool visible);
  void CreateBattleObjAsync(int32_t sceneType, BattlePlay* battlePlay, bool visible,
                            BattleObjectCallback callback);

  // The verification queues, shared with the runs' workers (which may end
  // after the host).
  struct ReportQueues;
  struct SecondPathStart;
  void DrainReportTasks();
  void DrainSecondPathStarts();
  void DrainReportResults();
  // Whether the formations have templates to load, and whether a run may
  // read templates now.
  static bool NeedsEditorFiles(const CommonLang::Ref<HalvoCommon::Formation>& left,
                               const CommonLang::Ref<BattleControl::FormationList>& right);
  bool AnyReportRunActive() const;
  bool TryStartBattleReport(const SecondPathStart& start);
  // Ends the session: stops the runs, drops the queued tasks and outcomes.
  void EndReportSession();

  static inline BattleMain* instance = nullptr;
  static inline std::atomic<int64_t> reportGeneration{0};

  BattleMainComp* mComp = nullptr;
  std::vector<std::pair<std::string, std::vector<FeatureBgAnimationRef>>> featureBgPool;
  std::vector<BattleControl*> allBattles;
  std::vector<std::unique_ptr<BattleControl>> mStarted;
  bool isEnable = false;
  std::shared_ptr<ReportQueues> mReports;
  std::vector<std::unique_ptr<SecondPathStart>> mSecondPathStarts;
};

// The host's component on the battle root: it owns the host (made when the
// component is created) and steps it every frame.
class BattleMainComp : public Platform::Engine::Behaviour {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  BattleMain& Host() noexcept { return *mHost; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::unique_ptr<BattleMain> mHost;
};
