// Script hooks of the home view and its orders, installed from Lua the way
// the scripts do: each table row sets one hook, drives the native path that
// calls it, checks what the script was given and what the native side made
// of its answer, then clears the hook with nil.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_enums.h"
#include "frame/function_enum.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_unit.h"
#include "home/map_atmosphere_order.h"
#include "home/map_atmosphere_order_lua_types.h"
#include "home/player_home_map_lua_types.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/worker_fixtures.h"
#include "home/tests/hmo_fixture.h"
#include "home/tests/prp_fixture.h"
#include "home/tests/wuv_fixture.h"
#include "home/unit_order_groups.h"
#include "home/view/home_map_choice_building_info.h"
#include "home/view/home_map_object_lua_types.h"
#include "home/view/map_home_construction_range.h"
#include "home/view/home_view_components.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_status.h"
#include "map/unit_status_comp.h"
#include "map_view/map_object_lua_types.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/material.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Vector3;

// A script state with the engine's and `more` types registered.
struct HvhLua {
  // `more` only adds to the registry. RegisterAll then hands the whole set to the Lua state, so it
  // has to come last: a type added later would not reach the script.
  explicit HvhLua(const std::function<void(Platform::Lua::LuaTypeRegistry&)>& more) {
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    more(registry);
    registry.RegisterAll(lua.State());
  }
  void Run(const std::string& chunk) { lua.DoString(chunk, "hvh lua test"); }
  // The text is prefixed with `return`, so it must be an expression and not a statement. Only its
  // first result is read, and it is compared as text, which is why callers wrap booleans and nil
  // in tostring.
  std::string Eval(const std::string& expression) {
    return lua.ToText(lua.DoString("return " + expression, "hvh lua test").at(0));
  }
  // T picks the Marshal that pushes the value, so callers name it where the script should see
  // another type than the variable has. Set<IClientEffectComp*>("effect", effect), for one, pushes
  // the interface pointer and not a PrpFakeEffect pointer.
  template <class T>
  void Set(const char* name, const T& value) {
    lua.SetField(lua.Globals(), name, [&](lua_State* L) { Platform::Lua::Marshal<T>::Push(L, value); });
  }

  // Declared before `lua` and so destroyed after it: the registry outlives the state its types
  // were registered in.
  Platform::Lua::LuaTypeRegistry registry;
  // The callback answers nullopt for every name, so it supplies no script source. All Lua in these
  // tests comes in as chunks through Run, Eval or DoString.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
};

// One hook: the script that sets it (and notes in `seen`), the native
// drive, the note expected, a check of what the native side did with the
// answer, the script that clears it and whether the native field is empty.
struct HvhHookRow {
  const char* hook;
  const char* install;
  // Runs once, with the hook installed. Expectations about a value the native call returns sit in
  // here, because HvhRunRows does not see that value.
  std::function<void()> drive;
  // Compared with tostring(seen), so "nil" means that the hook was not called or noted nothing.
  const char* seen;
  // May be null. It runs after the drive and before the clear, so the hook is still installed
  // while it looks.
  std::function<void()> check;
  const char* clear;
  // Evaluated after `clear`. It may do more than test the field: the first bonfire row also calls
  // the native path again and expects no effect.
  std::function<bool()> unset;
};

// `seen` is one global shared by all rows, so it is reset before each install. Without that, a
// hook that is never called would pass on the note left by the row before it. Each hook is cleared
// before the next row starts, so rows for the same hook, such as the two OnGuideCheckClick ones,
// do not disturb each other.
void HvhRunRows(HvhLua& lua, const std::vector<HvhHookRow>& rows) {
  for (const HvhHookRow& row : rows) {
    SCOPED_TRACE(row.hook);
    lua.Run("seen = nil");
    lua.Run(row.install);
    row.drive();
    EXPECT_EQ(lua.Eval("tostring(seen)"), row.seen);
    if (row.check) row.check();
    lua.Run(row.clear);
    EXPECT_TRUE(row.unset());
  }
}

// ---- the home map view and its controller ----

constexpr int32_t kHvhGold = 101;  // a function building, open type 0

