// The older home views: the own home's seven-step binding (display values
// from the constant table, zoom ranges and view sizes, layer, touch,
// surface, colour grid and overlays, deblock model), the blocking answers,
// the touch slots and their hooks, background and leave, the visited
// home's reduced twin, both scenes loading their real view, and the hooks
// set from a script.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "frame/coroutine_mgr.h"
#include "frame/lua_env_manager.h"
#include "home/scene_home_map.h"
#include "home/scene_other_home_map.h"
#include "home/testing/home_fixtures.h"
#include "home/view/home_view_components.h"
#include "home/view/map_home_construction_range.h"
#include "home/view/map_home_object.h"
#include "home/view/map_home_object_render.h"
#include "home/view/map_home_object_suface.h"
#include "home/view/other_home_object.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "map/testing/map_frame_world.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "map_view/basic_layer.h"
#include "map_view/cell_node.h"
#include "map_view/map_finger_touch_comp.h"
#include "map_view/map_sort_object.h"
#include "map_view/map_touch_finger.h"
#include "map_view/map_view_components.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/resource_manager.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Journal = std::vector<std::string>;

// The fixture uses this number twice: as the firstID of the atlas entry and as the content of two
// up-1 cells. The tests that expect UpNodeCount(1) to be 2 count those two cells.
constexpr uint32_t kMhoAltar = 31;  // the atlas entry of the one up-1 sprite

// 8 x 6 map cells, one rock.
const HomeTesting::Rows kMhoRows = {"........", "........", "...#....", "........", "........", "........"};

// A constant table with the home's scales and `ranges` zoom ranges (in
// ten-thousandths).
CommonLang::Ref<ConstantConfig> MhoConstant(const std::vector<std::pair<int32_t, int32_t>>& ranges) {
  // Builds a fresh table on each call, so a test can swap in other zoom ranges without touching a
  // table that an earlier view was bound with. The scales are in ten-thousandths too: ScaleSuface
  // 3560 is expected back as 0.356 and CameraScaleNormal 80000 as 8.0.
  auto constant = std::make_shared<ConstantConfig>();
  auto base = std::make_shared<MapBaseDataStruct>();
  base->ScaleSuface = 3560;
  base->ScaleUpItem = 2500;
  base->ScaleSortingObj = 2400;
  base->ScaleTree = 1600;
  base->ScaleBaseUnit = 420;
  base->ScaleMapElement = 1200;
  // Read from here, 9999 would turn up as 0.9999. The binding test expects 0.03 for the move line
  // and 0.25 for the border line, so a binding that started to use these two fields would fail
  // there.
  base->ScaleMoveLine = 9999;     // not read
  base->widthBorderLine = 9999;  // not read
  // The minimum is the larger number on purpose of the test data: 15.0 against 3.0 for the
  // maximum. The layer's MinCamHeight and MaxCamHeight are expected in the same order, so code
  // that sorts or swaps the pair would be noticed.
  base->CameraScaleMin = 150000;
  base->CameraScaleMax = 30000;
  base->CameraScaleNormal = 80000;
  constant->HomeBaseValue = base;
  // The list is created even when no range is given, so the "none" case of the zoom test binds
  // against an empty list, not a null one.
  constant->InfiniteScaleLayer = CommonLang::New<CommonLang::List<CommonLang::Ref<RangeDataStruct>>>();
  for (const auto& [low, high] : ranges) {
    auto range = std::make_shared<RangeDataStruct>();
    range->Minimum = low;
    range->Maximum = high;
    constant->InfiniteScaleLayer->Add(range);
  }
  return constant;
}

// Each range starts where the one before ends. With the fixture's zoom factor of 2 the second one,
// 40000 to 80000, becomes 4.0 * 2 = 8 to 8.0 * 2 = 16 on the layer.
const std::vector<std::pair<int32_t, int32_t>> kMhoFourRanges = {
    {0, 40000}, {40000, 80000}, {80000, 120000}, {120000, 160000}};

