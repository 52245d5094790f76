#pragma once

// The battle module as the game makes and loads it, for the battle
// commands that run battles on the loaded game data (`tolvane battle
// verify`, `test`, `show`): the module road, the commands' process-wide
// settings and the engine's error lines.
//
// Threading: main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/map_command.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/engine_object.h"

class BattleMain;
namespace CommonAI::Zone::Instance {
class InstanceZoneFactory;
}
class GameModuleBattle;
namespace Platform::Engine {
class Runtime;
class SceneObject;
}  // namespace Platform::Engine

namespace tolvane {

// `data`, or the bundled game data (testdata/battle/game) when empty.
// Throws std::invalid_argument when `data` is no folder with the battle
// editor data (GameEditor/data), which the battle module loads first.
std::filesystem::path BattleDataFolder(const std::string& data);

// The battle module on the given engine: created by the module manager,
// loaded to its end, then entered. Throws std::runtime_error when the
// data does not load. Its end drops the loaded data and its hooks.
class BattleModuleRoad {
 public:
  explicit BattleModuleRoad(Platform::Engine::Runtime& runtime);
  ~BattleModuleRoad();
  BattleModuleRoad(const BattleModuleRoad&) = delete;
  BattleModuleRoad& operator=(const BattleModuleRoad&) = delete;

  // One frame, then the host's per-frame step (its scene, which would
  // carry that step, is not part of the game data).
  void Frame();
  // Frames until `done`; false past the run wait (two minutes).
  bool FramesUntil(const std::function<bool()>& done);

  GameModuleBattle& Module() const { return *mModule; }
  BattleMain& Host() const { return *mHost; }
  int32_t LoadFrames() const { return mLoadFrames; }
  int64_t Frames() const { return mFrames; }

 private:
  Platform::Engine::Runtime& mRuntime;
  std::unique_ptr<BattleMain> mHost;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mModules;
  GameModuleBattle* mModule = nullptr;
  int32_t mLoadFrames = 0;
  int64_t mFrames = 0;
};

// The command's process-wide settings, put back however it ends.
class BattleCommandScope {
 public:
  explicit BattleCommandScope(const std::filesystem::path& folder);
  ~BattleCommandScope();
  BattleCommandScope(const BattleCommandScope&) = delete;
  BattleCommandScope& operator=(const BattleCommandScope&) = delete;

 private:
  MapResourceScope mResources;
  std::shared_ptr<CommonAI::Zone::Instance::InstanceZoneFactory> mSavedFactory;
  bool mSavedFactorySuccess = false;
  bool mSavedDebugLog = true;
};

// The error lines the engine log took while it lived.
class ErrorLines {
 public:
  std::vector<std::string> Lines() const;

 private:
  Platform::Engine::LogCapture mLog;
};

}  // namespace tolvane