// The world, the view and the map come from the base fixture. `lua` is a member of this class, so
// the script state is destroyed before those base members are.
class HvhViewTest : public HmoTesting::HmoRoomyTest {
 protected:
  void SetUp() override {
    HmoRoomyTest::SetUp();
    auto& registry = world.engine.Registry();
    // Registers the fake effect only if the registry does not know the name yet. This has to
    // happen before AddComponent below creates one.
    if (registry.Find("PrpFakeEffect") == nullptr)
      registry.Register<PrpTesting::PrpFakeEffect, Platform::Engine::Behaviour>("PrpFakeEffect", "Test.PrpFakeEffect");
    effect = world.engine.CreateObject("fx")->AddComponent<PrpTesting::PrpFakeEffect>().Get();
    // Filed under id 31, the id that GoldView looks up and that the reward and function menu rows
    // use.
    gold = Filed(31, kHvhGold, 1, 1);
    // The globals are set after the base SetUp and after the effect exists, since the pointers are
    // pushed as they are at this moment. The install scripts refer to them by these names.
    lua.Set<HomeMapObject*>("view", view);
    lua.Set<std::shared_ptr<PlayerHomeMap>>("map", map);
    lua.Set<IClientEffectComp*>("effect", effect);
  }
  // Looks the view up on each call instead of keeping the pointer, so a row gets whatever the view
  // holds at that time.
  HomeBuildingObj* GoldView() { return view->GetHomeBuildingObj(31); }

  HvhLua lua{[](Platform::Lua::LuaTypeRegistry& r) {
    RegisterMapObjectLuaTypes(r);
    RegisterHomeMapObjectLuaTypes(r);
    RegisterPlayerHomeMapLuaTypes(r);
  }};
  PrpTesting::PrpFakeEffect* effect = nullptr;
  std::shared_ptr<HomeBuildingDE> gold;
};

TEST_F(HvhViewTest, ScriptHooksOfTheHomeMapViewAreCalledAndAnswer) {
  // The bonfire hooks only need some transform that is not null, and the view's own will do.
  Platform::Engine::Transform* parent = &view->GetTransform();
  // Rows whose script returns `effect` expect the native call to hand back that same pointer, so
  // they cover the answer as well as the arguments. OnShowBuildingRewardElement is given the id
  // 31, but the script receives an object for it and notes "true 2 7 3". Hiding a bubble with no
  // object must reach the script as false and two nils. The fishing spot row calls the delegate
  // directly, and its ASSERT keeps an empty one from being called.
  const std::vector<HvhHookRow> rows = {
      {"CancelBuildHandler", "view.Delegate_CancelBuild = function(isConstruction) seen = isConstruction end",
       [&] { view->CancelBuilding(true); }, "true", nullptr, "view.Delegate_CancelBuild = nil",
       [&] { return !view->Delegate_CancelBuild(); }},
      {"CameraLayerChangedDelegate", "view.Delegate_CameraLayerChanged = function() seen = 'layer' end",
       [&] { view->OnCameraLayerChanged(); }, "layer", nullptr, "view.Delegate_CameraLayerChanged = nil",
       [&] { return !view->Delegate_CameraLayerChanged; }},
      {"VisibleBuildingLongPressUIDelegate",
       "view.Delegate_VisibleBuildingLongPressUI = function(visible, obj) seen = tostring(visible) .. ' ' .. "
       "tostring(obj ~= nil) end",
       [&] { view->OnVisibleBuildingLongPressUI(true, GoldView()); }, "true true", nullptr,
       "view.Delegate_VisibleBuildingLongPressUI = nil", [&] { return !view->Delegate_VisibleBuildingLongPressUI; }},
      {"OnShowConstructionBuildingHandler", "view.Delegate_ShowConstructionBuilding = function(cid) seen = cid end",
       [&] { view->OnShowConstructionBuilding(1201); }, "1201", nullptr, "view.Delegate_ShowConstructionBuilding = nil",
       [&] { return !view->Delegate_ShowConstructionBuilding; }},
      {"ShowBuildingRewardElementDelegate",
       "view.Delegate_ShowBuildingRewardElement = function(obj, kind, cid, num) seen = tostring(obj ~= nil) .. ' ' "
       ".. kind .. ' ' .. cid .. ' ' .. num end",
       [&] { view->OnShowBuildingRewardElement(31, 2, 7, 3); }, "true 2 7 3", nullptr,
       "view.Delegate_ShowBuildingRewardElement = nil", [&] { return !view->Delegate_ShowBuildingRewardElement; }},
      {"VisibleRewardEvtBubbleUIDelegate",
       "view.Delegate_VisibleRewardEvtBubbleUI = function(visible, order, obj) seen = tostring(visible) .. ' ' .. "
       "tostring(order) .. ' ' .. tostring(obj) end",
       [&] { view->OnHideRewardEvtBubble(nullptr); }, "false nil nil", nullptr,
       "view.Delegate_VisibleRewardEvtBubbleUI = nil", [&] { return !view->Delegate_VisibleRewardEvtBubbleUI; }},
      {"CreateBonfireEffectCompHandler",
       "view.Delegate_CreateBonfireEffectComp = function(lampType, parent) seen = lampType .. ' ' .. "
       "tostring(parent ~= nil) return effect end",
       [&] { EXPECT_EQ(view->CreateBonfireEffectComp(4, parent), effect); }, "4 true", nullptr,
       "view.Delegate_CreateBonfireEffectComp = nil",
       [&] { return !view->Delegate_CreateBonfireEffectComp && view->CreateBonfireEffectComp(4, parent) == nullptr; }},
      {"CreateDefaultBonfireEffectCompHandler",
       "view.Delegate_CreateDefaultBonfireEffectComp = function(parent) seen = 'default' return effect end",
       [&] { EXPECT_EQ(view->CreateDefaultBonfireEffectComp(parent), effect); }, "default", nullptr,
       "view.Delegate_CreateDefaultBonfireEffectComp = nil", [&] { return !view->Delegate_CreateDefaultBonfireEffectComp; }},
      {"CameraMoveToFishingSpotHandler (held for scripts)",
       "view.Delegate_CameraMoveToFishingSpot = function() seen = 'held' return effect end",
       [&] { ASSERT_TRUE(view->Delegate_CameraMoveToFishingSpot); EXPECT_EQ(view->Delegate_CameraMoveToFishingSpot(), effect); },
       "held", nullptr, "view.Delegate_CameraMoveToFishingSpot = nil",
       [&] { return !view->Delegate_CameraMoveToFishingSpot; }},
  };
  HvhRunRows(lua, rows);
}

