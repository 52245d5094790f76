/*
 * Hosts the application's scripts on one Lua interpreter and gives C++ callers a small set of
 * operations on it. A typical operation takes the call lock, reserves stack slots, pushes a
 * function and its arguments, and runs it through ProtectedCall, so that an error raised by Lua is
 * caught there. Results leave the Lua stack as LuaRef handles or copied strings, which keeps the
 * stack level between operations. The constructor relies on the package library and `require`
 * being open already, because it replaces the searchers and keeps a reference to that `require`.
 */
#include "platform/lua/app_lua_state.h"

#include <string>
#include <utility>

#include <lua.hpp>

#include "platform/engine/engine_log.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_state_internal.h"

namespace Platform::Lua {

namespace {

// print goes to the engine log: standard output belongs to the program.
int AppPrint(lua_State* L) {
  return NativeGuard(L, [L]() -> int {
    Engine::EngineLog::Info(PrintLine(L));
    return 0;
  });
}

int AppNewTable(lua_State* L) {
  lua_newtable(L);
  return 1;
}

// Only lookups of absent keys reach the globals: a script that assigns `x` here hides the global
// `x` for this table and leaves the global itself unchanged.
int AppNewEnvironmentTable(lua_State* L) {
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);  // the table keeps the metatable alive
  return 1;
}

// Arguments: table, key, value.
int AppRawSet(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // lua_rawset takes the key and value from the top two slots, so the stack is cut or padded with
  // nil to exactly three.
  lua_settop(L, 3);
  lua_rawset(L, 1);
  return 0;
}

// Argument: the name.
int AppGetGlobal(lua_State* L) {
  // The registry slot gives the real global table. The lookup after it is not raw, so a metatable
  // on the globals is honoured and may run script code; hence the protected call in GetGlobal.
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushvalue(L, 1);
  lua_gettable(L, -2);
  return 1;
}

// luaL_tolstring may call a script's __tostring, which can raise an error, so ToText runs this
// under ProtectedCall.
int AppToText(lua_State* L) {
  luaL_tolstring(L, 1, nullptr);
  return 1;
}

// Lua does not grow its stack on a push, so callers reserve their slots before pushing anything.
void AppCheckStack(lua_State* L, int slots) {
  if (!lua_checkstack(L, slots)) throw LuaError("script stack overflow");
}

// Loads `text` as a chunk named "@" + chunkName; throws on a syntax error.
void AppLoadChunk(lua_State* L, std::string_view text, const std::string& chunkName) {
  const std::string name = "@" + chunkName;
  // Mode "t" accepts source text only; a precompiled chunk is refused as a load error. The message
  // is copied before the pop, since Lua may free the string afterwards.
  if (luaL_loadbufferx(L, text.data(), text.size(), name.c_str(), "t") != LUA_OK) {
    std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "cannot load script";
    lua_pop(L, 1);
    throw LuaError(std::move(message));
  }
}

}  // namespace

