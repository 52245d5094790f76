/*
 * Starts, resumes and closes battles for the rest of the game and answers the scripts' questions
 * about results, skills and units. The camera start variants turn their arguments into lists and
 * meet in StartWithSlots, which marks the formations, enters the battle state and passes
 * everything to BattleMain. Loading is a keyed routine that runs the installed steps in order and
 * then reports completion. Template lookups prefer an installed loader and otherwise use the
 * editor manager's catalogue. Much of the state is static, so callbacks can work without a module
 * object.
 */
#include "battle_flow/game_module_battle.h"

#include <string>
#include <type_traits>
#include <utility>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/verify/battle_report_task.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/scenes/formation.h"
#include "frame/coroutine_mgr.h"
#include "frame/ports/ui_shell_port.h"
#include "game_utils/fun.h"
#include "platform/engine/camera.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_action_data.h"
#include "zone/data/unit_info.h"

using CommonAI::Zone::SkillTemplate;
using CommonAI::Zone::UnitActionData;
using CommonAI::Zone::UnitInfo;
using CommonLang::New;
using CommonLang::Ref;

// The module passes these values straight to BattleControl's side, so the aliases of both classes
// must name the same types; a change to one alone stops the build here.
static_assert(std::is_same_v<GameModuleBattle::BattleFinished, BattleControl::BattleFinished>);
static_assert(std::is_same_v<GameModuleBattle::FormationList, BattleControl::FormationList>);
static_assert(std::is_same_v<GameModuleBattle::StageSceneList, BattleControl::StageSceneList>);

namespace {

// The sign tells the sides apart: a unit with Index 3 gets 3 on the left and -3 on the right.
// Missing formations, lists and units are skipped.
void SetEnterIndex(const Ref<HalvoCommon::Formation>& formation, int32_t sign) {
  if (formation == nullptr || formation->UnitList == nullptr) return;
  for (const auto& view : *formation->UnitList)
    if (view != nullptr) view->EnterFormateIndex = sign * view->Index;
}

// The present enemies, in order, as a new list.
Ref<GameModuleBattle::FormationList> PresentEnemies(
    const Ref<GameModuleBattle::FormationList>& right) {
  // The result is never null, which StartWithSlots relies on when it walks the enemies. Null
  // entries close up: A, null, B becomes A, B, so B moves from position 2 to position 1.
  auto list = New<GameModuleBattle::FormationList>();
  if (right == nullptr) return list;
  for (const auto& formation : *right)
    if (formation != nullptr) list->Add(formation);
  return list;
}

// The first queued action of a skill; null without the skill or actions.
Ref<UnitActionData> FirstAction(const Ref<SkillTemplate>& skill) {
  // The returned action may itself be null if the queue's first entry is, so callers test the
  // result even for a skill that has actions.
  if (skill == nullptr || skill->ActionQueue == nullptr || skill->ActionQueue->Count() == 0)
    return nullptr;
  return (*skill->ActionQueue)[0];
}

CommonAI::Zone::TemplateManager* LoadedTemplates() {
  auto* mgr = HalvoCommon::ClientEditorMgr::Instance();
  return mgr != nullptr ? mgr->Templates : nullptr;
}

template <class T>
Ref<CommonLang::List<Ref<T>>> EmptySlots(int32_t length) {
  // A negative length would otherwise pass through the loop unnoticed and give an empty list.
  // Length 0 is valid, and length 2 gives two null entries to be filled in by index.
  if (length < 0)
    throw CommonLang::ArgumentOutOfRangeException("length", "Non-negative number required.");
  auto list = New<CommonLang::List<Ref<T>>>();
  for (int32_t i = 0; i < length; ++i) list->Add(nullptr);
  return list;
}

}  // namespace

GameModuleBattle::GameModuleBattle() {
  instance = this;
}

GameModuleBattle::~GameModuleBattle() {
  // A newer module may have taken the slot since this one was constructed, and destroying the
  // older one must not clear it.
  if (instance == this) instance = nullptr;
}

void GameModuleBattle::ResetForTests() {
  GetBattleResultFunc = nullptr;
  GetSpellEffectTypeFunc = nullptr;
  SetFactorySuccess = false;
  gameBattleKey = 0;
  LoadSteps.clear();
  LoadFinished = nullptr;
  DisposeAllLuaStates = nullptr;
  SkillTemplateLoader = nullptr;
  UnitTemplateLoader = nullptr;
  UnitSkillsLoader = nullptr;
}