TEST_F(HvhViewTest, GuideHooksOfTheControllerAreAskedAndObeyed) {
  // A reference, so each check reads the choice as it stands after the click of its own row.
  HomeMapChoiceBuildingInfo& choice = view->ChoiceBuildingInfo();
  // The rows that expect no chosen building come before the one that chooses gold, since
  // HvhRunRows does not reset the choice between rows. Enum arguments reach the script as numbers:
  // F_BuildList is noted as 1001 and F_Collect as 1002. The closing row sends FTag_System in place
  // of FTag_Home, so its hook must stay silent and `seen` stays nil.
  const std::vector<HvhHookRow> rows = {
      {"GuideClickTreasureChestHandler: takes the click",
       "map.OnGuideClickTreasureChest = function(grid) seen = grid return true end",
       [&] { view->ClickChoiceMapItem(GoldView(), 14, nullptr); }, "14",
       [&] { EXPECT_EQ(choice.ChoiceBuildingDE(), nullptr); }, "map.OnGuideClickTreasureChest = nil",
       [&] { return !map->OnGuideClickTreasureChest; }},
      {"GuideCheckClickHandler: refuses",
       "map.OnGuideCheckClick = function(item, grid) seen = tostring(item ~= nil) .. ' ' .. grid return false end",
       [&] { view->ClickChoiceMapItem(GoldView(), 15, nullptr); }, "true 15",
       [&] { EXPECT_EQ(choice.ChoiceBuildingDE(), nullptr); }, "map.OnGuideCheckClick = nil",
       [&] { return !map->OnGuideCheckClick; }},
      {"GuideCheckClickHandler: allows, and the item it got is the building's view",
       "map.OnGuideCheckClick = function(item, grid) seen = grid view:OnAppendRealBuilding(item) return true end",
       [&] {
         // Collects what the script passes back. The hook calls view:OnAppendRealBuilding(item),
         // which ends in the delegate set below, so a match shows that the item came through Lua
         // as the same native object.
         std::vector<HomeBuildingObj*> real;
         view->Delegate_AppendRealBuilding = [&](HomeBuildingObj* obj) { real.push_back(obj); };
         view->ClickChoiceMapItem(GoldView(), 16, nullptr);
         // The delegate holds a reference to `real`, which dies at the end of this lambda, so it
         // must be cleared here.
         view->Delegate_AppendRealBuilding = nullptr;
         EXPECT_EQ(real, std::vector<HomeBuildingObj*>{GoldView()});
       },
       "16", [&] { EXPECT_EQ(choice.ChoiceBuildingDE(), gold); }, "map.OnGuideCheckClick = nil",
       [&] { return !map->OnGuideCheckClick; }},
      {"GuideCheckFuncUIOpendedHandler", "map.OnGuideCheckFuncUIOpened = function(func) seen = func end",
       [&] { map->OnFuncUIOpened(FunctionTagertEnum::FTag_Home, FunctionEnum::F_BuildList); }, "1001", nullptr,
       "map.OnGuideCheckFuncUIOpened = nil", [&] { return !map->OnGuideCheckFuncUIOpened; }},
      {"GuideCheckFuncUIClosedHandler: not for another target",
       "map.OnGuideCheckFuncUIClosed = function(func) seen = func end",
       [&] { map->OnFuncUIClosed(FunctionTagertEnum::FTag_System, FunctionEnum::F_BuildList); }, "nil", nullptr,
       "map.OnGuideCheckFuncUIClosed = nil", [&] { return !map->OnGuideCheckFuncUIClosed; }},
      {"GuideConstructionBuildingHandler",
       "map.OnGuideConstructionBuilding = function(cid, grid, callback) seen = cid .. ' ' .. grid return true end",
       [&] { map->DoMapEvent(std::make_shared<HomeMapEvent::RequestCreateBuildingEvent>(101, 14, nullptr, 0)); },
       "101 14", nullptr, "map.OnGuideConstructionBuilding = nil", [&] { return !map->OnGuideConstructionBuilding; }},
      {"GuideCheckBuildingFuncMenuHandler (held for scripts)",
       "map.OnGuideCheckBuildingFuncMenu = function(uid, func) seen = uid .. ' ' .. func return uid == 31 end",
       [&] {
         // A failed ASSERT leaves only this lambda. That is enough to keep the empty function from
         // being called, and the row then goes on to its `seen` check.
         ASSERT_TRUE(map->OnGuideCheckBuildingFuncMenu);
         EXPECT_TRUE(map->OnGuideCheckBuildingFuncMenu(31, FunctionEnum::F_Collect));
       },
       "31 1002", nullptr, "map.OnGuideCheckBuildingFuncMenu = nil", [&] { return !map->OnGuideCheckBuildingFuncMenu; }},
  };
  HvhRunRows(lua, rows);
}

