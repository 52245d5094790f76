// The map view's hooks installed from a real script state as scripts
// install them (a scene map's camera layer found on its object, the map
// object's class-wide worker-mood delegates, a unit view's walk), then
// reached by the native paths that call them; the view types scripts find
// under their paths.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/lua_env_manager.h"
#include "game_utils/lifecycle_comp.h"
#include "map/frame/map_frame_lua_types.h"
#include "map_view/basic_layer.h"
#include "map_view/map_object.h"
#include "map_view/map_view_components.h"
#include "map_view/tests/cam_layer_fixture.h"
#include "map_view/tests/unit_fixture.h"
#include "map_view/unit_view_lua_types.h"
#include "platform/tests/support/lua_hear.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Script functions are stored in the hook members of native view objects, the native calls that
// should reach them are driven, and the text they record is compared. Each fixture registers its
// Lua types, publishes one native object as a global, and loads the script that supplies Hear and
// the heard table. A test then installs a hook, drives native code and drains heard, in that
// order. Layer hooks belong to one BasicLayer, while the MapObject delegates are static and shared
// by the whole process. The second fixture repeats the scheme for a unit and its position
// component.
class MapViewLuaHooksTest : public CamTesting::CamLayerTest {
 protected:
  // The constructor runs before any SetUp code, so the component type is registered by the time
  // SetUp adds a BasicLayer.
  MapViewLuaHooksTest() { BasicLayer::RegisterType(world.runtime.Registry()); }

  void SetUp() override {
    CamLayerTest::SetUp();
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterMapFrameLuaTypes(registry);
    RegisterMapViewLuaTypes(registry);
    // The calls above fill only the registry; this one gets the script state, so a type registered
    // after it would not be part of this pass. It also has to precede the scripts below, which use
    // the registered types.
    registry.RegisterAll(world.Lua().LuaEnv().State());
    sceneObject = world.runtime.CreateObject("SceneMap");
    scene = sceneObject->AddComponent<BasicLayer>().Get();
    scene->SetData(grid, nullptr, {{1, 2}, {2, 3}, {3, 5}, {5, 6}}, {64, 96, 96, 128},
                   mapObject->configParam.vixPos, 10, 6, 2, 3);
    // The layer gets its grid and sizes from SetData first, as the cell index passed here is
    // computed on that same grid.
    scene->ShowMap(grid->ToIndex(100, 100), 3);
    Step();
    world.Lua().LuaEnv().SetField(world.Lua().LuaEnv().Globals(), "sceneObject",
                                  [this](lua_State* L) { Platform::Lua::Push(L, sceneObject); });
    // Hear and heard must exist before any hook runs. The next script needs the sceneObject global
    // set above, and leaves the layer in a global of its own that every later script uses.
    Run(Platform::Lua::Testing::kLuaHearScript);
    Run(R"(
      layer = sceneObject:GetComponent("BasicLayer")
    )");
  }
  void TearDown() override {
    // The delegates are static, so they outlive the fixture. A test may leave one that captures
    // its own local by reference, as the replacement test does with its counter, and a later call
    // would then reach a dead variable.
    MapObject::OnVisibleWorkerMoodBubbleDelegate = nullptr;
    MapObject::OnChangeWorkerMoodDelegate = nullptr;
  }

  std::vector<Platform::Lua::LuaRef> Run(const std::string& script) { return world.Lua().DoString(script); }
  // The script must return at least one value: at(0) throws on an empty result.
  std::string Eval(const std::string& script) { return world.Lua().LuaEnv().ToText(Run(script).at(0)); }
  // Reading also empties the list, so each check sees only what came after the last one. Two
  // notices, "start true" and "cancel false", come back as "start true | cancel false"; no notice
  // gives an empty string.
  std::string Heard() { return Eval("local all = table.concat(heard, ' | ') heard = {} return all"); }

  Platform::Lua::LuaTypeRegistry registry;
  Platform::Engine::Handle<Platform::Engine::SceneObject> sceneObject;
  BasicLayer* scene = nullptr;
};

