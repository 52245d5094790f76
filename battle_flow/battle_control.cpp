/*
 * Runs one battle as a series of waves from a routine that wakes once a frame. Stage reactions and
 * callers mostly set flags: isLocalPlay asks BattleUpdate to load the next wave through
 * RefreshLocalPlay, and IsOver ends the loop when it next comes round. Progress is the index of
 * the current wave, -1 before the first, and advances only while a wave loads. BattlePlay holds
 * the running play and may become null during a step, a callback or a frame wait, so it is tested
 * again after them. The finish callback is taken out of its member before it is called, so a later
 * ending does not report again.
 */
#include "battle_flow/battle_control.h"

#include <exception>
#include <utility>

#include "base/lang/exceptions.h"
#include "base/lang/routine.h"
#include "battle_flow/battle_view_port.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/battle_step_clock.h"
#include "battle_flow/display_wrapper_port.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_formation_event.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "zone/editor/scene_data.h"
#include "zone_client/unit/zone_unit.h"

using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::HalvoBattlePlay;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

namespace {

// Gives 0 without a runtime; BattleUpdate then passes a view delay of 0 instead of dividing by it.
int32_t TargetFrameRate() {
  const auto* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->TargetFrameRate() : 0;
}

// Runs a zone routine to its end, one of its steps a frame; a nested
// routine it yields starts at once. A failure is logged and sets `failed`.
Routine RunZoneRoutine(std::shared_ptr<CommonLang::IRoutine> routine, bool* failed) {
  // The top of the stack is the routine being stepped; a parent waits below its nested routine and
  // goes on once that one is popped.
  std::vector<std::shared_ptr<CommonLang::IRoutine>> stack{std::move(routine)};
  while (!stack.empty()) {
    bool more = false;
    try {
      more = stack.back()->MoveNext();
    } catch (const std::exception& e) {
      Fun::LogErr(std::string("BattleControl zone routine failed: ") + e.what());
      *failed = true;
      // The exception ends here, so the caller has to test the flag after awaiting; the routines
      // still on the stack are dropped unfinished.
      co_return;
    }
    if (!more) {
      stack.pop_back();
      // The parent resumes in the same frame: only a step that yields without a nested routine
      // reaches the frame wait below.
      continue;
    }
    if (auto nested = stack.back()->Current().nested) {
      stack.push_back(std::move(nested));
      continue;
    }
    co_await NextFrame{};
  }
}

// The battle's own copy of the wave's scene data: the shared template
// stays as loaded, whatever this battle writes into its copy. The
// collections are shared and only read.
Ref<CommonAI::Zone::ZoneEditor::SceneData> CopySceneData(const Ref<CommonAI::Zone::ZoneEditor::SceneData>& shared) {
  // Copied field by field, so a field added to SceneData must be added here too, or the battle
  // sees its default.
  auto copy = New<CommonAI::Zone::ZoneEditor::SceneData>();
  const auto& from = *shared;
  copy->ID = from.ID;
  copy->FileName = from.FileName;
  copy->BGM = from.BGM;
  copy->TotalTimeLimitSEC = from.TotalTimeLimitSEC;
  copy->ResourceProperty = from.ResourceProperty;
  copy->Name = from.Name;
  copy->Desc = from.Desc;
  copy->Attributes = from.Attributes;
  copy->Terrain = from.Terrain;
  copy->MaxPlayer = from.MaxPlayer;
  copy->MaxUnit = from.MaxUnit;
  copy->RemoveUnitOnDisconnect = from.RemoveUnitOnDisconnect;
  copy->ClientSyncRange = from.ClientSyncRange;
  copy->LogicCoordinateDimensionSize = from.LogicCoordinateDimensionSize;
  copy->ViewCoordinateDimensionSize = from.ViewCoordinateDimensionSize;
  copy->DefaultUnitLevel = from.DefaultUnitLevel;
  copy->Points = from.Points;
  copy->Regions = from.Regions;
  copy->Decorations = from.Decorations;
  copy->Units = from.Units;
  copy->Items = from.Items;
  copy->Areas = from.Areas;
  copy->Abilities = from.Abilities;
  copy->Script = from.Script;
  copy->Events = from.Events;
  copy->EnvironmentVars = from.EnvironmentVars;
  copy->Properties = from.Properties;
  copy->EditorPath(from.EditorPath());
  // The properties are the one part cloned, because RefreshLocalPlay writes the stage name into
  // them. Properties of another type stay shared with the template and must not be written.
  if (auto prop = std::dynamic_pointer_cast<HalvoCommon::HalvoSceneProp>(shared->Properties))
    copy->Properties = prop->CloneHalvoSceneProp();
  return copy;
}

}  // namespace