// ---- the script-written order ----

constexpr int64_t kHvhWorkerId = 501;

// The order's script: a class whose RegistFunc notes every hook in calls.
constexpr const char* kHvhOrderScript = R"(
  AtmosphereOrder = {}
  AtmosphereOrder.__index = AtmosphereOrder
  calls = {}
  local function note(text) calls[#calls + 1] = text end
  function AtmosphereOrder:RegistFunc(order)
    self.order = order
    order.LuaFuncStartOrder = function() note('start ' .. tostring(order.IsStart) .. ' ' .. order.WorkerUnitID) end
    order.LuaFuncFinishOrder = function() note('finish ' .. tostring(self.order == order)) end
    order.LuaFuncOnWaitBuildingDrag = function() note('wait drag') end
    order.LuaFuncOnCancelWaitBuildingDrag = function(id) note('cancel drag ' .. id) end
    order.LuaFuncOnMoveStar = function(id) note('move start ' .. id) end
    order.LuaFuncOnMoveFinished = function(id) note('move finished ' .. id) end
    order.LuaFuncOnMoveNotBlockStart = function(id) note('free start ' .. id) end
    order.LuaFuncOnMoveNotBlockFinished = function(id) note('free finished ' .. id) end
    order.LuaFuncUpdateOrder = function(ms) if ms == 1234 then note('update ' .. ms) end end
    order.LuaFuncOnEndWait = function() note('end wait ' .. tostring(order.IsWait)) end
    order.LuaFuncTalkFinished = function(id) note('talk ' .. id) end
    order.LuaFuncFindRouteFailed = function(uid, grid, speed) note('no route ' .. uid .. ' ' .. grid .. ' ' .. speed) end
  end
  return setmetatable({}, AtmosphereOrder)
)";

// Members are initialised in the order they are declared: the world, then the home, then the
// worker placed in that home, then the order created for it. Moving a declaration would change
// that order, whatever the initialiser list says.
class HvhOrderTest : public ::testing::Test {
 protected:
  HvhOrderTest()
      : home(HomeTesting::MakeAsciiHome(HomeTesting::Rows{"########", "#......#", "#......#", "#......#", "#......#",
                                                          "#......#", "#......#", "########"})),
        worker(HomeTesting::PlaceWorkerOnLogic(*home, kHvhWorkerId, HomeMapBlockComp::LogicIndex(4, 4))),
        order(MapAtmosphereOrder::Create(home.get())) {}

