#pragma once

// The client's application state: one Lua interpreter (LuaStateKind::
// Application, lua_state.h) on which the game's own scripts run.
//
// Scripts get Lua's base, package, coroutine, string, table, math and utf8
// libraries, without loadfile and dofile. `require` has exactly one
// searcher: it asks the state's ModuleSource for the module's text, by the
// name exactly as the script passed it, and runs that text in the global
// environment as a chunk named name + ".lua". A source that has no such
// module returns nothing, and `require` fails with Lua's "module 'x' not
// found" error. By Lua's rules a module runs once per state; later
// requires return its stored result without asking the source.
//
// Every operation holds the state's call lock for its whole length, so the
// state may be used from more than one thread. Errors of scripts come back
// as LuaError; so does any use of the state once it is closed, and any use
// of a reference taken before.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/lua_state.h"

namespace Platform::Lua {

class AppLuaState {
 public:
  // The text of a module, or nothing when there is no such module. May
  // throw; the exception becomes the `require`'s error.
  using ModuleSource = std::function<std::optional<std::string>(const std::string& name)>;
  // Pushes one value onto the stack of the state it is given.
  using Pusher = std::function<void(lua_State*)>;

  explicit AppLuaState(ModuleSource source);
  ~AppLuaState();
  AppLuaState(const AppLuaState&) = delete;
  AppLuaState& operator=(const AppLuaState&) = delete;

  LuaState& State() noexcept { return mState; }
  bool IsOpen() const noexcept { return mState.IsOpen(); }
  std::unique_lock<LuaCallLock> Lock() const { return mState.Lock(); }
  // Closes the interpreter; every reference into it fails from now on.
  void Close() noexcept;

  // The global table.
  LuaRef Globals();
  // A new empty table.
  LuaRef NewTable();
  // A new table whose missing fields read the globals: its metatable has
  // "__index" set to the global table and no "__newindex", so assignments
  // land in the table itself.
  LuaRef NewEnvironmentTable();
  // table[key] = the value `push` pushes (raw set, no metamethods).
  void SetField(const LuaRef& table, std::string_view key, const Pusher& push);
  void SetField(const LuaRef& table, std::string_view key, std::string_view text);
  // The global of that name; a reference to nil when it is unset.
  LuaRef GetGlobal(std::string_view name);
  // The value's Lua type name ("nil", "table", "function", ...).
  std::string TypeName(const LuaRef& value);
  // The value as `tostring` shows it (its __tostring included).
  std::string ToText(const LuaRef& value);

  // Compiles `text` (source only) as a chunk named "@" + chunkName whose
  // globals are `env` and runs it; results are dropped.
  void RunChunk(std::string_view text, const std::string& chunkName, const LuaRef& env);
  // Runs `text` as a chunk named "@" + chunkName in the global
  // environment and returns its results (nil ones as references to nil).
  std::vector<LuaRef> DoString(std::string_view text, const std::string& chunkName);
  // Calls the state's own `require` (the one it was made with, whatever a
  // script did to the global) with `module` as a string value; the result
  // is dropped.
  void Require(std::string_view module);
  // Calls `function` with no arguments and returns its results.
  std::vector<LuaRef> Call(const LuaRef& function);

  // The periodic tick: one incremental step of the collector.
  void Tick();
  // How many periodic ticks ran.
  int64_t TickCount() const noexcept { return mTicks; }

 private:
  // Argument 1: the state object. Makes SearchModule the only searcher
  // and returns the original require.
  static int InstallSearcher(lua_State* L);
  // Upvalue 1: the state object.
  static int SearchModule(lua_State* L);
  // Pushes the results above `base` as references, leaving the stack at
  // `base`.
  std::vector<LuaRef> PopResults(lua_State* L, int base);

  ModuleSource mSource;  // before mState: the searcher may run while it closes
  LuaState mState;
  int mRequireRef = -2;  // LUA_NOREF
  int64_t mTicks = 0;
};

}  // namespace Platform::Lua