// ---- module life ----

void GameModuleBattle::OnInit() {
  StartLoad();
}

void GameModuleBattle::StartLoad() {
  // Cleared before the routine starts, so a reload does not show the previous load's success while
  // its steps still run.
  LoadSuccess = false;
  CoroutineMgr::CheckedInstance().StarCor(kLoadKey, LoadRoutine(mLife));
}

// Runs the steps one after another, waiting for each. The weak reference expires with the module's
// mLife and is tested after every step that ran, so the routine can notice that its module has
// gone without keeping it alive.
Platform::Engine::Routine GameModuleBattle::LoadRoutine(std::weak_ptr<const int> life) {
  // A module gone meanwhile ends the load but still frees the key, so a
  // later module can load.
  const auto release = [] {
    if (auto* routines = CoroutineMgr::Instance()) routines->StopKeyCor(kLoadKey);
  };
  const auto steps = LoadSteps;  // a step that installs steps changes the next load only
  for (const auto& step : steps) {
    if (!step) continue;
    // A step may do all its work in the call and return an empty routine; then there is nothing to
    // wait for and the next step follows at once.
    if (auto routine = step(); !routine.IsEmpty()) co_await std::move(routine);
    if (life.expired()) {
      release();
      co_return;
    }
  }
  // Set one frame before LoadFinished is called, so code that polls the flag can see success ahead
  // of the callback. A load abandoned between steps leaves it false.
  LoadSuccess = true;
  co_await Platform::Engine::NextFrame{};
  // The module can also go during the frame just waited. The callback is then left out, but the
  // key is still freed below.
  if (!life.expired() && LoadFinished) LoadFinished();
  release();
}

void GameModuleBattle::Enable(bool enable) {
  // BattleMain hears of real changes only; repeating the current value does nothing.
  if (enable == enabled) return;
  enabled = enable;
  BattleMain::Enabled(enable);
}

void GameModuleBattle::OnDestroy() {
  BattleMain::Destroy();
}

void GameModuleBattle::OnEnterGameSuccess() {
  if (DisposeAllLuaStates) DisposeAllLuaStates();
  // Opens the way again for battles without UI, which StartWithSlots turns away while this flag is
  // false, as it is after CloseAllRunningBattle.
  enabled = true;
}

void GameModuleBattle::OnStartOuterGame(bool) {
  CloseAllRunningBattle();
}

void GameModuleBattle::CloseAllRunningBattle() {
  // Battles are closed before the game leaves the battle state. Without a module manager,
  // BattleExit is called directly, so the state is left in either case.
  if (auto* host = BattleMain::Instance()) host->CloseAllRunningBattle();
  if (auto* mgr = GameModuleMgr::Instance())
    mgr->OutBattle();
  else
    BattleExit();
  enabled = false;
}

void GameModuleBattle::EnterBattleState() {
  // The counterpart of the exit in CloseAllRunningBattle: the manager makes the switch when there
  // is one, otherwise the module calls BattleStart itself.
  if (auto* mgr = GameModuleMgr::Instance())
    mgr->StartBattle();
  else
    BattleStart();
}

// ---- starts ----

void GameModuleBattle::StartBattleWithCamera(
    int32_t funcId, int64_t battleId, int64_t randomSeed, const FormationRef& left,
    const Ref<FormationList>& right, const StageSceneRef& scene, BattleFinished finishCallback,
    int64_t startTime, const CommonLang::Str& showTitle, bool showUI, const CameraHandle& camera,
    float timeScale, bool showSkip, bool showBack, bool isLocalBattle, bool hideCamera) {
  // This variant takes one scene for all enemies, hence a list of one entry. It has no replay
  // parameter and passes false for it.
  auto scenes = New<StageSceneList>();
  scenes->Add(scene);
  StartWithSlots(funcId, battleId, randomSeed, left, PresentEnemies(right), scenes,
                 std::move(finishCallback), startTime, showTitle, showUI, camera, timeScale,
                 showSkip, showBack, isLocalBattle, hideCamera, false);
}

