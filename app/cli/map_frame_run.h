#pragma once

// What the map commands share to run the map frame headless on the demo
// scene maps over the bundled resources: the class-wide state a run sets
// (put back however it ends), the script state, the frame step with the
// pinned wall clock, and the boot that adds the map module and waits for
// both maps to load.
//
// Threading: main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/start/demo_scene_maps.h"
#include "frame/lua_env_manager.h"

class GameModuleMap;

namespace Platform::Engine {
class ComponentRegistry;
class LogCapture;
class Runtime;
}  // namespace Platform::Engine

namespace tolvane {

inline constexpr float kMapFrameStep = 1.0f / 32;
inline constexpr int64_t kMapFrameStepsPerSecond = 32;
// Frames the loads, and then the enters, may take.
inline constexpr int32_t kMapFrameBootFrames = 200;

// The pinned clock, the frame's template and ports; on leaving also the
// module creators, the hooks and the map module.
class MapFrameInstall {
 public:
  MapFrameInstall();
  ~MapFrameInstall();
  MapFrameInstall(const MapFrameInstall&) = delete;
  MapFrameInstall& operator=(const MapFrameInstall&) = delete;
};

// The scripts of `folder` for LuaScript, for the run.
class MapFrameLua {
 public:
  explicit MapFrameLua(const std::filesystem::path& folder);
  ~MapFrameLua();
  MapFrameLua(const MapFrameLua&) = delete;
  MapFrameLua& operator=(const MapFrameLua&) = delete;

  LuaEnvManager& Lua() noexcept { return mLua; }

 private:
  LuaEnvManager mLua;
};

// One frame; the wall clock first moves to the whole milliseconds of the
// frames stepped by its end.
void MapFrameStep(Platform::Engine::Runtime& runtime);

// Steps until `done` (at most kMapFrameBootFrames); throws naming `what`.
void MapFrameStepUntil(Platform::Engine::Runtime& runtime, const std::function<bool()>& done,
                       const char* what);

// Counts the error and exception entries of `log` into `errors`, the
// first one's text into `firstError`.
void CountMapFrameErrors(const Platform::Engine::LogCapture& log, int32_t& errors,
                         std::string& firstError);

struct MapFrameBoot {
  std::shared_ptr<DemoSceneMapFactory> maps;
  std::shared_ptr<GameModuleMap> module;
};

// Registers the frame's components (then `moreComponents`'s, when set:
// the frame makes the parts its slots name when it is made), makes the
// application root (the
// resource, routine and event hosts and the module manager with the
// start's battle stand-in), runs the root's map start-up, adds the map
// module over the demo scene maps (writing "map module added" to
// `notice` first) and steps until both maps have loaded. Throws when the
// module is not made or the maps do not load.
MapFrameBoot BootMapFrame(
    Platform::Engine::Runtime& runtime, DemoMapNotice notice,
    const std::function<void(Platform::Engine::ComponentRegistry&)>& moreComponents = {});

}  // namespace tolvane
