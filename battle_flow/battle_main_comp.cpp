/*
 * Drives the client's battles and computes verification reports for battles in the background.
 * Battles created here are owned by mStarted, those being updated are listed in allBattles, and
 * CurrentShowBattle points at the one on screen. Verification work goes to a pool, and its
 * outcomes return through a locked queue that OnFrame empties by calling their callbacks. The pool
 * jobs share that queue object instead of the BattleMain, so they can finish after it is gone.
 * Ending a report session raises a generation number, and outcomes started under an older number
 * are discarded.
 */
#include "battle_flow/battle_main.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <map>
#include <mutex>

#include "account/data_main.h"
#include "battle_flow/battle_view_port.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/verify/battle_report_result.h"
#include "battle_flow/verify/battle_report_task.h"
#include "battle_flow/verify/client_report_battle.h"
#include "battle_flow/verify/verify_template_loader.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_lua_factory.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_module_mgr.h"
#include "frame/ports/ui_shell_port.h"
#include "game_utils/fun.h"
#include "game_utils/ports/data_tools.h"
#include "game_utils/loom.h"
#include "game_utils/time_helper.h"
#include "net/server_main.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/gift_battle_science.pb.h"
#include "ui/manager/ui_manager.h"
#include "zone/data/template_manager.h"
#include "zone/editor/scene_data.h"

using CommonLang::Ref;

// ---- verification queues ----

struct BattleMain::ReportQueues {
  // Guards the queues, the run map and both counters below. It is not recursive, so code called
  // while it is held must not come back into a method that takes it.
  mutable std::mutex lock;
  // A task stays at the front while it is being started and is popped only once handled, so a
  // refused task keeps its place in the order.
  std::deque<Ref<BattleReportTask>> allReportTask;
  std::deque<Ref<BattleReportResult>> allReportResult;
  // Run id to run.
  std::map<int64_t, Ref<ClientReportBattle>> allRunningBattleReport;
  // Plays started by TryStartBattleReport. They have no entry in the run map, so
  // StopAllRunningBattleReport does not reach them, and AnyReportRunActive has to look at both.
  int32_t secondPathRunning = 0;
  // Raised before use, so the first run gets 1. Keying runs by this number instead of the battle
  // id lets two runs of the same battle coexist without one's end erasing the other's entry.
  int64_t nextRunId = 0;

  // Outcomes of an ended session are dropped; the session is compared
  // under the lock that ending it takes.
  void Append(const Ref<BattleReportResult>& result, int64_t generation) {
    // A run without an outcome may pass null; nothing is queued then.
    if (result == nullptr) return;
    {
      std::lock_guard guard(lock);
      if (generation == reportGeneration.load()) {
        // The stamp lets DrainReportResults compare the session once more when the result is taken
        // out.
        result->generation = generation;
        allReportResult.push_back(result);
        return;
      }
    }
    // Reached only for a stale session. The inner scope has already released the lock, so
    // returning the object does not hold up other threads.
    BattleReportResult::Put(result);
  }
  // Erasing an id that is already gone does nothing, so a run's own finish callback and the record
  // guard in StartClientBattleReport may both call this for the same run.
  void RunOver(int64_t runId) {
    std::lock_guard guard(lock);
    allRunningBattleReport.erase(runId);
  }
  void SecondPathOver() {
    std::lock_guard guard(lock);
    --secondPathRunning;
  }
};

// A second-path start waiting for the templates it needs.
struct BattleMain::SecondPathStart {
  // StartBattleReport fills this struct by position, so the order of the fields must match that
  // braced list. The references keep the formations and scenes alive while the start waits.
  int32_t funcID = 0;
  int64_t battleId = 0;
  int64_t randomSeed = 0;
  Ref<HalvoCommon::Formation> left;
  Ref<BattleControl::FormationList> right;
  Ref<BattleControl::StageSceneList> scenes;
  ReportBattleFinish finishCallback;
};

// The queues are held by shared pointer because jobs on the pool keep copies of it. The newest
// BattleMain becomes the instance.
BattleMain::BattleMain() : mReports(std::make_shared<ReportQueues>()) { instance = this; }

void BattleMain::CloseOtherForms(bool resetMainBottom) { GetUiShell()->CloseAllUIByExcludeMainUI(resetMainBottom); }

BattleMain::~BattleMain() {
  // Runs still under way end at their next frame; they hold the queues.
  StopAllRunningBattleReport();
  // A newer BattleMain may have registered itself meanwhile, and its registration must survive the
  // end of this one.
  if (instance == this) instance = nullptr;
}

// Works on the registered instance and does nothing without one or when the state is unchanged.
// The flag is set here even if Enable then finds no battle to show.
void BattleMain::Enabled(bool enable) {
  auto* host = instance;
  if (host == nullptr || enable == host->isEnable) return;
  host->isEnable = enable;
  Fun::OutputLog(1, std::string(" >>> Battle Control Enabled 1111 》》: ") + (enable ? "True" : "False"));
  if (enable)
    host->Enable();
  else
    host->Disable();
}

