/*
 * Lets a Lua script drive this map component. The constructor loads the script table and caches
 * three of its functions; Init, Reset and Update then call them. A function the script lacks
 * leaves an empty reference, and its call does nothing.
 */
#include "home/home_map_movie_comp.h"

#include <exception>
#include <memory>
#include <string>

#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "home/player_home.h"
#include "platform/lua/lua_marshal.h"

namespace {

using MovieLuaRef = Platform::Lua::LuaRef;

// The table's function `name`, or an empty reference when it has none.
MovieLuaRef MovieCompFunction(const MovieLuaRef& table, std::string_view name) {
  // Held for the whole stack exchange, so the pushes and pops below stay together.
  const auto lock = table.Lock();
  lua_State* L = table.Push();
  lua_pushlstring(L, name.data(), name.size());
  lua_gettable(L, -2);
  // The stack now holds the table and the looked-up value; both are popped if the value is no
  // function. Otherwise Pop takes the function and the last lua_pop the table, so either path
  // restores the starting depth.
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    lua_pop(L, 2);
    return {};
  }
  MovieLuaRef fn = MovieLuaRef::Pop(Platform::Lua::CoreFor(L));
  lua_pop(L, 1);
  return fn;
}

// Calls `fn` with what `pushArgs` pushes; nothing for an empty reference.
template <class PushArgs>
void MovieCompCall(const MovieLuaRef& fn, std::string_view name, PushArgs&& pushArgs) {
  if (!fn.IsValid()) return;
  const auto lock = fn.Lock();
  lua_State* L = fn.Push();
  const int nargs = pushArgs(L);
  Platform::Lua::ProtectedCall(L, nargs, 0, name);
}

}  // namespace

HomeMapMovieComp::HomeMapMovieComp(BaseMap& map) : MapComponent(map), playerHome(dynamic_cast<PlayerHome*>(&map)) {
  // A map that is no PlayerHome marks the component invalid and loads no script.
  isValid = playerHome != nullptr;
  if (isValid) LoadScript();
}

HomeMapMovieComp::~HomeMapMovieComp() = default;

void HomeMapMovieComp::LoadScript() {
  LuaEnvManager* manager = LuaScript::GetLuaEnvManager();
  if (manager == nullptr || manager->IsDisposed()) {
    Fun::LogErr(std::string("HomeMapMovieComp: no script environment for ") + std::string(LuaPath));
    isValid = false;
    return;
  }
  // If loading throws, the cached functions stay empty, so later calls pass quietly.
  try {
    luaTable = manager->LoadLua(LuaPath);
    funcInitMap = MovieCompFunction(luaTable, "InitComp");
    funcReset = MovieCompFunction(luaTable, "Reset");
    funcUpdate = MovieCompFunction(luaTable, "MapUpdate");
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("HomeMapMovieComp: ") + e.what());
    isValid = false;
  }
}

void HomeMapMovieComp::Init() {
  // The home stays owned by whoever made it; the script gets a view of it.
  const std::shared_ptr<PlayerHome> home(std::shared_ptr<PlayerHome>(), playerHome);
  MovieCompCall(funcInitMap, "InitComp", [&home](lua_State* L) {
    Platform::Lua::Push(L, home);
    return 1;
  });
}

void HomeMapMovieComp::Reset() {
  MovieCompCall(funcReset, "Reset", [](lua_State*) { return 0; });
}

void HomeMapMovieComp::Update(int64_t currentTime, int32_t /*frame*/) {
  // Only the time reaches the script; the frame number is dropped.
  MovieCompCall(funcUpdate, "MapUpdate", [currentTime](lua_State* L) {
    Platform::Lua::Push(L, currentTime);
    return 1;
  });
}