// Holds a running map world, a small home scene and a journal that the hooks write to, so that a
// test can compare what was raised and in what order. Tests that need a finished own home call
// BindHome; those that look at single steps or at unbound views call MakeView and drive the frames
// themselves.
class MhoTest : public ::testing::Test {
 protected:
  MhoTest() {
    // The constant table is a global shared with other tests. The old one is kept before it is
    // replaced, and the destructor puts it back, which also lets a test swap the table again
    // halfway.
    savedConstant = ConfigMain::constant;
    ConfigMain::constant = MhoConstant(kMhoFourRanges);
    // Both classes are reset through static calls, here and again in the destructor, so that a
    // test does not start from what an earlier one left in them.
    CellNode::TEST_Reset();
    MapSortObject::TEST_Reset();
    // The component types are registered before the module is created and before MakeView adds a
    // view, since views are built from the template and added by type.
    RegisterMapViewComponents(world.runtime.Registry());
    RegisterHomeViewComponents(world.runtime.Registry());
    CellNode::RegisterTemplate();
    world.CreateModule();
    world.Step();

    res = std::make_shared<MapValueRes>();
    res->basicData = HomeTesting::MakeAsciiData(kMhoRows);
    res->basicData->allMapCells.SetBlockArray(*res->basicData);
    // The factor differs from 1 so that its effect can be seen: it doubles the zoom ranges and is
    // expected unchanged in ConfigParam().zoomFactor.
    res->basicData->zoomFactor = 2;
    auto view = std::make_shared<MapViewData>();
    // 8 by 6 repeats the size of kMhoRows and has to change with it. The sizes are set before
    // InitView, and the cells are written by index after it.
    view->MaxCol = 8;
    view->MaxRow = 6;
    view->TiledW = res->basicData->mapValue.tiledWidth;
    view->TiledH = res->basicData->mapValue.tiledHeight;
    view->UseStaggered = false;
    view->InitView();
    auto altar = std::make_shared<AtlasValue>();
    altar->name = "altar_1";
    altar->atlasName = "StageObject_Atlas";
    altar->firstID = static_cast<int32_t>(kMhoAltar);
    altar->tiledCount = 1;
    view->allAtlasValue._list.push_back(altar);
    // Cells are addressed as column + row * 8. The two altars stand at column 2, row 1 (index 10)
    // and column 5, row 4 (index 37), both clear of the rock at column 3, row 2.
    view->AllUp_1Cells[2 + 1 * 8] = kMhoAltar;
    view->AllUp_1Cells[5 + 4 * 8] = kMhoAltar;
    res->viewData = view;
    scene = std::make_shared<SceneHomeMap>(res, [] { return 7; });
    scene->SetLogicSize();
  }
  ~MhoTest() override {
    // These hooks are static and outlive the test, while the lambdas stored in them capture the
    // fixture or locals of a test body. Left set, they would be called in a later test with
    // dangling captures.
    GameModuleMap::HomeMapObjectCreatedHandler = nullptr;
    GameModuleMap::OtherHomeMapObjectCreatedHandler = nullptr;
    SceneHomeMap::MapObjectLoader = nullptr;
    SceneOtherHomeMap::OtherHomeObjectBinder = nullptr;
    ResourceManager::SetCodeTemplate(SceneOtherHomeMap::PrefabPath, nullptr);
    ConfigMain::constant = savedConstant;
    CellNode::TEST_Reset();
    MapSortObject::TEST_Reset();
  }

  // A view object under the (active) map root, as the template builds it.
  template <class V>
  V& MakeView() {
    // The scene object comes from the shared view template, and the view component is added on
    // top; nothing is bound yet. The reference is good as long as the scene object lives, so a
    // test that destroys the object has to take shared ownership first.
    const Handle<SceneObject> made = Platform::Engine::BuildObject(
        world.runtime, *HomeSceneViewCommon::ViewTemplate(), &MapMain::Root->GetTransform());
    return *made->AddComponent<V>().Get();
  }
  // Runs the whole binding: StartRoutine performs step 0 at once, and the seven frames carry the
  // rest up to the load hook. With fewer frames a caller could meet a view whose overlays or touch
  // component are still missing.
  MapHomeObject& BindHome() {
    MapHomeObject& view = MakeView<MapHomeObject>();
    view.StartRoutine(view.SetSceneHomeMap(scene), "bind");
    world.Step(7);
    return view;
  }
  static void SetMapCamera(bool on) { MapMain::MapCamera->SetEnabled(on); }

  // Declared first and therefore destroyed last of the members: the scene and its resources are
  // released while the world still exists.
  MapFrameTesting::MapFrameWorld world;
  CommonLang::Ref<ConstantConfig> savedConstant;
  std::shared_ptr<MapValueRes> res;
  std::shared_ptr<SceneHomeMap> scene;
  Journal journal;
};

// ---- the own home's binding ----

