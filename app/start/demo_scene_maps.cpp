/*
 * Runs demo home and stage maps and reports what they do as text through a notice callback; a
 * visited home only writes notes. The factory turns loaded map data into a scene map with its own
 * logic. Entering and leaving are two-step flows on the map driver, one frame apart: the first
 * step of an enter puts the logic on the map and sends it a walk found by breadth-first search.
 * Events the logic dispatches return through Receive, which notes and queues them. Flows hold
 * their map weakly, so a dropped map ends its flow without calling back.
 */
#include "app/start/demo_scene_maps.h"

#include <fmt/format.h>

#include <array>
#include <deque>
#include <utility>

#include "game_utils/list_int_pool.h"
#include "game_utils/time_helper.h"
#include "map/frame/frame_update_task.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "map/home_base_logic.h"
#include "map/map_logic_events.h"
#include "map/stage_base_logic.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "platform/engine/routine.h"

namespace tolvane {
namespace {

using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

// The walks' ends, col, row, col, row: open cells on the bundled maps.
constexpr std::array<int32_t, 4> kDemoHomeWalk = {20, 20, 26, 22};
constexpr std::array<int32_t, 4> kDemoStageWalk = {10, 10, 16, 12};
constexpr int32_t kDemoCountDownType = 1;
constexpr const char* kDemoFlowName = "DemoSceneMapFlow";

// An empty notice is allowed and drops the text, so callers need not test it.
void DemoMapTell(const DemoMapNotice& notice, const std::string& text,
                 DemoMapNote kind = DemoMapNote::Happening) {
  if (notice) notice(kind, text);
}

// Gives -1 for a position outside the map, which leads to an empty walk instead of an index into
// some other row.
int32_t DemoMapCell(const MapBasicData& data, int32_t col, int32_t row) {
  return data.IsInMap(col, row) ? data.ToIndex(col, row) : -1;
}

// The enter and leave flows: `first` in the step the driver runs at once,
// `then` one frame later.
Routine DemoMapFlow(std::function<void()> first, std::function<void()> then) {
  // Both functions are by-value parameters, so the coroutine's frame owns them across the frame it
  // waits.
  first();
  co_await NextFrame{};
  then();
}

// Runs a flow on the map driver; false (noted) without one.
bool DemoMapRunFlow(const DemoMapNotice& notice, const std::string& name,
                    std::function<void()> first, std::function<void()> then) {
  MapCtrl* ctrl = MapCtrl::Instance();
  if (ctrl == nullptr) {
    DemoMapTell(notice, name + ": no map driver to run the flow on");
    return false;
  }
  // True means only that the flow was started: `then` is still to come, on a later frame.
  ctrl->StartRoutine(DemoMapFlow(std::move(first), std::move(then)), kDemoFlowName);
  return true;
}

std::string DemoMapStepText(const char* what, const MapB2MUnitStepEvent& e) {
  return fmt::format("{} unit {} at {} next {} facing {}", what, e.unitId, e.currentPoint,
                     e.nextPoint, static_cast<int32_t>(e.moveForce));
}

// Lists the three groups in one line, each empty group as []. Finals holding 3 and 8 read
// "finished [3, 8]".
std::string DemoMapCountDownText(const B2MCoundDownNotifyEvent& e) {
  const auto entries = [](const std::vector<std::shared_ptr<NotifyCD>>& list) {
    std::string text;
    for (const auto& entry : list) {
      if (entry == nullptr) continue;
      // The separator depends on the text so far and not on the position, so skipped null entries
      // leave no stray comma.
      if (!text.empty()) text += ", ";
      text += fmt::format("{}: {} with {} ms left", entry->key, entry->progress, entry->ramainMS);
    }
    return text;
  };
  std::string finals;
  for (const int32_t key : e.Finals) finals += (finals.empty() ? "" : ", ") + std::to_string(key);
  return fmt::format("CoundDownNotify started [{}] running [{}] finished [{}]", entries(e.Starts),
                     entries(e.Runnings), finals);
}

// The key alone decides the cast, so an event must carry the key of its real type. Both step
// events share one base and are read through it; a key without a case is written as its number.
std::string DemoMapEventText(const MapB2MBaseEvent& event) {
  switch (event.Key) {
    case B2MUnitStartMoveEvent::kKey:
      return DemoMapStepText("UnitStartMove", static_cast<const MapB2MUnitStepEvent&>(event));
    case B2MUnitMoveToEvent::kKey:
      return DemoMapStepText("UnitMoveTo", static_cast<const MapB2MUnitStepEvent&>(event));
    case B2MUnitMoveToFinalEvent::kKey: {
      const auto& e = static_cast<const B2MUnitMoveToFinalEvent&>(event);
      return fmt::format("UnitMoveToFinal unit {} at {}", e.unitId, e.finalPoint);
    }
    case B2MCoundDownNotifyEvent::kKey:
      return DemoMapCountDownText(static_cast<const B2MCoundDownNotifyEvent&>(event));
    default:
      return fmt::format("key {}", event.Key);
  }
}

// The home logic, whose pre-step the driver calls itself: it is noted
// here.
class DemoHomeLogic final : public HomeBaseLogic {
 public:
  explicit DemoHomeLogic(std::function<void(int64_t)> onPerUpdate)
      : HomeBaseLogic([] { return kDemoHomeSeed; }), mOnPerUpdate(std::move(onPerUpdate)) {}
  void PerUpdate(int64_t time) override {
    // Noted before the base class steps, so the line stands ahead of any event the pre-step
    // raises.
    if (mOnPerUpdate) mOnPerUpdate(time);
    HomeBaseLogic::PerUpdate(time);
  }

