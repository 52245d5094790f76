// The map frame from a real script state: the module's operations and
// class-wide hooks, the frame's values, camera switch and frame hook, and a
// script task on the driver's 33 ms list.

#include <gtest/gtest.h>

#include <string>

#include "frame/game_app.h"
#include "frame/lua_env_manager.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_frame_lua_types.h"
#include "map/frame/map_main.h"
#include "map/testing/map_frame_world.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using MapFrameTesting::MapFrameWorld;

class MapFrameLuaTypesTest : public ::testing::Test {
 protected:
  // The first three calls fill the registry, and only RegisterAll is given the Lua state, so a
  // type added after it would miss that pass.
  void SetUp() override {
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterMapFrameLuaTypes(registry);
    registry.RegisterAll(world.Lua().LuaEnv().State());
    world.CreateModule();
  }
  // InGame is static and the test turns it on; left set, it would carry over into later tests.
  void TearDown() override { GameApp::InGame = false; }

  // Takes the first returned value, so a script has to return something even when only its side
  // effect matters.
  std::string Eval(const std::string& script) {
    return world.Lua().LuaEnv().ToText(world.Lua().DoString(script).at(0));
  }

  // Declared before world and therefore destroyed after it, so the registry outlives the Lua state
  // it was applied to.
  Platform::Lua::LuaTypeRegistry registry;
  MapFrameWorld world;
};

TEST_F(MapFrameLuaTypesTest, ScriptsDriveTheModuleTheFrameAndTheDriver) {
  // seen, updates and ticks are globals on purpose: a later Eval reads the last two. The sixth
  // value, a single "true", shows that the one camera assignment called the hook once.
  EXPECT_EQ(Eval(R"(
    local Module = Game.GameMap.GameModuleMap
    local M = Game.GameMap.MapMain
    local frame = M.Instance
    seen = {}
    Module.MapCameraEnabledHandler = function(on) seen[#seen + 1] = tostring(on) end
    frame.MapCameraEnabled = true
    frame.LuaMapMainUpdate = function() updates = (updates or 0) + 1 end
    local module = M.MapModule
    module:ShowStageMap()
    ticks = 0
    local task = Game.GameMap.CustomFrameUpdateTask.Create(function(ms) ticks = ticks + ms end)
    Game.GameMap.MapCtrl.Instance.UpdateTask33:AppendTask(task)
    M.ViewScale = 2
    local animations = Game.GameMap.MapCtrl.Instance.AllMapSkelanComp
    return table.concat({tostring(animations.isSetState), animations.GroupCount,tostring(module.ForeGroundMapIsStageMap), module.HomeMapLoadProgress,
                         tostring(frame.MapCameraEnabled), table.concat(seen, ","), M.Layer,
                         #M.ViewSize, M.ViewScaleLayer(1, 1)}, " ")
  )"),
            "true 0 true 5 true true 9 4 0");
  EXPECT_EQ(MapMain::ViewScale, 2.0f);
  EXPECT_TRUE(GameModuleMap::MapCameraEnabledHandler);
  GameApp::InGame = true;
  world.Step(4);
  // The frame hook ran in each of the four steps, while 66 is two runs of the task at 33 ms.
  EXPECT_EQ(Eval("return updates .. ' ' .. ticks"), "4 66");
  // Assigning nil empties the C++ handler. It is class-wide, so one left set would still hold a
  // function of this Lua state after the test.
  EXPECT_EQ(Eval("Game.GameMap.GameModuleMap.MapCameraEnabledHandler = nil return 'ok'"), "ok");
  EXPECT_FALSE(GameModuleMap::MapCameraEnabledHandler);
}

}  // namespace
