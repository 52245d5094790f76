#include "battle_flow/battle_main.h"

#include <algorithm>
#include <chrono>

#include "account/data_main.h"
#include "battle_flow/base_battle_object.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_module_mgr.h"
#include "frame/ports/ui_shell_port.h"
#include "game_utils/fun.h"
#include "game_utils/ports/data_tools.h"
#include "game_utils/time_helper.h"
#include "platform/engine/routine.h"
#include "ui/manager/ui_manager.h"

using CommonLang::Ref;

BattleMain::BattleMain() { instance = this; }

void BattleMain::CloseOtherForms(bool resetMainBottom) { GetUiShell()->CloseAllUIByExcludeMainUI(resetMainBottom); }

BattleMain::~BattleMain() {
  if (instance == this) instance = nullptr;
}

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

void BattleMain::Enable() {
  if (CurrentShowBattle == nullptr) return;
  Fun::OutputLog(1, std::string(" >>> Battle Control ReplayBattle 55555 "));
  CurrentShowBattle->Visible(true);
  isEnable = true;
}

void BattleMain::Disable() {
  if (CurrentShowBattle != nullptr) CurrentShowBattle->Visible(false);
  CurrentShowBattle = nullptr;
}

// ---- views ----

std::shared_ptr<BaseBattleObject> BattleMain::CreateBattleObj(int32_t sceneType, BattlePlay* battlePlay, bool visible) {
  if (!CreateBattleObject) return nullptr;
  auto view = CreateBattleObject(sceneType);
  if (view != nullptr) view->SetBattlePlay(battlePlay, visible);
  return view;
}

std::shared_ptr<BaseBattleObject> BattleMain::CreateNormalBattleObj(BattlePlay* battlePlay, bool visible) {
  return CreateBattleObj(BattlePlay::BattleSceneType_Normal, battlePlay, visible);
}

std::shared_ptr<BaseBattleObject> BattleMain::CreateMapBattleObj(BattlePlay* battlePlay, bool visible) {
  return CreateBattleObj(BattlePlay::BattleSceneType_Map, battlePlay, visible);
}

void BattleMain::CreateBattleObjAsync(int32_t sceneType, BattlePlay* battlePlay, bool visible,
                                      BattleObjectCallback callback) {
  auto view = CreateBattleObj(sceneType, battlePlay, visible);
  if (view == nullptr) return;
  view->StartLoad();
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
  if (control == nullptr || std::find(allBattles.begin(), allBattles.end(), control) != allBattles.end()) return;
  allBattles.push_back(control);
  Fun::OutputLog(1, "BattlePlay.OnBattleStart  key = " + control->Key());
  auto* mgr = CoroutineMgr::Instance();
  if (mgr == nullptr) return;
  mgr->StopKeyCor(control->Key());
  mgr->StarCor(control->Key(), control->BattleUpdate(), false);
}

