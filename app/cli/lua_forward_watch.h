#pragma once

// LuaForwardWatch: sees which event functions of one scripted component
// the native side calls, from outside the component. It hooks the state's
// calls and returns: when the component's script chunk (named by
// `chunkSource`, "@" + owner type + ":" + path + ".lua") returns, it takes
// the functions the component binds at that moment (the event names looked
// up in the chunk's environment, the globals behind it); from then on every
// call of one of them that native code makes (directly, or through a
// binding the script called) is reported with its arguments, trailing
// nils left out. Calls a script makes itself are not forwards and are not
// reported.
//
// One watch at a time, on the thread that runs the state (the main
// thread); the report callback runs inside the hook and must not call into
// Lua. A watch may outlive its state.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/lua/lua_state.h"

struct lua_Debug;

namespace tolvane {

class LuaForwardWatch {
 public:
  // `event` is the event's name ("Awake"; "Awake/Start" for one function
  // bound to both), `args` the argument texts.
  using Report = std::function<void(const std::string& event, const std::vector<std::string>& args)>;

  // Hooks the state of `core`. Throws std::logic_error while another
  // watch is set.
  LuaForwardWatch(std::shared_ptr<Platform::Lua::LuaCore> core, std::string chunkSource, Report report);
  // Removes the hook, unless the state is closed.
  ~LuaForwardWatch();
  LuaForwardWatch(const LuaForwardWatch&) = delete;
  LuaForwardWatch& operator=(const LuaForwardWatch&) = delete;

  // True once the component's chunk has run and its functions are known.
  bool Armed() const noexcept { return mArmed; }

 private:
  struct Bound {
    const void* function;
    std::string events;
  };
  static void Hook(lua_State* L, lua_Debug* ar);
  void OnReturn(lua_State* L, lua_Debug* ar);
  void OnCall(lua_State* L, lua_Debug* ar);

  std::shared_ptr<Platform::Lua::LuaCore> mCore;
  std::string mChunkSource;
  Report mReport;
  bool mArmed = false;
  std::vector<Bound> mBound;
};

}  // namespace tolvane
