#pragma once

// Scene maps that write what the map frame asks of them into one shared
// journal, for the map frame's tests and demo: a home map, a stage map, a
// visited home, their map objects and the factory that "loads" them.
//
// Journal lines read "<map>.<operation>[ <argument>...]", for instance
// "home.ToForeGround", "stage.UpdateLogic 1000 f12" (the time and the
// frame it ran in) or "stage.object.EnterMapSuccess true".
//
// Loads, enters and leaves finish at once unless the map is told to hold
// them (Hold...); a held step finishes with the matching Finish... call.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/a_map_base_logic.h"
#include "map/ports/i_home_scene_map.h"
#include "map/ports/i_other_home_scene_map.h"
#include "map/ports/i_scene_map_factory.h"
#include "map/ports/i_scene_map_object.h"
#include "map/ports/i_stage_scene_map.h"

class MapViewData;

namespace MapFrameTesting {

using Journal = std::vector<std::string>;

class RecordingMapObject final : public IStageSceneMapObject {
 public:
  RecordingMapObject(Journal& journal, std::string name)
      : mJournal(journal), mName(std::move(name)) {}

  void UpdateAways(float deltaTime) override;
  void EnterMapSuccess(bool toForeGround) override;
  void EnterLocalMapSuccess(bool toForeGround) override;
  void EnterGameSuccess() override;

  // Run inside UpdateAways (a test makes it throw).
  std::function<void()> onUpdateAways;
  // Frames whose UpdateAways ran, and the last delta.
  int32_t updates = 0;
  float lastDelta = 0;

 private:
  Journal& mJournal;
  std::string mName;
};

// What the home and stage fakes share.
class RecordingSceneMapBase {
 public:
  RecordingSceneMapBase(Journal& journal, std::string name);
  virtual ~RecordingSceneMapBase();

  // While held, enters and leaves wait for FinishPending.
  bool holdSteps = false;
  // Whether the map has its map object.
  bool hasObject = true;
  // Run inside the logic phases (a test makes one throw).
  std::function<void(const std::string& phase)> onPhase;
  RecordingMapObject object;
  std::shared_ptr<MapViewData> viewData;

  // Finishes the held steps in order.
  void FinishPending();
  size_t PendingCount() const noexcept { return mPending.size(); }

 protected:
  void Note(const std::string& line);
  void Phase(const std::string& phase, int64_t time);
  void Step(const std::string& what, std::function<void()> done);

 private:
  Journal& mJournal;
  std::string mName;
  std::vector<std::function<void()>> mPending;
};

// The home map's logic: its pre-step is journalled as the home map's
// "PerUpdate" phase.
class RecordingHomeLogic final : public AMapBaseLogic {
 public:
  explicit RecordingHomeLogic(std::function<void(int64_t)> onPerUpdate)
      : AMapBaseLogic([] { return 1; }), mOnPerUpdate(std::move(onPerUpdate)) {}
  void InvokeRecvEvent(const std::shared_ptr<MapM2BBaseEvent>&) override {}
  void PerUpdate(int64_t time) override {
    AMapBaseLogic::PerUpdate(time);
    mOnPerUpdate(time);
  }
  void Update(int64_t) override {}

 private:
  std::function<void(int64_t)> mOnPerUpdate;
};

class RecordingHomeMap final : public IHomeSceneMap, public RecordingSceneMapBase {
 public:
  explicit RecordingHomeMap(Journal& journal)
      : RecordingSceneMapBase(journal, "home"),
        homeLogic([this](int64_t time) { Phase("PerUpdate", time); }) {}

  void StartEnterServerMap(Action done, Progress progress) override;
  void StartEnterLocalMap(Action done, Progress progress) override;
  void StartOuterHomeMap(Action done) override;
  void ToForeGround() override { Note("ToForeGround"); }
  void ToBackGround() override { Note("ToBackGround"); }
  void ConfigLoadSuccess() override { Note("ConfigLoadSuccess"); }
  AMapBaseLogic* Logic() override { return hasLogic ? &homeLogic : nullptr; }
  void UpdateLogic(int64_t currentTime) override { Phase("UpdateLogic", currentTime); }
  void LateUpdateLogic(int64_t currentTime) override { Phase("LateUpdateLogic", currentTime); }
  ISceneMapObject* MapObject() override { return hasObject ? &object : nullptr; }
  const MapViewData* ViewData() const override { return viewData.get(); }

  RecordingHomeLogic homeLogic;
  bool hasLogic = true;
};

class RecordingStageMap final : public IStageSceneMap, public RecordingSceneMapBase {
 public:
  explicit RecordingStageMap(Journal& journal) : RecordingSceneMapBase(journal, "stage") {}

  void StartEnterServerMap(Action done, Progress progress) override;
  void StartEnterLocalMap(Action done, Progress progress) override;
  void StartOuterStageMap(Action done) override;
  void ToForeGround() override { Note("ToForeGround"); }
  void ToBackGround() override { Note("ToBackGround"); }
  void ConfigLoadSuccess() override { Note("ConfigLoadSuccess"); }
  AMapBaseLogic* Logic() override { return nullptr; }
  void PerUpdateLogic(int64_t currentTime) override { Phase("PerUpdateLogic", currentTime); }
  void UpdateLogic(int64_t currentTime) override { Phase("UpdateLogic", currentTime); }
  void LateUpdateLogic(int64_t currentTime) override { Phase("LateUpdateLogic", currentTime); }
  IStageSceneMapObject* MapObject() override { return hasObject ? &object : nullptr; }
  void ServerEnterFinished() override { Note("ServerEnterFinished"); }
  const MapViewData* ViewData() const override { return viewData.get(); }
};

class RecordingOtherHomeMap final : public IOtherHomeSceneMap {
 public:
  explicit RecordingOtherHomeMap(Journal& journal) : mJournal(journal) {}

  void SetHomeInfo(std::shared_ptr<const gamepb::HomeOtherPlayerHomeData> homeData) override;
  void OuterMap() override { mJournal.push_back("other.OuterMap"); }
  void StartOuterOtherHomeMap(Action done) override;

 private:
  Journal& mJournal;
};

// Hands out the three maps; a load finishes at once (progress 50, then
// 100) unless held.
class RecordingSceneMapFactory final : public ISceneMapFactory {
 public:
  explicit RecordingSceneMapFactory(Journal& journal);

  void LoadSceneHomeMap(Progress progress,
                        std::function<void(std::shared_ptr<IHomeSceneMap>)> done) override;
  void LoadSceneStageMap(Progress progress,
                         std::function<void(std::shared_ptr<IStageSceneMap>)> done) override;
  void LoadSceneOtherHomeMap(
      std::function<void(std::shared_ptr<IOtherHomeSceneMap>)> done) override;

  // A held stage load finishes with FinishStageLoad.
  bool holdStageLoad = false;
  void FinishStageLoad();

  std::shared_ptr<RecordingHomeMap> home;
  std::shared_ptr<RecordingStageMap> stage;
  std::shared_ptr<RecordingOtherHomeMap> other;

 private:
  Journal& mJournal;
  std::function<void()> mHeldStage;
};

}  // namespace MapFrameTesting