int OpenApplicationLibraries(lua_State* L) {
  static constexpr luaL_Reg kLibraries[] = {
      {LUA_GNAME, luaopen_base},          {LUA_LOADLIBNAME, luaopen_package},
      {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
      {LUA_STRLIBNAME, luaopen_string},   {LUA_MATHLIBNAME, luaopen_math},
      {LUA_UTF8LIBNAME, luaopen_utf8}};
  for (const luaL_Reg& library : kLibraries) {
    // The last argument sets the library as a global too; luaL_requiref also leaves the module on
    // the stack, which the pop removes.
    luaL_requiref(L, library.name, library.func, 1);
    lua_pop(L, 1);
  }
  // Scripts come from the client's resources only: no files.
  for (const char* name : {"loadfile", "dofile"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  // This must follow the loop above, because luaopen_base installs its own `print`.
  lua_pushcfunction(L, AppPrint);
  lua_setglobal(L, "print");
  lua_getglobal(L, LUA_LOADLIBNAME);
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "path");
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "cpath");
  // loadlib loads native libraries and searchpath probes the file system, so both are taken out of
  // the package table.
  for (const char* name : {"loadlib", "searchpath"}) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
  InstallObjectBinding(L);
  return 0;
}

AppLuaState::AppLuaState(ModuleSource source)
    : mSource(std::move(source)), mState(LuaStateKind::Application) {
  const auto guard = Lock();
  lua_State* L = mState.Raw();
  // The searcher keeps `this` as a bare pointer, so the object must stay at its address; the
  // deleted copy operations ensure that.
  lua_pushcfunction(L, InstallSearcher);
  lua_pushlightuserdata(L, this);
  ProtectedCall(L, 1, 1, "installing the module searcher");
  mRequireRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

AppLuaState::~AppLuaState() {
  Close();
}

void AppLuaState::Close() noexcept {
  mState.Close();
}

// `require` reads package.searchers at each lookup, so replacing the table takes effect at once.
// The standard searchers go with the old table, package.preload's included.
int AppLuaState::InstallSearcher(lua_State* L) {
  lua_getglobal(L, LUA_LOADLIBNAME);  // 2
  lua_createtable(L, 1, 0);
  lua_pushvalue(L, 1);
  lua_pushcclosure(L, SearchModule, 1);
  lua_rawseti(L, -2, 1);
  lua_setfield(L, 2, "searchers");
  lua_getglobal(L, "require");
  return 1;
}

// Follows Lua's searcher protocol: a string explains why nothing was found and ends up in the
// error of `require`, while a loader function plus one extra value means success. The source is
// called inside NativeGuard, as it may throw.
int AppLuaState::SearchModule(lua_State* L) {
  auto* self = static_cast<AppLuaState*>(lua_touserdata(L, lua_upvalueindex(1)));
  const std::string name = luaL_checkstring(L, 1);
  std::optional<std::string> text;
  NativeGuard(L, [&]() -> int {
    if (self->mSource) text = self->mSource(name);
    return 0;
  });
  if (!text) {
    lua_pushfstring(L, "no script for module '%s'", name.c_str());
    return 1;
  }
  const std::string chunkName = "@" + name + ".lua";
  if (luaL_loadbufferx(L, text->data(), text->size(), chunkName.c_str(), "t") != LUA_OK)
    return luaL_error(L, "error loading module '%s':\n\t%s", name.c_str(), lua_tostring(L, -1));
  lua_pushvalue(L, 1);  // the loader's second argument
  return 2;
}

LuaRef AppLuaState::Globals() {
  const auto guard = Lock();
  lua_State* L = mState.Raw();
  AppCheckStack(L, 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  return LuaRef::Pop(mState.Core());
}

LuaRef AppLuaState::NewTable() {
  const auto guard = Lock();
  lua_State* L = mState.Raw();
  AppCheckStack(L, 2);
  lua_pushcfunction(L, AppNewTable);
  ProtectedCall(L, 0, 1, "making a table");
  return LuaRef::Pop(mState.Core());
}

LuaRef AppLuaState::NewEnvironmentTable() {
  const auto guard = Lock();
  lua_State* L = mState.Raw();
  AppCheckStack(L, 2);
  lua_pushcfunction(L, AppNewEnvironmentTable);
  ProtectedCall(L, 0, 1, "making an environment table");
  return LuaRef::Pop(mState.Core());
}

// The function goes below its arguments, as a Lua call requires. If the reference or the pusher
// throws, the stack returns to `base`, so no half-built call is left behind.
void AppLuaState::SetField(const LuaRef& table, std::string_view key, const Pusher& push) {
  const auto guard = Lock();
  lua_State* L = mState.Raw();
  AppCheckStack(L, 6);
  const int base = lua_gettop(L);
  lua_pushcfunction(L, AppRawSet);
  try {
    table.Push();
    lua_pushlstring(L, key.data(), key.size());
    push(L);
  } catch (...) {
    lua_settop(L, base);
    throw;
  }
  // With base 2, the function, table, key and value fill slots 3 to 6. Surplus values are cut off;
  // a pusher that pushed nothing yields nil, which clears the field.
  lua_settop(L, base + 4);  // a pusher pushes exactly one value
  ProtectedCall(L, 3, 0, "setting a table field");
}

void AppLuaState::SetField(const LuaRef& table, std::string_view key, std::string_view text) {
  // Capturing the view is enough, because the pusher runs before this call returns.
  SetField(table, key, [text](lua_State* L) { lua_pushlstring(L, text.data(), text.size()); });
}

LuaRef AppLuaState::GetGlobal(std::string_view name) {
  const auto guard = Lock();
  lua_State* L = mState.Raw();
  AppCheckStack(L, 3);
  lua_pushcfunction(L, AppGetGlobal);
  lua_pushlstring(L, name.data(), name.size());
  ProtectedCall(L, 1, 1, "reading a global");
  return LuaRef::Pop(mState.Core());
}

std::string AppLuaState::TypeName(const LuaRef& value) {
  const auto guard = Lock();
  lua_State* L = value.Push();
  std::string name = luaL_typename(L, -1);
  lua_pop(L, 1);
  return name;
}

std::string AppLuaState::ToText(const LuaRef& value) {
  const auto guard = Lock();
  lua_State* L = mState.Raw();
  AppCheckStack(L, 3);
  lua_pushcfunction(L, AppToText);
  try {
    value.Push();
  } catch (...) {
    lua_pop(L, 1);
    throw;
  }
  ProtectedCall(L, 1, 1, "tostring");
  size_t size = 0;
  const char* text = lua_tolstring(L, -1, &size);
  // Copied with its length, so embedded zero bytes survive, and before the pop, while the stack
  // still keeps the string alive.
  std::string out(text, size);
  lua_pop(L, 1);
  return out;
}

void AppLuaState::RunChunk(std::string_view text, const std::string& chunkName, const LuaRef& env) {
  mState.RunChunk(text, chunkName, env);
}

std::vector<LuaRef> AppLuaState::DoString(std::string_view text, const std::string& chunkName) {
  const auto guard = Lock();
  lua_State* L = mState.Raw();
  AppCheckStack(L, 3);
  // Taken before the chunk is pushed: the call consumes the chunk, so whatever lies above `base`
  // afterwards is its results.
  const int base = lua_gettop(L);
  AppLoadChunk(L, text, chunkName);
  ProtectedCall(L, 0, LUA_MULTRET, chunkName);
  return PopResults(L, base);
}

void AppLuaState::Require(std::string_view module) {
  const auto guard = Lock();
  lua_State* L = mState.Raw();
  AppCheckStack(L, 3);
  lua_rawgeti(L, LUA_REGISTRYINDEX, mRequireRef);
  lua_pushlstring(L, module.data(), module.size());
  ProtectedCall(L, 1, 0, "require");
}

std::vector<LuaRef> AppLuaState::Call(const LuaRef& function) {
  const auto guard = Lock();
  lua_State* L = mState.Raw();
  AppCheckStack(L, 2);
  const int base = lua_gettop(L);
  function.Push();
  ProtectedCall(L, 0, LUA_MULTRET, "a script function");
  return PopResults(L, base);
}

void AppLuaState::Tick() {
  const auto guard = Lock();
  lua_gc(mState.Raw(), LUA_GCSTEP, 0);
  ++mTicks;
}

// With base 2 and top 5, slots 3, 4 and 5 become three references in that order, nils included.
// Each value is duplicated on top and the duplicate popped, so the indexes stay valid and one
// spare slot suffices.
std::vector<LuaRef> AppLuaState::PopResults(lua_State* L, int base) {
  std::vector<LuaRef> results;
  const int top = lua_gettop(L);
  results.reserve(static_cast<size_t>(top - base));
  try {
    AppCheckStack(L, 1);
    for (int i = base + 1; i <= top; ++i) {
      lua_pushvalue(L, i);
      results.push_back(LuaRef::Pop(mState.Core()));
    }
  } catch (...) {
    lua_settop(L, base);
    throw;
  }
  lua_settop(L, base);
  return results;
}

}  // namespace Platform::Lua