void GameModuleBattle::StartBattleWithCamera(int32_t funcId, int64_t battleId, int64_t randomSeed,
                                             const FormationRef& left, const FormationRef& right,
                                             const StageSceneRef& scene,
                                             BattleFinished finishCallback, int64_t startTime,
                                             const CommonLang::Str& showTitle, bool showUI,
                                             const CameraHandle& camera, float timeScale,
                                             bool showSkip, bool showBack, bool isLocalBattle,
                                             bool hideCamera, bool isReplay) {
  Fun::OutputLog(1, "BattleTools StartBattle randomSeed = " + std::to_string(randomSeed));
  // The single opponent is added as it is, so a null one still takes a slot in the list; the list
  // variants drop null enemies instead.
  auto enemies = New<FormationList>();
  enemies->Add(right);
  auto scenes = New<StageSceneList>();
  scenes->Add(scene);
  StartWithSlots(funcId, battleId, randomSeed, left, enemies, scenes, std::move(finishCallback),
                 startTime, showTitle, showUI, camera, timeScale, showSkip, showBack, isLocalBattle,
                 hideCamera, isReplay);
}

void GameModuleBattle::StartBattleTargetArraysWithCamera(
    int32_t funcId, int64_t battleId, int64_t randomSeed, const FormationRef& left,
    const Ref<FormationList>& right, const Ref<StageSceneList>& scene,
    BattleFinished finishCallback, int64_t startTime, const CommonLang::Str& showTitle, bool showUI,
    const CameraHandle& camera, float timeScale, bool showSkip, bool showBack, bool isLocalBattle,
    bool hideCamera, bool isReplay) {
  // The scene list goes on unchanged, with any null entries it has, while the enemies are reduced
  // to those present.
  StartWithSlots(funcId, battleId, randomSeed, left, PresentEnemies(right), scene,
                 std::move(finishCallback), startTime, showTitle, showUI, camera, timeScale,
                 showSkip, showBack, isLocalBattle, hideCamera, isReplay);
}

// The common end of the camera start variants. The enemy list must not be null, though its entries
// may be.
void GameModuleBattle::StartWithSlots(int32_t funcId, int64_t battleId, int64_t randomSeed,
                                      const FormationRef& left, const Ref<FormationList>& right,
                                      const Ref<StageSceneList>& scenes,
                                      BattleFinished finishCallback, int64_t startTime,
                                      const CommonLang::Str& showTitle, bool showUI,
                                      const CameraHandle& camera, float timeScale, bool showSkip,
                                      bool showBack, bool isLocalBattle, bool hideCamera,
                                      bool isReplay) {
  // The indices are written into the caller's own formations, and this happens before the host is
  // looked up, so they change even when no battle can start.
  SetEnterIndex(left, 1);
  for (const auto& enemy : *right) SetEnterIndex(enemy, -1);
  auto* host = BattleMain::Instance();
  if (host == nullptr) return;
  EnterBattleState();
  // A battle with UI switches the camera off at once and does not look at the enabled flag. One
  // without UI goes ahead only while the module is enabled, and its camera is left to the handler
  // below.
  if (showUI) {
    if (auto* cam = camera.Get()) cam->SetEnabled(false);
    BattleShow(true);
  } else {
    if (!enabled) return;
    BattleShow(false);
  }
  // The camera is held weakly: a camera gone by the time the battle shows
  // is simply not switched.
  BattleControl::Handler onVisible = [camera, hideCamera]() {
    if (!hideCamera) return;
    if (auto* cam = camera.Get()) cam->SetEnabled(false);
  };
  // The result rule is passed as a plain function, so the battle can apply it at its end without
  // holding a pointer to this module.
  host->StartBattleAsync(funcId, battleId, randomSeed, left, right, scenes,
                         std::move(finishCallback), &GameModuleBattle::DecideBattleResult,
                         startTime, showUI, timeScale, showSkip, showTitle, showBack,
                         std::move(onVisible), isLocalBattle, true, isReplay);
}