// Shows CurrentShowBattle, so callers must set that first; with none set this returns without
// touching the flag.
void BattleMain::Enable() {
  if (CurrentShowBattle == nullptr) return;
  Fun::OutputLog(1, std::string(" >>> Battle Control ReplayBattle 55555 "));
  CurrentShowBattle->Visible(true);
  // The start and replay paths call Enable directly. Without the flag set here, a later
  // Enabled(false) would see no change and leave the battle visible.
  isEnable = true;
}

// Hides the shown battle and also forgets it, so enabling again shows nothing until some path sets
// CurrentShowBattle anew.
void BattleMain::Disable() {
  if (CurrentShowBattle != nullptr) CurrentShowBattle->Visible(false);
  CurrentShowBattle = nullptr;
}

// ---- views ----

std::shared_ptr<IBattleView> BattleMain::CreateBattleObj(int32_t sceneType, BattlePlay* battlePlay, bool visible) {
  // The view factory is a hook; until one is installed there is no view and callers get null.
  if (!CreateBattleObject) return nullptr;
  auto view = CreateBattleObject(sceneType);
  if (view != nullptr) view->SetBattlePlay(battlePlay, visible);
  return view;
}

std::shared_ptr<IBattleView> BattleMain::CreateNormalBattleObj(BattlePlay* battlePlay, bool visible) {
  return CreateBattleObj(BattlePlay::BattleSceneType_Normal, battlePlay, visible);
}

std::shared_ptr<IBattleView> BattleMain::CreateMapBattleObj(BattlePlay* battlePlay, bool visible) {
  return CreateBattleObj(BattlePlay::BattleSceneType_Map, battlePlay, visible);
}

void BattleMain::CreateBattleObjAsync(int32_t sceneType, BattlePlay* battlePlay, bool visible,
                                      BattleObjectCallback callback) {
  auto view = CreateBattleObj(sceneType, battlePlay, visible);
  // The callback is not called when no view could be made, so a caller must not count on hearing
  // back.
  if (view == nullptr) return;
  view->StartLoad();
  // Runs before this method returns, right after loading was started, so the view handed over may
  // still be loading.
  if (callback) callback(view);
}

void BattleMain::CreateNormalBattleObjAsync(BattlePlay* battlePlay, bool visible, BattleObjectCallback callback) {
  CreateBattleObjAsync(BattlePlay::BattleSceneType_Normal, battlePlay, visible, std::move(callback));
}

void BattleMain::CreateMapBattleObjAsync(BattlePlay* battlePlay, bool visible, BattleObjectCallback callback) {
  CreateBattleObjAsync(BattlePlay::BattleSceneType_Map, battlePlay, visible, std::move(callback));
}

// ---- battles ----

BattleControl* BattleMain::GetBattle(int64_t battleId) const {
  for (auto* control : allBattles)
    if (control->BattleID == battleId) return control;
  return nullptr;
}

void BattleMain::StartBattleUpdate(BattleControl* control) {
  // A battle already listed is left alone, so a repeated start neither lists it twice nor restarts
  // its update coroutine.
  if (control == nullptr || std::find(allBattles.begin(), allBattles.end(), control) != allBattles.end()) return;
  allBattles.push_back(control);
  Fun::OutputLog(1, "BattlePlay.OnBattleStart  key = " + control->Key());
  auto* mgr = CoroutineMgr::Instance();
  if (mgr == nullptr) return;
  // Ends whatever still runs under this key before the new update takes the key over.
  mgr->StopKeyCor(control->Key());
  mgr->StarCor(control->Key(), control->BattleUpdate(), false);
}