// The rows share one layer and run in order, and a hook stays installed until a later script
// replaces or clears it. A new row therefore has to clear any earlier hook that its own action
// would also trigger, as the drag row does.
TEST_F(MapViewLuaHooksTest, ScriptHooksAreCalledByTheirNativePaths) {
  struct Row {
    const char* owner;
    const char* install;
    std::function<void()> drive;
    const char* heard;
  };
  const Row rows[] = {
      {"BasicLayer: the view area around the camera cell, with the zoom layer",
       R"(layer.BasicLayerSyncViewHandler = function(area, zoom)
            Hear("sync", area.Col, area.Row, area.Cols, area.Rows, zoom, area.CenterCol)
          end)",
       [this] { scene->SetCameraPos(grid->PosX(120, 110), grid->PosY(120, 110)); },
       "sync 72 62 96 96 1 120"},
      {"BasicLayer: each step of a zoom",
       R"(layer.BasicLayerZoomingHandler = function(height, padding) Hear("zooming", height, padding) end)",
       [this] {
         // The sync hook of the row above is still installed here, so the single expected notice
         // also shows that this zoom step does not report a new view area.
         scene->CameraMoveToByTouch(3.5f, kFrame);
         Step();
       },
       "zooming 3.5 0.5"},
      {"BasicLayer: the player's drag, started and ended",
       R"(layer.BasicLayerSyncViewHandler = nil  -- the drag moves the view area too
          layer.BasicLayerPlayerStartDragCameraHandler = function() Hear("start", tostring(layer.IsDragState)) end
          layer.BasicLayerPlayerCancelDragCameraHandler = function() Hear("cancel", tostring(layer.IsDragState)) end)",
       [this] {
         // Both hooks read IsDragState from the layer while they run. The expected text requires
         // the flag to be set before the start hook is called and cleared before the cancel hook
         // is called.
         CVector2 last(0, -175);
         EXPECT_TRUE(scene->OnDragCamera(last, 0, 1.75f));
         scene->OnCancelDragCamera();
       },
       "start true | cancel false"},
      {"MapObject: a mood picture changes",
       R"(Game.GameMap.MapObject.OnChangeWorkerMoodDelegate = function(uid, path) Hear("mood", uid, path) end)",
       [] { MapObject::OnChangeWorkerMood(7, "Mood/Hungry"); },
       "mood 7 Mood/Hungry"},
      {"MapObject: a hidden bubble is passed on, a shown one of a missing worker is not",
       R"(Game.GameMap.MapObject.OnVisibleWorkerMoodBubbleDelegate = function(uid, visible, worker, res, parent)
            Hear("bubble", uid, tostring(visible), tostring(worker), res, tostring(parent))
          end)",
       [] {
         // Both calls pass an empty worker handle. Uid 8 is hidden and goes through, with worker
         // and parent arriving as nil; uid 9 is to be shown and is dropped, so only one notice is
         // heard.
         MapObject::OnVisibleWorkerMoodBubble(8, false, {}, "Bubble_Hungry", {});
         MapObject::OnVisibleWorkerMoodBubble(9, true, {}, "Bubble_Hungry", {});
       },
       "bubble 8 false nil Bubble_Hungry nil"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owner);
    Run(row.install);
    // Heard is read only after the drive, and reading it leaves the list empty for the next row.
    row.drive();
    EXPECT_EQ(Heard(), row.heard);
  }

  // Setting nil puts the native default back: nothing is called.
  Run("layer.BasicLayerZoomingHandler = nil Game.GameMap.MapObject.OnChangeWorkerMoodDelegate = nil");
  // Assigning nil from a script has to leave the native member empty, not holding a wrapper around
  // nil, because native code tests the member itself.
  EXPECT_FALSE(scene->BasicLayerZoomingHandler);
  EXPECT_FALSE(MapObject::OnChangeWorkerMoodDelegate);
  // With the delegate empty the call must return quietly; the old script function would have
  // recorded "mood 7 Mood/Happy".
  MapObject::OnChangeWorkerMood(7, "Mood/Happy");
  EXPECT_EQ(Heard(), "");
}

// Each owner, the layer and the MapObject class, gets one script hook and one native hook, so
// dropping all hooks or keeping all of them would both fail.
TEST_F(MapViewLuaHooksTest, AReplacedScriptStateTakesTheScriptHooksAndLeavesNativeOnes) {
  Run(R"(layer.BasicLayerSyncViewHandler = function() end
         Game.GameMap.MapObject.OnChangeWorkerMoodDelegate = function() end)");
  int32_t native = 0;
  scene->BasicLayerZoomingHandler = [&native](float, float) { ++native; };
  MapObject::OnVisibleWorkerMoodBubbleDelegate = [&native](int64_t, bool, Platform::Engine::Handle<LifecycleComp>,
                                                           const std::string&, MapObject::TransformHandle) {
    ++native;
  };
  std::unique_ptr<LuaEnvManager> next;
  // Replacing the environment has to empty the members that hold functions of the replaced state,
  // while std::functions made in C++ do not depend on it and stay.
  LuaEnvManager::Replace(next);
  EXPECT_FALSE(scene->BasicLayerSyncViewHandler);
  EXPECT_FALSE(MapObject::OnChangeWorkerMoodDelegate);
  EXPECT_TRUE(scene->BasicLayerZoomingHandler);
  EXPECT_TRUE(MapObject::OnVisibleWorkerMoodBubbleDelegate);
}