void GameModuleBattle::StartTestLocalBattle(int32_t funcId, int64_t randomSeed,
                                            const FormationRef& home,
                                            const Ref<FormationList>& visit,
                                            const Ref<StageSceneList>& scenes) {
  EnterBattleState();
  BattleShow(true);
  auto* host = BattleMain::Instance();
  if (host == nullptr) return;
  // The function id also serves as the battle id here. The formations go in as given, with neither
  // the null filter nor the index marks of StartWithSlots, and the finish goes to BattleMain's own
  // test handler.
  host->StartBattleAsync(
      funcId, funcId, randomSeed, home, visit, scenes, &BattleMain::OnTestLocalBattleFinish,
      &GameModuleBattle::DecideBattleResult, 0, true, 2.2f, false, CommonLang::Str(""), false,
      [] {}, true, true, false);
}

void GameModuleBattle::AppendBattleReportTask(int32_t funcId, int64_t verifyUid, const FormationRef& homeFormation,
                                              const FormationRef& visitFormation,
                                              const Ref<HalvoCommon::StageScene>& stageScene,
                                              ReportBattleFinish reportFinished) {
  auto* host = BattleMain::Instance();
  // Without a host no task is made and reportFinished is not called, so a caller must not count on
  // an answer.
  if (host == nullptr) return;
  auto task = BattleReportTask::Get(funcId, verifyUid, std::move(reportFinished));
  task->AppendHomeFormation(homeFormation);
  task->AppendVisitFormation(visitFormation);
  task->AppendStageScene(stageScene);
  // Queued last, once both formations and the scene are in, so the host does not receive a
  // half-filled task.
  host->AppendBattleReportTask(task);
}

void GameModuleBattle::StartBattleReport(int32_t funcId, int64_t battleId, int64_t randomSeed,
                                         const FormationRef& left, const Ref<FormationList>& right,
                                         const Ref<StageSceneList>& scenes, ReportBattleFinish finishCallback) {
  if (auto* host = BattleMain::Instance())
    host->StartBattleReport(funcId, battleId, randomSeed, left, right, scenes, std::move(finishCallback));
}

void GameModuleBattle::ResumePlayRunningBattle(int64_t clientKey) {
  auto* host = BattleMain::Instance();
  BattleControl* control = host != nullptr ? host->GetBattle(clientKey) : nullptr;
  // An unknown key and a missing host both end here, before any state is touched.
  if (control == nullptr) return;
  Fun::OutputLog(1, "ResumePlayRunningBattle >>> 111");
  control->visible = true;
  control->ResumeBattle();
  Fun::OutputLog(1, "ResumePlayRunningBattle >>> 222");
  // The battle is made visible and resumed before it becomes the host's current one, and the host
  // is enabled only after that, so it is not enabled with the previous battle still set as
  // current.
  host->CurrentShowBattle = control;
  host->Enable();
  Fun::OutputLog(1, "ResumePlayRunningBattle >>> 333");
  // The flag goes in inverted: a battle with showBackUI set passes false.
  GetUiShell()->CloseAllUIByExcludeMainUI(!control->showBackUI);
  Fun::OutputLog(1, "ResumePlayRunningBattle >>> 444");
}

GameModuleBattle::BattleResultType GameModuleBattle::GetBattleResult(
    int32_t funcId, const Ref<RemainHpMap>& homeRemainHp, const Ref<RemainHpMap>& targetRemainHp,
    bool battleResult) const {
  return DecideBattleResult(funcId, homeRemainHp, targetRemainHp, battleResult);
}

GameModuleBattle::BattleResultType GameModuleBattle::DecideBattleResult(
    int32_t funcId, const Ref<RemainHpMap>& homeRemainHp, const Ref<RemainHpMap>& targetRemainHp,
    bool battleResult) {
  // The installed hook decides first and is called through a copy, so it may replace itself while
  // it runs. It is not told battleResult; by returning TypeNone it leaves the choice to that flag,
  // so TypeNone with battleResult true gives TypeWin.
  if (auto decide = GetBattleResultFunc) {
    const BattleResultType decided = decide(funcId, homeRemainHp, targetRemainHp);
    if (decided != BattleResultType::TypeNone) return decided;
  }
  return battleResult ? BattleResultType::TypeWin : BattleResultType::TypeLose;
}

// ---- template lookups ----

Ref<SkillTemplate> GameModuleBattle::LoadSkillTemplate(int32_t id) {
  // An installed loader replaces the catalogue entirely: a null from it is the final answer and is
  // not looked up again below.
  if (SkillTemplateLoader) return SkillTemplateLoader(id);
  auto* templates = LoadedTemplates();
  return templates != nullptr ? templates->getSkill(id) : nullptr;
}