  // The script's notes since the last call, joined by '|'.
  std::string Calls() {
    // Reading also empties the list, so each call returns only what was noted since the last one.
    // The script's note() looks up the global `calls` whenever it runs, so it writes to the new
    // table from then on.
    const std::string text = lua.Eval("table.concat(calls, '|')");
    lua.Run("calls = {}");
    return text;
  }
  // A worker without a status counts as standing still, which also ends the loop in Walk.
  bool Walking() const {
    const UnitStatus* status = worker->Status()->GetUnitStatus();
    return status != nullptr && status->IsWorkerMoveStatus();
  }
  // Ticks once with no time passing before it asks whether the worker walks. After that it allows
  // at most 50 ticks of 100, so a walk that never ends shows up as a missing "finished" note and
  // does not hang the test.
  void Walk(HomeTesting::WorkerHomeClock& clock) {
    clock.Tick(0);
    for (int i = 0; i < 50 && Walking(); ++i) clock.Tick(100);
  }

  HomeTesting::HomeTestWorld world;
  std::unique_ptr<HomeTesting::RecordingHome> home;
  std::shared_ptr<HomeWorkerUnit> worker;
  std::shared_ptr<MapAtmosphereOrder> order;
  HvhLua lua{[](Platform::Lua::LuaTypeRegistry& r) { RegisterMapAtmosphereOrderLuaTypes(r); }};
};

