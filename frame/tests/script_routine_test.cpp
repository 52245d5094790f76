// A native routine handed to a script: the script starts it on the keyed
// routines, reads when it has run out, and cannot start it twice; a
// routine stopped by its key never reads as done.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "frame/frame_lua_types.h"
#include "frame/script_routine.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Fixture shared by both tests: one runtime with a CoroutineMgr component and one script state
// with the frame types registered.
struct SrWorld {
  SrWorld() {
    CoroutineMgr::RegisterType(runtime.Registry());
    runtime.CreateObject("Routines")->AddComponent<CoroutineMgr>();
    RegisterFrameLuaTypes(registry);
    registry.RegisterAll(lua.State());
  }
  // A routine of `steps` frames that counts them into `ran`.
  std::shared_ptr<ScriptRoutine> Routine(int steps) {
    // The lambda captures nothing and takes its values as parameters, because a coroutine keeps
    // its parameters but not the lambda object, which is gone once this call returns.
    return std::make_shared<ScriptRoutine>([](int n, int* ran) -> Platform::Engine::Routine {
      for (int i = 0; i < n; ++i) {
        ++*ran;
        co_await Platform::Engine::NextFrame{};
      }
    }(steps, &ran));
  }
  void Give(const char* name, const std::shared_ptr<ScriptRoutine>& routine) {
    // The pushing lambda holds its own shared_ptr, so the test need not keep the routine itself.
    lua.SetField(lua.Globals(), name, [routine](lua_State* L) { Platform::Lua::Push(L, routine); });
  }
  std::string Eval(const std::string& expression) {
    return lua.ToText(lua.DoString("return " + expression, "sr").at(0));
  }

  // Members are destroyed in reverse order, so the script state goes before the registry and the
  // runtime.
  Platform::Engine::Runtime runtime;
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  int ran = 0;
};

TEST(ScriptRoutineTest, AScriptStartsTheRoutineOnceAndReadsWhenItRanOut) {
  SrWorld w;
  w.Give("r", w.Routine(3));
  EXPECT_EQ(w.Eval("tostring(r.Taken) .. ' ' .. tostring(r.Done)"), "false false");
  w.lua.DoString("Game.App.CoroutineMgr.Instance:StarCor('view', r)", "sr");
  // The first step runs inside the start.
  EXPECT_EQ(w.ran, 1);
  EXPECT_EQ(w.Eval("tostring(r.Taken) .. ' ' .. tostring(r.Done) .. ' ' .. "
                   "tostring(Game.App.CoroutineMgr.Instance:HasKey('view'))"),
            "true false true");
  // The start made ran 1; steps one and two make it 2 and 3, step three runs past the loop, and
  // the fourth is spare.
  for (int i = 0; i < 4; ++i) w.runtime.Step(1.0f / 32);
  EXPECT_EQ(w.ran, 3);
  EXPECT_EQ(w.Eval("tostring(r.Done)"), "true");
  // A routine already taken is refused with a script error even after it has run out, and so is
  // nil.
  EXPECT_THROW(w.lua.DoString("Game.App.CoroutineMgr.Instance:StarCor('again', r)", "sr"), Platform::Lua::LuaError);
  EXPECT_THROW(w.lua.DoString("Game.App.CoroutineMgr.Instance:StarCor('none', nil)", "sr"), Platform::Lua::LuaError);
}

TEST(ScriptRoutineTest, ARoutineStoppedByItsKeyNeverReadsAsDone) {
  SrWorld w;
  w.Give("r", w.Routine(10));
  w.lua.DoString("Game.App.CoroutineMgr.Instance:StarCor('view', r, true)", "sr");
  w.runtime.Step(1.0f / 32);
  w.lua.DoString("Game.App.CoroutineMgr.Instance:StopKeyCor('view')", "sr");
  // Of 10 counts, 2 are used by the start and one step; 12 more steps would finish the routine if
  // it still ran.
  for (int i = 0; i < 12; ++i) w.runtime.Step(1.0f / 32);
  EXPECT_EQ(w.ran, 2);
  EXPECT_EQ(w.Eval("tostring(r.Done) .. ' ' .. tostring(Game.App.CoroutineMgr.Instance:HasKey('view'))"),
            "false false");
}

}  // namespace
