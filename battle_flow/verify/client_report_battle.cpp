/*
 * Plays one battle to its end on a worker thread and reports the outcome. ClientGenerateReport
 * wraps the whole run: Run checks its input, sets up the play and steps frames, FinishCallback
 * passes the outcome to appendResult in a pooled result, then Dispose frees the run's objects and
 * runningFinish tells the host. A failed or stopped run hands over no outcome but still reaches
 * runningFinish. The script states live in a pool shared by the threads under one lock, which is
 * released before a state's Disposed is called.
 */
#include "battle_flow/verify/client_report_battle.h"

#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/pools/per_thread.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/verify/battle_report_result.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_lua_factory.h"
#include "battle_rules/scenes/idle_queue.h"
#include "game_utils/fun.h"
#include "zone/editor/scene_data.h"

using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::HalvoBattlePlay;
using HalvoCommon::ILuaState;

namespace {

// The states GetLuaState made (weakly, to know them again) and the idle
// ones, each with the ThreadToken of the thread that gave it back: a
// thread takes back its own first, and those of ended threads are
// disposed of (see HalvoCommon::IdleQueue for why).
struct ReportLuaStatePool {
  // Guards both containers; each access below holds it.
  std::mutex lock;
  std::deque<HalvoCommon::IdleEntry<ILuaState>> idle;
  std::vector<std::weak_ptr<ILuaState>> made;
};

ReportLuaStatePool& ReportLuaStates() {
  static ReportLuaStatePool pool;
  return pool;
}

// The run places its own copies: the zone links the views to its units,
// and the caller may hand one formation to several runs.
Ref<ClientReportBattle::FormationList> CloneAll(const Ref<ClientReportBattle::FormationList>& formations) {
  // Null lists and null entries stay null in the copy, so Run can still detect a missing side.
  if (formations == nullptr) return nullptr;
  auto copies = New<ClientReportBattle::FormationList>();
  for (const auto& formation : *formations) copies->Add(formation != nullptr ? formation->CloneFormation() : nullptr);
  return copies;
}

// The set-up steps yield the worker to the others in between.
void YieldReportWorker() { std::this_thread::yield(); }

}  // namespace

ClientReportBattle::ClientReportBattle(int32_t funcID, int64_t id, int64_t seed, Ref<HalvoCommon::Formation> home,
                                       Ref<FormationList> visits, Ref<StageSceneList> stages,
                                       ReportBattleFinish finish, RunningFinish running)
    : funcId(funcID),
      battleId(id),
      randomSeed(seed),
      left(home != nullptr ? home->CloneFormation() : nullptr),
      right(CloneAll(visits)),
      scenes(std::move(stages)),
      finishCallback(std::move(finish)),
      runningFinish(std::move(running)) {}

ClientReportBattle::~ClientReportBattle() = default;

// Records and logs the reason. It returns void so that Run can fail and leave in a single
// statement.
void ClientReportBattle::Fail(const std::string& reason) {
  mFailReason = reason;
  Fun::LogErr(reason);
}

// Nothing may escape, since an exception leaving a noexcept function ends the process. Each stage
// therefore has its own catch, and a failure in one does not keep the next from running.
void ClientReportBattle::ClientGenerateReport() noexcept {
  try {
    Run();
  } catch (...) {
    // Building the message or logging it can throw as well.
    try {
      Fail("ClientReportBattle battleId = " + std::to_string(battleId) +
           " failed: " + CommonLang::ErrorTextWithCauses(std::current_exception()));
    } catch (...) {
    }
  }
  // The run's own objects go before the host hears the end, so that the
  // host never sees a finished run still holding them.
  try {
    Dispose();
  } catch (...) {
  }
  appendResult = nullptr;
  try {
    // Reached after success, failure and stop alike, so the host can rely on it to count the run
    // as ended.
    if (runningFinish) runningFinish(battleId);
  } catch (...) {
  }
  runningFinish = nullptr;
}

