#pragma once

// ClientReportBattle: one verification run. The host makes it on the main
// thread and hands ClientGenerateReport to a pool worker, which rebuilds
// the battle headless (no client mirror, no view) from the first stage
// scene, the formations and the seed, plays report frames until the zone
// reports the battle over, and queues the outcome through appendResult.
// Only one wave is played: the first stage scene with every enemy
// formation (those after the first as relief formations).
//
// The run owns everything it changes: its play, zone and random source,
// and a script state of its own from the registered battle script
// factory, disposed when the run ends, so that no script global passes
// from one battle to another. A missing scene, a missing script factory,
// a frame error or the frame cap, and any exception end the run with an
// error log and no outcome; whatever happens, nothing escapes the worker
// and runningFinish hears the end.
//
// Threading: made on the main thread, run once on one worker; Stop may be
// called from any thread. The state pool is locked.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "battle_flow/verify/client_report_battle_result.h"

class BattleReportResult;
class GameFormationStatistic;

namespace HalvoCommon {
class Formation;
class HalvoBattlePlay;
class ILuaState;
class StageScene;
}  // namespace HalvoCommon

class ClientReportBattle : public CommonLang::Object {
 public:
  using FormationList = CommonLang::List<CommonLang::Ref<HalvoCommon::Formation>>;
  using StageSceneList = CommonLang::List<CommonLang::Ref<HalvoCommon::StageScene>>;
  using RunningFinish = std::function<void(int64_t battleId)>;
  using ResultSink = std::function<void(const CommonLang::Ref<BattleReportResult>& result)>;

  // The formations are copied: the run places its own.
  ClientReportBattle(int32_t funcID, int64_t battleId, int64_t randomSeed,
                     CommonLang::Ref<HalvoCommon::Formation> left, CommonLang::Ref<FormationList> right,
                     CommonLang::Ref<StageSceneList> scenes, ReportBattleFinish finishCallback,
                     RunningFinish runningFinish);
  ~ClientReportBattle() override;

  // The run; on the worker. Never throws.
  void ClientGenerateReport() noexcept;
  // Abandons the run between two frames: no outcome.
  void Stop() noexcept { stop.store(true); }
  bool IsStopped() const noexcept { return stop.load(); }
  // Releases the script state and the play; clears the inputs.
  void Dispose();
  // Builds the outcome from the play and hands it to appendResult.
  void FinishCallback(bool result, const std::string& md5);
  // The outcome of a finished play: the win flag and digest given, the
  // first formations' statistics and remaining HP, the army counters.
  static CommonLang::Ref<ClientReportBattleResult> BuildOutcome(HalvoCommon::HalvoBattlePlay& play, bool result,
                                                                const std::string& md5);

  // ---- process-wide script state pool ----
  // A pooled state, or a new one from the registered battle script
  // factory; null when there is none.
  static std::shared_ptr<HalvoCommon::ILuaState> GetLuaState();
  // Takes back a state that GetLuaState handed out; any other state (the
  // shared loading state among them) is never pooled, so never disposed
  // here.
  static void PutLuaState(std::shared_ptr<HalvoCommon::ILuaState> state);
  // Disposes every pooled state.
  static void DisposeAllLuaStates();
  static size_t LuaStatePoolCount();
  static void ResetForTests();
  static CommonLang::Ref<GameFormationStatistic> ReportFormationBattleStatistic(
      const CommonLang::Ref<HalvoCommon::Formation>& formation);

  int32_t funcId = 0;
  int64_t battleId = 0;
  int64_t randomSeed = 0;
  CommonLang::Ref<HalvoCommon::Formation> left;
  CommonLang::Ref<FormationList> right;
  CommonLang::Ref<StageSceneList> scenes;
  ReportBattleFinish finishCallback;
  RunningFinish runningFinish;
  // Where the outcome is queued (the host's result queue); set before the
  // run starts. Without one the outcome is dropped.
  ResultSink appendResult;
  CommonLang::Ref<HalvoCommon::HalvoBattlePlay> battlePlay;
  std::shared_ptr<HalvoCommon::ILuaState> luaState;

  // After the run: whether it queued an outcome, and why not when it did
  // not (empty for a stop).
  bool HasOutcome() const noexcept { return mOutcome; }
  const std::string& FailReason() const noexcept { return mFailReason; }

 private:
  // The run up to its outcome; mFailReason tells why when it cannot go on.
  void Run();
  void Fail(const std::string& reason);

  std::atomic<bool> stop{false};
  bool mOutcome = false;
  std::string mFailReason;
};