TEST_F(HvhOrderTest, TheScriptTableTakesEveryStepOfTheOrder) {
  // The chunk returns an empty table whose metatable is AtmosphereOrder, so RegistFunc is found
  // through __index. That function fills the order's hooks, and each of them keeps the order it
  // was given.
  order->SetLuaOrder(std::move(lua.lua.DoString(kHvhOrderScript, "hvh order").at(0)));
  lua.Set<std::shared_ptr<MapAtmosphereOrder>>("order", order);
  // The `and` chain gives the text only if `order` has a metatable and the script's class exists.
  // Otherwise it yields nil or false, and the comparison fails.
  EXPECT_EQ(lua.Eval("getmetatable(order) ~= nil and AtmosphereOrder and 'registered'"), "registered");
  const std::string id = std::to_string(kHvhWorkerId);
  // Shared by the walk that must arrive and by the later one that must find no route, so only the
  // blocks set in between make the difference.
  const int32_t goal = HomeMapBlockComp::LogicIndex(10, 7);
  // Ties the order to the worker. The start hook then reads 501 from WorkerUnitID, while the order
  // in the next test, which is never filed, reads 0.
  const std::shared_ptr<UnitOrderGroups> group = home->OrderComp()->FileGroup(worker, order);
  // `calls` holds all the notes a step may cause, in order and joined by '|'. A surplus note fails
  // the step just as a missing one does.
  struct Step {
    const char* what;
    std::function<void()> drive;
    std::string calls;
  };
  // The steps share one order and one worker and build on each other. The group is started first,
  // the walks leave the worker where the no-route step walls it in, and finishing comes last
  // because it drops the hooks.
  const std::vector<Step> steps = {
      {"start", [&] { group->Start(); }, "start true " + id},
      {"update", [&] { order->UpdateOrder(1234); }, "update 1234"},
      {"the wait ends (from the script's own setter)",
       [&] {
         // The wait runs until 2000: the update at 1999 must cause no note and the one at 2000
         // ends it. The hook notes IsWait as false, so the flag is cleared before the script is
         // called. The update hook adds nothing here, as it only notes 1234.
         lua.Run("order:SetFinalTimeMS(2000)");
         order->UpdateOrder(1999);
         order->UpdateOrder(2000);
       },
       "end wait false"},
      {"building drags", [&] {
         order->OnWaitBuildingDrag();
         order->OnCancelWaitBuildingDrag(77);
       }, "wait drag|cancel drag 77"},
      {"talk end", [&] { lua.Run("order:TalkFinished(9)"); }, "talk 9"},
      {"a walk", [&] {
         HomeTesting::WorkerHomeClock clock(world, *home);
         // Started from the script through UnitMoveTo, while the next two walks are started from
         // C++.
         lua.Run("order:UnitMoveTo(" + std::to_string(goal) + ", 100)");
         Walk(clock);
       }, "move start " + id + "|move finished " + id},
      {"a walk through blocks", [&] {
         HomeTesting::WorkerHomeClock clock(world, *home);
         // This walk reports through the NotBlock pair of hooks, so the notes must say "free" and
         // the plain move hooks must stay silent.
         order->MoveToNotBlock(HomeMapBlockComp::LogicIndex(5, 5), 100);
         Walk(clock);
       }, "free start " + id + "|free finished " + id},
      {"no route", [&] {
         // Walled in where the last walk ended.
         const int32_t at = worker->WorkerLocation()->LogicLocation();
         // A logic index is row * LogicMaxCol + col, so the remainder gives the column and the
         // quotient the row. The ASSERT below checks this split against LogicIndex before any
         // block is set from it.
         const int32_t col = at % HomeMapBlockComp::LogicMaxCol, row = at / HomeMapBlockComp::LogicMaxCol;
         ASSERT_EQ(HomeMapBlockComp::LogicIndex(col, row), at);
         // Blocks the eight neighbours and leaves the worker's own cell alone. With the worker at
         // (5, 5), these are columns 4 to 6 and rows 4 to 6 without (5, 5) itself.
         for (int32_t dr = -1; dr <= 1; ++dr)
           for (int32_t dc = -1; dc <= 1; ++dc)
             if (dc != 0 || dr != 0) home->HomeBlockComp()->SetLogicBlock(HomeMapBlockComp::LogicIndex(col + dc, row + dr), true);
         HomeTesting::WorkerHomeClock clock(world, *home);
         order->MoveTo(goal, 100);
         // One tick without any time is enough for the failure to be reported. The hook gets the
         // worker, the goal and the speed of 100 that MoveTo was given.
         clock.Tick(0);
       }, "no route " + id + " " + std::to_string(goal) + " 100"},
      {"finish", [&] { order->FinishOrder(); }, "finish true"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.drive();
    // Calls() empties the list, so a note that comes late is counted against the next step and
    // fails there.
    EXPECT_EQ(Calls(), step.calls);
  }
  // A finished order lets go of its script.
  EXPECT_FALSE(order->luaFuncStartOrder);
  EXPECT_FALSE(order->luaFuncUpdateOrder);
  EXPECT_FALSE(order->LuaOrder().IsValid());
  // The script state and its `calls` table still exist, so an empty result means the order no
  // longer reaches the hook it had for this call.
  order->TalkFinished(1);
  EXPECT_EQ(Calls(), "");
}

// This order is neither filed nor started, which is why IsStart reads false and WorkerUnitID 0
// below.
TEST_F(HvhOrderTest, TheOrderIsFoundUnderItsPathAndItsMembersWork) {
  lua.Set<std::shared_ptr<MapAtmosphereOrder>>("order", order);
  lua.Run(R"(
    assert(type(Game.GameMap.Home.MapAtmosphereOrder) == 'table')
    order:SetFinalTimeMS(500)
    order:SetTargetBuildingID(42)
    order.LuaFuncTalkFinished = function(id) heard = id end
  )");
  // SetFinalTimeMS(500) alone has also turned IsWait on. LuaOrder reads nil because no script
  // table has been set, although one hook was assigned directly.
  EXPECT_EQ(lua.Eval("tostring(order.IsWait) .. ' ' .. order.FinalWaitMS .. ' ' .. order.TargetBuildingID .. ' ' .. "
                     "tostring(order.IsStart) .. ' ' .. order.WorkerUnitID .. ' ' .. tostring(order.LuaOrder)"),
            "true 500 42 false 0 nil");
  order->TalkFinished(3);
  EXPECT_EQ(lua.Eval("heard"), "3");
  // A table without RegistFunc is kept and asked nothing; nil clears a hook.
  order->SetLuaOrder(std::move(lua.lua.DoString("return {}", "hvh order").at(0)));
  EXPECT_TRUE(order->LuaOrder().IsValid());
  // Assigning nil must leave the native function empty, not holding a wrapper around nil, so that
  // a plain test of the field tells whether a hook is set.
  lua.Run("order.LuaFuncTalkFinished = nil");
  EXPECT_FALSE(order->luaFuncTalkFinished);
  EXPECT_EQ(order->OrderTypeName(), "MapAtmosphereOrder");
}

// ---- the placement grid ----

class HvhGridTest : public ::testing::Test {
 protected:
  // The grid component must be registered before NewGrid can add one. LoadMaterial is replaced so
  // that a material is built on the spot with the path as its name and no asset is loaded.
  HvhGridTest() {
    RegisterHomeViewComponents(runtime.Registry());
    MapHomeConstructionRange::LoadMaterial = [](const std::string& path) {
      return std::make_shared<Platform::Engine::Material>(nullptr, path);
    };
  }
  // LoadMaterial does not belong to the fixture object and would outlive it, so the replacement is
  // taken out again for whatever test runs next.
  ~HvhGridTest() override { MapHomeConstructionRange::LoadMaterial = nullptr; }

  // A new grid, the script's `grid`.
  MeshObjBuildingConstructionRange& NewGrid() {
    auto handle = runtime.CreateObject("BuildingConstructionLayer")->AddComponent<MeshObjBuildingConstructionRange>();
    // Replaces the global, so scripts run from here on address the new grid. Earlier grids are not
    // destroyed here.
    lua.Set<Platform::Engine::Handle<MeshObjBuildingConstructionRange>>("grid", handle);
    return *handle.Get();
  }

  Platform::Engine::Runtime runtime;
  HvhLua lua{[](Platform::Lua::LuaTypeRegistry& r) { RegisterMapHomeConstructionRangeLuaTypes(r); }};
};

TEST_F(HvhGridTest, ThePlacementGridAsksTheScriptsHooks) {
  // Null until the loop below sets it. The row lambdas and the two helpers capture the variable by
  // reference, so they follow it to the grid of the current row.
  MeshObjBuildingConstructionRange* grid = nullptr;
  const auto texel = [&](int32_t x, int32_t y) { return grid->CurMeshTex()->texture2D->GetPixel(x, y); };
  // The texture stores colours in its own precision, so an expected colour has to go through the
  // same rounding before it can equal a texel.
  const auto quantized = [&](Platform::Engine::Color c) { return grid->CurMeshTex()->texture2D->Quantize(c); };
  // The drawn range reaches three cells beyond the building on each side. An area of 2 by 3 is
  // therefore 8 by 9, as the first hook notes, and an area of 1 by 1 is 7 by 7, which makes the 49
  // calls of the third row. Each row sets the area before the position.
  const std::vector<HvhHookRow> rows = {
      {"SetMeshVexPosHandler",
       "grid.HandlerSetMeshVexPos = function(vexPos, cols, rows) seen = #vexPos .. ' ' .. cols .. ' ' .. rows "
       "vexPos[1] = Vector3.New(cols, rows, 0) vexPos[3] = Vector3.New(1, 2, 3) end",
       [&] { grid->SetBuildingArea(0, 0, 2, 3); }, "4 8 9",
       [&] {
         // The script returns nothing and changes the table it was given, and the native side
         // reads it back. Lua counts from 1, so vexPos[1] and vexPos[3] are entries 0 and 2 here,
         // and the other two keep their zeros.
         EXPECT_EQ(grid->CurMeshTex()->mesh->GetVertices(),
                   (std::vector<Vector3>{{8, 9, 0}, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}}));
       },
       "grid.HandlerSetMeshVexPos = nil", [&] { return !grid->HandlerSetMeshVexPos; }},
      {"GetRangePosYHandler",
       "grid.HandlerGetRangePosY = function(col, row, size) seen = col .. ' ' .. row .. ' ' .. size return 7.5 end",
       [&] {
         grid->SetBuildingArea(0, 0, 2, 3);
         // The hook is asked with this column and row. Its answer 7.5 becomes the y of the
         // position, while x stays at the 3.5 given here.
         grid->SetPos(10, 12, 3.5f, 0);
       },
       "10 12 5", [&] { EXPECT_EQ(grid->TransPos(), (Vector3{3.5f, 7.5f, -50})); }, "grid.HandlerGetRangePosY = nil",
       [&] { return !grid->HandlerGetRangePosY; }},
      {"IsInBuildingAreaHandler (the other hook unset: not buildable)",
       "grid.HandlerIsInBuildingArea = function(col, row) seen = (seen or 0) + 1 return true end",
       [&] {
         grid->SetBuildingArea(0, 0, 1, 1);
         grid->SetPos(5, 5, 0, 0);
       },
       "49",
       [&] {
         // All 49 cells are painted because the hook accepts each of them. With
         // HandlerCanConstruction unset none counts as buildable, so they get the invalid colour.
         EXPECT_EQ(grid->CurMeshTex()->PaintedCells(), 49);
         EXPECT_EQ(texel(0, 0), quantized(SizeMeshTex::InvalidColor));
       },
       "grid.HandlerIsInBuildingArea = nil", [&] { return !grid->HandlerIsInBuildingArea; }},
      {"CanConstructionHandler",
       "grid.HandlerCanConstruction = function(kind, sub, col, row) seen = kind .. ' ' .. sub return col == 0 end",
       [&] {
         // The first two arguments, 3 and 4, are what the script receives as kind and sub.
         grid->SetBuildingArea(3, 4, 1, 1);
         // Around (3, 3) the range covers columns 0 to 6 and rows 0 to 6. The hook accepts column
         // 0 only, which gives 7 cells, and texel (0, 0) is one of them.
         grid->SetPos(3, 3, 0, 0);
       },
       "3 4",
       [&] {
         EXPECT_EQ(grid->CurMeshTex()->PaintedCells(), 7);  // the column at 0, outside the footprint
         EXPECT_EQ(texel(0, 0), quantized(SizeMeshTex::ConstructionValidColor));
       },
       "grid.HandlerCanConstruction = nil", [&] { return !grid->HandlerCanConstruction; }},
  };
  // Each row gets a grid of its own, so no area, painted cell or hook carries over from the row
  // before. That is why the rows are passed on one at a time.
  for (const HvhHookRow& row : rows) {
    grid = &NewGrid();
    HvhRunRows(lua, {row});
  }
  // The class is reachable under two script paths, and both must lead to the same table.
  EXPECT_EQ(lua.Eval("Game.GameMap.MeshObjBuildingConstructionRange == Game.Map.MeshObjBuildingConstructionRange"),
            "true");
}

