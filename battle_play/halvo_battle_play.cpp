/*
 * Drives a local battle as a report run: a loop advances the stage clock, steps the scene by one
 * frame and stops on battle over, time-out, frame cap or an exception. The public run methods
 * share battleMS, battleTime, stageFrames and the failure record, so the time limit has to be
 * taken before a stage begins, and BeginStage restarts the cap count for each stage. When a run
 * ends, both first formations' unit reports are written to one buffer and hashed, home side first.
 * Plays can be reused through a locked pool, where Set clears the failures of the earlier battle.
 */
#include "battle_play/halvo_battle_play.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "base/ext/c_md5.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/exceptions.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/type_case_cache.h"
#include "zone_client/layer/zone_layer.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;

namespace {

// Guards Pool(). As a function-local static it is built on first use, so it does not depend on the
// initialization order of other statics.
std::mutex& PoolLock() {
  static std::mutex lock;
  return lock;
}
// Each idle play with the thread that put it back: a thread takes back
// its own first (see IdleQueue for why).
std::deque<std::pair<std::thread::id, Ref<HalvoBattlePlay>>>& Pool() {
  static std::deque<std::pair<std::thread::id, Ref<HalvoBattlePlay>>> pool;
  return pool;
}

// A view with no unit would drop out of the statistic and silently change
// the digest; refuse it instead.
void RequireLinkedViews(const Ref<Formation>& formation, const char* side) {
  // A side without a formation passes here and contributes an empty list in CollectReports; only a
  // view that is null or has no unit is refused. Slot -1 in the message means that the view itself
  // was null.
  if (formation == nullptr) return;
  for (const auto* list : {&formation->UnitList, &formation->PetList, &formation->TriggerList}) {
    if (*list == nullptr) continue;
    for (const auto& view : **list) {
      if (view == nullptr || view->unit == nullptr) {
        const int32_t slot = view != nullptr ? view->Index : -1;
        throw CommonLang::InvalidOperationException("ToReportMd5: the " + std::string(side) +
                                                    " view at slot " + std::to_string(slot) +
                                                    " has no unit");
      }
    }
  }
}

constexpr const char* kUnknownError = "an error of unknown kind";

// The message of any caught error; the worker's caller hears of them all.
std::string ErrorText(const std::exception_ptr& error) { return CommonLang::ErrorTextWithCauses(error); }

// Points at the army's own member, so there are two levels to test: a null pointer means no army,
// a null Ref behind it means an army without a first formation.
const Ref<Formation>* FirstFormationOf(BattleArmy* army) {
  return army != nullptr ? &army->firstFormation : nullptr;
}

}  // namespace

HalvoBattlePlay::HalvoBattlePlay(EditorTemplatesRef data_root, const SceneRef& scene, bool useLayer,
                                 int32_t randomSeed)
    : BattleLocalPlay(std::move(data_root), scene, useLayer, randomSeed) {
  // The parameter hides the member of the same name, so `this->` is needed for the assignment to
  // reach the member.
  this->randomSeed = randomSeed;
  TakeTimeLimit(scene);
}

void HalvoBattlePlay::Set(EditorTemplatesRef data_root, const SceneRef& scene, bool useLayer,
                          int32_t randomSeed) {
  BattleLocalPlay::Set(std::move(data_root), scene, useLayer, randomSeed);
  this->randomSeed = randomSeed;
  TakeTimeLimit(scene);
  // A pooled play still carries the record of its last battle. Without this, HasFrameError would
  // stay true and UpdateGenerateReport would return at once in the new battle.
  ClearFailures();
}

Ref<HalvoBattlePlay> HalvoBattlePlay::Get(EditorTemplatesRef data_root, const SceneRef& scene,
                                          bool useLayer, int32_t randomSeed) {
  Ref<HalvoBattlePlay> play;
  {
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard guard(PoolLock());
    auto& pool = Pool();
    if (!pool.empty()) {
      // Takes the oldest entry this thread put back, or else the oldest of all. With entries (B,
      // p1), (A, p2), thread A gets p2 while thread C gets p1.
      auto it = pool.begin();
      while (it != pool.end() && it->first != self) ++it;
      if (it == pool.end()) it = pool.begin();
      play = std::move(it->second);
      pool.erase(it);
    }
  }
  if (play == nullptr) return New<HalvoBattlePlay>(std::move(data_root), scene, useLayer, randomSeed);
  // Runs after the lock is released. The play has already left the pool, so no other Get can pick
  // it while Set works, and other threads need not wait for it.
  play->Set(std::move(data_root), scene, useLayer, randomSeed);
  return play;
}

