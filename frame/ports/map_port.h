#pragma once

// MapPort: the class-wide start-ups of the map frame and of the stage
// fog renderer that the application root runs when it starts. The map
// subsystems install the real ones with MapPort::Install; until then (and
// after MapPort::Reset) both do nothing: the fog renderer's start-up is
// empty anyway, and without a map frame there are no view area, route
// grids or screen-size values to prepare.
//
// MapCameraEnabled (MapMain::MapCameraEnabled, read) defaults to true:
// without a map frame nothing covers the screen, and the pop-ups that wait
// for the map camera must not wait for good.
//
// The reload after a reconnect reads the map on screen, enters the home
// and stage maps again and turns the map camera back on. Without a map
// frame no map is on screen (None), switching the camera does nothing, and
// an entry has nothing to enter: its finish action runs at once.
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include <cstdint>
#include <functional>

#include "frame/ports/installed_port.h"
#include "frame/ports/map_type_enum.h"

class IMapPort {
 public:
  virtual ~IMapPort() = default;
  // StageMapFogCloudRender::StaticAwake.
  virtual void StageMapFogCloudRenderStaticAwake() {}
  // MapMain::StaticAwake: view area, route grids, block areas, screen-size
  // values.
  virtual void MapMainStaticAwake() {}
  // Whether the map camera is on.
  virtual bool MapCameraEnabled() const { return true; }
  // MapMain::MapCameraEnabled, write: switches the map camera and the map
  // touch input and runs the map module's camera hook.
  virtual void SetMapCameraEnabled(bool /*enabled*/) {}
  // MapMain's CurrentShowMap: the map on screen.
  virtual MapTypeEnum CurrentShowMap() const { return MapTypeEnum::None; }
  // GameModuleMap::StartEnterHomeMap / StartEnterStageMap: enter the map
  // from the server data and run `finishAction` once it is entered; with
  // `toForeGround` false the map stays in the background.
  virtual void StartEnterHomeMap(std::function<void()> finishAction, bool /*toForeGround*/) {
    if (finishAction) finishAction();
  }
  virtual void StartEnterStageMap(std::function<void()> finishAction, bool /*toForeGround*/) {
    if (finishAction) finishAction();
  }
};

class MapPort : public FramePorts::InstalledPort<IMapPort> {};
