#pragma once

// MapFrameWorld: a headless client in which the map frame runs: an engine
// with the frame's, the UI's and the map frame's components, the demo
// resources (testdata/app/res) in local mode with the map frame's
// template, a Lua environment over the demo scripts, the keyed-routine
// manager, the event bus, the module manager with a battle module that
// records nothing but its subscriptions, and the recording scene maps.
//
// CreateModule makes the map module the way the program does (through the
// module manager's creator) and so runs its load chain. Step drives the
// engine with binary-exact frames. The world puts every class-wide value
// it touches back when it goes. The wall clock is pinned (kStartMs), so
// the server time only moves when a test moves it.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "map/testing/recording_scene_maps.h"
#include "platform/engine/runtime.h"

class CoroutineMgr;
class GameModuleMap;
class GameModuleMgr;
class LuaEnvManager;
class MapCtrl;
class MapMain;

namespace MapFrameTesting {

class RecordingBattleModule;

class MapFrameWorld {
 public:
  static constexpr float kFrame = 1.0f / 32.0f;
  static constexpr int64_t kStartMs = 1'700'000'000'000;

  MapFrameWorld();
  ~MapFrameWorld();
  MapFrameWorld(const MapFrameWorld&) = delete;
  MapFrameWorld& operator=(const MapFrameWorld&) = delete;

  // Makes and initialises the map module (the load chain runs).
  GameModuleMap& CreateModule();
  // Steps `frames` frames of `dt` seconds.
  void Step(int32_t frames = 1, float dt = kFrame);

  GameModuleMap& Module() const { return *module; }
  MapMain* Frame() const;
  MapCtrl* Ctrl() const;
  GameModuleMgr& Modules() const { return *modules; }
  CoroutineMgr& Routines() const { return *routines; }
  LuaEnvManager& Lua() const { return *lua; }
  RecordingBattleModule& Battle() const { return *battle; }
  // Raises the battle module's show and exit events.
  void BattleShow(bool isShowUI);
  void BattleExit();

  Platform::Engine::Runtime runtime;
  Journal journal;
  std::shared_ptr<RecordingSceneMapFactory> maps;

 private:
  std::unique_ptr<LuaEnvManager> lua;
  GameModuleMgr* modules = nullptr;
  CoroutineMgr* routines = nullptr;
  std::shared_ptr<RecordingBattleModule> battle;
  std::shared_ptr<GameModuleMap> module;
};

}  // namespace MapFrameTesting
