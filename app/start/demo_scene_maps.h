#pragma once

// The demo scene maps: the player's home, the personal stage and the
// visited home as the map frame reaches them (map/ports/), over the
// bundled maps "Homeland" and "PlayerStage" that LoadMapFile reads from
// the local resource folder. They stand in until the home and stage
// subsystems bring the real ones.
//
// Each loaded map owns its logic map (a HomeBaseLogic or a StageBaseLogic
// with a fixed seed) with its event queues, and a map object that only
// counts its always-running updates and writes its enter notices. At load
// it finds a short walk on its grid: a shortest chain of neighbouring
// cells whose "BlockLayer" is clear, between two fixed cells.
//
// Entering runs a routine on MapCtrl::Instance: in its first step the
// logic enters the map and the scene map sends its requests (the walk as a
// set-path event; on the stage also a count-down, and the 33 ms task of
// its surface view joins the driver's list), one frame later `done`.
// Leaving runs the same way: the logic leaves, the task goes, then `done`.
// While an enter from the server is under way, the stage map ignores
// another (its `done` never runs). The B2M receiver writes every event
// and gives it back to its pool.
//
// What the maps do goes to one notice callback, a line each with its
// kind: the happenings (loads, enters and leaves, foreground changes, the
// M2B requests), every logic phase with the driver's pass and RunnintMS,
// every 33 ms task pass and every B2M event. The lines hold no real-time
// values, so two runs write the same. The home map's enter flow turns the
// map camera on, as the home map does when the player enters it.
//
// Threading: main thread only; a load's progress comes on the loader's
// thread and is passed on untouched.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/ports/i_home_scene_map.h"
#include "map/ports/i_other_home_scene_map.h"
#include "map/ports/i_scene_map_factory.h"
#include "map/ports/i_scene_map_object.h"
#include "map/ports/i_stage_scene_map.h"

class CustomFrameUpdateTask;
class HomeBaseLogic;
class MapB2MBaseEvent;
class MapBasicData;
class MapValueRes;
class StageBaseLogic;

namespace tolvane {

enum class DemoMapNote { Happening, Phase, Task, Event };
using DemoMapNotice = std::function<void(DemoMapNote kind, const std::string& text)>;

// The logic maps' fixed seeds.
inline constexpr int32_t kDemoHomeSeed = 57;
inline constexpr int32_t kDemoStageSeed = 58;
// The walking units and their pace, in milliseconds a cell.
inline constexpr int64_t kDemoHomeUnit = 101;
inline constexpr int64_t kDemoStageUnit = 201;
inline constexpr int32_t kDemoHomeWalkMS = 200;
inline constexpr int32_t kDemoStageWalkMS = 150;
// The stage's count-down: its key and length.
inline constexpr int64_t kDemoCountDownKey = 1;
inline constexpr int32_t kDemoCountDownMS = 1200;

// The shortest chain of neighbouring cells from `from` to `to` whose
// "BlockLayer" is clear, both ends included, neighbours taken in the grid
// model's ring order; empty when either end is blocked or off the map or
// no chain exists.
std::vector<int32_t> DemoMapWalk(const MapBasicData& data, int32_t from, int32_t to);
// Whether the cell is on the map and its "BlockLayer" is clear.
bool DemoMapOpen(const MapBasicData& data, int32_t cell);

class DemoSceneMapObject final : public IStageSceneMapObject {
 public:
  DemoSceneMapObject(std::string name, DemoMapNotice notice);

  void UpdateAways(float deltaTime) override;
  void EnterMapSuccess(bool toForeGround) override;
  void EnterLocalMapSuccess(bool toForeGround) override;
  void EnterGameSuccess() override;

  // Frames whose always-running update ran.
  int64_t Updates() const noexcept { return mUpdates; }

 private:
  std::string mName;
  DemoMapNotice mNotice;
  int64_t mUpdates = 0;
};

// What the home and stage maps share: the loaded map, the walk, the map
// object, the notices and the enter and leave flows.
class DemoSceneMapBase : public std::enable_shared_from_this<DemoSceneMapBase> {
 public:
  const std::shared_ptr<MapValueRes>& Res() const noexcept { return mRes; }
  const std::vector<int32_t>& Walk() const noexcept { return mWalk; }
  const DemoSceneMapObject& Object() const noexcept { return mObject; }
  // B2M events received, all kinds.
  int32_t Received() const noexcept { return mReceived; }

 protected:
  // `walkEnds`: the walk's first and last cell as col, row, col, row.
  DemoSceneMapBase(std::string name, std::shared_ptr<MapValueRes> res, DemoMapNotice notice,
                   const std::array<int32_t, 4>& walkEnds);
  virtual ~DemoSceneMapBase();
  DemoSceneMapBase(const DemoSceneMapBase&) = delete;
  DemoSceneMapBase& operator=(const DemoSceneMapBase&) = delete;

  // The enter flow on the map driver: EnterNow at once, one frame later
  // Entered and `done`; false (noted) without a driver.
  bool RunEnter(bool local, std::function<void()> done, std::function<void(int32_t)> progress);
  // The leave flow: LeaveNow at once, `done` one frame later.
  void RunLeave(std::function<void()> done);
  // The logic enters the map and the requests go.
  virtual void EnterNow(bool local) = 0;
  virtual void Entered(bool /*local*/) {}
  // The logic leaves the map.
  virtual void LeaveNow() = 0;

