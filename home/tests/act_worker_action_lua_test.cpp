// What scripts reach of a building figure's routine, on a real Lua state:
// a script builds a set from the six action classes, fills their
// parameter fields and starts it; the native side sees the same objects.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_params_lua_types.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_unit.h"
#include "home/testing/home_fixtures.h"
#include "home/worker_action_lua_types.h"
#include "home/worker_action_set.h"
#include "home/worker_actions.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

TEST(ActLuaTest, ScriptsBuildFillAndStartASet) {
  HomeTesting::HomeTestWorld world;
  auto home = HomeTesting::MakeAsciiHome({"......", "......", "......", "......"});
  // The logic time is fixed at 1000, so the 600 ms animation the script starts ends at 1600, which
  // is the time later handed to Update.
  home->InitCurrentTimeMS(1000);
  const int32_t start = home->HomeBlockComp()->MapToMiddleLogic(7);
  auto worker = HomeTesting::PlaceWorkerOnLogic(*home, 3, start);
  std::vector<std::string> acts;
  worker->WorkerOperate()->AddListener(
      OnActHandler{[&acts](const std::string& act, const std::string&) { acts.push_back(act); }});
  // The figure starts out facing left, so the right-facing result below can come only from the
  // script's faceTo of 1.
  worker->WorkerLocation()->SetForce(MapBasicData::ForceEnum::ForceLeft);

  Platform::Lua::LuaTypeRegistry registry;
  RegisterConfigParamLuaTypes(registry);
  RegisterHomeWorkerActionLuaTypes(registry);
  // The loader callback finds nothing, so the chunk has to manage with the registered types and
  // the two globals set here.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  lua.SetField(lua.Globals(), "worker", [&](lua_State* L) {
    Platform::Lua::Marshal<std::shared_ptr<HomeWorkerUnit>>::Push(L, worker);
  });
  // Made natively, as a building's staff makes it, and filled by the script.
  const auto set = std::make_shared<WorkerActionSet>(worker);
  // Both sides hold the same set, not a copy: the configId of 12 that the script writes is read
  // back through the native pointer below.
  lua.SetField(lua.Globals(), "set", [&](lua_State* L) {
    Platform::Lua::Marshal<std::shared_ptr<WorkerActionSet>>::Push(L, set);
  });

  // The set made with New only proves the constructor; the six actions go on the native set. They
  // play in the order of the ipairs list, face at index 0 and act at 1. Start turns the figure and
  // goes straight on to the animation in the same call, so the returned length of move.routes is
  // taken before the walk has begun.
  const auto results = lua.DoString(R"(
    local M = Game.GameMap
    local own = M.WorkerActionSet.New(worker)
    assert(own.HomeWorkerUnit == worker and own.configId == 0)
    set.configId = 12
    local face = M.ActionFaceTo.New(set)
    face.faceTo = 1
    local act = M.ActionPlayAct.New(set)
    assert(act.actName == "Work" and act.playMS == 4000 and act.isLoop == false)
    act.actName = "Sweep"
    act.playMS = 600
    local move = M.ActionInBuildingMoveTo.New(set)
    local p = PositionStruct.New()
    p.Pos_X = 2
    p.Pos_Y = 1
    move.configRoutes:Add(p)
    move.moveSpeed = 150
    local idle = M.ActionIdle.New(set)
    assert(idle.idleMS == 1000)
    idle.idleMS = 0
    local talk = M.ActionTalk.New(set)
    talk.talkConfigsId:Add(901)
    talk.talkTargetNumber = 2
    talk.playTalkConfigId = 901
    local map = M.ActionMapMoveTo.New(set)
    map.moveToMapGrid = 4
    map.moveSpeed = 90
    for _, a in ipairs({face, act, move, idle, talk, map}) do a:Parse() set:AppendAction(a) end
    set:Start()
    return #move.routes
  )",
                                    "act lua test");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(lua.ToText(results[0]), "0") << "the walk waits behind the animation";
  EXPECT_EQ(set->configId, 12);
  ASSERT_EQ(set->AllActions().size(), 6u);
  EXPECT_EQ(worker->WorkerLocation()->Force(), MapBasicData::ForceEnum::ForceRight);
  EXPECT_EQ(set->PlayActionIndex(), 1);
  EXPECT_EQ(acts, (std::vector<std::string>{"Sweep"}));

  lua.DoString("set:Update(1600)", "act lua test");
  EXPECT_EQ(set->PlayActionIndex(), 2);
  const auto move = std::dynamic_pointer_cast<ActionInBuildingMoveTo>(set->AllActions()[2]);
  ASSERT_NE(move, nullptr);
  // The plan holds the start cell and then the one configured point. Pos_X 2 and Pos_Y 1 count
  // from the start cell, giving start + 2 + 1 * LogicMaxCol.
  ASSERT_EQ(move->routes->Count(), 2);
  EXPECT_EQ((*move->routes)[1], start + 2 + HomeMapBlockComp::LogicMaxCol);
  const auto talk = std::dynamic_pointer_cast<ActionTalk>(set->AllActions()[4]);
  ASSERT_NE(talk, nullptr);
  EXPECT_EQ(talk->talkTargetNumber, 2);
  ASSERT_EQ(talk->talkConfigsId->Count(), 1);
  EXPECT_EQ((*talk->talkConfigsId)[0], 901);
  const auto map = std::dynamic_pointer_cast<ActionMapMoveTo>(set->AllActions()[5]);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->moveToMapGrid, 4);
  EXPECT_EQ(map->moveSpeed, 90);

  // A script may end the pass itself, and hand finishes in.
  lua.DoString(R"(
    set:PlayFinished()
    set:ActionPlayFinish(nil)
  )",
               "act lua test");
  // The order of the two calls matters. An action that is not in the set restarts a pass that is
  // playing, so IsPlay stays false only because PlayFinished had already ended the pass and begun
  // the pause.
  EXPECT_FALSE(set->IsPlay());
  EXPECT_TRUE(set->IsCD());
}

}  // namespace