void ClientReportBattle::Run() {
  // Only the first scene is played. With none, the template id in the failure text is 0.
  const auto* stage = scenes != nullptr && scenes->Count() > 0 ? (*scenes)[0].get() : nullptr;
  const int32_t templateID = stage != nullptr ? stage->templateID : 0;
  auto* editor = HalvoCommon::ClientEditorMgr::Instance();
  const auto data = editor != nullptr && stage != nullptr ? editor->GetSceneData(templateID) : nullptr;
  if (data == nullptr) return Fail("sceneData = null templateID = " + std::to_string(templateID));
  if (left == nullptr || right == nullptr || right->Count() == 0 || (*right)[0] == nullptr)
    return Fail("ClientReportBattle battleId = " + std::to_string(battleId) + " has no formation on a side");

  battlePlay = New<HalvoBattlePlay>(editor->EditorTemplates, data, false, HalvoBattlePlay::GetRandomSeed(randomSeed));
  auto* scene = battlePlay->Scene();
  if (scene == nullptr)
    return Fail("ClientReportBattle no battle scene for templateID = " + std::to_string(templateID));
  YieldReportWorker();

  // Stored in the member before use, so that Dispose still finds it if OnInitScene throws.
  luaState = GetLuaState();
  if (luaState == nullptr) return Fail("ClientReportBattle no battle script factory");
  scene->OnInitScene(luaState);
  YieldReportWorker();

  // Starts at 1 because the first visiting formation is not a relief: of three visitors, numbers 1
  // and 2 are appended here, while EnemyFormation below gets all three.
  for (int32_t i = 1; i < right->Count(); ++i) scene->VisitArmy()->AppendReliefFormation((*right)[i]);
  battlePlay->OurFormation = New<HalvoBattlePlay::FormationList>();
  battlePlay->OurFormation->Add(left);
  battlePlay->EnemyFormation = right;
  battlePlay->SceneData = New<HalvoBattlePlay::SceneList>();
  battlePlay->SceneData->Add(data);
  YieldReportWorker();

  battlePlay->StartGenerateReport();
  // One frame per pass, with the stop flag read before each, so a stop request takes effect after
  // at most the current frame.
  while (!stop.load()) {
    if (battlePlay->IsSceneBattleOver()) {
      // Read again so that a stop arriving since the loop test still suppresses the outcome.
      if (!stop.load()) FinishCallback(battlePlay->GetResult(), battlePlay->ToReportMd5(Fun::UseLog()));
      return;
    }
    // A frame that threw, or the frame cap, ends the run: its result
    // cannot stand.
    if (battlePlay->HasFrameError())
      return Fail("ClientReportBattle battleId = " + std::to_string(battleId) +
                  " failed: " + battlePlay->FirstFrameError());
    battlePlay->UpdateGenerateReport();
  }
}

void ClientReportBattle::FinishCallback(bool result, const std::string& md5) {
  // The exceptions here and in BuildOutcome end up in ClientGenerateReport, which turns them into
  // the fail reason.
  if (battlePlay == nullptr) throw CommonLang::InvalidOperationException("The run has no play");
  auto outcome = BuildOutcome(*battlePlay, result, md5);
  // Set only after the outcome was built, so an exception in BuildOutcome leaves it untouched.
  mOutcome = true;
  // finishCallback is not called on this thread; it travels in the result and runs when that is
  // invoked.
  if (appendResult) appendResult(BattleReportResult::Get(battleId, outcome, finishCallback));
}

Ref<ClientReportBattleResult> ClientReportBattle::BuildOutcome(HalvoBattlePlay& play, bool result,
                                                               const std::string& md5) {
  // Reads the live armies, so it has to run before Dispose releases the play.
  auto* scene = play.Scene();
  if (scene == nullptr) throw CommonLang::InvalidOperationException("The play has no battle scene");
  auto outcome = New<ClientReportBattleResult>();
  outcome->reportMd5 = md5;
  outcome->isWin = result;
  auto* home = scene->HomeArmy();
  auto* visit = scene->VisitArmy();
  outcome->homeStatistic = ReportFormationBattleStatistic(home->firstFormation);
  outcome->visitStatistic = ReportFormationBattleStatistic(visit->firstFormation);
  outcome->homeKillCount = home->totalKillCount;
  outcome->visitKillCount = visit->totalKillCount;
  // Taken from the visiting side only; the outcome has no counterpart for home.
  outcome->defeatedFormationIndex = visit->defeatedFormationIndex;
  outcome->homeRemainHp = play.GetOurRemainHP();
  outcome->visitRemainHp = play.GetEnemyRemainHP();
  return outcome;
}

