#pragma once

// What scripts reach of the battle flow: the battle host (its hooks, the
// starts, replays and the ways out, through BattleMain.Instance), one
// battle's control (its hooks, speed, result and queries) and its play.
//
// A control travels to scripts as a reference that checks, at every use,
// that the control still exists: a script that keeps a finished battle
// gets an error instead of reaching freed memory. The host reference
// resolves to the current host at every call, so it has no lifetime of
// its own.

#include <memory>

#include "platform/lua/lua_marshal.h"

class BattleControl;

namespace Platform::Lua {
class LuaTypeRegistry;
}

// A script's hold on a control.
class BattleControlScriptRef {
 public:
  explicit BattleControlScriptRef(BattleControl& control);
  // REQUIRES the control to exist; throws InvalidOperationException once
  // it is gone.
  BattleControl& Get() const;
  bool IsAlive() const noexcept { return !mLife.expired(); }

 private:
  BattleControl* mControl;
  std::weak_ptr<const void> mLife;
};

namespace Platform::Lua {

// A control by pointer: nil <-> null, otherwise a checked reference.
template <>
struct Marshal<BattleControl*> {
  static void Push(lua_State* L, BattleControl* value);
  static BattleControl* Read(lua_State* L, int idx, const ArgContext& ctx);
  static int Match(lua_State* L, int idx);
};

}  // namespace Platform::Lua

void RegisterBattleFlowLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
