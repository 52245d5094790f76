#pragma once

// DemoHome: the demo home built the way an entry from server data builds
// it, shared by the home commands. The 24 x 24 "Homeland" comes through
// the map loader from testdata/home/res; the home config rows come through
// the ConfigTools lookups that testdata/home/HomeConfig.lua installs in a
// Lua state; the server's records (gamepb messages in JSON form:
// "homeInfo" a HomeInfo, "buildingPages" a list of HomeBuildingInfoS2C,
// "workers" a HomeWorkerInfoRep) fill the home data store; the home's
// areas load and explore on the engine's frames, and BuildBuildings files
// each building record with HomeConstructionComp.
//
// While it lives its store is the process's home data
// (DataMain::playerHomeData).
//
// Members go in reverse order of their making: the home before the store,
// the config rows, the main-thread dispatcher last.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "home/player_home.h"
#include "home/player_home_data.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/home_state.pb.h"

class BaseMapEvent;
class CoroutineMgr;
class MapValueRes;

namespace tolvane {

// The server's records as the records file holds them.
struct DemoHomeRecords {
  gamepb::HomeInfo info;
  std::vector<gamepb::HomeBuildingInfoS2C> pages;
  gamepb::HomeWorkerInfoRep workers;
};

// Throws std::runtime_error with one line naming the file (and the
// member) for a records file that does not read.
DemoHomeRecords ReadDemoHomeRecords(const std::string& path);

// The home commands' "home map events: A 3, B 1" line ("none" for no event).
template <class Count>
std::string DemoHomeEventsLine(const std::map<std::string, Count>& byKind) {
  std::vector<std::string> kinds;
  for (const auto& [kind, count] : byKind) kinds.push_back(fmt::format("{} {}", kind, count));
  return fmt::format("home map events: {}", kinds.empty() ? "none" : fmt::format("{}", fmt::join(kinds, ", ")));
}

// The main-thread dispatcher is made per run (for the run's engine) and
// forgotten after its engine has gone.
class DemoLoomScope {
 public:
  DemoLoomScope();
  ~DemoLoomScope();
  DemoLoomScope(const DemoLoomScope&) = delete;
  DemoLoomScope& operator=(const DemoLoomScope&) = delete;
};

// The home config rows of the demo: testdata/home/HomeConfig.lua run in a
// Lua state of its own installs the ConfigTools lookups; they are
// forgotten before the state goes. Throws std::runtime_error when the
// script is missing.
class DemoHomeConfig {
 public:
  DemoHomeConfig();
  ~DemoHomeConfig();
  DemoHomeConfig(const DemoHomeConfig&) = delete;
  DemoHomeConfig& operator=(const DemoHomeConfig&) = delete;

 private:
  class HookScope {
   public:
    HookScope() = default;
    ~HookScope();
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;
  };

  Platform::Lua::LuaTypeRegistry mLuaTypes;
  std::unique_ptr<Platform::Lua::AppLuaState> mLua;
  HookScope mHooks;
};

class DemoHome {
 public:
  // The logic time of the demo home at entry; the records' times are near
  // it.
  static constexpr int64_t kNowMs = 1'700'000'000'000;
  static constexpr float kFrame = 1.0f / 32;

  using EventSink = std::function<void(const std::shared_ptr<BaseMapEvent>&)>;

  // Loads the config script, the map and the records, and enters the home
  // up to its explored areas; the buildings are not filed yet. `onEvent`
  // hears every home map event at delivery. Throws std::runtime_error when
  // the map or a data file is missing or malformed.
  DemoHome(const DemoHomeRecords& records, EventSink onEvent);
  ~DemoHome();
  DemoHome(const DemoHome&) = delete;
  DemoHome& operator=(const DemoHome&) = delete;

  Platform::Engine::Runtime& Engine() noexcept { return mEngine; }
  PlayerHome& Home() noexcept { return mHome; }
  PlayerHomeData& Store() noexcept { return *mStore; }
  // The worker records the records file gave.
  int32_t WorkerRecords() const noexcept { return mWorkerRecords; }

  // Files each building record in the registry; a record whose cell is off
  // the map or whose rows are missing is skipped and listed in the answer
  // ({uid, pos, why}).
  nlohmann::json BuildBuildings();
  // Delivers the home map events sent so far.
  void DeliverEvents();
  // Steps the engine until `done`; throws std::runtime_error(what) after
  // 600 frames.
  void StepUntil(const std::function<bool()>& done, const char* what);

 private:
  // The store is the process's home data while the demo lives (workers
  // register their mood listeners there), the one before put back.
  class StoreScope {
   public:
    explicit StoreScope(std::shared_ptr<PlayerHomeData> store);
    ~StoreScope();
    StoreScope(const StoreScope&) = delete;
    StoreScope& operator=(const StoreScope&) = delete;

   private:
    std::shared_ptr<PlayerHomeData> mSaved;
  };

  DemoLoomScope mLoom;
  Platform::Engine::Runtime mEngine;
  CoroutineMgr* mRoutines = nullptr;
  DemoHomeConfig mConfig;
  std::shared_ptr<MapValueRes> mRes;
  std::shared_ptr<PlayerHomeData> mStore = std::make_shared<PlayerHomeData>();
  StoreScope mStoreScope{mStore};
  int32_t mWorkerRecords = 0;
  PlayerHome mHome;
};

}  // namespace tolvane