// Released members are set to null, so a second call finds nothing left to dispose.
void ClientReportBattle::Dispose() {
  // The state is the run's own: nobody else runs scripts in it.
  if (luaState != nullptr) luaState->Disposed();
  luaState = nullptr;
  if (battlePlay != nullptr) battlePlay->Dispose();
  battlePlay = nullptr;
  left = nullptr;
  right = nullptr;
  scenes = nullptr;
  finishCallback = nullptr;
}

std::shared_ptr<ILuaState> ClientReportBattle::GetLuaState() {
  auto& pool = ReportLuaStates();
  // Collects the idle states of ended threads under the lock, to be disposed of after it is
  // released.
  std::vector<std::shared_ptr<ILuaState>> ended;
  std::shared_ptr<ILuaState> taken;
  {
    std::lock_guard guard(pool.lock);
    taken = HalvoCommon::TakeIdle(pool.idle, ended);
  }
  for (const auto& state : ended) state->Disposed();
  if (taken != nullptr) return taken;
  // Nothing idle for this thread, so a new state is made, outside the lock. Without a factory the
  // caller gets null, which Run reports as a failure.
  auto* factory = HalvoCommon::HalvoLuaFactory::Instance();
  if (factory == nullptr) return nullptr;
  auto state = factory->CreateLuaState();
  if (state == nullptr) return nullptr;
  std::lock_guard guard(pool.lock);
  // Drops entries whose state is gone, so that the list does not grow with each state ever made.
  std::erase_if(pool.made, [](const auto& weak) { return weak.expired(); });
  pool.made.push_back(state);
  return state;
}

void ClientReportBattle::PutLuaState(std::shared_ptr<ILuaState> state) {
  if (state == nullptr) return;
  auto& pool = ReportLuaStates();
  std::lock_guard guard(pool.lock);
  bool ours = false;
  // Two pointers share an owner when neither orders before the other. This tells whether the pool
  // made the state without locking each weak pointer.
  for (const auto& weak : pool.made) ours = ours || (!weak.owner_before(state) && !state.owner_before(weak));
  if (!ours) return;
  // A state already idle is not added again, or it could be lent to two runs at once.
  for (const auto& idle : pool.idle)
    if (idle.second == state) return;
  // Tagged with the thread giving it back, which need not be the one that took it.
  pool.idle.emplace_back(CommonLang::ThreadToken(), std::move(state));
}

void ClientReportBattle::DisposeAllLuaStates() {
  // Takes one state at a time and lets go of the lock before disposing of it, so states returned
  // in the meantime are drained too.
  for (;;) {
    std::shared_ptr<ILuaState> state;
    {
      auto& pool = ReportLuaStates();
      std::lock_guard guard(pool.lock);
      if (pool.idle.empty()) return;
      state = std::move(pool.idle.front().second);
      pool.idle.pop_front();
    }
    state->Disposed();
  }
}

// Counts idle states only; those on loan are not included.
size_t ClientReportBattle::LuaStatePoolCount() {
  auto& pool = ReportLuaStates();
  std::lock_guard guard(pool.lock);
  return pool.idle.size();
}

void ClientReportBattle::ResetForTests() {
  auto& pool = ReportLuaStates();
  std::lock_guard guard(pool.lock);
  // Drops the states without calling Disposed. With made cleared too, a state still on loan is no
  // longer recognised and is ignored when put back.
  pool.idle.clear();
  pool.made.clear();
}

Ref<GameFormationStatistic> ClientReportBattle::ReportFormationBattleStatistic(
    const Ref<HalvoCommon::Formation>& formation) {
  return BattleControl::FormationBattleStatistic(formation);
}