TEST_F(MhoTest, BindingBuildsEveryPartOverSevenFramesAndEndsWithTheLoadHook) {
  MapHomeObject& view = MakeView<MapHomeObject>();
  // Both hooks are in place before the routine starts, because "created" is already raised inside
  // StartRoutine, before any frame has passed.
  view.HandlerLoadMapSuccess = [this] { journal.push_back("loaded"); };
  GameModuleMap::HomeMapObjectCreatedHandler = [&](GameModuleMap::MapObjectHandle created) {
    journal.push_back(created.Get() == &view ? "created" : "created other");
  };
  view.StartRoutine(view.SetSceneHomeMap(scene), "bind");

  // Step 0: scene, layer, renderer, deblock model.
  EXPECT_EQ(view.HomeMap(), scene);
  ASSERT_NE(view.BasicLayer.Get(), nullptr);
  ASSERT_NE(view.ObjRender.Get(), nullptr);
  // The renderer of the own home points back at its view. In the visited home the same pointer
  // stays null.
  EXPECT_EQ(view.ObjRender->MapObject, &view);
  const SceneObject* model = view.DeblockObjModule().Get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetName(), "MapDeblockObj");
  EXPECT_EQ(model->GetTransform().GetParent().Get(), view.SortingTrans().Get());
  EXPECT_EQ(model->GetLayer(), MapMain::Layer());
  // The model is a source for copies and must not be seen itself: its scale is zero and its sprite
  // is switched off.
  EXPECT_EQ(model->GetTransform().GetLocalScale(), (Platform::Engine::Vector3{0, 0, 0}));
  const auto* sprite = model->GetComponent<Platform::Engine::SpriteRenderer>().Get();
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(sprite->IsEnabled());
  EXPECT_EQ(sprite->GetSortingLayerName(), "MapSorting");
  // Still zero, since the display values are read a frame later. Code that runs from the "created"
  // hook cannot count on them yet.
  EXPECT_EQ(view.SufaceScaleValue, 0);
  EXPECT_EQ(journal, (Journal{"created"}));

  // Step 1: the display values and the grid's allocation.
  world.Step();
  const MapObjectConfigParam& c = view.ConfigParam();
  EXPECT_FLOAT_EQ(c.scaleSuface, 0.356f);
  EXPECT_FLOAT_EQ(c.scaleUpItem, 0.25f);
  EXPECT_FLOAT_EQ(c.scaleSortingObj, 0.24f);
  EXPECT_FLOAT_EQ(c.scaleTree, 0.16f);
  EXPECT_FLOAT_EQ(c.scaleBaseUnit, 0.042f);
  EXPECT_FLOAT_EQ(c.scaleMapElement, 0.12f);
  EXPECT_FLOAT_EQ(c.cameraScaleMin, 15.0f);
  EXPECT_FLOAT_EQ(c.cameraScaleMax, 3.0f);
  EXPECT_FLOAT_EQ(c.cameraScaleNormal, 8.0f);
  EXPECT_FLOAT_EQ(c.scaleMoveLine, 0.03f);
  EXPECT_FLOAT_EQ(c.widthBorderLine, 0.25f);
  EXPECT_FLOAT_EQ(c.limitDragMinDis, 0.01f);
  EXPECT_FLOAT_EQ(c.limitDragMaxSpeed, 0.07f);
  EXPECT_FLOAT_EQ(c.zoomFactor, 2.0f);
  EXPECT_FLOAT_EQ(view.SufaceScaleValue, 0.5f);
  // The grid has 27 entries along each side of a map cell, so 8 by 6 cells give 216 columns and
  // 162 rows.
  EXPECT_EQ(view.MapColorMaxCols(), 27 * 8);
  EXPECT_EQ(view.MapColorMaxRows(), 27 * 6);
  // Touch is added one frame after the display values, so a null component is normal at this point
  // of the binding.
  EXPECT_EQ(view.TouchComp.Get(), nullptr);

  // Step 2: layer data, touch without long presses, the surface bound.
  world.Step();
  const BasicLayer& layer = *view.BasicLayer.Get();
  // Compared by address: the layer works on the scene's own data and not on a copy.
  EXPECT_EQ(layer.BasicData, scene->BasicData());
  EXPECT_EQ(layer.ViewData.get(), scene->ViewData());
  EXPECT_FLOAT_EQ(layer.MinAutoMoveDis, 0.1f);
  EXPECT_FLOAT_EQ(layer.MinCamHeight, 15.0f);
  EXPECT_FLOAT_EQ(layer.MaxCamHeight, 3.0f);
  EXPECT_FLOAT_EQ(layer.NormalCamHeight, 8.0f);
  ASSERT_NE(view.TouchComp.Get(), nullptr);
  ASSERT_NE(view.TouchComp->TouchFinger(), nullptr);
  // Long presses are off although a trigger time of 0.6 is set; the time alone does not turn them
  // on.
  EXPECT_FALSE(view.TouchComp->TouchFinger()->CanLongPress());
  EXPECT_FLOAT_EQ(view.TriggerLongTouchTime(), 0.6f);
  ASSERT_NE(view.ObjSuface, nullptr);
  EXPECT_TRUE(view.ObjSuface->SufaceTrans);
  // Binding the surface places no tiles yet. The count goes from 0 to 2, one for each altar cell,
  // in the next frame.
  EXPECT_EQ(view.ObjSuface->UpNodeCount(1), 0);

  // Step 3: every tile placed.
  world.Step();
  EXPECT_EQ(view.ObjSuface->UpNodeCount(1), 2);
  EXPECT_EQ(view.MeshObjMapConstruction(), nullptr);

  // Steps 4 and 5: the two overlays, the placement grid preloaded.
  world.Step();
  ASSERT_NE(view.MeshObjMapConstruction(), nullptr);
  EXPECT_EQ(view.MeshObjBuildingConstruction(), nullptr);
  world.Step();
  ASSERT_NE(view.MeshObjBuildingConstruction(), nullptr);
  world.Step();
  // The placement grid takes a frame of its own before the load hook. "loaded" in the journal here
  // would mean that the hook was raised before the view was complete.
  EXPECT_EQ(journal, (Journal{"created"}));
  EXPECT_EQ(view.MeshObjBuildingConstruction()->AllSizeMeshTexs().size(), 1u);

  // Step 6.
  world.Step();
  EXPECT_EQ(journal, (Journal{"created", "loaded"}));
}