// A start time of 0 means now. A battle made this way is visible and in the foreground.
BattleControl::BattleControl(int32_t funcId, int64_t battleId, int64_t startTime, BattleFinished finishAction,
                             int64_t seed, bool backUI)
    : showBackUI(backUI),
      StartTime(startTime != 0 ? startTime : TimeHelper::CurrentTimeStamp(false)),
      BattleID(battleId),
      FuncID(funcId),
      OnBattleFinished(std::move(finishAction)),
      visible(true),
      rSeed(seed),
      IsInBackGround(false) {}

// Takes the seed before the start time, the reverse of the other constructor. Both are int64_t, so
// the compiler accepts them swapped.
BattleControl::BattleControl(int32_t funcId, int64_t battleId, int64_t seed, int64_t startTime,
                             BattleFinished finishAction, Handler onVisible, CommonLang::Str battleTitle,
                             bool isVisibleBattle, bool backUI)
    : title(std::move(battleTitle)),
      showBackUI(backUI),
      StartTime(startTime != 0 ? startTime : TimeHelper::CurrentTimeStamp(false)),
      BattleID(battleId),
      FuncID(funcId),
      OnBattleFinished(std::move(finishAction)),
      visibleCallback(std::move(onVisible)),
      visible(isVisibleBattle),
      rSeed(seed),
      IsInBackGround(!isVisibleBattle) {}

BattleControl::~BattleControl() {
  // Unregistered first, so that the host no longer steps this object while the rest is taken down.
  if (auto* host = BattleMain::Instance()) host->StopBattleUpdate(this);
  if (auto* mgr = CoroutineMgr::Instance()) {
    mgr->StopKeyCor(Key());
    mgr->StopKeyCor("OnBattleOver_" + Key());
  }
  if (BattlePlay != nullptr) {
    // The play was given a raw pointer to this control, so it is cleared before the disposal,
    // which could otherwise call back into an object being destroyed.
    BattlePlay->SetBattleControl(nullptr);
    BattlePlay->OnDispose();
  }
}

// Depends on the battle id alone, so two controls with the same id share their keyed coroutines,
// and stopping one's stops the other's.
std::string BattleControl::Key() const { return "BattleControl_" + std::to_string(BattleID); }

// ---- start ----

void BattleControl::SetLocalBattle(const FormationRef& left, const Ref<FormationList>& right,
                                   const Ref<StageSceneList>& scenes) {
  // Both sides are cloned, so the battle does not write into the caller's formations. Null entries
  // on the right are kept to hold the wave indices in line with the stage scenes.
  LeftFormation = left != nullptr ? left->CloneFormation() : nullptr;
  RightFormations = New<FormationList>();
  const int32_t count = right != nullptr ? right->Count() : 0;
  for (int32_t i = 0; i < count; ++i) {
    const auto& f = (*right)[i];
    RightFormations->Add(f != nullptr ? f->CloneFormation() : nullptr);
  }
  StageScenes = scenes;
  // RefreshLocalPlay adds one before it loads, so -1 makes wave 0 the first.
  Progress = -1;
  isLocalPlay = true;
  isPause = false;
  // One digest slot for each right formation, empty until its wave ends.
  ReportMD5.assign(static_cast<size_t>(count), std::string());
}

void BattleControl::StartLocalBattle(const FormationRef& left, const Ref<FormationList>& right,
                                     const Ref<StageSceneList>& scenes) {
  SetLocalBattle(left, right, scenes);
  StartPlay();
}

