#pragma once

// HalvoBattlePlay: the game's local battle run over a HalvoBaseScene made
// by the installed factory. Shown battles step it through the driver;
// report runs step it headless, frame after frame, stage after stage, and
// digest both sides' unit reports into an MD5 text.
//
// Report runs never spin forever and never hide a failure: the first
// frame that throws is logged and recorded and ends the run (a broken
// script is not called again for thousands of frames), a stage that runs
// past its frame cap ends as failed, and a whole run that throws still
// tells its caller (won false). IsReportFailed tells a runner to report
// "failed" beside the digest. Shown battles are stepped by the driver and
// keep logging and going on.
//
// Threading: a play belongs to the thread that steps it; the pool is
// locked.

#include <cstdint>
#include <functional>
#include <string>

#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/scenes/stage_state.h"
#include "zone_client/battle/battle_local_play.h"

namespace HalvoCommon {

class Formation;
class HalvoBaseScene;
class HalvoStageEvent;
class HalvoUnitReport;

class HalvoBattlePlay : public CommonAIClient::BattleLocalPlay {
 public:
  using EditorTemplatesRef = CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates>;
  using SceneRef = CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>;
  using FormationRef = CommonLang::Ref<Formation>;
  using FormationList = CommonLang::List<FormationRef>;
  using SceneList = CommonLang::List<SceneRef>;
  using ReportList = CommonLang::List<CommonLang::Ref<HalvoUnitReport>>;
  using RemainHPMap = CommonLang::HashMap<int32_t, int64_t>;
  using FinishHandler = std::function<void(bool won, const std::string& digest)>;

  // The reports a digest covers: the home side's list, then the visiting
  // side's.
  struct Md5Report {
    HalvoBattlePlay* play = nullptr;
    CommonLang::List<CommonLang::Ref<ReportList>> reports;
  };

  HalvoBattlePlay(EditorTemplatesRef data_root, const SceneRef& scene, bool useLayer,
                  int32_t randomSeed);

  void Set(EditorTemplatesRef data_root, const SceneRef& scene, bool useLayer,
           int32_t randomSeed) override;

  // An idle pooled play, Set again, or a new one. Put pools a play as it
  // is (it is not disposed); null is ignored.
  static CommonLang::Ref<HalvoBattlePlay> Get(EditorTemplatesRef data_root, const SceneRef& scene,
                                              bool useLayer, int32_t randomSeed);
  static void Put(const CommonLang::Ref<HalvoBattlePlay>& play);

  // The server's seed reduced to the battle seed: the low 32 bits as a
  // signed number, remainder by 12 (sign of the number), plus 120.
  static int32_t GetRandomSeed(int64_t seed);
  std::string StrRandomSeed() const;
  void SetFrameMS(int32_t ms);
  int32_t FrameMS() const noexcept { return frameMS; }
  int32_t FrameScale() const noexcept { return frameScale; }
  // The time limit of another scene; the zone is left alone.
  void SetNewSceneData(const SceneRef& scene);

  // --- Queries ---
  HalvoBaseScene* Scene() const;
  bool IsTimeout() const noexcept { return !isInfiniteDuration && battleMS >= battleTime; }
  int32_t PassMS() const noexcept { return battleMS; }
  // The client layer's server time; 0 without a layer.
  int64_t ServerTimeMS() const;
  bool IsSceneBattleOver() const;
  // The battle-over result's win flag; throws InvalidOperationException
  // when there is no scene or no result yet.
  bool GetResult() const;
  CommonLang::Ref<RemainHPMap> GetOurRemainHP() const;
  CommonLang::Ref<RemainHPMap> GetEnemyRemainHP() const;
  // The MD5 of both first formations' 40-byte reports, home then visiting.
  // Throws InvalidOperationException for a view without a unit.
  std::string ToReportMd5(bool useLog);
  Md5Report CollectReports() const;

