#include "app/cli/lua_forward_watch.h"

#include <lua.hpp>

#include <cstring>
#include <stdexcept>
#include <utility>

#include "frame/lua_script.h"

namespace tolvane {
namespace {

LuaForwardWatch* gLuaForwardWatch = nullptr;

// A value as the report shows it: strings quoted, numbers as tostring has
// them, a position table as {x=,y=,z=}, anything else by its type (never
// an address, so runs compare).
std::string LuaWatchValueText(lua_State* L, int index) {
  index = lua_absindex(L, index);
  switch (lua_type(L, index)) {
    case LUA_TNIL:
      return "nil";
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TNUMBER:
    case LUA_TSTRING: {
      const bool quoted = lua_type(L, index) == LUA_TSTRING;
      lua_pushvalue(L, index);  // tolstring turns a number in place
      size_t size = 0;
      const char* text = lua_tolstring(L, -1, &size);
      std::string out(text, size);
      lua_pop(L, 1);
      return quoted ? "\"" + out + "\"" : out;
    }
    case LUA_TTABLE: {
      std::string out = "{";
      for (const char* axis : {"x", "y", "z"}) {
        lua_pushstring(L, axis);
        if (lua_rawget(L, index) != LUA_TNUMBER) {
          lua_pop(L, 1);
          return "table";
        }
        out += std::string(out.size() > 1 ? "," : "") + axis + "=" + LuaWatchValueText(L, -1);
        lua_pop(L, 1);
      }
      return out + "}";
    }
    default:
      return lua_typename(L, lua_type(L, index));
  }
}

}  // namespace

LuaForwardWatch::LuaForwardWatch(std::shared_ptr<Platform::Lua::LuaCore> core, std::string chunkSource,
                                 Report report)
    : mCore(std::move(core)), mChunkSource(std::move(chunkSource)), mReport(std::move(report)) {
  if (gLuaForwardWatch != nullptr) throw std::logic_error("a Lua forward watch is set already");
  if (mCore == nullptr || mCore->L == nullptr) throw std::logic_error("the Lua state is closed");
  gLuaForwardWatch = this;
  lua_sethook(mCore->L, Hook, LUA_MASKCALL | LUA_MASKRET, 0);
}

LuaForwardWatch::~LuaForwardWatch() {
  if (mCore->L != nullptr) lua_sethook(mCore->L, nullptr, 0, 0);
  gLuaForwardWatch = nullptr;
}

void LuaForwardWatch::Hook(lua_State* L, lua_Debug* ar) {
  LuaForwardWatch* watch = gLuaForwardWatch;
  if (watch == nullptr) return;
  if (ar->event == LUA_HOOKCALL) {
    watch->OnCall(L, ar);
  } else if (ar->event == LUA_HOOKRET) {
    watch->OnReturn(L, ar);
  }
}

// The component binds its functions right after its chunk returns, before
// any other script code runs, so what the chunk's environment holds now is
// what is bound.
void LuaForwardWatch::OnReturn(lua_State* L, lua_Debug* ar) {
  if (mArmed || lua_getinfo(L, "S", ar) == 0 || std::strcmp(ar->what, "main") != 0 ||
      mChunkSource != ar->source)
    return;
  lua_getinfo(L, "f", ar);
  const char* upvalue = lua_getupvalue(L, -1, 1);  // a chunk's one upvalue is _ENV
  if (upvalue == nullptr || lua_type(L, -1) != LUA_TTABLE) {
    lua_pop(L, upvalue == nullptr ? 1 : 2);
    return;
  }
  for (int32_t i = 0; i < kLuaEventCount; ++i) {
    const char* name = LuaEventName(static_cast<LuaEventEnum>(i));
    if (lua_getfield(L, -1, name) == LUA_TFUNCTION) {
      const void* function = lua_topointer(L, -1);
      Bound* bound = nullptr;
      for (Bound& b : mBound)
        if (b.function == function) bound = &b;
      if (bound != nullptr) {
        bound->events += std::string("/") + name;
      } else {
        mBound.push_back({function, name});
      }
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 2);
  mArmed = true;
}

void LuaForwardWatch::OnCall(lua_State* L, lua_Debug* ar) {
  if (!mArmed || mBound.empty() || lua_getinfo(L, "Su", ar) == 0 || std::strcmp(ar->what, "Lua") != 0) return;
  lua_Debug caller;
  if (lua_getstack(L, 1, &caller) != 0 && lua_getinfo(L, "S", &caller) != 0 && std::strcmp(caller.what, "C") != 0)
    return;  // script code calling its own function
  lua_getinfo(L, "f", ar);
  const void* function = lua_topointer(L, -1);
  lua_pop(L, 1);
  const Bound* bound = nullptr;
  for (const Bound& b : mBound)
    if (b.function == function) bound = &b;
  if (bound == nullptr) return;

  std::vector<std::string> args;
  size_t shown = 0;  // up to the last argument that is not nil
  const auto take = [&](int n) {
    if (lua_getlocal(L, ar, n) == nullptr) return false;
    args.push_back(LuaWatchValueText(L, -1));
    if (!lua_isnil(L, -1)) shown = args.size();
    lua_pop(L, 1);
    return true;
  };
  for (int n = 1; n <= ar->nparams; ++n) take(n);
  if (ar->isvararg)
    for (int n = -1; take(n); --n) {
    }
  args.resize(shown);
  mReport(bound->events, args);
}

}  // namespace tolvane