 private:
  std::function<void(int64_t)> mOnPerUpdate;
};

// Reads the grid without a check, so it is for maps that passed the factory's test; view data may
// be absent and then counts as 0 atlases. An empty walk leaves out the end cells, as it has no
// front or back.
std::string DemoMapLoadText(const char* name, const MapValueRes& res, const AMapBaseLogic& logic,
                            const std::vector<int32_t>& walk) {
  const MapBasicData& data = *res.basicData;
  return fmt::format(
      "{} map loaded: {} x {} {}, {} atlas(es), logic seed {} step {}, walk of {} cell(s){}", name,
      data.MaxCols(), data.MaxRows(), data.UseStaggered() ? "staggered" : "plain",
      res.viewData != nullptr ? res.viewData->atlasList.size() : 0, logic.GetRandomSeed(),
      logic.GetRandomStep(), walk.size(),
      walk.empty() ? std::string() : fmt::format(" {} -> {}", walk.front(), walk.back()));
}

}  // namespace

// The range test comes first, so the layer is never read for a cell outside the map. Only the
// value 1 blocks.
bool DemoMapOpen(const MapBasicData& data, int32_t cell) {
  return data.IsInMap(cell) && data.GetLayerValue("BlockLayer", cell) != 1;
}

// Breadth-first search, which gives a walk with the fewest steps, both ends included. The result
// is empty when an end is blocked or outside the map, or when no way joins them. With `from` equal
// to `to` the walk is that one cell.
std::vector<int32_t> DemoMapWalk(const MapBasicData& data, int32_t from, int32_t to) {
  if (!DemoMapOpen(data, from) || !DemoMapOpen(data, to)) return {};
  std::vector<int32_t> came(static_cast<size_t>(data.TotalCells()), -1);
  // Each entry holds the cell it was reached from, or -1 while unvisited. The start points to
  // itself, which marks it visited so the search does not enter it again.
  came[static_cast<size_t>(from)] = from;
  std::deque<int32_t> open{from};
  // Ends as soon as the target has been reached, without working off the rest of the queue.
  while (!open.empty() && came[static_cast<size_t>(to)] < 0) {
    const int32_t cell = open.front();
    open.pop_front();
    for (const int32_t next :
         MapBasicData::GetAllOutSideGrids(data.Col(cell), data.Row(cell), 1, data)) {
      if (came[static_cast<size_t>(next)] >= 0 || !DemoMapOpen(data, next)) continue;
      // Marked when queued and not when taken out, so a cell with several open neighbours enters
      // the queue once.
      came[static_cast<size_t>(next)] = cell;
      open.push_back(next);
    }
  }
  if (came[static_cast<size_t>(to)] < 0) return {};
  // Follows the links back from the target, then turns the order round. If 7 was reached from 6
  // and 6 from the start 5, the list grows as 7, 6, 5 and is returned as 5, 6, 7.
  std::vector<int32_t> walk{to};
  while (walk.back() != from) walk.push_back(came[static_cast<size_t>(walk.back())]);
  return {walk.rbegin(), walk.rend()};
}

// ---- map objects ----

DemoSceneMapObject::DemoSceneMapObject(std::string name, DemoMapNotice notice)
    : mName(std::move(name)), mNotice(std::move(notice)) {}

// Counts the calls without a note, as a line for each update would flood the record.
void DemoSceneMapObject::UpdateAways(float /*deltaTime*/) {
  ++mUpdates;
}

void DemoSceneMapObject::EnterMapSuccess(bool toForeGround) {
  DemoMapTell(mNotice, fmt::format("{} object: entered from the server, {}", mName,
                                   toForeGround ? "in front" : "behind"));
}

void DemoSceneMapObject::EnterLocalMapSuccess(bool toForeGround) {
  DemoMapTell(mNotice, fmt::format("{} object: entered locally, {}", mName,
                                   toForeGround ? "in front" : "behind"));
}

void DemoSceneMapObject::EnterGameSuccess() {
  DemoMapTell(mNotice, mName + " object: the player entered the game");
}

// ---- shared ----

DemoSceneMapBase::DemoSceneMapBase(std::string name, std::shared_ptr<MapValueRes> res,
                                   DemoMapNotice notice, const std::array<int32_t, 4>& walkEnds)
    : mName(std::move(name)),
      mRes(std::move(res)),
      mNotice(std::move(notice)),
      mObject(mName, mNotice),
      mWalk(DemoMapWalk(*mRes->basicData, DemoMapCell(*mRes->basicData, walkEnds[0], walkEnds[1]),
                        DemoMapCell(*mRes->basicData, walkEnds[2], walkEnds[3]))) {}

DemoSceneMapBase::~DemoSceneMapBase() = default;

void DemoSceneMapBase::Note(const std::string& text, DemoMapNote kind) const {
  DemoMapTell(mNotice, text, kind);
}

// The pass number is the driver's count plus one, so a count of 4 is written as "pass 5". Without
// a driver both the pass and the milliseconds are 0. Calls come before the logic's own step, which
// puts the phase line ahead of the events of that phase.
void DemoSceneMapBase::NotePhase(const char* phase, int64_t time) const {
  const MapCtrl* ctrl = MapCtrl::Instance();
  Note(
      fmt::format("pass {} {} {} {} RunnintMS {}", ctrl != nullptr ? ctrl->LogicPassCount() + 1 : 0,
                  mName, phase, time, ctrl != nullptr ? ctrl->RunnintMS : 0),
      DemoMapNote::Phase);
}

// A null event is neither counted nor passed on. The note is written before the event is put on,
// so its line precedes anything written by whoever handles it.
void DemoSceneMapBase::Receive(const std::shared_ptr<MapB2MBaseEvent>& event) {
  if (event == nullptr) return;
  ++mReceived;
  Note(mName + " B2M " + DemoMapEventText(*event), DemoMapNote::Event);
  PutB2MEvent(event);
}

// Does nothing when no walk was found between the map's two ends.
void DemoSceneMapBase::SendWalk(AMapBaseLogic& logic, int64_t unitId, int32_t speedMS) const {
  if (mWalk.empty()) return;
  ListInt cells = ListIntPool::Instance().Get();
  for (const int32_t cell : mWalk) cells->Add(cell);
  std::shared_ptr<M2BSetUnitMovePathEvent> event = M2BSetUnitMovePathEvent::Get();
  // The list moves into the event here, so the note below takes its count from mWalk.
  event->Set(unitId, std::move(cells), mWalk.front(), speedMS, true);
  logic.RecvMapEvent(std::move(event));
  Note(fmt::format("{} M2B SetUnitMovePath unit {} over {} cell(s) at {} ms a cell", mName, unitId,
                   mWalk.size(), speedMS));
}

// The first step reports 50 and runs EnterNow; a frame later the second reports 100, runs Entered
// and then `done`. The result is false without a driver, and then neither step runs and no
// callback is called.
bool DemoSceneMapBase::RunEnter(bool local, std::function<void()> done,
                                std::function<void(int32_t)> progress) {
  // The flow must not keep the map alive. Each step locks the pointer anew, and if the map went
  // away between the two, `done` is not called.
  const std::weak_ptr<DemoSceneMapBase> weak = weak_from_this();
  return DemoMapRunFlow(
      mNotice, mName,
      [weak, local, progress] {
        const auto self = weak.lock();
        if (self == nullptr) return;
        self->Note(fmt::format("{} enter {}: the logic enters the map", self->mName,
                               local ? "locally" : "from the server"));
        if (progress) progress(50);
        self->EnterNow(local);
      },
      [weak, local, done = std::move(done), progress] {
        const auto self = weak.lock();
        if (self == nullptr) return;
        if (progress) progress(100);
        // Runs before `done`, so a callback that starts the next enter finds the map's state
        // already settled.
        self->Entered(local);
        self->Note(self->mName + " entered");
        if (done) done();
      });
}

// Mirrors RunEnter without progress: LeaveNow in the first step, the callback a frame later.
void DemoSceneMapBase::RunLeave(std::function<void()> done) {
  const std::weak_ptr<DemoSceneMapBase> weak = weak_from_this();
  DemoMapRunFlow(
      mNotice, mName,
      [weak] {
        if (const auto self = weak.lock()) {
          self->Note(self->mName + " leave: the logic leaves the map");
          self->LeaveNow();
        }
      },
      [weak, done = std::move(done)] {
        const auto self = weak.lock();
        if (self == nullptr) return;
        self->Note(self->mName + " left");
        if (done) done();
      });
}

// ---- home ----

std::shared_ptr<DemoHomeSceneMap> DemoHomeSceneMap::Make(std::shared_ptr<MapValueRes> res,
                                                         DemoMapNotice notice) {
  std::shared_ptr<DemoHomeSceneMap> map(new DemoHomeSceneMap(std::move(res), std::move(notice)));
  DemoHomeSceneMap* self = map.get();
  // Made after the constructor because the callbacks need the finished map. They hold a bare
  // pointer: the map owns the logic, so a shared one would form a cycle and neither would be
  // freed.
  self->mLogic =
      std::make_unique<DemoHomeLogic>([self](int64_t time) { self->NotePhase("pre-step", time); });
  self->mLogic->InitMap(self->mRes->basicData);
  // Set after InitMap, so Receive hears only what the logic dispatches from here on.
  self->mLogic->SetEventDispatch(
      [self](const std::shared_ptr<MapB2MBaseEvent>& event) { self->Receive(event); });
  return map;
}

DemoHomeSceneMap::DemoHomeSceneMap(std::shared_ptr<MapValueRes> res, DemoMapNotice notice)
    : DemoSceneMapBase("home", std::move(res), std::move(notice), kDemoHomeWalk) {}

DemoHomeSceneMap::~DemoHomeSceneMap() = default;

// The logic is put on the map before it gets the walk. Local and server enters do the same work
// here.
void DemoHomeSceneMap::EnterNow(bool /*local*/) {
  mLogic->EnterMap();
  SendWalk(*mLogic, kDemoHomeUnit, kDemoHomeWalkMS);
}

// The camera goes on a frame after the logic entered. Without a map frame the step is passed over,
// and the enter still completes.
void DemoHomeSceneMap::Entered(bool /*local*/) {
  if (MapMain* frame = MapMain::Instance()) {
    frame->MapCameraEnabled(true);
    Note("home: the map camera on");
  }
}

void DemoHomeSceneMap::LeaveNow() {
  mLogic->OuterMap();
}

// Differs from the local enter only in the flag given to RunEnter, which at home changes just the
// wording of the note.
void DemoHomeSceneMap::StartEnterServerMap(Action done, Progress progress) {
  RunEnter(false, std::move(done), std::move(progress));
}

void DemoHomeSceneMap::StartEnterLocalMap(Action done, Progress progress) {
  RunEnter(true, std::move(done), std::move(progress));
}

void DemoHomeSceneMap::StartOuterHomeMap(Action done) {
  RunLeave(std::move(done));
}

void DemoHomeSceneMap::ToForeGround() {
  Note("home to the foreground");
}

void DemoHomeSceneMap::ToBackGround() {
  Note("home to the background");
}

void DemoHomeSceneMap::ConfigLoadSuccess() {
  Note("home config loaded");
}

// The pointer is borrowed: the map keeps ownership, so it is valid only as long as the map is.
AMapBaseLogic* DemoHomeSceneMap::Logic() {
  return mLogic.get();
}

// Home has no pre-step method beside this one and the late step; DemoHomeLogic notes that phase
// from inside the logic.
void DemoHomeSceneMap::UpdateLogic(int64_t currentTime) {
  NotePhase("step", currentTime);
  mLogic->Update(currentTime);
}

void DemoHomeSceneMap::LateUpdateLogic(int64_t currentTime) {
  NotePhase("late step", currentTime);
  mLogic->LateUpdate(currentTime);
}

const MapViewData* DemoHomeSceneMap::ViewData() const {
  return mRes->viewData.get();
}

// ---- stage ----

std::shared_ptr<DemoStageSceneMap> DemoStageSceneMap::Make(std::shared_ptr<MapValueRes> res,
                                                           DemoMapNotice notice) {
  std::shared_ptr<DemoStageSceneMap> map(new DemoStageSceneMap(std::move(res), std::move(notice)));
  DemoStageSceneMap* self = map.get();
  // The plain stage logic is enough here, since PerUpdateLogic notes the pre-step before calling
  // it.
  self->mLogic = std::make_unique<StageBaseLogic>([] { return kDemoStageSeed; });
  self->mLogic->InitMap(self->mRes->basicData);
  self->mLogic->SetEventDispatch(
      [self](const std::shared_ptr<MapB2MBaseEvent>& event) { self->Receive(event); });
  // The task is shared with the driver's list and may live longer than the stage, so it holds the
  // stage weakly. A strong reference would also form a cycle, because the stage keeps the task in
  // mTask33.
  const std::weak_ptr<DemoStageSceneMap> weak = map;
  self->mTask33 = CustomFrameUpdateTask::Create([weak](int32_t intervalMS) {
    if (const auto stage = weak.lock()) {
      ++stage->mTaskPasses;
      stage->Note(fmt::format("stage surface task pass {} ({} ms)", stage->mTaskPasses, intervalMS),
                  DemoMapNote::Task);
    }
  });
  return map;
}

DemoStageSceneMap::DemoStageSceneMap(std::shared_ptr<MapValueRes> res, DemoMapNotice notice)
    : DemoSceneMapBase("stage", std::move(res), std::move(notice), kDemoStageWalk) {}

DemoStageSceneMap::~DemoStageSceneMap() = default;

// Beyond the walk, the stage starts a countdown on the same unit and puts its surface task on the
// driver's list; LeaveNow takes the task off again.
void DemoStageSceneMap::EnterNow(bool /*local*/) {
  mLogic->EnterMap();
  SendWalk(*mLogic, kDemoStageUnit, kDemoStageWalkMS);
  std::shared_ptr<M2BSetCountDownEvent> countDown = M2BSetCountDownEvent::Get();
  // Read once, so the event and its note carry the same start time.
  const int64_t now = TimeHelper::ServerTime();
  countDown->Set(kDemoCountDownKey, kDemoCountDownType, kDemoStageUnit, now, kDemoCountDownMS);
  mLogic->RecvMapEvent(std::move(countDown));
  Note(fmt::format("stage M2B SetCountDown key {} from {} for {} ms", kDemoCountDownKey, now,
                   kDemoCountDownMS));
  if (MapCtrl* ctrl = MapCtrl::Instance()) ctrl->UpdateTask33().AppendTask(mTask33);
}

// Only an enter from the server sets the flag, so a local enter that ends meanwhile must leave it
// alone.
void DemoStageSceneMap::Entered(bool local) {
  if (!local) mServerEnter = false;
}

void DemoStageSceneMap::LeaveNow() {
  mLogic->OuterMap();
  if (MapCtrl* ctrl = MapCtrl::Instance()) ctrl->UpdateTask33().RemoveTask(mTask33);
}

void DemoStageSceneMap::StartEnterServerMap(Action done, Progress progress) {
  // While an enter from the server runs, a second one is noted and dropped: neither its `done` nor
  // its `progress` is called.
  if (mServerEnter) {
    Note("stage enter from the server refused: one is under way");
    return;
  }
  // Takes RunEnter's result, so without a driver the flag stays false and a later try is not
  // refused. Entered clears it a frame after the start, hence after this assignment.
  mServerEnter = RunEnter(false, std::move(done), std::move(progress));
}

// Neither tests nor sets mServerEnter, so a local enter is accepted while one from the server is
// under way.
void DemoStageSceneMap::StartEnterLocalMap(Action done, Progress progress) {
  RunEnter(true, std::move(done), std::move(progress));
}

void DemoStageSceneMap::StartOuterStageMap(Action done) {
  RunLeave(std::move(done));
}

void DemoStageSceneMap::ToForeGround() {
  Note("stage to the foreground");
}

void DemoStageSceneMap::ToBackGround() {
  Note("stage to the background");
}

void DemoStageSceneMap::ConfigLoadSuccess() {
  Note("stage config loaded");
}

AMapBaseLogic* DemoStageSceneMap::Logic() {
  return mLogic.get();
}

// The stage has its own pre-step entry, so all three phases are noted here in the scene map and
// not in the logic.
void DemoStageSceneMap::PerUpdateLogic(int64_t currentTime) {
  NotePhase("pre-step", currentTime);
  mLogic->PerUpdate(currentTime);
}

void DemoStageSceneMap::UpdateLogic(int64_t currentTime) {
  NotePhase("step", currentTime);
  mLogic->Update(currentTime);
}

void DemoStageSceneMap::LateUpdateLogic(int64_t currentTime) {
  NotePhase("late step", currentTime);
  mLogic->LateUpdate(currentTime);
}

const MapViewData* DemoStageSceneMap::ViewData() const {
  return mRes->viewData.get();
}

// ---- visited home ----

void DemoOtherHomeSceneMap::SetHomeInfo(
    std::shared_ptr<const gamepb::HomeOtherPlayerHomeData> homeData) {
  DemoMapTell(mNotice, std::string("visited home: ") +
                           (homeData != nullptr ? "home data set" : "no home data"));
}

void DemoOtherHomeSceneMap::OuterMap() {
  DemoMapTell(mNotice, "visited home left");
}

// There is no logic to take off the map, so both steps only write notes, and `done` follows in the
// second.
void DemoOtherHomeSceneMap::StartOuterOtherHomeMap(Action done) {
  const std::weak_ptr<DemoOtherHomeSceneMap> weak = weak_from_this();
  DemoMapRunFlow(
      mNotice, "visited home",
      [weak] {
        if (const auto self = weak.lock()) DemoMapTell(self->mNotice, "visited home leave");
      },
      [weak, done = std::move(done)] {
        const auto self = weak.lock();
        if (self == nullptr) return;
        DemoMapTell(self->mNotice, "visited home left");
        if (done) done();
      });
}

// ---- factory ----

void DemoSceneMapFactory::LoadSceneHomeMap(
    Progress progress, std::function<void(std::shared_ptr<IHomeSceneMap>)> done) {
  // The callback keeps a bare pointer to the factory, which therefore has to outlive the load.
  LoadMapFile::LoadSceneHomeMapByThread(
      [this, done = std::move(done)](const std::string& key, std::shared_ptr<MapValueRes> res) {
        // Tested before Make, because the map's constructor reads the grid to find its walk. On
        // failure the caller gets no map: `done` is not called and the note is the only sign.
        if (res == nullptr || res->basicData == nullptr) {
          DemoMapTell(mNotice, "home map " + key + " did not load");
          return;
        }
        // The factory keeps a reference of its own, which the next home load replaces. The text
        // below reads the data through the map, as `res` has been moved into it.
        mHome = DemoHomeSceneMap::Make(std::move(res), mNotice);
        DemoMapTell(mNotice,
                    DemoMapLoadText("home", *mHome->Res(), mHome->HomeLogic(), mHome->Walk()));
        if (done) done(mHome);
      },
      [progress](int32_t percent) {
        // The wrapper gives the loader something callable even when the caller passed no progress
        // function.
        if (progress) progress(percent);
      });
}

void DemoSceneMapFactory::LoadSceneStageMap(
    Progress progress, std::function<void(std::shared_ptr<IStageSceneMap>)> done) {
  LoadMapFile::LoadPlayerStageMapByThread(
      [this, done = std::move(done)](const std::string& key, std::shared_ptr<MapValueRes> res) {
        if (res == nullptr || res->basicData == nullptr) {
          DemoMapTell(mNotice, "stage map " + key + " did not load");
          return;
        }
        // Made and kept like the home map, in a member of its own, so loading one does not drop
        // the other.
        mStage = DemoStageSceneMap::Make(std::move(res), mNotice);
        DemoMapTell(mNotice,
                    DemoMapLoadText("stage", *mStage->Res(), mStage->StageLogic(), mStage->Walk()));
        if (done) done(mStage);
      },
      [progress](int32_t percent) {
        if (progress) progress(percent);
      });
}

void DemoSceneMapFactory::LoadSceneOtherHomeMap(
    std::function<void(std::shared_ptr<IOtherHomeSceneMap>)> done) {
  // Needs no map data, so `done` runs before this call returns. The factory keeps no reference,
  // and the visited home lives only as long as the receiver holds it.
  auto other = std::make_shared<DemoOtherHomeSceneMap>(mNotice);
  DemoMapTell(mNotice, "visited home made");
  if (done) done(std::move(other));
}

}  // namespace tolvane
