/*
 * Carries a finished outcome and its callback in a pooled object. Get fills an idle one, Invoke
 * runs the callback and gives the object back through Put, so a caller must not use a result after
 * Invoke. SetBattle leaves generation alone; whoever needs it sets it after Get.
 */
#include "battle_flow/verify/battle_report_result.h"

#include <utility>

#include "battle_flow/verify/report_pool.h"

using CommonLang::Ref;

namespace {
using ReportResultPool = ReportPool<BattleReportResult>;
}  // namespace

Ref<BattleReportResult> BattleReportResult::Get(int64_t battleId, Ref<ClientReportBattleResult> battleResult,
                                                ReportBattleFinish reportBattleFinish) {
  auto result = ReportResultPool::Instance().Take();
  result->SetBattle(battleId, std::move(battleResult), std::move(reportBattleFinish));
  return result;
}

void BattleReportResult::Put(const Ref<BattleReportResult>& result) {
  if (result == nullptr) return;
  // Cleared before it is pooled, so that an idle result does not keep an outcome or a callback's
  // captures alive.
  result->Reset();
  ReportResultPool::Instance().Give(result);
}

size_t BattleReportResult::PoolCount() { return ReportResultPool::Instance().Count(); }

void BattleReportResult::ResetForTests() { ReportResultPool::Instance().Clear(); }

void BattleReportResult::SetBattle(int64_t id, Ref<ClientReportBattleResult> result, ReportBattleFinish finish) {
  battleId = id;
  battleResult = std::move(result);
  reportBattleFinish = std::move(finish);
}

void BattleReportResult::Invoke() {
  const auto self = std::static_pointer_cast<BattleReportResult>(shared_from_this());
  // Returns the result from a destructor, so that a throwing callback cannot skip it.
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