// The layer gets one zoom range and one view size for each table entry. Sizes come from the fixed
// row 64, 96, 96, 128 by position, and a fifth entry gets 0. A range is divided by 10000 and
// multiplied by the zoom factor: 5000 to 90000 becomes 0.5 * 2 = 1 to 9.0 * 2 = 18.
TEST_F(MhoTest, ZoomRangesFollowTheTableAndOnlyTheFirstFourGetAViewSize) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> ranges;
    std::vector<int32_t> sizes;
  };
  const Case cases[] = {
      {"five ranges", {{0, 10000}, {10000, 20000}, {20000, 30000}, {30000, 40000}, {40000, 50000}},
       {64, 96, 96, 128, 0}},
      {"four ranges", kMhoFourRanges, {64, 96, 96, 128}},
      {"two ranges", {{0, 5000}, {5000, 90000}}, {64, 96}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    // The table has to be replaced before BindHome, as the binding reads it while it runs. Each
    // case makes a new view, so no layer carries ranges over from the case before.
    ConfigMain::constant = MhoConstant(c.ranges);
    const BasicLayer& layer = *BindHome().BasicLayer.Get();
    EXPECT_EQ(layer.ViewSize, c.sizes) << c.what;
    // An assertion and not an expectation, since the loop below indexes ZoomRange up to the size
    // of the table.
    ASSERT_EQ(layer.ZoomRange.size(), c.ranges.size()) << c.what;
    for (size_t i = 0; i < c.ranges.size(); ++i) {
      EXPECT_FLOAT_EQ(layer.ZoomRange[i][0], static_cast<float>(c.ranges[i].first) / 10000 * 2) << c.what;
      EXPECT_FLOAT_EQ(layer.ZoomRange[i][1], static_cast<float>(c.ranges[i].second) / 10000 * 2) << c.what;
    }
  }
}

TEST_F(MhoTest, TheDeblockModelIsMadeOnceAndCopiedHidden) {
  MapHomeObject& view = BindHome();
  const SceneObject* model = view.DeblockObjModule().Get();
  // The binding has already made the model, so this second call must keep it. A new object here
  // would leave two models under the sorting layer.
  view.CreateDeblockObjModule();
  EXPECT_EQ(view.DeblockObjModule().Get(), model);
  const Handle<SceneObject> copy = view.GetDeblockObject();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.Get(), model);
  EXPECT_EQ(copy->GetTransform().GetParent().Get(), view.SortingTrans().Get());
  // The copy starts as hidden as its model, with zero scale and the sprite off, so whoever asks
  // for one has to show it.
  EXPECT_EQ(copy->GetTransform().GetLocalScale(), (Platform::Engine::Vector3{0, 0, 0}));
  EXPECT_FALSE(copy->GetComponent<Platform::Engine::SpriteRenderer>()->IsEnabled());
}

// ---- blocking, touch, background, leave ----

