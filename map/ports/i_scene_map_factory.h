#pragma once

// ISceneMapFactory: how the map module gets its three scene maps
// (SceneHomeMap::LoadSceneHomeMap, SceneStageMap::LoadSceneStageMap,
// SceneOtherHomeMap::LoadSceneOtherHomeMap). The composition root hands
// one to GameModuleMap; the home and stage subsystems provide the maps
// (app/start/game_scene_maps.h).
//
// A load reports `progress` (0 to 100; the home and stage loads call it on
// the asset loader's worker thread) and calls `done` with the loaded map
// on the main thread. A load that fails never calls `done`.
//
// Threading: main thread only (the progress calls aside).

#include <cstdint>
#include <functional>
#include <memory>

class IHomeSceneMap;
class IOtherHomeSceneMap;
class IStageSceneMap;

class ISceneMapFactory {
 public:
  using Progress = std::function<void(int32_t percent)>;

  virtual ~ISceneMapFactory() = default;

  virtual void LoadSceneHomeMap(Progress progress,
                                std::function<void(std::shared_ptr<IHomeSceneMap>)> done) = 0;
  virtual void LoadSceneStageMap(Progress progress,
                                 std::function<void(std::shared_ptr<IStageSceneMap>)> done) = 0;
  virtual void LoadSceneOtherHomeMap(
      std::function<void(std::shared_ptr<IOtherHomeSceneMap>)> done) = 0;
};