// Only registers with the host; without a host nothing starts and nothing is reported.
void BattleControl::StartPlay() {
  if (auto* host = BattleMain::Instance()) host->StartBattleUpdate(this);
}

// Rewinds to before wave 0 and leaves the loading to BattleUpdate, which acts on isLocalPlay when
// it next looks. The current play is kept and handed to RefreshLocalPlay as the last one.
void BattleControl::ReplayBattle() {
  if (BattlePlay != nullptr) BattlePlay->OuterBattle();
  Progress = -1;
  isLocalPlay = true;
  isPause = false;
}

// ---- routines ----

Routine BattleControl::BattleUpdate() {
  BattleStepClock clock;
  for (;;) {
    if (IsOver) {
      if (auto* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor(Key());
      co_return;
    }
    // After a wave change the frame goes on at once, without a new look
    // at IsOver or isLocalPlay.
    if (isLocalPlay) co_await RefreshLocalPlay();
    const int32_t target = TargetFrameRate();
    // Speed acts through the number of steps in a frame; every step passes the same IntervalMS,
    // whatever the time scale.
    const int32_t steps = clock.Advance(timeScale, target);
    if (!IsInBackGround && !BattleMain::BattleCamera) BattleMain::SwitchBattleCamera(true);
    // Also the way out after a failed wave: FailWave has released the play by the time the frame
    // goes on to this test.
    if (BattlePlay == nullptr) {
      Fun::OutputLog(1, std::string(" >>> Battle Control IsOver 1111"));
      IsOver = true;
    } else if (BattlePlay->IsReady() && steps > 0) {
      // Whole milliseconds for one frame at the target rate: 60 gives 16, 30 gives 33.
      const int32_t delayMS = target > 0 ? 1000 / target : 0;
      for (int32_t i = 0; i < steps; ++i) {
        // Read anew for each step, because a step can end the battle and release the member. The
        // local copy keeps the play alive until its own step is done, and the next pass then finds
        // null and leaves the loop.
        const auto play = BattlePlay;
        if (play == nullptr) break;
        play->Update(IntervalMS);
        ++mStepCount;
        if (const auto& view = play->BattleObject()) {
          // A failing view is logged and the battle goes on, since the play has already taken this
          // step. An error from the play's own Update is not caught here.
          try {
            view->UpdateByCoroutine(IntervalMS, delayMS);
          } catch (const std::exception& e) {
            Platform::Engine::EngineLog::Error(std::string("BattleControl view step: ") + e.what());
          }
        }
      }
    }
    co_await NextFrame{};
  }
}

// Loads the next wave in one of three ways: into the live zone of the last play, into a new zone
// shown by the last play, or into a new zone with a new play. A wave that cannot be loaded ends
// the whole battle through FailWave.
Routine BattleControl::RefreshLocalPlay() {
  auto last = BattlePlay;
  // Cleared before the first wait, so a request raised while this wave loads is kept and served in
  // a later frame.
  isLocalPlay = false;
  Progress = Progress + 1;
  mWaveFailed = false;
  // Scenes and right formations are read with the same index, so a wave needs an entry in both
  // lists.
  if (StageScenes == nullptr || Progress >= StageScenes->Count() || RightFormations == nullptr ||
      Progress >= RightFormations->Count()) {
    Fun::LogErr("BattleControl no stage scene for wave " + std::to_string(Progress) + " key = " + Key());
    FailWave(-1);
    co_return;
  }
  const auto stage = (*StageScenes)[Progress];
  auto* editor = HalvoCommon::ClientEditorMgr::Instance();
  const auto shared = editor != nullptr && stage != nullptr ? editor->GetSceneData(stage->templateID) : nullptr;
  if (shared == nullptr) {
    const int32_t templateId = stage != nullptr ? stage->templateID : 0;
    Fun::LogErr("BattleControl sceneData = null templateID = " + std::to_string(templateId));
    FailWave(templateId);
    co_return;
  }
  const auto data = CopySceneData(shared);
  data->FileName = stage->backFileName;
  // A stage without music of its own keeps the track from the scene data.
  if (!stage->bgm.IsNullOrEmpty()) data->BGM = stage->bgm;
  // Goes into a new zone only; a wave that stays in the live zone does not use it.
  const int32_t seed = HalvoBattlePlay::GetRandomSeed(rSeed);
  const auto prop = std::dynamic_pointer_cast<HalvoCommon::HalvoSceneProp>(data->Properties);
  if (prop != nullptr) prop->sceneName = stage->stageName;
  // Tells the scene whether another stage follows: with 3 stages it is true for waves 0 and 1 and
  // false for wave 2.
  const bool more = Progress < StageScenes->Count() - 1;
  const auto& visit = (*RightFormations)[Progress];

  if (last != nullptr && last->HalvoBattlePlay() != nullptr && last->HalvoBattlePlay()->Scene() != nullptr) {
    // The next wave runs in the same zone with the same random source.
    const auto zonePlay = last->HalvoBattlePlay();
    // The scene data goes in before the formation, so the formation is placed with the new wave's
    // data already set.
    zonePlay->SetNewSceneData(data);
    zonePlay->Scene()->SetNextBattleFormation(visit, true, more);
    TotalTime = zonePlay->Scene()->TotalTimeLimitSEC();
    co_await NextFrame{};
    timeScale = battleTimeScale;
    // While a unit feature skill runs, it owns the play's speed, so only the stored scale is
    // restored. The play is tested again because the battle may have been stopped during the frame
    // wait.
    if (!isUnitFeatureSkillTimeScale && BattlePlay != nullptr) BattlePlay->SetTimeScale(timeScale);
    co_return;
  }

  const auto zonePlay = New<HalvoBattlePlay>(editor->EditorTemplates, data, true, seed);
  auto* scene = zonePlay->Scene();
  if (scene == nullptr) {
    zonePlay->Dispose();
    Fun::LogErr("BattleControl no zone for templateID = " + std::to_string(stage->templateID));
    FailWave(stage->templateID);
    co_return;
  }
  bool failed = false;
  // Without a state of its own the zone takes the battle state from the
  // battle script factory.
  co_await RunZoneRoutine(std::make_shared<CommonLang::CoRoutine>(scene->OnInitSceneAsync(nullptr)), &failed);
  // Formations need an initialised scene, so this step is skipped once the first one has failed.
  if (!failed)
    co_await RunZoneRoutine(
        std::make_shared<CommonLang::CoRoutine>(scene->SetFirstFormations(LeftFormation, visit, true, more)), &failed);
  if (failed) {
    // No play owns this zone yet, so ReleasePlay would not reach it; it has to be disposed of
    // here.
    zonePlay->Dispose();
    FailWave(stage->templateID);
    co_return;
  }
  // Right formations beyond the number of stages get no wave of their own and join the visiting
  // army as relief. With 1 stage and 3 formations, wave 0 fights formation 0, and formations 1 and
  // 2 are appended behind it.
  if (RightFormations->Count() > StageScenes->Count() && scene->VisitArmy() != nullptr)
    for (int32_t i = Progress + 1; i < RightFormations->Count(); ++i)
      scene->VisitArmy()->AppendReliefFormation((*RightFormations)[i]);
  TotalTime = data->TotalTimeLimitSEC;
  co_await NextFrame{};

  // The last play has no live scene left: it leaves its old battle, takes the new zone and enters
  // the map again, so no second play is made.
  if (last != nullptr) {
    last->OuterBattle();
    last->InitClientBattle(zonePlay, visible);
    if (const auto& view = last->BattleObject()) view->EnterMap();
    co_await NextFrame{};
    // Tests the member and not `last`, which still holds the play even if the battle was stopped
    // during the wait.
    if (BattlePlay != nullptr && visible)
      BattlePlay->ShowBattleUI(this, title, false, showBackUI, IsReplay, isLocalPlay);
    co_return;
  }
  const bool map = prop != nullptr && prop->IsMapBattle();
  // Without scene properties the normal battle scene is used, with an empty map file name.
  BattlePlay = ::BattlePlay::Get(map ? ::BattlePlay::BattleSceneType_Map : ::BattlePlay::BattleSceneType_Normal,
                                 prop != nullptr ? prop->MapFileName : CommonLang::Str());
  BattlePlay->SetBattleControl(this);
  BattlePlay->InitClientBattle(zonePlay, visible);
  co_await NextFrame{};
  if (BattlePlay != nullptr && visible)
    BattlePlay->ShowBattleUI(this, title, false, showBackUI, IsReplay, isLocalPlay);
  timeScale = battleTimeScale;
  if (!isUnitFeatureSkillTimeScale && BattlePlay != nullptr) BattlePlay->SetTimeScale(timeScale);
}

// The order matters: CallFinished reads the remaining HP and the statistics from the play, so it
// runs before ReleasePlay lets the play go.
void BattleControl::FailWave(int32_t) {
  mWaveFailed = true;
  ResultType = BattleResultType::TypeNone;
  CallFinished(BattleResultType::TypeNone, std::string());
  SetStopFlags();
  ReleasePlay();
}

// ---- stage reactions ----

void BattleControl::FormationBattle() {
  IsBattleStart = true;
  // The hook is called through a local copy, here and in the other reactions, so a hook that
  // replaces or clears its own member does not destroy the function that is running.
  if (auto hook = HandlerBattleToFormation) hook();
  // The hook above runs for every wave, the entered hook only for the first.
  if (Progress != 0) return;
  if (auto hook = HandlerOnBattleEntered) hook();
}

void BattleControl::GuardBattle() {
  if (auto hook = HandlerBattleToGuard) hook();
}

// The play's digest; a digest that cannot be made (a unit view without its
// unit) is logged and empty, so the wave and the battle still end.
std::string BattleControl::ReportMd5Of(::BattlePlay& play) const {
  try {
    return play.GetReportMd5();
  } catch (const std::exception& e) {
    Fun::LogErr("BattleControl " + Key() + " has no report digest: " + CommonLang::ErrorTextWithCauses(e));
    return std::string();
  }
}

void BattleControl::GotoNextBattle() {
  const std::string md5 = BattlePlay != nullptr ? ReportMd5Of(*BattlePlay) : std::string();
  // Progress still names the wave that just ended, because it advances only when the next one
  // loads. The range test covers -1 and a battle without digest slots.
  if (Progress >= 0 && static_cast<size_t>(Progress) < ReportMD5.size()) ReportMD5[static_cast<size_t>(Progress)] = md5;
  Fun::OutputLog(1, "BattleControl ReportMD5[" + std::to_string(Progress) + "] = " + md5);
  if (auto hook = HandlerBattleToGotoNext) hook(Progress);
}

// Only asks for the next wave; BattleUpdate loads it when it next sees the flag. The hook
// therefore gets the index of the wave being left: 0 when going from wave 0 to wave 1.
void BattleControl::IntoNextBattle() {
  isLocalPlay = true;
  if (auto hook = HandlerBattleIntoNext) hook(Progress);
}

void BattleControl::OverBattle() {
  if (auto hook = HandlerBattleOver) hook();
}

void BattleControl::StartBattle() {
  if (auto hook = OnBattleStart) hook();
}

void BattleControl::InitFormation(const HalvoCommon::HalvoFormationEvent& evt) {
  if (StageScenes != nullptr) {
    // A Progress outside the list gives null, so readers of CurStageScene have to allow for that.
    CurStageScene = Progress >= 0 && Progress < StageScenes->Count() ? (*StageScenes)[Progress] : nullptr;
    return;
  }
  // Without a stage list the event supplies just the name, and the other stage fields keep their
  // defaults.
  CurStageScene = New<HalvoCommon::StageScene>();
  CurStageScene->stageName = evt.sceneName;
}

void BattleControl::FinishedBattle() {
  if (BattlePlay == nullptr) return;
  // Held for the whole method, since the calls below may release the member.
  const auto play = BattlePlay;
  const std::string md5 = ReportMd5Of(*play);
  if (Progress >= 0 && static_cast<size_t>(Progress) < ReportMD5.size()) ReportMD5[static_cast<size_t>(Progress)] = md5;
  // Without a decision function ResultType keeps the value it already had, and that value is what
  // gets reported.
  if (auto decide = GetBattleResult) {
    ResultType = decide(FuncID, play->GetOurRemainHp(), play->GetEnemyRemainHp(), play->GetResult());
    if (Result != nullptr) Result->isWin = ResultType == BattleResultType::TypeWin;
  }
  Fun::OutputLog(1, "FinishedBattle--------------BattleControl ReportMD5[" + std::to_string(Progress) + "] = " + md5 +
                        " key = " + Key() + " RandomSeed = " + play->GetRandomSeedStr());
  // Walks a copy, so handlers may add or remove entries meanwhile. One removed during the walk is
  // still called this time, and one added has to wait for the next.
  const auto handlers = mBattleOver;
  for (const auto& [token, handler] : handlers)
    if (handler) handler();
  isLocalPlay = false;
  isPause = true;
  auto* host = BattleMain::Instance();
  // Decided before the finish callback runs, because the callback may change which battle is
  // shown.
  const bool foreground = visible && host != nullptr && host->CurrentShowBattle == this;
  // The callback must not destroy this control: BattleID is still read below to tell the host.
  CallFinished(ResultType, md5);
  if (host == nullptr) return;
  if (foreground)
    host->FinishBattleOnForeground(BattleID);
  else
    host->FinishBattleOnBackground(BattleID, md5);
}

void BattleControl::CallFinished(BattleResultType result, const std::string& md5) {
  // Taken out before the call, so the callback runs once even if it leads back here or a failed
  // wave follows a finished battle.
  auto finished = std::exchange(OnBattleFinished, nullptr);
  if (!finished) return;
  // Empty objects stand in when there is no play or no zone, so the callback gets maps and
  // statistics rather than nulls.
  Ref<RemainHpMap> our = New<RemainHpMap>();
  Ref<RemainHpMap> enemy = New<RemainHpMap>();
  Ref<GameFormationStatistic> ourStatistic = New<GameFormationStatistic>();
  Ref<GameFormationStatistic> enemyStatistic = New<GameFormationStatistic>();
  if (BattlePlay != nullptr && BattlePlay->HalvoBattlePlay() != nullptr) {
    our = BattlePlay->GetOurRemainHp();
    enemy = BattlePlay->GetEnemyRemainHp();
    ourStatistic = FormationBattleStatistic(BattlePlay->GetOurFormation());
    enemyStatistic = FormationBattleStatistic(BattlePlay->GetEnemyFormation());
  }
  finished(BattleID, result, md5, our, enemy, ourStatistic, enemyStatistic, false);
}

void BattleControl::OnStartUnitFeature() {
  if (auto hook = HandlerStartUnitFeature) hook();
}

void BattleControl::OnFinishUnitFeature() {
  if (auto hook = HandlerFinishUnitFeature) hook();
}

void BattleControl::OnEnterRenderUnit(const std::shared_ptr<UnitDE>& unitDE) {
  if (auto hook = HandlerOnEnterRenderUnit) hook(unitDE);
}

void BattleControl::OnEnterRenderSpell(const std::shared_ptr<SpellDE>& spellDE) {
  if (auto hook = HandlerOnEnterRenderSpell) hook(spellDE);
}

// The report callback captures this control by raw pointer, so it must not be called once the
// control is gone.
std::shared_ptr<UnitDE> BattleControl::GetUnitDE(const Ref<CommonAIClient::ZoneUnit>& zoneUnit) {
  return DisplayWrapperPort::MakeUnitDE(
      zoneUnit, [this](int32_t type, const CommonLang::Str& report) { AddWordReport(type, report); });
}

// The type is ignored; just the text is kept, in order of arrival, for ToWordReportString.
void BattleControl::AddWordReport(int32_t, const CommonLang::Str& report) {
  wordReports.emplace_back(report.view());
}

// ---- leaving ----

void BattleControl::SetStopFlags() {
  IsOver = true;
  isLocalPlay = false;
  isPause = true;
}

void BattleControl::ReleasePlay() {
  if (BattlePlay != nullptr) {
    // The member is emptied before the disposal, so code that disposal calls back into sees no
    // play and cannot dispose of it twice.
    auto play = std::exchange(BattlePlay, nullptr);
    play->OnDispose();
    Progress = -1;
  }
  // Every stop unregisters, with or without a play, so a stopped battle
  // never blocks a new start of its id.
  if (auto* host = BattleMain::Instance()) host->StopBattleUpdate(this);
}

void BattleControl::StopBattle() {
  Fun::OutputLog(1, std::string(" >>> Battle Control IsOver 2222"));
  SetStopFlags();
  if (BattlePlay != nullptr) {
    if (const auto& view = BattlePlay->BattleObject()) {
      view->StopBGM();
      view->HideBattleUI();
      // The outer hook is one-shot and runs while the play still exists, so it has to come before
      // ReleasePlay.
      if (auto outer = std::exchange(view->OnOuterBattle, nullptr)) outer();
    }
  }
  ReleasePlay();
}

void BattleControl::BattleQuit(bool) {
  Fun::OutputLog(1, std::string(" >>> Battle Control IsOver 444"));
  SetStopFlags();
  // The quit handler runs once, after the stop flags are set. It may release the play itself,
  // which is why the play is tested only afterwards.
  if (auto quit = std::exchange(HandlerBattleQuit, nullptr)) quit();
  if (BattlePlay != nullptr) {
    if (const auto& view = BattlePlay->BattleObject()) {
      view->StopBGM();
      view->HideBattleUI();
      // Leaving the map is what sets this apart from the other two ways of stopping, which only
      // silence the music and hide the UI.
      view->QuitMap();
    }
    ReleasePlay();
    IsInBackGround = false;
    return;
  }
  ReleasePlay();
}

void BattleControl::BattleQuitInBackground() {
  Fun::OutputLog(1, std::string(" >>> Battle Control IsOver 3333"));
  SetStopFlags();
  if (BattlePlay != nullptr) {
    if (const auto& view = BattlePlay->BattleObject()) {
      view->StopBGM();
      view->HideBattleUI();
    }
    ReleasePlay();
    // The camera is switched off only if this battle was in the foreground, so the flag must be
    // read before it is cleared below.
    if (!IsInBackGround) BattleMain::SwitchBattleCamera(false);
    IsInBackGround = false;
    return;
  }
  ReleasePlay();
}

// Ends the stepping but keeps the play and the registration with the host, so the final scene can
// stay until one of the stop or quit calls releases it.
void BattleControl::BattleFinish() {
  SetStopFlags();
  if (BattlePlay != nullptr) Progress = -1;
}

// Puts the battle in the background without pausing it: BattleUpdate goes on stepping and merely
// stops asking for the battle camera.
void BattleControl::ExitBattle() {
  IsInBackGround = true;
  if (BattlePlay != nullptr) BattlePlay->SetBattleObjectOffset(false);
}

void BattleControl::ResumeBattle() {
  IsInBackGround = false;
  if (BattlePlay == nullptr) return;
  if (const auto& view = BattlePlay->BattleObject()) view->OnInitParam();
  // The view is set up and moved back into place before the UI is shown on it.
  BattlePlay->SetBattleObjectOffset(true);
  BattlePlay->ShowBattleUI(this, title, false, showBackUI, IsReplay, isLocalPlay);
}

// ---- speed, pause, visibility ----

void BattleControl::SetTimeScale(float ts) {
  // The step clock follows the new value from its next advance on. During a unit feature skill the
  // play itself gets it only when the skill finishes.
  timeScale = battleTimeScale = ts;
  if (!isUnitFeatureSkillTimeScale && BattlePlay != nullptr) BattlePlay->SetTimeScale(ts);
}

void BattleControl::StartUnitFeatureSkillTimeScale(float factor) {
  // The factor reaches the play alone: with a time scale of 2 and a factor of 0.25 the play is set
  // to 0.5, while BattleUpdate still counts its steps with 2.
  if (BattlePlay != nullptr) BattlePlay->SetTimeScale(timeScale * factor);
  isUnitFeatureSkillTimeScale = true;
}

void BattleControl::FinishUnitFeatureSkillTimeSale() {
  isUnitFeatureSkillTimeScale = false;
  battleTimeScale = timeScale;
  // Returns the play to the stored scale, which includes any SetTimeScale made while the skill was
  // running.
  if (BattlePlay != nullptr) BattlePlay->SetTimeScale(timeScale);
}

void BattleControl::PauseBattle(bool pause) {
  if (BattlePlay != nullptr) BattlePlay->PauseRunning(pause);
}

void BattleControl::Visible(bool v) {
  isVisible = v;
  if (BattlePlay != nullptr) BattlePlay->SetVisible(v);
}

void BattleControl::IsInitlized(bool v) {
  isIntilized = v;
  // One-shot, and called whatever `v` is: a call with false uses the handler up as well.
  if (auto initialised = std::exchange(HandlerOnInitlized, nullptr)) initialised();
}

// ---- queries ----

int32_t BattleControl::PassSEC() const { return BattlePlay != nullptr ? BattlePlay->PassSEC() : 0; }

// Time left in the wave, never below 0: a total of 90 with 95 passed gives -5, which is returned
// as 0.
int32_t BattleControl::CD() const {
  const int32_t left = CommonLang::WrapSub(TotalTime, PassSEC());
  return left < 0 ? 0 : left;
}

int32_t BattleControl::VisitFormationLength() const {
  return RightFormations != nullptr ? RightFormations->Count() : 0;
}

// Finds the list position of the formation whose Index equals `index`. With Index values 0, 2, 1,
// asking for 2 gives 1. An index at or past the count gives the last position, which is -1 for an
// empty list, and one that is not found gives 0.
int32_t BattleControl::GetVisitFormationOrder(int32_t index) const {
  const int32_t count = VisitFormationLength();
  if (index >= count) return count - 1;
  for (int32_t i = 0; i < count; ++i) {
    const auto& f = (*RightFormations)[i];
    if (f != nullptr && f->Index == index) return i;
  }
  return 0;
}

// The number travels in the VIPLevel field of the first right formation's role view; 0 if either
// is absent.
int32_t BattleControl::GetEndlessStartWaveCount() const {
  if (VisitFormationLength() == 0) return 0;
  const auto& f = (*RightFormations)[0];
  return f != nullptr && f->RoleView != nullptr ? f->RoleView->VIPLevel : 0;
}

// Read in the same way, but from the ServerID field of that role view.
int32_t BattleControl::GetEndlessMaxWaveCount() const {
  if (VisitFormationLength() == 0) return 0;
  const auto& f = (*RightFormations)[0];
  return f != nullptr && f->RoleView != nullptr ? f->RoleView->ServerID : 0;
}

Ref<GameFormationStatistic> BattleControl::FormationBattleStatistic(const FormationRef& formation) {
  // Made before the null test, so a missing formation yields an empty statistic and not null.
  auto statistic = New<GameFormationStatistic>();
  if (formation == nullptr) return statistic;
  const auto reports = formation->GetUnitStatistic();
  for (const auto& report : *reports)
    if (report != nullptr) statistic->AddUnitStatistic(*report);
  return statistic;
}

std::string BattleControl::ToWordReportString() const {
  std::string text;
  for (const auto& report : wordReports) text += report + "\n";
  return text;
}

int64_t BattleControl::AddBattleOver(Handler handler) {
  // Tokens count up and are not handed out again, so an old token cannot remove a later handler.
  // They are needed because std::function objects cannot be compared with each other.
  const int64_t token = mNextBattleOverToken++;
  mBattleOver.emplace_back(token, std::move(handler));
  return token;
}

void BattleControl::RemoveBattleOver(int64_t token) {
  for (auto it = mBattleOver.begin(); it != mBattleOver.end(); ++it) {
    if (it->first != token) continue;
    mBattleOver.erase(it);
    // Returns at once because erase invalidates the iterator. An unknown token falls out of the
    // loop without effect.
    return;
  }
}
