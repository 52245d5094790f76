#pragma once

// BattleReportTask: one verification the server asked for, as the script
// layer queues it on the battle host: the function id, the server's
// verification id (also the battle id and the seed of the run), the home
// formation, the visiting formations, the stage scenes and the script
// layer's callback. Pooled.
//
// The callback runs on the main thread, posted through the dispatcher
// after the host's drain has taken the outcome, never inside the drain;
// an outcome of a session that has ended since the task started (a
// return to login) is dropped instead.
//
// Threading: main thread, except the pool (locked).

#include <cstddef>
#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "battle_flow/verify/client_report_battle_result.h"

namespace HalvoCommon {
class Formation;
class StageScene;
}  // namespace HalvoCommon

class BattleReportTask : public CommonLang::Object {
 public:
  using FormationList = CommonLang::List<CommonLang::Ref<HalvoCommon::Formation>>;
  using StageSceneList = CommonLang::List<CommonLang::Ref<HalvoCommon::StageScene>>;

  BattleReportTask();

  // An idle task from the pool (or a new one with empty lists), with the
  // three fields set.
  static CommonLang::Ref<BattleReportTask> Get(int32_t funcId, int64_t verifyUid, ReportBattleFinish battleFinish);
  // Resets the task and returns it to the pool; null is ignored.
  static void Put(const CommonLang::Ref<BattleReportTask>& task);
  static size_t PoolCount();
  static void ResetForTests();

  void SetTask(int32_t funcId, int64_t verifyUid, ReportBattleFinish battleFinish);
  void AppendHomeFormation(const CommonLang::Ref<HalvoCommon::Formation>& formation);
  // Appended unless the list holds that very object already.
  void AppendVisitFormation(const CommonLang::Ref<HalvoCommon::Formation>& formation);
  void AppendStageScene(const CommonLang::Ref<HalvoCommon::StageScene>& scene);

  // A function id, a verification id, a home formation, a visiting
  // formation and a stage scene.
  bool IsComplete() const;
  // Starts the task on the battle host. An incomplete task (or one with
  // no host) goes straight back to the pool, its callback never called.
  // False when the host cannot start it now (no free worker, or templates
  // to load while runs are active): the task waits for a later frame.
  bool Invoke();
  // The run's outcome: posts the callback, then the return to the pool, to
  // the main thread.
  void OnBattleReportFinished(int64_t battleId, const CommonLang::Ref<ClientReportBattleResult>& result);
  void Reset();

  int32_t funcId = 0;
  int64_t verifyUid = 0;
  CommonLang::Ref<HalvoCommon::Formation> home;
  CommonLang::Ref<FormationList> visits;
  CommonLang::Ref<StageSceneList> scenes;
  ReportBattleFinish battleFinish;
  // The host's session when the task started.
  int64_t generation = 0;
};
