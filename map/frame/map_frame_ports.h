#pragma once

// The map frame behind the ports that lower layers declare for it:
// - frame/ports/map_port.h (IMapPort): the frame's start-up, the map
//   camera, the map on screen and the reconnect's map entries;
// - frame/ports/map_scene_port.h (IMapScenePort): leaving the home and
//   stage maps and sending the home or stage map to the background;
// - anim/ports/map_effect_ports.h (MapMainPort): the root's and the cache
//   root's layers and the follow rate;
// - ui/panels/damage_controller.h (IDamageMapPort): the cache root.
// Each reads MapMain and its map module when called. While there is no
// frame, module or map, each does what its port's default does (a finish
// callback runs at once).
//
// InstallMapFramePorts installs all four; ResetMapFramePorts puts the
// defaults back. The composition root calls them.
//
// Threading: main thread only.

#include <functional>

#include "anim/ports/map_effect_ports.h"
#include "frame/ports/map_port.h"
#include "frame/ports/map_scene_port.h"
#include "ui/panels/damage_controller.h"

class MapFrameMapPort final : public IMapPort {
 public:
  void MapMainStaticAwake() override;
  bool MapCameraEnabled() const override;
  void SetMapCameraEnabled(bool enabled) override;
  MapTypeEnum CurrentShowMap() const override;
  void StartEnterHomeMap(std::function<void()> finishAction, bool toForeGround) override;
  void StartEnterStageMap(std::function<void()> finishAction, bool toForeGround) override;
};

class MapFrameScenePort final : public IMapScenePort {
 public:
  void StartOuterHomeMap(std::function<void()> finishCallback) override;
  void StartOuterStageMap(std::function<void()> callback) override;
  void HomeMapToBackGround() override;
  void StageMapToBackGround() override;
};

class MapFrameMainPort final : public MapMainPort {
 public:
  int32_t Layer() const override;
  int32_t CacheRootLayer() const override;
  float MoveTweenTime() const override;
};

class MapFrameDamagePort final : public IDamageMapPort {
 public:
  Platform::Engine::Handle<Platform::Engine::Transform> CacheRoot() const override;
};

void InstallMapFramePorts();
void ResetMapFramePorts();