void BattleMain::StopBattleUpdate(BattleControl* control) {
  if (control == nullptr) return;
  if (auto it = std::find(allBattles.begin(), allBattles.end(), control); it != allBattles.end())
    allBattles.erase(it);
  // The battle camera stays on as long as another battle is still listed and goes off with the
  // last one.
  if (allBattles.empty()) SwitchBattleCamera(false);
  if (auto* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor(control->Key());
}

void BattleMain::RemoveBattle(int32_t funcID) { RemoveBattleControl(GetBattle(funcID)); }

// Only takes the battle off the list: its coroutine and the camera are untouched, unlike in
// StopBattleUpdate. Null is harmless because StartBattleUpdate never lists it. The object itself
// stays with mStarted.
void BattleMain::RemoveBattleControl(BattleControl* control) {
  if (auto it = std::find(allBattles.begin(), allBattles.end(), control); it != allBattles.end())
    allBattles.erase(it);
}

void BattleMain::ExitBattle() {
  // Hides and forgets the shown battle before the modules are told that the battle is over.
  Enabled(false);
  if (auto* modules = GameModuleMgr::Instance()) modules->ExitBattle();
  SwitchBattleCamera(false);
}

void BattleMain::QuitBattle(bool) {
  if (CurrentShowBattle != nullptr) CurrentShowBattle->BattleQuit(false);
  CurrentShowBattle = nullptr;
  if (auto* modules = GameModuleMgr::Instance()) modules->ExitBattle();
}

void BattleMain::ReplayBattle(int64_t, int64_t funcID, bool, bool showBack) {
  Fun::OutputLog(1, std::string(" >>> Battle Control ReplayBattle 1111 "));
  ReplayKnown(funcID, showBack, false);
}

void BattleMain::ReplayBattle_ShowBack(int64_t, int64_t funcID, bool showBack) { ReplayKnown(funcID, showBack, true); }

// Brings a listed battle back on screen and replays it; an unknown id does nothing. closeFirst
// decides whether the other forms close before or after the replay starts, which is the difference
// between the two public replay methods.
void BattleMain::ReplayKnown(int64_t funcID, bool showBack, bool closeFirst) {
  auto* control = GetBattle(funcID);
  if (control == nullptr) return;
  control->IsInBackGround = false;
  if (auto* modules = GameModuleMgr::Instance()) modules->StartBattle();
  control->visible = true;
  // Must come before Enable, which acts on CurrentShowBattle.
  CurrentShowBattle = control;
  Enable();
  if (closeFirst) CloseOtherForms(!showBack);
  control->ReplayBattle();
  if (!closeFirst) CloseOtherForms(!showBack);
}

BattleControl* BattleMain::StartTestLocalBattle(int32_t funcId, int64_t randomSeed,
                                                const Ref<HalvoCommon::Formation>& home,
                                                const Ref<BattleControl::FormationList>& visit,
                                                const Ref<BattleControl::StageSceneList>& scenes) {
  mStarted.push_back(
      std::make_unique<BattleControl>(funcId, funcId, 0, &BattleMain::OnTestLocalBattleFinish, randomSeed, true));
  // The pointer is borrowed from mStarted. It stays valid when the vector grows, because growing
  // moves the unique_ptr and not the battle it owns.
  auto* control = mStarted.back().get();
  if (LoadEditorFilesByFormation) {
    LoadEditorFilesByFormation(home);
    if (visit != nullptr)
      for (const auto& formation : *visit) LoadEditorFilesByFormation(formation);
  }
  control->SetLocalBattle(home, visit, scenes);
  control->SetTimeScale(2.2f);
  CurrentShowBattle = control;
  Enable();
  CloseOtherForms(true);
  return control;
}

// Takes two normal plays and one for each map key, and puts them back only after the last is
// taken, so all of them are out at the same time.
void BattleMain::Preload() {
  std::vector<std::shared_ptr<BattlePlay>> plays;
  plays.push_back(BattlePlay::Get(BattlePlay::BattleSceneType_Normal, CommonLang::Str()));
  plays.push_back(BattlePlay::Get(BattlePlay::BattleSceneType_Normal, CommonLang::Str()));
  for (const char* key : mapBattleKey) plays.push_back(BattlePlay::Get(BattlePlay::BattleSceneType_Map, key));
  for (const auto& play : plays) BattlePlay::Put(play);
  if (PreloadViews) PreloadViews();
}

void BattleMain::CloseAllRunningBattle() {
  // The report session ends first, so outcomes still being computed are already stale when the
  // battles are stopped.
  EndReportSession();
  if (!allBattles.empty()) {
    Fun::OutputLog(1, std::string(" >>> Battle Control CloseAllRunningBattle Remove Control"));
    // Works on a copy because stopping a battle may lead to StopBattleUpdate, which erases from
    // allBattles and would upset a loop over it.
    const auto battles = allBattles;
    // Counts down without the unsigned index passing below zero: with three battles the body sees
    // 2, 1, 0.
    for (size_t i = battles.size(); i-- > 0;) {
      Fun::OutputLog(1, " >>> Battle Control CloseAllRunningBattle Remove Control >>I: " + std::to_string(i));
      battles[i]->StopBattle();
    }
    allBattles.clear();
  }
  Fun::OutputLog(1, std::string(" >>> Battle Control CloseAllRunningBattle 1111 "));
  CurrentShowBattle = nullptr;
  if (auto* ui = UIManager::Existing()) ui->CloseForm("UI_BattleResult", false);
  SwitchBattleCamera(false);
}

void BattleMain::FinishBattleOnForeground(int64_t battleId) { DataTools::FinishBattleInForeground(battleId); }

void BattleMain::FinishBattleOnBackground(int64_t battleId, const std::string& md5) {
  DataTools::FinishBattleInBackgound(battleId, md5);
}

Ref<GameFormationStatistic> BattleMain::ReportFormationBattleStatistic(const Ref<HalvoCommon::Formation>& formation) {
  return BattleControl::FormationBattleStatistic(formation);
}

void BattleMain::StartBattleAsync(int32_t funcId, int64_t battleId, int64_t randomSeed,
                                  const Ref<HalvoCommon::Formation>& left,
                                  const Ref<BattleControl::FormationList>& right,
                                  const Ref<BattleControl::StageSceneList>& scenes,
                                  BattleControl::BattleFinished finishCallback,
                                  BattleControl::DelegateControlGetBattleResult getBattleResult, int64_t startTime,
                                  bool showUI, float timeScale, bool, const CommonLang::Str& ShowTitle, bool,
                                  BattleControl::Handler visibleCallback, bool, bool showExitUI, bool isReplay) {
  // A battle already listed under this id is shown or hidden instead of being started twice. The
  // callbacks and the new formations passed in are then not used.
  if (auto* known = GetBattle(battleId)) {
    ShowKnown(known, showUI, showExitUI);
    return;
  }
  auto owned = std::make_unique<BattleControl>(funcId, battleId, randomSeed, startTime, std::move(finishCallback),
                                               std::move(visibleCallback), ShowTitle, showUI, showExitUI);
  // Fetched before the move below empties owned.
  auto* control = owned.get();
  mStarted.push_back(std::move(owned));
  control->IsReplay = isReplay;
  // Called before the routine is handed over to be run, so the handler sees a battle whose
  // formations are not set yet. Which handler applies depends on showUI, and an unset one is
  // skipped.
  if (auto enter = showUI ? OnShowEnterBattleHandler : HandlerShowEnterBattle()) enter(control);
  auto routine = StartRoutine(control, left, right, scenes, std::move(getBattleResult), showUI, timeScale, showExitUI);
  // The component runs the routine when there is one; the coroutine manager is the fallback.
  if (mComp != nullptr) {
    mComp->StartRoutine(std::move(routine), "StartBattleAsync");
    return;
  }
  if (auto* mgr = CoroutineMgr::Instance()) mgr->StarCor("", std::move(routine), false);
}

// With showUI false only the visible flag changes: CurrentShowBattle and the open forms stay as
// they are.
void BattleMain::ShowKnown(BattleControl* known, bool showUI, bool showExitUI) {
  known->visible = showUI;
  if (!showUI) return;
  CurrentShowBattle = known;
  Enable();
  CloseOtherForms(!showExitUI);
}

void BattleMain::NotifyClientBattleStart(BattleControl* control, const Ref<HalvoCommon::Formation>& left,
                                         const Ref<BattleControl::FormationList>& right) {
  // Reports only battles in which the left side belongs to the logged-in user.
  if (left == nullptr || left->RoleView == nullptr || left->RoleView->ID != DataMain::userID) return;
  // A copy, so the function being called stays alive even if the handler is replaced during the
  // call.
  const HandlerOnClientBattleStart started = OnClientBattleStartHandler;
  if (!started || right == nullptr || right->Count() == 0) return;
  const auto& first = (*right)[0];
  // Passes the role id of the first opponent, or 0 when that formation or its role view is null,
  // even if later opponents have one.
  started(control->FuncID, first != nullptr && first->RoleView != nullptr ? first->RoleView->ID : 0, control);
}

BattleControl* BattleMain::StartBattle(int32_t funcID, int64_t teamID, int64_t randomSeed,
                                       const Ref<HalvoCommon::Formation>& left,
                                       const Ref<HalvoCommon::Formation>& right,
                                       const Ref<HalvoCommon::StageScene>& scene,
                                       BattleControl::BattleFinished finishCallback, int64_t startTime, bool showUI,
                                       int32_t timeScale, const CommonLang::Str& showTitle,
                                       BattleControl::Handler visibleCallback, bool showExitUI) {
  // Loaded here already because the overload called below loads them only after StartLocalBattle.
  if (LoadEditorFilesByFormation) {
    LoadEditorFilesByFormation(left);
    LoadEditorFilesByFormation(right);
  }
  // Wraps the single opponent and scene in lists of one so that both overloads share one start
  // path.
  auto rights = CommonLang::New<BattleControl::FormationList>();
  rights->Add(right);
  auto scenes = CommonLang::New<BattleControl::StageSceneList>();
  scenes->Add(scene);
  return StartBattle(funcID, teamID, randomSeed, left, rights, scenes, std::move(finishCallback), startTime, showUI,
                     timeScale, showTitle, std::move(visibleCallback), showExitUI);
}

BattleControl* BattleMain::StartBattle(int32_t funcID, int64_t, int64_t randomSeed,
                                       const Ref<HalvoCommon::Formation>& left,
                                       const Ref<BattleControl::FormationList>& right,
                                       const Ref<BattleControl::StageSceneList>& scenes,
                                       BattleControl::BattleFinished finishCallback, int64_t startTime, bool showUI,
                                       int32_t timeScale, const CommonLang::Str& showTitle,
                                       BattleControl::Handler visibleCallback, bool showExitUI) {
  if (auto* known = GetBattle(funcID)) {
    ShowKnown(known, showUI, showExitUI);
    return known;
  }
  mStarted.push_back(std::make_unique<BattleControl>(funcID, TimeHelper::ServerTime(), randomSeed, startTime,
                                                     std::move(finishCallback), std::move(visibleCallback),
                                                     showTitle, showUI, showExitUI));
  // The caller gets a borrowed pointer; mStarted keeps the ownership.
  auto* control = mStarted.back().get();
  control->StartLocalBattle(left, right, scenes);
  control->SetTimeScale(static_cast<float>(timeScale));
  if (LoadEditorFilesByFormation) {
    LoadEditorFilesByFormation(left);
    if (right != nullptr)
      for (const auto& formation : *right) LoadEditorFilesByFormation(formation);
  }
  if (showUI) {
    CurrentShowBattle = control;
    Enable();
    CloseOtherForms(!showExitUI);
  }
  NotifyClientBattleStart(control, left, right);
  return control;
}

// A coroutine, so the formations, the scenes and the result delegate are taken by value:
// references could dangle once it is suspended. The control is a raw pointer and must stay in
// mStarted until the routine ends.
Platform::Engine::Routine BattleMain::StartRoutine(BattleControl* control, Ref<HalvoCommon::Formation> left,
                                                   Ref<BattleControl::FormationList> right,
                                                   Ref<BattleControl::StageSceneList> scenes,
                                                   BattleControl::DelegateControlGetBattleResult getBattleResult,
                                                   bool showUI, float timeScale, bool showExitUI) {
  const auto started = std::chrono::steady_clock::now();
  control->GetBattleResult = std::move(getBattleResult);
  // A shown battle is prepared with SetLocalBattle and put on screen; a hidden one goes through
  // StartLocalBattle and leaves the shown battle alone.
  if (showUI) {
    control->SetLocalBattle(left, right, scenes);
    CurrentShowBattle = control;
    Enable();
    CloseOtherForms(!showExitUI);
  } else {
    control->StartLocalBattle(left, right, scenes);
  }
  control->SetTimeScale(timeScale);
  control->Visible(showUI);
  // The battle is marked initialized one frame after its setup. A shown one waits a second frame
  // before the start is announced.
  co_await Platform::Engine::NextFrame{};
  control->IsInitlized(true);
  if (showUI) co_await Platform::Engine::NextFrame{};
  NotifyClientBattleStart(control, left, right);
  // The time includes the frames waited for, not just the work done here.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  Fun::OutputLog(1, "StageState BattleStartAsync useTime = " + std::to_string(ms.count()));
}

// ---- verification ----

void BattleMain::LoadFormationEditorFiles(const Ref<HalvoCommon::Formation>& formation) {
  if (formation == nullptr) return;
  for (const auto* list : {&formation->UnitList, &formation->PetList}) {
    if (*list == nullptr) continue;
    for (const auto& view : **list) {
      if (view == nullptr) continue;
      if (VerifyTemplateLoader::LoadUnitInfo) VerifyTemplateLoader::LoadUnitInfo(view->TemplateID);
      if (view->Prop == nullptr || view->Prop->SkillLevel == nullptr) continue;
      for (const auto& skill : *view->Prop->SkillLevel)
        if (skill != nullptr && VerifyTemplateLoader::LoadSkill) VerifyTemplateLoader::LoadSkill(skill->skillID);
    }
  }
}

// Tells whether a template used by these formations is missing, without loading anything. One
// unknown skill on one pet is enough for true, and so is having no template store at all. It walks
// the formations as LoadFormationEditorFiles does, so a change to one walk usually belongs in the
// other too.
bool BattleMain::NeedsEditorFiles(const Ref<HalvoCommon::Formation>& left,
                                  const Ref<BattleControl::FormationList>& right) {
  const auto* editor = HalvoCommon::ClientEditorMgr::Instance();
  const auto* templates = editor != nullptr ? editor->Templates : nullptr;
  if (templates == nullptr) return true;
  auto missing = [templates](const Ref<HalvoCommon::Formation>& formation) {
    // A null formation needs nothing; the start paths deal with null themselves.
    if (formation == nullptr) return false;
    for (const auto* list : {&formation->UnitList, &formation->PetList}) {
      if (*list == nullptr) continue;
      for (const auto& view : **list) {
        if (view == nullptr) continue;
        if (templates->getUnit(view->TemplateID) == nullptr) return true;
        if (view->Prop == nullptr || view->Prop->SkillLevel == nullptr) continue;
        for (const auto& skill : *view->Prop->SkillLevel)
          if (skill != nullptr && templates->getSkill(skill->skillID) == nullptr) return true;
      }
    }
    return false;
  };
  if (missing(left)) return true;
  if (right != nullptr)
    for (const auto& formation : *right)
      if (missing(formation)) return true;
  return false;
}

// True while a run is listed or a second-path play is counted. Both starting methods ask this
// before they add templates.
bool BattleMain::AnyReportRunActive() const {
  std::lock_guard guard(mReports->lock);
  return !mReports->allRunningBattleReport.empty() || mReports->secondPathRunning > 0;
}

void BattleMain::AppendBattleReportTask(const Ref<BattleReportTask>& task) {
  if (task == nullptr) return;
  std::lock_guard guard(mReports->lock);
  mReports->allReportTask.push_back(task);
}

void BattleMain::AppendReportResult(const Ref<BattleReportResult>& result) {
  // Counts as an outcome of the current session. If the session ends between reading the number
  // and taking the lock, Append returns the result to its pool.
  mReports->Append(result, ReportGeneration());
}

// Returns false when nothing was started: either templates are missing while other runs are
// active, or the pool did not take the work. The caller may try again later.
bool BattleMain::StartClientBattleReport(int32_t funcID, int64_t battleId, int64_t randomSeed,
                                         const Ref<HalvoCommon::Formation>& left,
                                         const Ref<BattleControl::FormationList>& right,
                                         const Ref<BattleControl::StageSceneList>& scenes,
                                         ReportBattleFinish battleFinish) {
  // Runs read the templates: they are added only while none runs.
  if (NeedsEditorFiles(left, right)) {
    if (AnyReportRunActive()) return false;
    if (LoadEditorFilesByFormation) {
      LoadEditorFilesByFormation(left);
      if (right != nullptr)
        for (const auto& formation : *right) LoadEditorFilesByFormation(formation);
    }
  }
  // The callbacks below capture this copy and not the BattleMain, so a run that outlives it still
  // has its queues.
  const auto queues = mReports;
  int64_t runId = 0;
  {
    std::lock_guard guard(queues->lock);
    // Drawn before the run is built because the run's finish callback has to carry it.
    runId = ++queues->nextRunId;
  }
  auto run = CommonLang::New<ClientReportBattle>(funcID, battleId, randomSeed, left, right, scenes,
                                                 std::move(battleFinish),
                                                 [queues, runId](int64_t) { queues->RunOver(runId); });
  // Read at the start, not at the end: an outcome that arrives after the session has ended carries
  // the old number and is dropped.
  const int64_t generation = ReportGeneration();
  run->appendResult = [queues, generation](const Ref<BattleReportResult>& result) {
    queues->Append(result, generation);
  };
  {
    std::lock_guard guard(queues->lock);
    // Listed before the work is handed out, so a quick finish cannot try to erase an entry that
    // does not exist yet. Until RunOver removes it, the run and the queues keep each other alive.
    queues->allRunningBattleReport[runId] = run;
  }
  // The record goes also when the pool drops the work unrun.
  const std::shared_ptr<void> record(nullptr, [queues, runId](void*) { queues->RunOver(runId); });
  // If the pool refuses, the last copy of record dies on return and takes the entry off the map. A
  // shared_ptr calls its deleter even when the pointer it holds is null, which is what makes this
  // guard work.
  return Loom::TryRunAsync([run, record] { run->ClientGenerateReport(); });
}

void BattleMain::OnClientBattleReportRunningOver(int64_t runId) { mReports->RunOver(runId); }

// Asks the listed runs to stop but leaves their entries; each goes when its run is over. Stop is
// called under the lock and so must not lead straight back into RunOver.
void BattleMain::StopAllRunningBattleReport() {
  std::lock_guard guard(mReports->lock);
  for (const auto& [runId, run] : mReports->allRunningBattleReport) run->Stop();
}

void BattleMain::EndReportSession() {
  StopAllRunningBattleReport();
  std::deque<Ref<BattleReportTask>> tasks;
  std::deque<Ref<BattleReportResult>> results;
  {
    std::lock_guard guard(mReports->lock);
    // Raised under the same lock that Append takes. If the number goes from 4 to 5, an outcome of
    // session 4 either got in before and is swapped out below, or comes later and is refused.
    reportGeneration.fetch_add(1);
    // Swapped into locals so that the objects go back to their pools after the lock is released.
    tasks.swap(mReports->allReportTask);
    results.swap(mReports->allReportResult);
  }
  for (const auto& task : tasks) BattleReportTask::Put(task);
  for (const auto& result : results) BattleReportResult::Put(result);
  // Waiting starts are dropped without calling their finish callbacks. This list is not covered by
  // the lock, so starting, draining and ending must happen on one thread.
  mSecondPathStarts.clear();
}

size_t BattleMain::ReportTaskCount() const {
  std::lock_guard guard(mReports->lock);
  return mReports->allReportTask.size();
}

size_t BattleMain::ReportResultCount() const {
  std::lock_guard guard(mReports->lock);
  return mReports->allReportResult.size();
}

size_t BattleMain::RunningBattleReportCount() const {
  std::lock_guard guard(mReports->lock);
  return mReports->allRunningBattleReport.size();
}

size_t BattleMain::RunningSecondPathCount() const {
  std::lock_guard guard(mReports->lock);
  return static_cast<size_t>(mReports->secondPathRunning);
}

// Results come last, so an outcome that is appended while tasks and waiting starts are handled can
// still be delivered in this frame.
void BattleMain::OnFrame() {
  DrainReportTasks();
  DrainSecondPathStarts();
  DrainReportResults();
}

void BattleMain::DrainReportTasks() {
  // The tasks queued before the frame, in order, as far as they can start.
  for (size_t left = ReportTaskCount(); left > 0; --left) {
    Ref<BattleReportTask> task;
    {
      std::lock_guard guard(mReports->lock);
      // An earlier Invoke may have emptied the queue, for example by ending the session, so the
      // count taken at the start is only an upper limit.
      if (mReports->allReportTask.empty()) return;
      task = mReports->allReportTask.front();
    }
    // Stays true when Invoke throws, so a failing task is removed and not tried again on each
    // frame.
    bool handled = true;
    try {
      // Called without the lock, so the task can use the methods here that take it.
      handled = task->Invoke();
    } catch (...) {
      Fun::LogErr("BattleReportTask verifyUid = " + std::to_string(task->verifyUid) +
                  " failed to start: " + CommonLang::ErrorTextWithCauses(std::current_exception()));
      BattleReportTask::Put(task);
    }
    // A task that cannot start yet stays in front and ends the pass; those behind it wait, which
    // keeps the order.
    if (!handled) return;
    std::lock_guard guard(mReports->lock);
    // The queue may have been swapped out while Invoke ran, so only the very task that was handled
    // is popped.
    if (!mReports->allReportTask.empty() && mReports->allReportTask.front() == task)
      mReports->allReportTask.pop_front();
  }
}

void BattleMain::DrainReportResults() {
  // The count is fixed at the start: with three results queued, a fourth appended by a callback
  // waits for the next frame.
  for (size_t left = ReportResultCount(); left > 0; --left) {
    Ref<BattleReportResult> result;
    {
      std::lock_guard guard(mReports->lock);
      if (mReports->allReportResult.empty()) return;
      result = mReports->allReportResult.front();
      // Popped before its callback runs, unlike a task, so a callback that throws is logged once
      // and the next result still gets its turn.
      mReports->allReportResult.pop_front();
    }
    // Catches a result whose session ended after it was popped; its callback is not called.
    if (result->generation != ReportGeneration()) {
      BattleReportResult::Put(result);
      continue;
    }
    try {
      result->Invoke();
    } catch (...) {
      Fun::LogErr("BattleReportResult battleId = " + std::to_string(result->battleId) +
                  " callback failed: " + CommonLang::ErrorTextWithCauses(std::current_exception()));
    }
  }
}

void BattleMain::StartBattleReport(int32_t funcID, int64_t battleId, int64_t randomSeed,
                                   const Ref<HalvoCommon::Formation>& left,
                                   const Ref<BattleControl::FormationList>& right,
                                   const Ref<BattleControl::StageSceneList>& scenes,
                                   ReportBattleFinish finishCallback) {
  // Bundled up front because the start may have to outlast this call.
  auto start = std::make_unique<SecondPathStart>(
      SecondPathStart{funcID, battleId, randomSeed, left, right, scenes, std::move(finishCallback)});
  // Starts wait in order behind one that waits.
  if (mSecondPathStarts.empty() && TryStartBattleReport(*start)) return;
  mSecondPathStarts.push_back(std::move(start));
}

// Stops at the first start that still has to wait, so later ones cannot overtake it.
void BattleMain::DrainSecondPathStarts() {
  while (!mSecondPathStarts.empty() && TryStartBattleReport(*mSecondPathStarts.front()))
    mSecondPathStarts.erase(mSecondPathStarts.begin());
}

// True means the start is done with, whether it was queued or given up with a log line; false
// means only that it must wait for templates. An impossible start therefore leaves the list and
// does not block the others.
bool BattleMain::TryStartBattleReport(const SecondPathStart& start) {
  if (NeedsEditorFiles(start.left, start.right)) {
    if (AnyReportRunActive()) return false;
    // The result of the load is not checked again. A template that stays missing makes each later
    // start that uses it wait until no run is active.
    if (LoadEditorFilesByFormation) {
      LoadEditorFilesByFormation(start.left);
      if (start.right != nullptr)
        for (const auto& formation : *start.right) LoadEditorFilesByFormation(formation);
    }
  }
  const std::string name = "StartBattleReport battleId = " + std::to_string(start.battleId);
  auto* editor = HalvoCommon::ClientEditorMgr::Instance();
  if (start.left == nullptr || start.right == nullptr || start.right->Count() == 0 || start.scenes == nullptr ||
      start.scenes->Count() == 0 || editor == nullptr) {
    Fun::LogErr(name + " has no formation, stage scene or battle data");
    return true;
  }
  auto data = CommonLang::New<HalvoCommon::HalvoBattlePlay::SceneList>();
  for (const auto& stage : *start.scenes) {
    // A null stage is logged with id 0 and gives up the whole start, just like a stage without
    // scene data.
    const int32_t templateID = stage != nullptr ? stage->templateID : 0;
    auto scene = stage != nullptr ? editor->GetSceneData(templateID) : nullptr;
    if (scene == nullptr) {
      Fun::LogErr("sceneData = null templateID = " + std::to_string(templateID));
      return true;
    }
    data->Add(scene);
  }
  // The play is built on the first scene; the whole list follows in SceneData.
  auto play = CommonLang::New<HalvoCommon::HalvoBattlePlay>(editor->EditorTemplates, (*data)[0], false,
                                                            HalvoCommon::HalvoBattlePlay::GetRandomSeed(start.randomSeed));
  auto* factory = HalvoCommon::HalvoLuaFactory::Instance();
  auto lua = factory != nullptr ? factory->CreateLuaState() : nullptr;
  auto* runtime = Platform::Engine::Runtime::Current();
  if (play->Scene() == nullptr || lua == nullptr || runtime == nullptr) {
    Fun::LogErr(name + " has no battle scene, script state or thread pool");
    // Either object may exist without the other, so what was created is released before giving up.
    if (lua != nullptr) lua->Disposed();
    play->Dispose();
    return true;
  }
  play->Scene()->OnInitScene(lua);
  // No relief formations here: the play's report generation appends them.
  play->OurFormation = CommonLang::New<HalvoCommon::HalvoBattlePlay::FormationList>();
  // The play places copies (the zone links the views to its units).
  play->OurFormation->Add(start.left->CloneFormation());
  play->EnemyFormation = CommonLang::New<BattleControl::FormationList>();
  // A null opponent is kept as a null entry so the others keep their positions.
  for (const auto& formation : *start.right)
    play->EnemyFormation->Add(formation != nullptr ? formation->CloneFormation() : nullptr);
  play->SceneData = data;

  const auto queues = mReports;
  {
    std::lock_guard guard(queues->lock);
    // Counted before the work is queued, so a template load cannot slip in between queueing and
    // the start of the job.
    ++queues->secondPathRunning;
  }
  // The count drops when the last copy of this token goes, which covers a job that ran, one that
  // failed and one that was dropped unrun.
  const std::shared_ptr<void> running(nullptr, [queues](void*) { queues->SecondPathOver(); });
  const int64_t generation = ReportGeneration();
  // The values are captured singly because start belongs to the waiting list and may be erased
  // before the job runs.
  runtime->Pool().Queue([play, lua, queues, running, generation, name, battleId = start.battleId,
                         finish = start.finishCallback] {
    try {
      bool heard = false;
      bool won = false;
      std::string md5;
      // Holds references to the three locals above, so it must not be called after they go out of
      // scope.
      play->FinishCallback = [&](bool result, const std::string& digest) {
        heard = true;
        won = result;
        md5 = digest;
      };
      play->ClientGenerateReport(nullptr);
      // Removed while the locals it refers to still exist.
      play->FinishCallback = nullptr;
      // A play that never reported back or that flagged a failure is only logged; the finish
      // callback hears nothing.
      if (!heard || play->IsReportFailed()) {
        Fun::LogErr(name + " failed: " + play->ReportError());
      } else {
        // Only the outcome is built on the pool thread. The finish callback travels with it and is
        // left for DrainReportResults.
        queues->Append(BattleReportResult::Get(battleId, ClientReportBattle::BuildOutcome(*play, won, md5), finish),
                       generation);
      }
    } catch (...) {
      // Building or writing the message may itself throw, and nothing may escape into the pool.
      try {
        Fun::LogErr(name + " failed: " + CommonLang::ErrorTextWithCauses(std::current_exception()));
      } catch (...) {
      }
    }
    // Runs after success and failure alike, as both paths above end here.
    try {
      lua->Disposed();
      play->Dispose();
    } catch (...) {
    }
  });
  return true;
}

// Sends the report of one battle, with the battle id as verifyuid. For armyid, a team unit id of
// 4294967298 becomes 2 and one of 4294967295 becomes -1.
void BattleMain::SendBattleResult(int64_t battleId, const Ref<ClientReportBattleResult>& reportResult,
                                  int64_t teamUnitId) {
  if (reportResult == nullptr) {
    Fun::LogErr("BattleResult: no result for verifyUid = " + std::to_string(battleId));
    return;
  }
  gamepb::CliBattleSimulateReq request;
  // The low 32 bits of the team unit id, as a signed number.
  request.set_armyid(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(teamUnitId))));
  request.set_verifyuid(battleId);
  // Points into the request, so what is written through it is sent along.
  auto* result = request.mutable_result();
  result->set_id(-2);
  try {
    reportResult->ToServerProto(*result);
  } catch (...) {
    Fun::LogErr("BattleResult: verifyUid = " + std::to_string(battleId) +
                " cannot be sent: " + CommonLang::ErrorTextWithCauses(std::current_exception()));
    // A report that cannot be converted is not sent at all, not even in part.
    return;
  }
  Fun::OutputLog(1, "BattleResult: result = " + gamepb::BattleResultType_Name(result->result()) +
                        " md5 = " + result->md5());
  // The reply handler captures nothing, so it does not depend on this BattleMain still existing
  // when the answer comes. An error code is logged and has no other effect here.
  ServerMain::Send<gamepb::CliBattleSimulateRep>(request, [](const gamepb::CliBattleSimulateRep& reply) {
    if (reply.err() != 0)
      Fun::LogErr("CliBattleSimulateRep verifyUid = " + std::to_string(reply.verifyuid()) +
                  " err = " + gamepb::ErrorCode_Name(reply.err()));
    return true;
  });
}