TEST_F(MhoTest, BlockingAnswersFollowTheFlagsTheBackgroundAndTheMapCamera) {
  // The expected answer is flag, or background, or map camera off; one reason is enough. The first
  // case has none of them, the next three have one each, and the last has all three at once.
  struct Case {
    bool flag, background, cameraOn, blocked;
  };
  const Case cases[] = {
      {false, false, true, false}, {false, false, false, true}, {true, false, true, true},
      {false, true, true, true},   {true, true, false, true},
  };
  MapHomeObject& home = MakeView<MapHomeObject>();
  OtherHomeObject& other = MakeView<OtherHomeObject>();
  // Both views go through the shared base class, which shows that they answer alike. The casts
  // give the list one element type.
  for (HomeSceneViewCommon* view : {static_cast<HomeSceneViewCommon*>(&home), static_cast<HomeSceneViewCommon*>(&other)}) {
    for (const Case& c : cases) {
      SetMapCamera(c.cameraOn);
      view->IsBackGround = c.background;
      // With an argument these calls set the flag; the scripts test reads the same flag through
      // the form without one. All three flags get the same value, so the cases do not tell them
      // apart.
      view->BlockTouch(c.flag);
      view->BlockScale(c.flag);
      view->BlockClick(c.flag);
      EXPECT_EQ(view->IsBlockTouch(), c.blocked) << c.flag << c.background << c.cameraOn;
      EXPECT_EQ(view->IsBlockScale(), c.blocked) << c.flag << c.background << c.cameraOn;
      EXPECT_EQ(view->IsBlockClick(), c.blocked) << c.flag << c.background << c.cameraOn;
      // The flags do not make a view invalid; the background and the camera do.
      EXPECT_EQ(view->IsValid(), !c.background && c.cameraOn) << c.flag << c.background << c.cameraOn;
    }
  }
  // With the camera on and the background flag off a living view would be valid, so the false
  // answer below comes from the destroyed object alone.
  SetMapCamera(true);
  home.IsBackGround = false;
  const auto keep = home.shared_from_this();  // read after the engine let go
  world.runtime.DestroyImmediate(&home.GetSceneObject());
  EXPECT_FALSE(home.IsValid());
}

TEST_F(MhoTest, ATouchOnTheMapReleasesTheFollowedObjectEvenWithoutAHook) {
  MapHomeObject& view = BindHome();
  const Handle<SceneObject> target = world.runtime.CreateObject("Target", &MapMain::Root->GetTransform());
  const MapBasicData& data = *scene->BasicData();
  target->GetTransform().SetPosition({data.PosX(4, 3), data.PosY(4, 3), 0});
  SetMapCamera(true);  // tweens run only while the map camera is on
  view.SetCameraBindObject(target, {});
  // The follow does not start at once: the camera first has to travel to the target. The limit of
  // 100 frames turns a camera that never arrives into a failed assertion and not an endless loop.
  for (int32_t frame = 0; frame < 100 && !view.BasicLayer->BindObject(); ++frame) world.Step();
  ASSERT_TRUE(view.BasicLayer->BindObject());

  // HandlerTouchMap is not set yet, so the release is shown to be the view's own work and not
  // something a hook has to do.
  view.OnTouchMap(3, 1.5f, 2.5f);
  EXPECT_FALSE(view.BasicLayer->BindObject());

  view.SetCameraBindObject(target, {});
  for (int32_t frame = 0; frame < 100 && !view.BasicLayer->BindObject(); ++frame) world.Step();
  ASSERT_TRUE(view.BasicLayer->BindObject());
  // The hook looks at the follow while it is being called. "free" in the journal therefore proves
  // the order: the object is released first, then the hook runs, and a hook may bind a new object
  // without losing it at once.
  view.HandlerTouchMap = [&](int32_t point, float x, float y) {
    journal.push_back(std::to_string(point) + (view.BasicLayer->BindObject() ? " bound" : " free") + " " +
                      std::to_string(x) + " " + std::to_string(y));
  };
  view.OnTouchMap(3, 1.5f, 2.5f);
  EXPECT_EQ(journal, (Journal{"3 free 1.500000 2.500000"}));
  // An absent object clears the follow too.
  view.SetCameraBindObject(target, {});
  for (int32_t frame = 0; frame < 100 && !view.BasicLayer->BindObject(); ++frame) world.Step();
  view.SetCameraBindObject({}, {});
  EXPECT_FALSE(view.BasicLayer->BindObject());
}

