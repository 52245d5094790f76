#pragma once

// MapScenePort: what the frame calls of the two map scenes, the home map
// (SceneHomeMap) and the stage map (SceneStageMap): leaving them, and
// sending one to the background once the other is in front. The home and
// stage subsystems install the real scenes with MapScenePort::Install;
// until then (and after MapScenePort::Reset) there is no map to leave, so
// a leave's finish callback runs at once, and no hook to send a map to the
// background.
//
// Threading: main thread only (the real leaves call back from the map
// controller's routines); the port may be installed and read from any
// thread.

#include <functional>

#include "frame/ports/installed_port.h"

class IMapScenePort {
 public:
  virtual ~IMapScenePort() = default;
  // SceneHomeMap::StartOuterHomeMap: leaves the home map, then runs
  // `finishCallback`.
  virtual void StartOuterHomeMap(std::function<void()> finishCallback) {
    if (finishCallback) finishCallback();
  }
  // SceneStageMap::StartOuterStageMap: leaves the stage map, then runs
  // `callback`.
  virtual void StartOuterStageMap(std::function<void()> callback) {
    if (callback) callback();
  }
  // SceneHomeMap::ToBackGround and SceneStageMap::ToBackGround: run the
  // map's to-background hook.
  virtual void HomeMapToBackGround() {}
  virtual void StageMapToBackGround() {}
};

class MapScenePort : public FramePorts::InstalledPort<IMapScenePort> {};