// ---- the route of a home unit ----

class HvhRouteTest : public WuvTesting::WuvTest {
 protected:
  // The route works on the position component of the unit beside it, so `pos` is fetched after the
  // unit has its map object and is then given to the route by hand.
  HvhRouteTest() {
    auto object = world.engine.CreateObject("unit");
    unit = object->AddComponent<WuvTesting::CountingUnitObj>().Get();
    unit->MapObject(&host);
    pos = unit->PosComp();
    route = object->AddComponent<HomeUnitObjMoveRouteComp>().Get();
    route->SetPosComp(pos);
    lua.Set<HomeUnitObjMoveRouteComp*>("route", route);
  }

  WuvTesting::CountingUnitObj* unit = nullptr;
  HomeUnitObjPosComp* pos = nullptr;
  HomeUnitObjMoveRouteComp* route = nullptr;
  HvhLua lua{[](Platform::Lua::LuaTypeRegistry& r) { RegisterHomeUnitViewLuaTypes(r); }};
};

TEST_F(HvhRouteTest, TheScriptsCheckStopsTheWalkWhenItSaysSo) {
  const std::vector<int32_t> points = {Logic(10, 10), Logic(11, 10), Logic(12, 10), Logic(13, 10)};
  struct Row {
    const char* what;
    // Appended to the handler text after the counter has gone up, so `seen == 2` is false on the
    // first ask and true on the second.
    const char* answer;  // the check's body after it counts
    const char* seen;
    int32_t stops, completes;
  };
  const Row table[] = {
      {"stops on its second ask", "return seen == 2", "2", 1, 0},
      {"never stops: the walk ends", "return false", "2", 0, 1},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    // CountingUnitObj adds up over its lifetime, and the same unit serves both rows.
    unit->stops = unit->completes = 0;
    lua.Run("seen = nil");
    // The assert makes sure that the argument arrives as something with an x field and not as a
    // bare number.
    lua.Run(std::string("route:RegistCheckStopHandler(function(at) assert(at.x ~= nil) seen = (seen or 0) + 1 ") +
            row.answer + " end)");
    // The row before left the unit somewhere along the route, so it is put back on the first point
    // before the route is set.
    pos->SetCurPoint(points[0]);
    pos->SetMoveCfgUseTime(WuvTesting::kFrame);
    route->SetRoute(points, 4 * WuvTesting::kFrame);
    // Ends on the first stop or completion. The limit of 40 frames turns a walk that does neither
    // into a failed count.
    for (int32_t i = 0; i < 40 && unit->stops == 0 && unit->completes == 0; ++i) {
      world.Step();
      route->OnUpdate(WuvTesting::kFrame);
    }
    // Both rows expect two asks. An undisturbed walk also asks only twice before it completes, so
    // it is the stop and completion counts that tell the rows apart.
    EXPECT_EQ(lua.Eval("tostring(seen)"), row.seen);
    EXPECT_EQ(unit->stops, row.stops);
    EXPECT_EQ(unit->completes, row.completes);
    route->Stop();
    // Passing nil to the same registration call removes the handler, so the next row starts
    // without one.
    lua.Run("route:RegistCheckStopHandler(nil)");
    EXPECT_FALSE(route->HasCheckStopHandler());
  }
  EXPECT_EQ(lua.Eval("type(Game.GameMap.Home.HomeUnitObjMoveRouteComp)"), "table");
}

}  // namespace