TEST_F(MhoTest, TouchSlotsReachTheirHooksAndUnsetHooksAreSkipped) {
  MapHomeObject& home = MakeView<MapHomeObject>();
  OtherHomeObject& other = MakeView<OtherHomeObject>();
  // Calls each slot with a different first number, so the journal shows which slot a line came
  // from, and hands back the answer to the self drag question. No hook may be needed for any of
  // these calls.
  auto all = [&](HomeSceneViewCommon& view) {
    view.OnTouchMap(1, 0, 0);
    view.OnClickMap(2, 0, 0);
    view.OnCancelSelfDrag(3, 0, 0);
    view.OnSelfDrag(4, 0);
    view.OnLongTouch(5, 0, 0);
    view.OnLongTouchEnd(6, 0, 0);
    view.OnLongDrag(7, 0);
    view.OnTouchUI();
    return view.OnUseSelfDrag();
  };
  // Nothing set: nothing happens and no self drag is claimed.
  EXPECT_FALSE(all(home));
  EXPECT_FALSE(all(other));

  // The hooks have different parameter lists. The generic lambda takes the first argument, drops
  // the rest and so fits them all; the cast gives one way of printing for whatever integer type a
  // hook passes.
  auto note = [this](std::string what) {
    return [this, what](auto point, auto...) { journal.push_back(what + " " + std::to_string(static_cast<int32_t>(point))); };
  };
  for (HomeSceneViewCommon* view : {static_cast<HomeSceneViewCommon*>(&home), static_cast<HomeSceneViewCommon*>(&other)}) {
    view->HandlerTouchMap = note("touch");
    view->HandlerClickMap = note("click");
    view->HandlerTouchUI = [this] { journal.push_back("ui"); };
  }
  // These are set on the own home alone. The visited home gets the three shared hooks from the
  // loop above.
  home.HandlerSelfDragCancel = note("cancel");
  home.HandlerSelfDrag = note("drag");
  home.HandlerLongPress = note("long");
  home.HandlerLongPressEnd = note("long end");
  home.HandlerLongPressDrag = note("long drag");
  home.HandlerUseSelfDrag = [] { return true; };
  EXPECT_TRUE(all(home));
  // Numbers 6 and 7 are absent although their hooks are set: in this sequence OnLongTouchEnd and
  // OnLongDrag raise nothing. The long press itself, number 5, does reach its hook.
  EXPECT_EQ(journal, (Journal{"touch 1", "click 2", "cancel 3", "drag 4", "long 5", "ui"}));
  journal.clear();
  EXPECT_FALSE(all(other)) << "a visitor never drags";
  // The visited view takes the drag and long press calls, 3 to 7, without an effect and answers
  // false to the self drag question.
  EXPECT_EQ(journal, (Journal{"touch 1", "click 2", "ui"}));
}

TEST_F(MhoTest, FrameAndEnterCallsRaiseTheirHooksOnlyWhenSet) {
  MapHomeObject& view = MakeView<MapHomeObject>();
  // The first round runs with no hook set. It must neither fail nor leave a trace, and the journal
  // at the end, compared as a whole, holds lines from the second round alone.
  view.UpdateAways(0.25f);
  view.HomeObjectFrameUpdate(1000, 33);
  view.EnterMapSuccess(true);
  view.HandlerOuterMap();
  view.HandlerHomeMapUpdateAways = [this](float dt) { journal.push_back("aways " + std::to_string(dt)); };
  view.HomeObjectFrameUpdateHandler = [this](int64_t now, int64_t dt) {
    journal.push_back("frame " + std::to_string(now) + " " + std::to_string(dt));
  };
  view.HandlerEnterMapSuccess = [this](bool front) { journal.push_back(front ? "enter front" : "enter back"); };
  view.HandlerEnterLocalMapSuccess = [this](bool front) { journal.push_back(front ? "local front" : "local back"); };
  // The names are close: mHandlerOuterMap is the slot that holds the hook, and HandlerOuterMap()
  // is the call that raises it.
  view.mHandlerOuterMap = [this] { journal.push_back("outer"); };
  view.UpdateAways(0.25f);
  view.HomeObjectFrameUpdate(1000, 33);
  view.EnterMapSuccess(false);
  view.EnterLocalMapSuccess(true);
  view.HandlerOuterMap();
  EXPECT_EQ(journal, (Journal{"aways 0.250000", "frame 1000 33", "enter back", "local front", "outer"}));
}

TEST_F(MhoTest, BackgroundStopsTheDragGlideAndForegroundComesBack) {
  MapHomeObject& view = BindHome();
  DragEndMoving& glide = view.TouchComp->TouchFinger()->Glide();
  glide.StartDragEndMoving(0.5f, 1.0f, 0, 0);
  // Makes sure that the glide really runs; otherwise the check after ToBackGround would pass
  // without showing anything.
  ASSERT_TRUE(glide.Playing());
  view.ToBackGround();
  EXPECT_FALSE(glide.Playing());
  EXPECT_TRUE(view.IsBackGround);
  // The view passes its background state on to the layer, in both directions. The two flags have
  // to move together, since each object keeps its own.
  EXPECT_TRUE(view.BasicLayer->IsBackGround);
  view.ToForeGround();
  EXPECT_FALSE(view.IsBackGround);
  EXPECT_FALSE(view.BasicLayer->IsBackGround);
}

