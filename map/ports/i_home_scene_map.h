#pragma once

// IHomeSceneMap: the player's home settlement (SceneHomeMap) as the map
// frame reaches it. The home subsystem implements it; the map module gets
// one from its scene-map factory once the home map has loaded.
//
// The enter and leave flows run their routines on MapCtrl::Instance and
// call `done` when they end (never, when the map refuses the request).
// ToForeGround and ToBackGround only run the hooks the script layer set
// on the map. UpdateLogic and LateUpdateLogic are the map's step and late
// step; its pre-step is the PerUpdate of Logic().
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "frame/ports/map_type_enum.h"

class AMapBaseLogic;
class ISceneMapObject;
class MapViewData;

class IHomeSceneMap {
 public:
  using Action = std::function<void()>;
  using Progress = std::function<void(int32_t progress)>;

  // SceneHomeMap::MapType.
  static constexpr MapTypeEnum MapType = MapTypeEnum::PlayerHome;

  virtual ~IHomeSceneMap() = default;

  virtual void StartEnterServerMap(Action done, Progress progress) = 0;
  virtual void StartEnterLocalMap(Action done, Progress progress) = 0;
  virtual void StartOuterHomeMap(Action done) = 0;
  virtual void ToForeGround() = 0;
  virtual void ToBackGround() = 0;
  virtual void ConfigLoadSuccess() = 0;

  // The map's logic; null before it has one.
  virtual AMapBaseLogic* Logic() = 0;
  virtual void UpdateLogic(int64_t currentTime) = 0;
  virtual void LateUpdateLogic(int64_t currentTime) = 0;

  // The map object; null while the map has none.
  virtual ISceneMapObject* MapObject() = 0;
  // The view data whose atlas list the module loads; null when none.
  virtual const MapViewData* ViewData() const = 0;
};