void HalvoBattlePlay::Put(const Ref<HalvoBattlePlay>& play) {
  if (play == nullptr) return;
  std::lock_guard guard(PoolLock());
  // The caller gives the play up here: a later Get on any thread may hand it out and Set it again.
  // Nothing checks whether it is already pooled, so put it back once for each Get.
  Pool().emplace_back(std::this_thread::get_id(), play);
}

int32_t HalvoBattlePlay::GetRandomSeed(int64_t seed) {
  // Goes through unsigned types to keep just the low 32 bits, then reads them as signed. Seed 25
  // gives 25 % 12 + 120 = 121; seed -1 gives -1 + 120 = 119. The result therefore lies between 109
  // and 131.
  const auto low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seed)));
  return low % 12 + 120;
}

std::string HalvoBattlePlay::StrRandomSeed() const { return std::to_string(randomSeed); }

void HalvoBattlePlay::SetFrameMS(int32_t ms) {
  frameMS = ms;
  // Integer division: 33 gives 1, 50 also gives 1 and 66 gives 2. The scene sees the new scale
  // when a run next calls SetFrameScale.
  frameScale = ms / 33;
}

void HalvoBattlePlay::SetNewSceneData(const SceneRef& scene) {
  TakeTimeLimit(scene);
  BeginStage();
}

void HalvoBattlePlay::TakeTimeLimit(const SceneRef& scene) {
  if (scene == nullptr) throw CommonLang::ArgumentNullException("scene");
  // The product is formed in 32 bits (kept for result parity).
  const auto limit = static_cast<int32_t>(static_cast<uint32_t>(scene->TotalTimeLimitSEC) * 1000u);
  // A limit of 180 seconds becomes 180000 ms. Exactly 0 means no limit, which turns off the
  // time-out in AdvanceClock and makes FrameCap use its fixed maximum.
  battleTime = limit;
  isInfiniteDuration = limit == 0;
}

HalvoBaseScene* HalvoBattlePlay::Scene() const {
  return CommonAI::Zone::Instance::CachedCast<HalvoBaseScene>(Zone());
}

// Turns a missing scene into an exception, so the callers can use the reference without a test of
// their own. Scene() is the variant that may answer null.
HalvoBaseScene& HalvoBattlePlay::RequireScene() const {
  HalvoBaseScene* scene = Scene();
  if (scene == nullptr) throw CommonLang::InvalidOperationException("The play has no battle scene");
  return *scene;
}

int64_t HalvoBattlePlay::ServerTimeMS() const { return layer != nullptr ? layer->ServerTimeMS() : 0; }

bool HalvoBattlePlay::IsSceneBattleOver() const { return RequireScene().IsBattleOver; }

bool HalvoBattlePlay::GetResult() const {
  const auto& result = RequireScene().Result();
  if (result == nullptr) throw CommonLang::InvalidOperationException("The battle has no result yet");
  return result->isWin;
}

// Maps each report's index to its remaining HP. A side with no army or no first formation gives an
// empty map, not null, while a missing scene throws.
Ref<HalvoBattlePlay::RemainHPMap> HalvoBattlePlay::RemainHPOf(bool home) const {
  HalvoBaseScene& scene = RequireScene();
  auto map = New<RemainHPMap>();
  const Ref<Formation>* first = FirstFormationOf(home ? scene.HomeArmy() : scene.VisitArmy());
  if (first == nullptr || *first == nullptr) return map;
  const auto reports = (*first)->GetUnitStatistic();
  for (const auto& report : *reports) map->Put(report->index, report->remainHP);
  return map;
}

Ref<HalvoBattlePlay::RemainHPMap> HalvoBattlePlay::GetOurRemainHP() const { return RemainHPOf(true); }
Ref<HalvoBattlePlay::RemainHPMap> HalvoBattlePlay::GetEnemyRemainHP() const {
  return RemainHPOf(false);
}