TEST_F(MhoTest, LeavingRaisesTheLeaveHookAFrameBeforeTheFinish) {
  MapHomeObject& home = MakeView<MapHomeObject>();
  OtherHomeObject& other = MakeView<OtherHomeObject>();
  home.mHandlerOuterMap = [this] { journal.push_back("home outer"); };
  other.mHandlerOuterMap = [this] { journal.push_back("other outer"); };
  home.StartRoutine(home.MapObjectOuterMap([this] { journal.push_back("home done"); }), "leave");
  other.StartRoutine(other.MapObjectOuterMap([this] { journal.push_back("other done"); }), "leave");
  // Starting the routine raises nothing yet. The hook comes with the first frame and the finish
  // callback with the second, so a hook can still use the view before the caller goes on.
  EXPECT_TRUE(journal.empty());
  world.Step();
  EXPECT_EQ(journal, (Journal{"home outer", "other outer"}));
  world.Step();
  EXPECT_EQ(journal, (Journal{"home outer", "other outer", "home done", "other done"}));
}

// ---- the visited home ----

TEST_F(MhoTest, TheVisitedViewBindsOverFourStepsWithoutConstructionParts) {
  auto visited = std::make_shared<SceneOtherHomeMap>(*res);
  OtherHomeObject& view = MakeView<OtherHomeObject>();
  view.HandlerLoadMapSuccess = [this] { journal.push_back("loaded"); };
  GameModuleMap::OtherHomeMapObjectCreatedHandler = [&](GameModuleMap::MapObjectHandle created) {
    journal.push_back(created.Get() == &view ? "created" : "created other");
  };
  // Step 0 runs inside this call, and three frames follow: the first does values, layer and touch
  // together, the second places the tiles, the third raises the load hook.
  view.StartRoutine(view.SetOtherSceneHomeMap(visited), "bind");
  EXPECT_EQ(view.HomeMap(), visited);
  ASSERT_NE(view.BasicLayer.Get(), nullptr);
  ASSERT_NE(view.ObjRender.Get(), nullptr);
  EXPECT_EQ(view.ObjRender->MapObject, nullptr);
  world.Step();
  EXPECT_FLOAT_EQ(view.ConfigParam().widthBorderLine, 0.25f);
  EXPECT_FLOAT_EQ(view.SufaceScaleValue, 0.5f);
  // The visited home uses 10 where the own home has 0.1, and its long touch time below is 0 where
  // the own home has 0.6.
  EXPECT_FLOAT_EQ(view.BasicLayer->MinAutoMoveDis, 10.0f);
  EXPECT_EQ(view.BasicLayer->ViewSize, (std::vector<int32_t>{64, 96, 96, 128}));
  ASSERT_NE(view.TouchComp.Get(), nullptr);
  EXPECT_FALSE(view.TouchComp->TouchFinger()->CanLongPress());
  EXPECT_EQ(view.TriggerLongTouchTime(), 0);
  world.Step();
  EXPECT_EQ(view.ObjSuface->UpNodeCount(1), 2);
  EXPECT_EQ(journal, (Journal{"created"}));
  world.Step();
  EXPECT_EQ(journal, (Journal{"created", "loaded"}));
  EXPECT_FALSE(view.GetTransform().Find("MapConstructionLayer"));
  // An empty sorting layer shows that no deblock model was made; in the own home the model is a
  // child of that layer.
  EXPECT_EQ(view.GetTransform().Find(HomeSceneViewCommon::kSortingLayerChild)->ChildCount(), 0);
}

// ---- the scenes with their real views ----

TEST_F(MhoTest, TheHomeSceneLoadsItsRealViewUnderTheCacheRoot) {
  SceneHomeMap::MapObjectLoader = MakeMapHomeObjectLoader();
  GameModuleMap::HomeMapObjectCreatedHandler = [this](GameModuleMap::MapObjectHandle created) {
    auto* view = dynamic_cast<MapHomeObject*>(created.Get());
    ASSERT_NE(view, nullptr);
    // The load hook is attached from the "created" hook, which is the first moment at which the
    // view exists and is still early enough to hear the end of the binding.
    view->HandlerLoadMapSuccess = [this] { journal.push_back("view loaded"); };
  };
  SceneHomeMap::CreateHomeMapObject(scene, [this](std::shared_ptr<SceneHomeMap>) { journal.push_back("scene done"); });
  // Waits for both journal lines but at most 50 frames, so a load that hangs ends in the
  // comparison below. The view has to report first and the scene's callback second.
  for (int32_t frame = 0; frame < 50 && journal.size() < 2; ++frame) world.Step();
  ASSERT_EQ(journal, (Journal{"view loaded", "scene done"}));
  auto* view = dynamic_cast<MapHomeObject*>(scene->HomeObject());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->HomeMap(), scene);
  EXPECT_EQ(view->GetTransform().GetParent().Get(), &MapMain::CacheRoot->GetTransform());
  EXPECT_EQ(view->GetSceneObject().GetName(), "PlayerHomeMap");
  EXPECT_EQ(view->GetSceneObject().GetLayer(), MapMain::CacheRoot->GetLayer());
  EXPECT_EQ(view->ObjSuface->UpNodeCount(1), 2);
  // The scene reaches the view's masks through its port.
  scene->StartEnterLocalMap({}, {});
  // 216 columns by 162 rows, 34992 entries: the scene's array has the size of the view's colour
  // grid.
  EXPECT_EQ(scene->MapConstructionAreaColors_expand.size(), static_cast<size_t>(27 * 8 * 27 * 6));
}

