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
// Threading: main thread only; the port may be installed and read from any
// thread.

#include "frame/ports/installed_port.h"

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
};

class MapPort : public FramePorts::InstalledPort<IMapPort> {};