HalvoBattlePlay::Md5Report HalvoBattlePlay::CollectReports() const {
  HalvoBaseScene& scene = RequireScene();
  Md5Report md5;
  // The field is a non-const pointer while this method is const; the cast only stores the pointer
  // and changes nothing in the play.
  md5.play = const_cast<HalvoBattlePlay*>(this);
  const char* sides[] = {"home", "visit"};
  BattleArmy* armies[] = {scene.HomeArmy(), scene.VisitArmy()};
  for (int32_t side = 0; side < 2; ++side) {
    const Ref<Formation>* first = FirstFormationOf(armies[side]);
    const Ref<Formation> formation = first != nullptr ? *first : nullptr;
    // Has to precede GetUnitStatistic, so that a view without a unit raises an error instead of
    // changing the digest.
    RequireLinkedViews(formation, sides[side]);
    // An absent formation still adds a list, so index 0 remains the home side and index 1 the
    // visiting side.
    md5.reports.Add(formation != nullptr ? formation->GetUnitStatistic() : New<ReportList>());
  }
  return md5;
}

// The log text and the hashed bytes are built separately: ToString feeds the log, SimpleOutput the
// digest. `useLog` therefore has no part in the bytes that are hashed.
std::string HalvoBattlePlay::ToReportMd5(bool useLog) {
  const Md5Report md5 = CollectReports();
  if (useLog) {
    std::string text;
    for (int32_t side = 0; side < md5.reports.Count(); ++side) {
      text += "index = " + std::to_string(side) + "\n";
      for (const auto& report : *md5.reports[side]) text += "      " + std::string(report->ToString().view()) + " \n";
      text += "\n";
    }
    DebugLog::Log("ToMd5 : " + text);
  }
  // Both sides go into the same stream, one report after another, so the digest depends on the
  // order of sides and of reports within a side. An empty side adds no bytes.
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, nullptr);
  for (const auto& list : md5.reports)
    for (const auto& report : *list) report->SimpleOutput(out);
  const auto bytes = buffer.ToArray();
  return std::string(CommonLang::CMD5::CalculateMD5(*bytes).view());
}

// With 33 ms frames and a limit of 180000 ms the cap is 5454 + 909 = 6363 frames; without a limit
// it is 1800000 / 33 = 54545. A frame length of 0 or less counts as 1 ms, which avoids a division
// by zero.
int32_t HalvoBattlePlay::FrameCap() const {
  const int32_t step = frameMS > 0 ? frameMS : 1;
  if (isInfiniteDuration || battleTime <= 0) return kUnlimitedCapMS / step;
  const int64_t frames = battleTime / step + kCapMarginMS / step;
  return frames > INT32_MAX ? INT32_MAX : static_cast<int32_t>(frames);
}

void HalvoBattlePlay::BeginStage() {
  stageFrames = 0;
  frameCapReached = false;
}

// Must be called before the frame's work. Exactly FrameCap() frames are let through; the next call
// sets the flag and records one error, and later calls return false without recording again until
// BeginStage.
bool HalvoBattlePlay::CountStageFrame() {
  if (frameCapReached) return false;
  if (stageFrames >= FrameCap()) {
    frameCapReached = true;
    RecordFrameError("The stage ran past its frame cap of " + std::to_string(FrameCap()) + " frames");
    return false;
  }
  ++stageFrames;
  return true;
}

void HalvoBattlePlay::RecordFrameError(const std::string& text) {
  // Keeps the first text only, as later errors are often consequences of it; the counter still
  // grows.
  if (frameErrorCount == 0) firstFrameError = text;
  ++frameErrorCount;
}

void HalvoBattlePlay::ClearFailures() {
  BeginStage();
  frameErrorCount = 0;
  firstFrameError.clear();
  runFailed = false;
  runError.clear();
}

// Moves the stage clock by one frame and reports the time-out on the frame that reaches the limit.
// It runs before StepZone, so the scene is stepped with the clock already advanced.
bool HalvoBattlePlay::AdvanceClock(int32_t frameCounter) {
  HalvoBaseScene& scene = RequireScene();
  if (scene.State() != stageState) {
    // Entering Guard restarts the clock. The addition below brings it to exactly 0 for this frame:
    // -33 + 33 = 0.
    if (scene.State() == StageState::Guard) battleMS = -frameMS;
    stageState = scene.State();
  }
  battleMS += frameMS;
  // isTimeOut keeps scene.TimeOut() from being called again on later frames. With a limit of
  // 180000 ms and 33 ms frames, counted from 0, it fires at 5455 * 33 = 180015.
  if (!isTimeOut && !isInfiniteDuration && battleMS >= battleTime) {
    scene.TimeOut();
    DebugLog::Log("Scene.TimeOut TotalTimeMS = " + std::to_string(battleMS) +
                  " frame = " + std::to_string(frameCounter));
    isTimeOut = true;
    return true;
  }
  return false;
}

