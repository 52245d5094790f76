/*
 * Takes a verification from the script layer to the battle host and its outcome back to the main
 * thread. A pooled task is filled through Get and the Append methods, then Invoke starts it; the
 * host's finish callback leads to OnBattleReportFinished, which queues the script callback and the
 * return to the pool. A task is pooled again only once its callback was delivered or dropped, or
 * when it could not be run at all.
 */
#include "battle_flow/verify/battle_report_task.h"

#include <utility>

#include "battle_flow/battle_main.h"
#include "battle_flow/verify/report_pool.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"
#include "game_utils/loom.h"

using CommonLang::New;
using CommonLang::Ref;

namespace {

using ReportTaskPool = ReportPool<BattleReportTask>;

template <class L, class T>
void AppendReportItemOnce(L& list, const T& item) {
  // Contains compares references, so two formations with equal contents both go in.
  if (item == nullptr || list.Contains(item)) return;
  list.Add(item);
}

}  // namespace

BattleReportTask::BattleReportTask() : visits(New<FormationList>()), scenes(New<StageSceneList>()) {}

Ref<BattleReportTask> BattleReportTask::Get(int32_t funcId, int64_t verifyUid, ReportBattleFinish battleFinish) {
  auto task = ReportTaskPool::Instance().Take();
  task->SetTask(funcId, verifyUid, std::move(battleFinish));
  return task;
}

void BattleReportTask::Put(const Ref<BattleReportTask>& task) {
  if (task == nullptr) return;
  task->Reset();
  ReportTaskPool::Instance().Give(task);
}

size_t BattleReportTask::PoolCount() { return ReportTaskPool::Instance().Count(); }

void BattleReportTask::ResetForTests() { ReportTaskPool::Instance().Clear(); }

void BattleReportTask::SetTask(int32_t id, int64_t uid, ReportBattleFinish finish) {
  funcId = id;
  verifyUid = uid;
  battleFinish = std::move(finish);
}

void BattleReportTask::AppendHomeFormation(const Ref<HalvoCommon::Formation>& formation) { home = formation; }

void BattleReportTask::AppendVisitFormation(const Ref<HalvoCommon::Formation>& formation) {
  AppendReportItemOnce(*visits, formation);
}

void BattleReportTask::AppendStageScene(const Ref<HalvoCommon::StageScene>& scene) { AppendReportItemOnce(*scenes, scene); }

// Zero marks an id as unset, which is also what Reset leaves behind.
bool BattleReportTask::IsComplete() const {
  return funcId != 0 && verifyUid != 0 && home != nullptr && visits->Count() > 0 && scenes->Count() > 0;
}

bool BattleReportTask::Invoke() {
  const auto self = std::static_pointer_cast<BattleReportTask>(shared_from_this());
  auto* host = BattleMain::Instance();
  if (!IsComplete() || host == nullptr) {
    Put(self);
    return true;
  }
  // Remembers the session before the run starts, for comparison when the outcome arrives.
  generation = BattleMain::ReportGeneration();
  return host->StartClientBattleReport(
      funcId, verifyUid, verifyUid, home, visits, scenes,
      [self](int64_t battleId, const Ref<ClientReportBattleResult>& result) {
        self->OnBattleReportFinished(battleId, result);
      });
}

void BattleReportTask::OnBattleReportFinished(int64_t battleId, const Ref<ClientReportBattleResult>& result) {
  const auto self = std::static_pointer_cast<BattleReportTask>(shared_from_this());
  Loom::QueueOnMainThread([self, battleId, result] {
    // Pools the task on each way out of the closure: stale session, normal end or a throwing
    // callback.
    struct BackToPool {
      const Ref<BattleReportTask>& task;
      ~BackToPool() { Put(task); }
    } backToPool{self};
    if (self->generation != BattleMain::ReportGeneration()) return;
    if (self->battleFinish) self->battleFinish(battleId, result);
  });
}

void BattleReportTask::Reset() {
  funcId = 0;
  verifyUid = 0;
  battleFinish = nullptr;
  home = nullptr;
  // Emptied in place, and the host was handed these same lists, so a run must be done reading them
  // before its task is reset.
  visits->Clear();
  scenes->Clear();
  generation = 0;
}
