#pragma once

// HomeFixtures: homes for the home model's tests and benchmarks.
//
// MakeHome24 loads the 24 x 24 "Homeland" fixture (testdata/home/res): a
// sea ring (blocked), a beach ring, land with two rocks, locked areas 1-4
// and fishing points with their shores. MakeAsciiHome builds a home over an
// ASCII grid, one character a map cell:
//   '.' land            '#' blocked land      '~' sea (blocked)
//   'b' beach           'F' fishing point (sea, blocked)
//   's' shore (beach, a fisherman's stand)    '1'..'9' land of that area
// Both run InitMap and InitMapComp, and record every map event the home
// sends (delivered at once or at the late step).
//
// HomeTestWorld is an engine with the keyed-routine manager and the
// main-thread dispatcher (Loom), for routines and route hand-backs; it
// puts the grid's statics and Loom back when it goes.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "home/player_home.h"
#include "map/base_map_event.h"
#include "platform/engine/runtime.h"

class CoroutineMgr;
class HomeWorkerUnit;
class MapBasicData;

namespace HomeTesting {

using Rows = std::vector<std::string>;

// A home whose sent events are kept in order.
class RecordingHome : public PlayerHome {
 public:
  RecordingHome();
  // Takes the random state of another map.
  void CopyRandom(const BaseMap& like) noexcept {
    RandomSeed = like.GetRandomSeed();
    RandomStep = like.GetRandomStep();
  }
  std::vector<std::shared_ptr<BaseMapEvent>> events;
  // The kept events of type E.
  template <class E>
  std::vector<std::shared_ptr<E>> EventsOf() const {
    std::vector<std::shared_ptr<E>> found;
    for (const auto& e : events)
      if (auto typed = std::dynamic_pointer_cast<E>(e)) found.push_back(std::move(typed));
    return found;
  }
};

std::shared_ptr<MapBasicData> LoadHome24Data();
std::unique_ptr<RecordingHome> MakeHome24();
std::shared_ptr<MapBasicData> MakeAsciiData(const Rows& rows);
std::unique_ptr<RecordingHome> MakeAsciiHome(const Rows& rows);

// Puts a worker on a logic cell (or on a map cell's middle one) and lists it.
std::shared_ptr<HomeWorkerUnit> PlaceWorkerOnLogic(PlayerHome& home, int64_t id, int32_t logicGrid);
std::shared_ptr<HomeWorkerUnit> PlaceWorkerOnMap(PlayerHome& home, int64_t id, int32_t mapGrid);

// A second home with the same random state, to tell which draws a search
// made: Next(n) gives the RandomRange(0, n) the original draws next.
class DrawTwin {
 public:
  explicit DrawTwin(const BaseMap& like);
  int32_t Next(int32_t count);

 private:
  RecordingHome mTwin;
};

class HomeTestWorld {
 public:
  static constexpr float kFrame = 1.0f / 32.0f;
  HomeTestWorld();
  ~HomeTestWorld();
  HomeTestWorld(const HomeTestWorld&) = delete;
  HomeTestWorld& operator=(const HomeTestWorld&) = delete;

  void Step(int32_t frames = 1);
  CoroutineMgr& Routines() const { return *routines; }

 private:
  // An engine that goes disables its application root (made on demand by
  // the skeleton loader), which marks the application as quitting for the
  // process; the next world is a fresh application. Declared before the
  // engine, so it clears the mark after the engine has gone.
  struct QuitMarkReset {
    ~QuitMarkReset();
  } quitMarkReset;

 public:
  Platform::Engine::Runtime engine;

 private:
  CoroutineMgr* routines = nullptr;
};

}  // namespace HomeTesting