void HalvoBattlePlay::StepZone() { RequireScene().UpdateReport(frameMS); }

void HalvoBattlePlay::StartGenerateReport() {
  HalvoBaseScene& scene = RequireScene();
  BeginStage();
  // Uses just the first formation of each list; a missing or empty list passes null for that side.
  scene.InitFirstFormations(OurFormation != nullptr && OurFormation->Count() > 0 ? (*OurFormation)[0] : nullptr,
                            EnemyFormation != nullptr && EnemyFormation->Count() > 0 ? (*EnemyFormation)[0]
                                                                                    : nullptr,
                            true, false);
  scene.SetFrameScale(frameScale);
}

void HalvoBattlePlay::UpdateGenerateReport() {
  // A verification run stops at its first failure: every later frame
  // would call the same broken code again.
  if (HasFrameError()) return;
  try {
    if (!CountStageFrame()) return;
    selfFrame += 1;
    // The result is ignored here, unlike in the GenerateReport loops: the timed-out frame still
    // steps the zone, and the caller watches IsSceneBattleOver to know when to stop.
    AdvanceClock(selfFrame);
    StepZone();
  } catch (const std::exception& e) {
    const std::string text = CommonLang::ErrorTextWithCauses(e);
    DebugLog::ErrorFormat("GenerateReport {0}", text);
    RecordFrameError(text);
  } catch (...) {
    DebugLog::ErrorFormat("GenerateReport {0}", std::string(kUnknownError));
    RecordFrameError(kUnknownError);
  }
}

// Returns true when the stage was cut short by the time limit or the frame cap, and false when the
// scene ended the battle itself. This is the reverse of the list overload, whose true means a win.
bool HalvoBattlePlay::GenerateReport(const FormationRef& our, const FormationRef& enemy, bool canContinue) {
  try {
    HalvoBaseScene& scene = RequireScene();
    frame = 0;
    isTimeOut = false;
    // Cleared before the loop, which tests it first; a flag left over from an earlier battle would
    // end this one before its first frame.
    scene.IsBattleOver = false;
    scene.IsDealTimeOut(false);
    battleMS = 0;
    BeginStage();
    scene.InitFirstFormations(our, enemy, true, canContinue);
    scene.SetFrameScale(frameScale);
    for (;;) {
      if (scene.IsBattleOver) {
        DebugLog::Log("Scene.TimeOut frame = " + std::to_string(frame));
        return false;
      }
      if (!CountStageFrame()) return true;
      frame += 1;
      if (AdvanceClock(frame)) return true;
      StepZone();
    }
  } catch (const std::exception& e) {
    DebugLog::ErrorFormat("GenerateReport {0}", std::string(e.what()));
    // Rethrown so that the list overload and ClientGenerateReport can end the whole run;
    // GenerateNextReport records its exception instead.
    throw;
  }
}

// Plays a following stage on the same scene, with the same meaning of the result: true is a failed
// stage. The caller must have taken the stage's time limit already, because both the cap and the
// time-out read battleTime.
bool HalvoBattlePlay::GenerateNextReport(const FormationRef& enemy, bool isHomeAuto, bool canContinue) {
  try {
    HalvoBaseScene& scene = RequireScene();
    frame = 0;
    battleMS = 0;
    isTimeOut = false;
    BeginStage();
    scene.SetNextBattleFormation(enemy, isHomeAuto, canContinue);
    scene.SetFrameScale(frameScale);
    for (;;) {
      if (scene.IsBattleOver) return false;
      if (!CountStageFrame()) return true;
      frame += 1;
      if (AdvanceClock(frame)) return true;
      StepZone();
    }
  } catch (const std::exception& e) {
    const std::string text = CommonLang::ErrorTextWithCauses(e);
    DebugLog::ErrorFormat("GenerateReport {0}", text);
    // The exception ends here. The caller sees true, and HasFrameError tells this failure from a
    // plain time-out.
    RecordFrameError(text);
    return true;
  }
}

