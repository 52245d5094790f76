#include "battle_flow/verify/battle_report_result.h"

#include <deque>
#include <mutex>
#include <utility>

using CommonLang::Ref;

namespace {

struct ReportResultPool {
  std::mutex lock;
  std::deque<Ref<BattleReportResult>> idle;
};

ReportResultPool& ReportResults() {
  static ReportResultPool pool;
  return pool;
}

}  // namespace

Ref<BattleReportResult> BattleReportResult::Get(int64_t battleId, Ref<ClientReportBattleResult> battleResult,
                                                ReportBattleFinish reportBattleFinish) {
  Ref<BattleReportResult> result;
  {
    auto& pool = ReportResults();
    std::lock_guard guard(pool.lock);
    if (!pool.idle.empty()) {
      result = std::move(pool.idle.front());
      pool.idle.pop_front();
    }
  }
  if (result == nullptr) result = CommonLang::New<BattleReportResult>();
  result->SetBattle(battleId, std::move(battleResult), std::move(reportBattleFinish));
  return result;
}

void BattleReportResult::Put(const Ref<BattleReportResult>& result) {
  if (result == nullptr) return;
  result->Reset();
  auto& pool = ReportResults();
  std::lock_guard guard(pool.lock);
  pool.idle.push_back(result);
}

size_t BattleReportResult::PoolCount() {
  auto& pool = ReportResults();
  std::lock_guard guard(pool.lock);
  return pool.idle.size();
}

void BattleReportResult::ResetForTests() {
  auto& pool = ReportResults();
  std::lock_guard guard(pool.lock);
  pool.idle.clear();
}

void BattleReportResult::SetBattle(int64_t id, Ref<ClientReportBattleResult> result, ReportBattleFinish finish) {
  battleId = id;
  battleResult = std::move(result);
  reportBattleFinish = std::move(finish);
}

void BattleReportResult::Invoke() {
  const auto self = std::static_pointer_cast<BattleReportResult>(shared_from_this());
  struct BackToPool {
    const Ref<BattleReportResult>& result;
    ~BackToPool() { Put(result); }
  } backToPool{self};
  if (reportBattleFinish) reportBattleFinish(battleId, battleResult);
}

void BattleReportResult::Reset() {
  battleId = 0;
  battleResult = nullptr;
  reportBattleFinish = nullptr;
  generation = 0;
}
