#pragma once

// What the map commands share to run the map frame headless on the game's
// scene maps (app/start/game_maps.h) over the bundled resources: the
// class-wide state a run sets (put back however it ends), the script
// state, the frame step with the pinned wall clock, and the boot that adds
// the map module and waits for both maps to load.
//
// Threading: main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/start/game_maps.h"
#include "base/lang/object.h"
#include "frame/lua_env_manager.h"

struct ConstantConfig;
class GameModuleMap;
class ISceneMapFactory;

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
// The frame the boot ends on, whenever the loads finish before it.
inline constexpr int64_t kMapFrameBootEnd = 32;

// The pinned clock and the map subsystems (GameMapsInstall, whose scene
// maps tell `notice`); on leaving also the data layer's time hook and the
// Constant table the run loaded.
class MapFrameInstall {
 public:
  explicit MapFrameInstall(GameMapNotice notice = {});
  ~MapFrameInstall();
  MapFrameInstall(const MapFrameInstall&) = delete;
  MapFrameInstall& operator=(const MapFrameInstall&) = delete;

  const std::shared_ptr<GameSceneMapFactory>& Maps() const noexcept { return mMaps.Maps(); }

 private:
  // The clock the run reads from its start, pinned before the maps come.
  struct Pin {
    Pin();
  };
  Pin mPin;
  CommonLang::Ref<ConstantConfig> mConstant;  // the process's before the run's
  GameMapsInstall mMaps;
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
  std::shared_ptr<GameModuleMap> module;
};

// Registers the frame's components and the map views' (then
// `moreComponents`'s, when set: the frame makes the parts its slots name
// when it is made), makes the application root (the resource, routine and
// event hosts and the module manager), runs the root's map start-up, adds
// the battle module (with no battle data to load) and the map module over
// `maps` (the install's scene maps, or a factory around them) and steps
// until both maps have loaded (the Constant table read first, as the
// game's first load reads it), tells the modules the config is in and
// steps on to frame kMapFrameBootEnd. Throws when the module is
// not made or the maps or the table do not load.
MapFrameBoot BootMapFrame(
    Platform::Engine::Runtime& runtime, std::shared_ptr<ISceneMapFactory> maps,
    const std::function<void(Platform::Engine::ComponentRegistry&)>& moreComponents = {});

}  // namespace tolvane