void BattleMain::StopBattleUpdate(BattleControl* control) {
  if (control == nullptr) return;
  if (auto it = std::find(allBattles.begin(), allBattles.end(), control); it != allBattles.end())
    allBattles.erase(it);
  if (allBattles.empty()) SwitchBattleCamera(false);
  if (auto* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor(control->Key());
}

void BattleMain::RemoveBattle(int32_t funcID) { RemoveBattleControl(GetBattle(funcID)); }

void BattleMain::RemoveBattleControl(BattleControl* control) {
  if (auto it = std::find(allBattles.begin(), allBattles.end(), control); it != allBattles.end())
    allBattles.erase(it);
}

void BattleMain::ExitBattle() {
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

void BattleMain::ReplayKnown(int64_t funcID, bool showBack, bool closeFirst) {
  auto* control = GetBattle(funcID);
  if (control == nullptr) return;
  control->IsInBackGround = false;
  if (auto* modules = GameModuleMgr::Instance()) modules->StartBattle();
  control->visible = true;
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

void BattleMain::Preload() {
  std::vector<std::shared_ptr<BattlePlay>> plays;
  plays.push_back(BattlePlay::Get(BattlePlay::BattleSceneType_Normal, CommonLang::Str()));
  plays.push_back(BattlePlay::Get(BattlePlay::BattleSceneType_Normal, CommonLang::Str()));
  for (const char* key : mapBattleKey) plays.push_back(BattlePlay::Get(BattlePlay::BattleSceneType_Map, key));
  for (const auto& play : plays) BattlePlay::Put(play);
  if (PreloadViews) PreloadViews();
}

void BattleMain::CloseAllRunningBattle() {
  if (!allBattles.empty()) {
    Fun::OutputLog(1, std::string(" >>> Battle Control CloseAllRunningBattle Remove Control"));
    const auto battles = allBattles;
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
  if (auto* known = GetBattle(battleId)) {
    ShowKnown(known, showUI, showExitUI);
    return;
  }
  auto owned = std::make_unique<BattleControl>(funcId, battleId, randomSeed, startTime, std::move(finishCallback),
                                               std::move(visibleCallback), ShowTitle, showUI, showExitUI);
  auto* control = owned.get();
  mStarted.push_back(std::move(owned));
  control->IsReplay = isReplay;
  if (showUI && OnShowEnterBattleHandler) OnShowEnterBattleHandler(control);
  auto routine = StartRoutine(control, left, right, scenes, std::move(getBattleResult), showUI, timeScale, showExitUI);
  if (mComp != nullptr) {
    mComp->StartRoutine(std::move(routine), "StartBattleAsync");
    return;
  }
  if (auto* mgr = CoroutineMgr::Instance()) mgr->StarCor("", std::move(routine), false);
}

void BattleMain::ShowKnown(BattleControl* known, bool showUI, bool showExitUI) {
  known->visible = showUI;
  if (!showUI) return;
  CurrentShowBattle = known;
  Enable();
  CloseOtherForms(!showExitUI);
}

void BattleMain::NotifyClientBattleStart(BattleControl* control, const Ref<HalvoCommon::Formation>& left,
                                         const Ref<BattleControl::FormationList>& right) {
  if (left == nullptr || left->RoleView == nullptr || left->RoleView->ID != DataMain::userID) return;
  if (!OnClientBattleStartHandler || right == nullptr || right->Count() == 0) return;
  const auto& first = (*right)[0];
  OnClientBattleStartHandler(control->FuncID, first != nullptr && first->RoleView != nullptr ? first->RoleView->ID : 0,
                             control);
}

BattleControl* BattleMain::StartBattle(int32_t funcID, int64_t teamID, int64_t randomSeed,
                                       const Ref<HalvoCommon::Formation>& left,
                                       const Ref<HalvoCommon::Formation>& right,
                                       const Ref<HalvoCommon::StageScene>& scene,
                                       BattleControl::BattleFinished finishCallback, int64_t startTime, bool showUI,
                                       int32_t timeScale, const CommonLang::Str& showTitle,
                                       BattleControl::Handler visibleCallback, bool showExitUI) {
  if (LoadEditorFilesByFormation) {
    LoadEditorFilesByFormation(left);
    LoadEditorFilesByFormation(right);
  }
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

Platform::Engine::Routine BattleMain::StartRoutine(BattleControl* control, Ref<HalvoCommon::Formation> left,
                                                   Ref<BattleControl::FormationList> right,
                                                   Ref<BattleControl::StageSceneList> scenes,
                                                   BattleControl::DelegateControlGetBattleResult getBattleResult,
                                                   bool showUI, float timeScale, bool showExitUI) {
  const auto started = std::chrono::steady_clock::now();
  control->GetBattleResult = std::move(getBattleResult);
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
  co_await Platform::Engine::NextFrame{};
  control->IsInitlized(true);
  if (showUI) co_await Platform::Engine::NextFrame{};
  NotifyClientBattleStart(control, left, right);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  Fun::OutputLog(1, "StageState BattleStartAsync useTime = " + std::to_string(ms.count()));
}