  // --- Report runs ---
  void StartGenerateReport();
  // One frame; a failure is logged and recorded, never thrown. Once a
  // frame has failed or the stage's frame cap is reached the call does
  // nothing: step while !IsSceneBattleOver() && !HasFrameError().
  void UpdateGenerateReport();
  bool GenerateReport(const CommonLang::Ref<FormationList>& ourFormation,
                      const CommonLang::Ref<FormationList>& enemyFormations,
                      const CommonLang::Ref<SceneList>& scenes);
  bool GenerateReport(const FormationRef& our, const FormationRef& enemy, bool canContinue);
  bool GenerateNextReport(const FormationRef& enemy, bool isHomeAuto, bool canContinue);
  // A thread-pool work item; `state` is ignored. FinishCallback always
  // hears the outcome, won false when the run failed; IsReportFailed,
  // read inside the callback, tells a failure from a loss.
  void ClientGenerateReport(const CommonLang::Ref<CommonLang::Object>& state);

  // Shown battles: a Guard stage event heard from the client layer
  // restarts the stage clock. Nothing to hear without a layer; a second
  // call does not subscribe twice.
  void StartClientGenerateReport();
  void Layer_MessageReceived(CommonAIClient::ZoneLayer& layer, const CommonLang::Ref<CommonLang::IMessage>& message);
  void OnStageEvent(const HalvoStageEvent& event);

  // --- Failure record of report runs ---
  // A frame threw or a stage hit its frame cap (both end the run).
  bool HasFrameError() const noexcept { return frameErrorCount > 0; }
  int32_t FrameErrorCount() const noexcept { return frameErrorCount; }
  const std::string& FirstFrameError() const noexcept { return firstFrameError; }
  bool IsFrameCapReached() const noexcept { return frameCapReached; }
  bool HasRunFailed() const noexcept { return runFailed; }
  const std::string& RunError() const noexcept { return runError; }
  // The run cannot stand as a result: a frame error or a run that threw.
  bool IsReportFailed() const noexcept { return runFailed || HasFrameError(); }
  // The first failure's text; empty when none.
  const std::string& ReportError() const noexcept { return HasFrameError() ? firstFrameError : runError; }
  // Frames one stage may run: its time limit in frames plus a margin, or
  // a fixed maximum when unlimited.
  int32_t FrameCap() const;

  // --- Caller-filled inputs of a whole run ---
  CommonLang::Ref<FormationList> OurFormation;
  CommonLang::Ref<FormationList> EnemyFormation;
  CommonLang::Ref<SceneList> SceneData;
  FinishHandler FinishCallback;

  int32_t Frame() const noexcept { return frame; }
  int32_t SelfFrame() const noexcept { return selfFrame; }
  int32_t Progress() const noexcept { return progress; }
  int64_t BattleTimeMS() const noexcept { return battleTime; }
  bool IsInfiniteDuration() const noexcept { return isInfiniteDuration; }
  StageState LastStageState() const noexcept { return stageState; }

  // Margin of frames beyond the time limit, and the cap of a stage without
  // a limit.
  static constexpr int32_t kCapMarginMS = 30 * 1000;
  static constexpr int32_t kUnlimitedCapMS = 30 * 60 * 1000;

 protected:
  // The base disposal, then the run's state is cleared.
  void Disposing() override;

 private:
  void TakeTimeLimit(const SceneRef& scene);
  // Steps 1 to 3 of a frame; true when this frame timed out.
  bool AdvanceClock(int32_t frameCounter);
  // The zone's report tick.
  void StepZone();
  // A fresh stage: the cap counter and flag.
  void BeginStage();
  // Counts a frame of the stage; false (and recorded) past the cap.
  bool CountStageFrame();
  void RecordFrameError(const std::string& text);
  // A new battle starts with a clean failure record.
  void ClearFailures();
  HalvoBaseScene& RequireScene() const;
  CommonLang::Ref<RemainHPMap> RemainHPOf(bool home) const;

  int32_t frameMS = 33;
  int32_t frameScale = 1;
  int64_t battleTime = 0;
  bool isInfiniteDuration = false;
  int32_t battleMS = 0;
  StageState stageState = StageState::None;
  int32_t randomSeed = 0;
  int32_t frame = 0;
  int32_t selfFrame = 0;
  bool isTimeOut = false;
  int32_t progress = -1;

  int32_t stageFrames = 0;
  bool frameCapReached = false;
  int32_t frameErrorCount = 0;
  // The subscription StartClientGenerateReport made on the layer.
  uint64_t mLayerMessageToken = 0;
  std::string firstFrameError;
  bool runFailed = false;
  std::string runError;
};

}  // namespace HalvoCommon