bool HalvoBattlePlay::GenerateReport(const Ref<FormationList>& ourFormation,
                                     const Ref<FormationList>& enemyFormations, const Ref<SceneList>& scenes) {
  try {
    isTimeOut = false;
    HalvoBaseScene& scene = RequireScene();
    if (scenes == nullptr || scenes->Count() == 0)
      throw CommonLang::ArgumentException("GenerateReport needs at least one scene");
    if (ourFormation == nullptr || ourFormation->Count() == 0 || enemyFormations == nullptr ||
        enemyFormations->Count() == 0)
      throw CommonLang::ArgumentException("GenerateReport needs a first formation on each side");
    // With one scene, all further formations are queued as reliefs before the battle starts. The
    // loops begin at 1 because formation 0 is passed to GenerateReport as the opening one.
    if (scenes->Count() == 1) {
      progress = 0;
      for (int32_t i = 1; i < ourFormation->Count(); ++i) scene.HomeArmy()->AppendReliefFormation((*ourFormation)[i]);
      for (int32_t i = 1; i < enemyFormations->Count(); ++i)
        scene.VisitArmy()->AppendReliefFormation((*enemyFormations)[i]);
      // The returned flag is not used: a time-out still goes on to GetResult, which throws if the
      // scene has no result. Only a stage stopped by the cap is a loss outright.
      GenerateReport((*ourFormation)[0], (*enemyFormations)[0], false);
      // A stage cut by its frame cap has no trustworthy result.
      if (frameCapReached) return false;
      return GetResult();
    }
    progress = -1;
    const int32_t last = scenes->Count() - 1;
    for (int32_t i = 0; i <= last; ++i) {
      progress = i;
      bool failed;
      if (i == 0) {
        // The first stage keeps the limit taken by Set or SetNewSceneData; scenes[0] is not read
        // for it.
        failed = GenerateReport((*ourFormation)[0], (*enemyFormations)[0], true);
      } else {
        TakeTimeLimit((*scenes)[i]);
        // There may be fewer enemy formations than scenes; the stages beyond the list pass null.
        const FormationRef enemy = i < enemyFormations->Count() ? (*enemyFormations)[i] : nullptr;
        // The last argument is false for the final stage only: with three scenes, stages 1 and 2
        // pass true and false.
        failed = GenerateNextReport(enemy, true, i != last);
      }
      if (failed) return false;
      const auto& result = scene.Result();
      // A lost stage ends the run. A stage without a result lets it go on, but after the last
      // stage GetResult throws if there is still none.
      if (result != nullptr && !result->isWin) return false;
    }
    return GetResult();
  } catch (const std::exception& e) {
    DebugLog::ErrorFormat("GenerateReport {0}", std::string(e.what()));
    throw;
  }
}

void HalvoBattlePlay::ClientGenerateReport(const Ref<CommonLang::Object>&) {
  bool won = false;
  std::string digest;
  try {
    won = GenerateReport(OurFormation, EnemyFormation, SceneData);
    digest = ToReportMd5(true);
  } catch (...) {
    const std::string text = ErrorText(std::current_exception());
    DebugLog::ErrorFormat("GenerateReport {0}", text);
    runFailed = true;
    runError = text;
    won = false;
    try {
      // Tries to give a digest even for a failed run. Collecting may fail for the same reason as
      // the run did, and the digest is then empty.
      digest = ToReportMd5(false);
    } catch (...) {
      digest.clear();
    }
  }
  // Stands outside the try blocks, so an exception from the callback leaves this method and is not
  // recorded as a failed run.
  if (FinishCallback) FinishCallback(won, digest);
}

void HalvoBattlePlay::StartClientGenerateReport() {
  if (layer == nullptr) return;
  // Drops the subscription of an earlier call first; otherwise each stage event would be handled
  // once per call.
  layer->MessageReceived.Remove(mLayerMessageToken);
  mLayerMessageToken = layer->MessageReceived.Add(
      [this](CommonAIClient::ZoneLayer& from, const Ref<CommonLang::IMessage>& message) {
        Layer_MessageReceived(from, message);
      });
}

void HalvoBattlePlay::Layer_MessageReceived(CommonAIClient::ZoneLayer&, const Ref<CommonLang::IMessage>& message) {
  if (const auto* stage = dynamic_cast<const HalvoStageEvent*>(message.get())) OnStageEvent(*stage);
}

void HalvoBattlePlay::OnStageEvent(const HalvoStageEvent& event) {
  if (event.state == StageState::Guard) battleMS = 0;
}

void HalvoBattlePlay::Disposing() {
  // The base goes first, then the run's inputs and counters are cleared. The failure record is
  // left as it is and stays readable until the next Set.
  BattleLocalPlay::Disposing();
  battleMS = 0;
  OurFormation = nullptr;
  EnemyFormation = nullptr;
  SceneData = nullptr;
  FinishCallback = nullptr;
  isTimeOut = false;
  frame = 0;
  progress = 0;
}

}  // namespace HalvoCommon
