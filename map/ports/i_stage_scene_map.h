#pragma once

// IStageSceneMap: the personal stage map (SceneStageMap) as the map frame
// reaches it. The stage subsystem implements it; the map module gets one
// from its scene-map factory once the stage map has loaded.
//
// As IHomeSceneMap, with the three logic phases the map runs itself
// (its logic's phases, its route searches and its map object's phases).
// StartEnterServerMap is ignored, `done` never called, while an enter
// from the server is under way.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "frame/ports/map_type_enum.h"

class AMapBaseLogic;
class IStageSceneMapObject;
class MapViewData;

class IStageSceneMap {
 public:
  using Action = std::function<void()>;
  using Progress = std::function<void(int32_t progress)>;

  // SceneStageMap::MapType.
  static constexpr MapTypeEnum MapType = MapTypeEnum::PlayerStage;

  virtual ~IStageSceneMap() = default;

  virtual void StartEnterServerMap(Action done, Progress progress) = 0;
  virtual void StartEnterLocalMap(Action done, Progress progress) = 0;
  virtual void StartOuterStageMap(Action done) = 0;
  virtual void ToForeGround() = 0;
  virtual void ToBackGround() = 0;
  virtual void ConfigLoadSuccess() = 0;

  virtual AMapBaseLogic* Logic() = 0;
  virtual void PerUpdateLogic(int64_t currentTime) = 0;
  virtual void UpdateLogic(int64_t currentTime) = 0;
  virtual void LateUpdateLogic(int64_t currentTime) = 0;

  virtual IStageSceneMapObject* MapObject() = 0;
  // The map module's call once an entry from the server has finished and
  // its finish action has run: the stage hands on what it held back
  // while it loaded.
  virtual void ServerEnterFinished() {}
  virtual const MapViewData* ViewData() const = 0;
};