  void Note(const std::string& text, DemoMapNote kind = DemoMapNote::Happening) const;
  // "pass P <map> <phase> <time> RunnintMS R", P the driver's pass.
  void NotePhase(const char* phase, int64_t time) const;
  // The B2M receiver: writes the event and gives it back to its pool.
  void Receive(const std::shared_ptr<MapB2MBaseEvent>& event);
  // Sends the walk to `logic` for `unitId` (nothing without a walk).
  void SendWalk(AMapBaseLogic& logic, int64_t unitId, int32_t speedMS) const;

  std::string mName;
  std::shared_ptr<MapValueRes> mRes;
  DemoMapNotice mNotice;
  DemoSceneMapObject mObject;
  std::vector<int32_t> mWalk;
  int32_t mReceived = 0;
};

class DemoHomeSceneMap final : public IHomeSceneMap, public DemoSceneMapBase {
 public:
  // Use Make: the logic's receiver needs the map in place.
  static std::shared_ptr<DemoHomeSceneMap> Make(std::shared_ptr<MapValueRes> res,
                                                DemoMapNotice notice);
  ~DemoHomeSceneMap() override;

  void StartEnterServerMap(Action done, Progress progress) override;
  void StartEnterLocalMap(Action done, Progress progress) override;
  void StartOuterHomeMap(Action done) override;
  void ToForeGround() override;
  void ToBackGround() override;
  void ConfigLoadSuccess() override;
  AMapBaseLogic* Logic() override;
  void UpdateLogic(int64_t currentTime) override;
  void LateUpdateLogic(int64_t currentTime) override;
  ISceneMapObject* MapObject() override { return &mObject; }
  const MapViewData* ViewData() const override;

  HomeBaseLogic& HomeLogic() const noexcept { return *mLogic; }

 private:
  DemoHomeSceneMap(std::shared_ptr<MapValueRes> res, DemoMapNotice notice);
  void EnterNow(bool local) override;
  // Turns the map camera on.
  void Entered(bool local) override;
  void LeaveNow() override;

  std::unique_ptr<HomeBaseLogic> mLogic;
};

class DemoStageSceneMap final : public IStageSceneMap, public DemoSceneMapBase {
 public:
  static std::shared_ptr<DemoStageSceneMap> Make(std::shared_ptr<MapValueRes> res,
                                                 DemoMapNotice notice);
  ~DemoStageSceneMap() override;

  void StartEnterServerMap(Action done, Progress progress) override;
  void StartEnterLocalMap(Action done, Progress progress) override;
  void StartOuterStageMap(Action done) override;
  void ToForeGround() override;
  void ToBackGround() override;
  void ConfigLoadSuccess() override;
  AMapBaseLogic* Logic() override;
  void PerUpdateLogic(int64_t currentTime) override;
  void UpdateLogic(int64_t currentTime) override;
  void LateUpdateLogic(int64_t currentTime) override;
  IStageSceneMapObject* MapObject() override { return &mObject; }
  const MapViewData* ViewData() const override;

  StageBaseLogic& StageLogic() const noexcept { return *mLogic; }
  // Passes of the surface view's 33 ms task.
  int32_t TaskPasses() const noexcept { return mTaskPasses; }

 private:
  DemoStageSceneMap(std::shared_ptr<MapValueRes> res, DemoMapNotice notice);
  // Also the count-down, and the surface view's task joins the driver.
  void EnterNow(bool local) override;
  void Entered(bool local) override;
  // Also the task leaves the driver.
  void LeaveNow() override;

  std::unique_ptr<StageBaseLogic> mLogic;
  std::shared_ptr<CustomFrameUpdateTask> mTask33;
  int32_t mTaskPasses = 0;
  bool mServerEnter = false;  // an enter from the server is under way
};

class DemoOtherHomeSceneMap final : public IOtherHomeSceneMap,
                                    public std::enable_shared_from_this<DemoOtherHomeSceneMap> {
 public:
  explicit DemoOtherHomeSceneMap(DemoMapNotice notice) : mNotice(std::move(notice)) {}

  void SetHomeInfo(std::shared_ptr<const gamepb::HomeOtherPlayerHomeData> homeData) override;
  void OuterMap() override;
  void StartOuterOtherHomeMap(Action done) override;

 private:
  DemoMapNotice mNotice;
};

// Loads the two demo maps through LoadMapFile's scene loads (the progress
// passed on) and hands out the maps made over them; a map that does not
// load is noted and its `done` never runs.
class DemoSceneMapFactory final : public ISceneMapFactory {
 public:
  explicit DemoSceneMapFactory(DemoMapNotice notice) : mNotice(std::move(notice)) {}

  void LoadSceneHomeMap(Progress progress,
                        std::function<void(std::shared_ptr<IHomeSceneMap>)> done) override;
  void LoadSceneStageMap(Progress progress,
                         std::function<void(std::shared_ptr<IStageSceneMap>)> done) override;
  void LoadSceneOtherHomeMap(
      std::function<void(std::shared_ptr<IOtherHomeSceneMap>)> done) override;

  // The maps made last; null before their load.
  const std::shared_ptr<DemoHomeSceneMap>& Home() const noexcept { return mHome; }
  const std::shared_ptr<DemoStageSceneMap>& Stage() const noexcept { return mStage; }

 private:
  DemoMapNotice mNotice;
  std::shared_ptr<DemoHomeSceneMap> mHome;
  std::shared_ptr<DemoStageSceneMap> mStage;
};

}  // namespace tolvane