Ref<UnitInfo> GameModuleBattle::LoadUnitTemplate(int32_t id) {
  // Same precedence as for skills: the catalogue is asked only when no loader is installed.
  if (UnitTemplateLoader) return UnitTemplateLoader(id);
  auto* templates = LoadedTemplates();
  return templates != nullptr ? templates->getUnit(id) : nullptr;
}

Ref<CommonLang::List<int32_t>> GameModuleBattle::UnitAllSkills(int32_t unitId) {
  if (UnitSkillsLoader) return UnitSkillsLoader(unitId);
  // A unit's skills are the loaded skills of id ÷ 100 = the unit's id, in
  // catalogue order.
  auto* templates = LoadedTemplates();
  if (templates == nullptr) return nullptr;
  Ref<CommonLang::List<int32_t>> ids;
  const auto skills = templates->getAllSkills();
  for (const auto& skill : *skills) {
    // Integer division drops the last two digits, so unit 123 owns skill ids 12300 to 12399.
    if (skill == nullptr || skill->ID / 100 != unitId) continue;
    // Made on the first match, so a unit without skills gives null, not an empty list, the same
    // answer as when no templates are loaded.
    if (ids == nullptr) ids = New<CommonLang::List<int32_t>>();
    ids->Add(skill->ID);
  }
  return ids;
}

CommonLang::Str GameModuleBattle::GetSkillActionName(int32_t skillTemplateId) const {
  // Only the first action in the queue counts; a missing skill, an empty queue or a null first
  // entry gives a null text.
  const auto action = FirstAction(LoadSkillTemplate(skillTemplateId));
  return action != nullptr ? action->ActionName : CommonLang::Str();
}

int32_t GameModuleBattle::GetSkillActionTotalTimeMS(int32_t skillTemplateId) const {
  const auto skill = LoadSkillTemplate(skillTemplateId);
  if (skill == nullptr || skill->ActionQueue == nullptr) return 0;
  int32_t total = 0;
  // Sums the whole queue, unlike the name lookup: actions of 400 and 600 ms give 1000. Null
  // entries add nothing, and a sum beyond the integer range wraps around.
  for (const auto& action : *skill->ActionQueue)
    if (action != nullptr) total = CommonLang::WrapAdd(total, action->TotalTimeMS);
  return total;
}

Ref<UnitInfo> GameModuleBattle::GetUnitInfoTemplate(int32_t unitCfgId) const {
  return LoadUnitTemplate(unitCfgId);
}

Ref<UnitActionData> GameModuleBattle::GetUnitSkillActionData(int32_t skillTemplateId) const {
  return FirstAction(LoadSkillTemplate(skillTemplateId));
}

Ref<UnitActionData> GameModuleBattle::GetUnitSkillActionBySkillName(
    int32_t unitCfgId, const CommonLang::Str& actName) const {
  const auto ids = UnitAllSkills(unitCfgId);
  if (ids == nullptr) return nullptr;
  // Skills are tried in list order and the first match wins. Only each skill's first action is
  // compared, so a name that appears later in a queue is not found.
  for (int32_t id : *ids) {
    auto action = FirstAction(LoadSkillTemplate(id));
    if (action != nullptr && action->ActionName == actName) return action;
  }
  return nullptr;
}

// ---- script conveniences ----

int64_t GameModuleBattle::GameBattleKey(int32_t funcId) {
  gameBattleKey = CommonLang::WrapAdd(gameBattleKey, 1);
  // Widened before multiplying, since the product soon exceeds 32 bits. The counter is shared by
  // all function ids: starting from 0, a call for 7 gives 7000000001 and a following call for 8
  // gives 8000000002.
  return static_cast<int64_t>(funcId) * 1000000000 + gameBattleKey;
}

Ref<GameModuleBattle::StageSceneList> GameModuleBattle::CreateStageSceneArray(int32_t length) {
  return EmptySlots<HalvoCommon::StageScene>(length);
}

Ref<GameModuleBattle::FormationList> GameModuleBattle::CreateFormationArray(int32_t length) {
  return EmptySlots<HalvoCommon::Formation>(length);
}

Ref<HalvoCommon::HalvoActorProp> GameModuleBattle::CreateEmptyActorProp() {
  return New<HalvoCommon::HalvoActorProp>();
}