TEST_F(MapViewLuaHooksTest, ScriptsFindTheViewTypesAndTheFramesMarkedMembers) {
  // The area set around (9, 10) with 10 columns and 8 rows starts at 9 - 5 = 4 and 10 - 4 = 6, so
  // column 5 is inside and column 30 is not. GetUILocalPosByScreen is called once with a transform
  // and once with a position, so both argument types must find a matching native function. The
  // values become strings before the join because table.concat rejects booleans.
  EXPECT_EQ(Eval(R"(
    local M = Game.GameMap
    local area = M.ViewArea.New()
    area:SetAreaByMid(9, 10, 10, 8, 200, 200)
    local out = {
      area.Col, area.Row, area.CenterCol, area.CenterRow, tostring(area:IsInside(5, 7)),
      tostring(area:IsInside(30, 7)),
      layer.ZoomLayer, layer.ViewCols, tostring(layer:GetZoomLayer() == layer.ZoomLayer),
      layer.CurrentArea.Cols, tostring(layer.MapCamera ~= nil),
      type(M.MapEffectAnimation.Get), type(M.MapDropItemObject.Get),
      type(M.MapMain.GetUILocalPosByScreen(M.MapMain.Root.transform)),
      type(M.MapMain.GetUILocalPosByScreen(M.MapMain.Root.transform.position)),
      type(M.MapMain.GetUILocalPosByMapWorldPos(1, 2)),
    }
    M.MapEffectAnimation.Put(nil)  -- nothing to park
    for i = 1, #out do out[i] = tostring(out[i]) end
    return table.concat(out, " ")
  )"),
            "4 6 9 10 true false 1 96 true 96 true function function userdata userdata userdata");
}

// ---- the unit views ----

class MapViewUnitLuaHooksTest : public UnitTesting::UnitViewTest {
 protected:
  void SetUp() override {
    UnitViewTest::SetUp();
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterUnitViewLuaTypes(registry);
    registry.RegisterAll(world.frameWorld.Lua().LuaEnv().State());
    Run(Platform::Lua::Testing::kLuaHearScript);
  }
  std::vector<Platform::Lua::LuaRef> Run(const std::string& script) { return world.frameWorld.Lua().DoString(script); }
  std::string Heard() {
    return world.frameWorld.Lua().LuaEnv().ToText(
        Run("local all = table.concat(heard, ' | ') heard = {} return all").at(0));
  }
  // Scripts get the view through a plain pointer, so the view has to stay alive for as long as
  // they use the unit global.
  void SetUnit(BaseUnitObj* view) {
    auto& state = world.frameWorld.Lua().LuaEnv();
    state.SetField(state.Globals(), "unit",
                   [view](lua_State* L) { Platform::Lua::Marshal<BaseUnitObj*>::Push(L, view); });
  }
  // Cells are numbered row by row. On the 20-wide map (5, 5) is 105, (6, 5) is 106 and (9, 5) is
  // 109, the numbers the expected texts contain.
  static int32_t Cell(int32_t col, int32_t row) { return col + row * ObjTesting::kMapSize; }

  Platform::Lua::LuaTypeRegistry registry;
};

// Each row checks two sides: the text returned by drive gives the native state, and the heard text
// gives what the hooks saw, including members read back from inside a hook.
TEST_F(MapViewUnitLuaHooksTest, ScriptHooksAreCalledByTheirNativePaths) {
  BaseUnitObj& view = MakeView(MakeUnit(70, Cell(5, 5)));
  SetUnit(&view);
  struct Row {
    const char* owner;
    const char* install;
    std::function<std::string()> drive;  // what the native side did
    const char* heard;
    const char* native;
  };
  const Row rows[] = {
      {"UnitObjPosComp: a step turns the unit and starts it; a far cell sets it there",
       R"(local pos = unit:PosComp()
          pos:SetUnitObj(unit)
          pos:SetSpeedTime(500)
          pos:RegistSyncChangeUnitForceHandler(function(id, face) Hear("face", id, face) end)
          pos:RegistSyncStartMoveHandler(function() Hear("start", tostring(pos.IsMove), pos.MoveToPoint) end)
          pos:RegistSyncFollowHandler(function(at, face, jump)
            Hear("follow", tostring(jump), face, pos.CurPoint, tostring(at.x ~= nil))
          end))",
       [&view] {
         // The unit stands on 105. Cell 106 is its neighbour, so it turns and starts walking; 109
         // is three cells past that, so it turns and is placed there at once, with the follow hook
         // told it is a jump.
         UnitObjPosComp& pos = *view.PosComp();
         pos.AppendMovePoint(Cell(6, 5), 1);
         // The state is read between the two appends because the second one ends the walk.
         const std::string stepping = pos.IsMove() ? "stepping" : "still";
         pos.AppendMovePoint(Cell(9, 5), 3);
         return stepping + ", then on " + std::to_string(pos.CurPoint()) + (pos.IsMove() ? " moving" : " still");
       },
       "face 70 1 | start true 106 | face 70 1 | follow true 1 109 true", "stepping, then on 109 still"},
      {"BaseUnitObj: leaving the view area",
       R"(unit:RegistOnEnterViewHandler(function(isEnter)
            Hear("view", tostring(isEnter), tostring(unit.IsEnterViewArea))
          end))",
       [&view] {
         // The hook is passed false and also reads false from the unit, so the flag must change
         // before the hook is called.
         view.OuterViewArea();
         return std::string(view.IsEnterViewArea() ? "in" : "out");
       },
       "view false false", "out"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owner);
    Run(row.install);
    EXPECT_EQ(row.drive(), row.native);
    EXPECT_EQ(Heard(), row.heard);
  }
}

}  // namespace
