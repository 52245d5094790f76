#pragma once

// HomeMapMovieComp: hands the home to a script table (LuaPath, loaded
// through the script environment LuaScript::GetLuaEnvManager gives): Init
// calls its "InitComp" with the home, Reset its "Reset", and each logic
// tick its "MapUpdate" with the current time. A function the table lacks
// is skipped. Without a script environment, or when the script fails to
// load, the component logs and is invalid (a map refuses it).
//
// The home reaches the script as a handle that does not own it; a script
// must not keep it past the home's life. No map adds this component.
//
// Threading: main thread only.

#include <cstdint>
#include <string_view>

#include "map/map_component.h"
#include "platform/lua/lua_state.h"

class PlayerHome;

class HomeMapMovieComp : public MapComponent {
 public:
  using LuaRef = Platform::Lua::LuaRef;
  static constexpr std::string_view kTypeName = "HomeMapMovieComp";
  static constexpr std::string_view LuaPath = "Map/PlayerHome/Movie/HomeMapMovieComp";

  // Loads the table and takes its functions.
  explicit HomeMapMovieComp(BaseMap& map);
  ~HomeMapMovieComp() override;

  MapCompType GetMapCompType() const override { return MapCompType::HomeMapMovieComp; }
  // Calls "InitComp" with the home; the functions are loaded by then.
  void Init() override;
  // Calls "Reset" with no arguments.
  void Reset() override;
  // Calls "MapUpdate" with `currentTime`.
  void Update(int64_t currentTime, int32_t frame) override;

  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }
  const LuaRef& LuaTable() const noexcept { return luaTable; }

 private:
  void LoadScript();

  LuaRef luaTable;
  PlayerHome* playerHome = nullptr;
  LuaRef funcInitMap;
  LuaRef funcSetMap;  // nothing fills it
  LuaRef funcReset;
  LuaRef funcUpdate;
};
