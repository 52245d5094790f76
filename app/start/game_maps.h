#pragma once

// GameMapsInstall: the map subsystems as the program composes them, for
// one run: the map frame's template built in code and its ports, the map
// view's slots, the map module's creator over the game's scene maps
// (GameSceneMapFactory: the older home scene with its view, the visited
// home, the personal stage with its view), the home's script glue and
// tutorial ports, and the home views' loaders. The application root's
// start runs the map frame's start-up through the installed map port; the
// module manager makes the map module when the boot adds it.
//
// The destructor takes it all away again, forgets the hooks the run's
// scripts left in the map module and drops the maps the run loaded, so
// the next run loads its own.
//
// Threading: main thread; one run at a time per process.

#include <memory>

#include "app/start/game_scene_maps.h"

class IMapPort;

namespace tolvane {

// The home view's map script, under the resources' LuaScripts/.
inline constexpr const char* kHomeMapScript = "Map/PlayerHome/PlayerHomeMap";

class GameMapsInstall {
 public:
  // `notice` hears the scene maps' loads, entries and leaves. `mapPort`,
  // when given, is installed as the frame's map port instead of the map
  // frame's own (a port that adds notes around the frame's).
  explicit GameMapsInstall(GameMapNotice notice, std::shared_ptr<IMapPort> mapPort = nullptr);
  ~GameMapsInstall();
  GameMapsInstall(const GameMapsInstall&) = delete;
  GameMapsInstall& operator=(const GameMapsInstall&) = delete;

  // The factory the map module loads its scene maps through.
  const std::shared_ptr<GameSceneMapFactory>& Maps() const noexcept { return mMaps; }

 private:
  std::shared_ptr<GameSceneMapFactory> mMaps;
};

}  // namespace tolvane
