#pragma once

// BattleReportResult: a finished verification outcome on its way from a
// pool worker to the main thread, with the callback it goes to. Pooled:
// Get takes an idle one (any thread), Invoke hands the outcome over and
// returns the result to the pool.
//
// Threading: Get and Put from any thread (the pool is locked); a result
// belongs to one thread at a time.

#include <cstddef>
#include <cstdint>

#include "base/lang/object.h"
#include "battle_flow/verify/client_report_battle_result.h"

class BattleReportResult : public CommonLang::Object {
 public:
  // An idle result from the pool, or a new one, with the three fields set.
  static CommonLang::Ref<BattleReportResult> Get(int64_t battleId,
                                                 CommonLang::Ref<ClientReportBattleResult> battleResult,
                                                 ReportBattleFinish reportBattleFinish);
  // Clears the result and returns it to the pool; null is ignored.
  static void Put(const CommonLang::Ref<BattleReportResult>& result);
  static size_t PoolCount();
  static void ResetForTests();

  void SetBattle(int64_t battleId, CommonLang::Ref<ClientReportBattleResult> battleResult,
                 ReportBattleFinish reportBattleFinish);
  // Calls reportBattleFinish(battleId, battleResult) when it is set, then
  // returns this result to the pool (also when the callback throws).
  void Invoke();
  void Reset();

  int64_t battleId = 0;
  CommonLang::Ref<ClientReportBattleResult> battleResult;
  ReportBattleFinish reportBattleFinish;
  // The host's session when the run started; results of an earlier
  // session are dropped.
  int64_t generation = 0;
};
