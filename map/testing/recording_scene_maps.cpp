/*
 * Turns calls on the fake maps and their factory into journal lines and runs the callbacks passed
 * along. The maps, map objects and factory hold references to a journal owned elsewhere, which
 * must outlive them; sharing one journal makes its line order the call order across maps. Enters
 * and leaves of the home and stage maps go through the base's Step, which either runs the callback
 * or parks it until FinishPending. A stage load has its own parking slot in the factory, released
 * by FinishStageLoad.
 */
#include "map/testing/recording_scene_maps.h"

#include <utility>

#include "map_data/map_view_data.h"
#include "platform/engine/runtime.h"

namespace MapFrameTesting {

namespace {

const char* RecordingBool(bool value) {
  return value ? "true" : "false";
}

// Gives 0 when no runtime is current, so a phase can be journalled without an engine.
int64_t RecordingFrame() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->FrameCount() : 0;
}

}  // namespace

// Leaves no journal line. The count and delta are stored before the hook runs, so an update whose
// hook throws is still counted.
void RecordingMapObject::UpdateAways(float deltaTime) {
  ++updates;
  lastDelta = deltaTime;
  if (onUpdateAways) onUpdateAways();
}

void RecordingMapObject::EnterMapSuccess(bool toForeGround) {
  mJournal.push_back(mName + ".EnterMapSuccess " + RecordingBool(toForeGround));
}

void RecordingMapObject::EnterLocalMapSuccess(bool toForeGround) {
  mJournal.push_back(mName + ".EnterLocalMapSuccess " + RecordingBool(toForeGround));
}

void RecordingMapObject::EnterGameSuccess() {
  mJournal.push_back(mName + ".EnterGameSuccess");
}

// The object is declared before mName and so is initialised first; name is still intact when
// ".object" is appended, and is moved from last.
RecordingSceneMapBase::RecordingSceneMapBase(Journal& journal, std::string name)
    : object(journal, name + ".object"),
      viewData(std::make_shared<MapViewData>()),
      mJournal(journal),
      mName(std::move(name)) {}

RecordingSceneMapBase::~RecordingSceneMapBase() = default;

void RecordingSceneMapBase::Note(const std::string& line) {
  mJournal.push_back(mName + "." + line);
}

// The line is written before the hook, so a phase whose hook throws still shows in the journal.
void RecordingSceneMapBase::Phase(const std::string& phase, int64_t time) {
  Note(phase + " " + std::to_string(time) + " f" + std::to_string(RecordingFrame()));
  if (onPhase) onPhase(phase);
}

// The line marks the request, not the finish. While held, an empty callback is parked too and
// counts in PendingCount.
void RecordingSceneMapBase::Step(const std::string& what, std::function<void()> done) {
  Note(what);
  if (holdSteps) {
    mPending.push_back(std::move(done));
    return;
  }
  if (done) done();
}

void RecordingSceneMapBase::FinishPending() {
  // The list is taken out before the callbacks run: one that starts another held step appends to
  // mPending, not to the vector being walked, and that step waits for the next FinishPending.
  std::vector<std::function<void()>> pending = std::move(mPending);
  mPending.clear();
  for (const auto& done : pending)
    if (done) done();
}

void RecordingHomeMap::StartEnterServerMap(Action done, Progress progress) {
  // Progress reaches 100 even when the step is then held, so 100 does not mean that done has run.
  if (progress) progress(100);
  Step("StartEnterServerMap", std::move(done));
}

void RecordingHomeMap::StartEnterLocalMap(Action done, Progress progress) {
  if (progress) progress(100);
  Step("StartEnterLocalMap", std::move(done));
}

void RecordingHomeMap::StartOuterHomeMap(Action done) {
  Step("StartOuterHomeMap", std::move(done));
}

void RecordingStageMap::StartEnterServerMap(Action done, Progress progress) {
  if (progress) progress(100);
  Step("StartEnterServerMap", std::move(done));
}

void RecordingStageMap::StartEnterLocalMap(Action done, Progress progress) {
  if (progress) progress(100);
  Step("StartEnterLocalMap", std::move(done));
}

void RecordingStageMap::StartOuterStageMap(Action done) {
  Step("StartOuterStageMap", std::move(done));
}

void RecordingOtherHomeMap::SetHomeInfo(
    std::shared_ptr<const gamepb::HomeOtherPlayerHomeData> homeData) {
  mJournal.push_back(std::string("other.SetHomeInfo ") + (homeData != nullptr ? "data" : "none"));
}

void RecordingOtherHomeMap::StartOuterOtherHomeMap(Action done) {
  // Records whether a callback was given, then runs it at once; holdSteps has no counterpart here.
  mJournal.push_back(std::string("other.StartOuterOtherHomeMap ") + (done ? "callback" : "none"));
  if (done) done();
}

RecordingSceneMapFactory::RecordingSceneMapFactory(Journal& journal)
    : home(std::make_shared<RecordingHomeMap>(journal)),
      stage(std::make_shared<RecordingStageMap>(journal)),
      other(std::make_shared<RecordingOtherHomeMap>(journal)),
      mJournal(journal) {}

void RecordingSceneMapFactory::LoadSceneHomeMap(
    Progress progress, std::function<void(std::shared_ptr<IHomeSceneMap>)> done) {
  mJournal.push_back("factory.LoadSceneHomeMap");
  if (progress) progress(50);
  if (progress) progress(100);
  if (done) done(home);
}

void RecordingSceneMapFactory::LoadSceneStageMap(
    Progress progress, std::function<void(std::shared_ptr<IStageSceneMap>)> done) {
  mJournal.push_back("factory.LoadSceneStageMap");
  if (progress) progress(100);
  // The lambda captures this and reads stage when it runs, so the factory must still exist when a
  // held load finishes.
  auto finish = [this, done = std::move(done)] {
    if (done) done(stage);
  };
  if (holdStageLoad) {
    // There is one slot: a second held load replaces the first.
    mHeldStage = std::move(finish);
    return;
  }
  finish();
}

void RecordingSceneMapFactory::LoadSceneOtherHomeMap(
    std::function<void(std::shared_ptr<IOtherHomeSceneMap>)> done) {
  mJournal.push_back("factory.LoadSceneOtherHomeMap");
  if (done) done(other);
}

void RecordingSceneMapFactory::FinishStageLoad() {
  // The slot is emptied before the call, so a callback that starts another held load does not have
  // it wiped afterwards. With nothing held this does nothing.
  std::function<void()> finish = std::move(mHeldStage);
  mHeldStage = nullptr;
  if (finish) finish();
}

}  // namespace MapFrameTesting