TEST_F(MhoTest, TheVisitedSceneLoadsItsRealViewFromTheCodeTemplate) {
  SceneOtherHomeMap::OtherHomeObjectBinder = MakeOtherHomeObjectBinder();
  auto visited = std::make_shared<SceneOtherHomeMap>(*res);
  bool done = false;
  SceneOtherHomeMap::CreateHomeMapObject(visited, [&done] { done = true; });
  for (int32_t frame = 0; frame < 50 && !done; ++frame) world.Step();
  ASSERT_TRUE(done);
  auto* view = dynamic_cast<OtherHomeObject*>(visited->MapObject.get());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->HomeMap(), visited);
  // The scene keeps the view component and its scene object separately; both have to belong to the
  // same object.
  EXPECT_EQ(&view->GetSceneObject(), visited->ViewObject.Get());
  EXPECT_EQ(view->GetSceneObject().GetName(), SceneOtherHomeMap::kViewObjectName);
  EXPECT_EQ(view->ObjSuface->UpNodeCount(1), 2);
  // The binder finds the view it added instead of adding another.
  EXPECT_EQ(SceneOtherHomeMap::OtherHomeObjectBinder(visited->ViewObject).get(),
            static_cast<IOtherHomeObject*>(view));
}

// ---- scripts ----

TEST_F(MhoTest, ScriptsSetTheHooksAndFlagsOfBothViews) {
  MapHomeObject& home = MakeView<MapHomeObject>();
  OtherHomeObject& other = MakeView<OtherHomeObject>();
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterMapHomeObjectLuaTypes(registry);
  // The loader finds no script at all, so the Lua code in this test comes from the strings given
  // to DoString.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  // Scripts receive handles to the living views as globals. The types have to be registered in the
  // state before this, or the handles would have no members to offer.
  lua.SetField(lua.Globals(), "home", [&](lua_State* L) {
    Platform::Lua::Marshal<Handle<MapHomeObject>>::Push(L, Platform::Engine::HandleOf(&home));
  });
  lua.SetField(lua.Globals(), "other", [&](lua_State* L) {
    Platform::Lua::Marshal<Handle<OtherHomeObject>>::Push(L, Platform::Engine::HandleOf(&other));
  });
  lua.DoString(R"(
    touches = {}
    home.HandlerTouchMap = function(p, x, y) touches[#touches + 1] = "home " .. p end
    home.HandlerUseSelfDrag = function() return true end
    other.HandlerClickMap = function(p, x, y) touches[#touches + 1] = "other " .. p end
    home.BlockTouch = true
    other.IsBreakDragCamera = true
  )",
               "mho lua");
  home.OnTouchMap(7, 0, 0);
  other.OnClickMap(8, 0, 0);
  EXPECT_TRUE(home.OnUseSelfDrag());
  // The script writes plain fields, and the values arrive in the views through the same flags that
  // native code reads.
  EXPECT_TRUE(home.BlockTouch());
  EXPECT_TRUE(other.IsBreakDragCamera());
  const auto results = lua.DoString(
      "return touches[1], touches[2], Game.GameMap.MapHomeObject.CellToColorSize, home.IsBlockTouch, other.BlockTouch", "mho lua check");
  // The results are indexed below, so a short list has to stop the test here. The fourth is true
  // because home's own flag blocks it; the fifth is false because other's flag was never touched.
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(lua.ToText(results[0]), "home 7");
  EXPECT_EQ(lua.ToText(results[1]), "other 8");
  EXPECT_EQ(lua.ToText(results[2]), "9");
  EXPECT_EQ(lua.ToText(results[3]), "true");
  EXPECT_EQ(lua.ToText(results[4]), "false");

  // A new script environment: the script hooks go, native ones stay.
  other.HandlerTouchUI = [this] { journal.push_back("native ui"); };
  std::unique_ptr<LuaEnvManager> manager;
  LuaEnvManager::Replace(manager);
  EXPECT_FALSE(home.HandlerTouchMap);
  EXPECT_FALSE(home.HandlerUseSelfDrag);
  EXPECT_FALSE(other.HandlerClickMap);
  other.OnTouchUI();
  EXPECT_EQ(journal, (Journal{"native ui"}));
}

}  // namespace
