// The stage view: its set-up from the constant table (display values, zoom
// layers, camera layer), the touch answers, the camera follow, and the
// surface layer's hole-surface nodes and view-block streaming.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "map_data/view_area.h"
#include "map_view/basic_layer.h"
#include "map_view/cell_node.h"
#include "map_view/map_cell_node_pool.h"
#include "map_view/map_finger_touch_comp.h"
#include "map_view/map_sort_object.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/scene_stage_map_lua_types.h"
#include "stage/stage_map_obj_renderer.h"
#include "stage/stage_map_object_suface.h"
#include "stage/tests/view/stage_view_world.h"

namespace {

using Platform::Engine::Handle;
using StageModelTesting::Cell;
using StageModelTesting::kH;
using StageModelTesting::kW;
using StageViewTesting::StageViewWorld;

// An error line of the engine log that holds `part`.
bool SvHasError(const Platform::Engine::LogCapture& log, const std::string& part) {
  // Both conditions must hold for the same line, so a plain message that contains the text does
  // not count as an error.
  const std::vector<std::string> lines = log.Lines();
  return std::any_of(lines.begin(), lines.end(), [&part](const std::string& line) {
    return line.starts_with("Error") && line.find(part) != std::string::npos;
  });
}

// A view area from its top-left cell; it ends `cols` columns and `rows`
// rows further on.
ViewArea SvArea(int32_t col, int32_t row, int32_t cols, int32_t rows) {
  ViewArea area;
  // For example, SvArea(20, 5, 8, 8) covers columns 20 to 28 and rows 5 to 13, nine each way.
  area.SetAreaByVex(col, row, cols, rows, kW, kH);
  return area;
}

// Holds one world, one model and one view. The helpers build on each other: Build has to finish
// before the surface layer can be used, and Enter has to start the frame task before Sync has any
// effect on the blocks.
class StageViewTest : public ::testing::Test {
 protected:
  // The argument is the number of zoom ranges in the constant table that the view's set-up reads.
  explicit StageViewTest(int32_t ranges = 5) : world(ranges) {}

  // The model and its view, set up; false when the set-up did not finish.
  template <class Edit>
  bool Build(Edit&& edit) {
    // The edit gets the map resource, so a test can change map data before the view's set-up reads
    // it.
    map = world.MakeModel(std::forward<Edit>(edit));
    if (map == nullptr) return false;
    view = world.AddView(*map);
    return world.SetUp(*view, map);
  }
  bool Build() {
    return Build([](MapValueRes&) {});
  }
  // Dereferences the layer without a check, so it may be called only once the set-up has got far
  // enough to create it.
  StageMapObjectSuface& Suface() const { return *view->ObjSuface(); }
  int32_t UpCount(int32_t layer) const { return Suface().allUpNodes.at(layer).Count(); }
  int32_t SortCount() const { return static_cast<int32_t>(Suface().allSortNodes.size()); }
  // Hands `area` to the view as the camera layer would and runs the 33 ms
  // frame task once.
  void Sync(const ViewArea& area, int32_t zoomLayer = 0) {
    // This call only leaves the area with the view. The frame task does the work, which is why the
    // two always go together here.
    view->OnSyncCameraView(area, zoomLayer);
    world.Frame33();
  }
  void Enter() {
    world.model.routines->StarCor("StageViewEnter", view->EnterMapAsync());
    // The entering routine needs a frame before its task can be taken by the next line.
    world.model.Step();
    world.Frame33();  // the task list takes the new task
  }

  StageViewWorld world;
  std::shared_ptr<SceneStageMap> map;
  StageMapObject* view = nullptr;
};

// ---- set-up ----

TEST_F(StageViewTest, SetUpReadsTheStageValuesWithTheFixedOnesAndBoundsFourCellsIn) {
  ASSERT_TRUE(Build());
  const MapObjectConfigParam param = view->ConfigParam();
  const MapBasicData& basic = *map->SharedBasicData();
  const float zoom = basic.zoomFactor;
  EXPECT_FLOAT_EQ(param.zoomFactor, zoom);
  EXPECT_FLOAT_EQ(param.scaleUpItem, 0.25f);
  EXPECT_FLOAT_EQ(param.scaleSortingObj, 0.2f);
  EXPECT_FLOAT_EQ(param.scaleTree, 0.15f);
  EXPECT_FLOAT_EQ(param.scaleMoveLine, 0.03f) << "the table's 9999 is not read";
  EXPECT_FLOAT_EQ(param.widthBorderLine, 0.1f);
  EXPECT_FLOAT_EQ(param.limitDragMinDis, 0.01f);
  EXPECT_FLOAT_EQ(param.limitDragMaxSpeed, 0.07f);
  // The bounds lie four cells inside the map. The last indexes are 39 and 23, so the far corner is
  // kW - 5 = 35 and kH - 5 = 19.
  EXPECT_FLOAT_EQ(param.vixPos[0].X, basic.PosX(4, 4));
  EXPECT_FLOAT_EQ(param.vixPos[2].Y, basic.PosY(kW - 5, kH - 5));

  BasicLayer* layer = view->GetBasicLayer();
  ASSERT_NE(layer, nullptr);
  // The minimum holds the larger number, 16 against 4, both times the zoom factor. Code that
  // limits a height must not assume that MinCamHeight is the smaller one.
  EXPECT_FLOAT_EQ(layer->MinCamHeight, 16.0f * zoom);
  EXPECT_FLOAT_EQ(layer->MaxCamHeight, 4.0f * zoom);
  EXPECT_FLOAT_EQ(layer->NormalCamHeight, 9.0f * zoom);
  ASSERT_EQ(layer->ZoomRange.size(), 5u);
  EXPECT_FLOAT_EQ(layer->ZoomRange[1][0], 4.0f * zoom);
  EXPECT_FLOAT_EQ(layer->ZoomRange[1][1], 8.0f * zoom);

  StageMapObjRenderer* render = view->ObjRender.Get();
  ASSERT_NE(render, nullptr);
  EXPECT_EQ(render->MapObject(), view);
  MapFingerTouchComp* touch = view->TouchComp();
  ASSERT_NE(touch, nullptr);
  EXPECT_NE(touch->TouchFinger(), nullptr);
  EXPECT_EQ(Suface().MapObject.Get(), view);
  // The surface must use the view's own child, which the view finds by name.
  EXPECT_EQ(Suface().SufaceTrans.Get(),
            view->GetTransform().Find(StageMapObject::kSufaceLayerChild).Get());
}

TEST(StageViewTemplateTest, TheTemplateHasTheSufaceAndFogLayers) {
  const auto description = StageMapObject::Template();
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->name, "PlayerStageMap");
  std::vector<std::string> children;
  for (const auto& child : description->children) children.push_back(child.name);
  // The comparison covers the order of the children as well as their names.
  EXPECT_EQ(children, (std::vector<std::string>{"SufaceLayer", "FogLayer"}));
}

// The number of zoom ranges in the table, whether the set-up succeeds with it, and the view sizes
// expected in order.
struct ZoomLayerCase {
  int32_t ranges;
  bool loads;
  std::vector<int32_t> viewSizes;
};

// Does not build on StageViewTest, because each case needs a world with its own number of ranges.
class StageViewZoomLayerTest : public ::testing::TestWithParam<ZoomLayerCase> {};

TEST_P(StageViewZoomLayerTest, ViewSizesPerZoomLayerAndTooFewFailTheSetUp) {
  const ZoomLayerCase& c = GetParam();
  StageViewWorld world(c.ranges);
  auto map = world.MakeModel();
  ASSERT_NE(map, nullptr);
  StageMapObject* view = world.AddView(*map);
  // Created before the set-up so that it catches the lines logged during it.
  Platform::Engine::LogCapture log;
  EXPECT_EQ(world.SetUp(*view, map), c.loads);
  // Checked for failing cases too: with three ranges the sizes 64, 96 and 96 are already filled in
  // when the set-up gives up.
  EXPECT_EQ(view->ViewSizes(), c.viewSizes);
  if (c.loads) {
    EXPECT_EQ(view->GetBasicLayer()->ViewSize, c.viewSizes);
    EXPECT_FALSE(SvHasError(log, "set-up failed"));
  } else {
    EXPECT_TRUE(SvHasError(log, "InfiniteScaleLayer has " + std::to_string(c.ranges)));
    EXPECT_EQ(view->ObjSuface(), nullptr) << "the set-up stops before the surface";
  }
}

// Of these counts, four is the lowest that loads. A fifth range adds a size of 0, three fail with
// three sizes read, and none fails with an empty list.
INSTANTIATE_TEST_SUITE_P(Ranges, StageViewZoomLayerTest,
                         ::testing::Values(ZoomLayerCase{5, true, {64, 96, 96, 128, 0}},
                                           ZoomLayerCase{4, true, {64, 96, 96, 128}},
                                           ZoomLayerCase{3, false, {64, 96, 96}},
                                           ZoomLayerCase{0, false, {}}));

// ---- touch ----

struct TouchCase {
  // The four flags after the name are applied to the view and the camera; the last three are the
  // answers expected from them.
  const char* name;
  bool background;
  bool cameraOn;
  bool blockTouch;
  bool blockClick;
  bool isBlockTouch;
  bool isBlockClick;
  bool isValid;
};

TEST_F(StageViewTest, TouchAnswersFollowTheFlagsTheBackgroundAndTheMapCamera) {
  ASSERT_TRUE(Build());
  const TouchCase cases[] = {
      {"foreground", false, true, false, false, false, false, true},
      {"camera off", false, false, false, false, true, true, false},
      {"background", true, true, false, false, true, true, false},
      {"touch blocked", false, true, true, false, true, false, true},
      {"click blocked", false, true, false, true, false, true, true},
  };
  for (const TouchCase& c : cases) {
    // Every switch is set in each pass, because the cases share one view and would otherwise
    // inherit the previous case's state.
    view->IsBackGround = c.background;
    world.camera->SetEnabled(c.cameraOn);
    view->BlockTouch(c.blockTouch);
    view->BlockClick(c.blockClick);
    // Scaling is explicitly allowed each time, so the true answer below does not come from this
    // switch.
    view->BlockScale(false);
    // The background or a disabled camera blocks both kinds of input and makes the view invalid. A
    // single switch blocks only its own kind and leaves the view valid, so "touch blocked" expects
    // true, false, true.
    EXPECT_EQ(view->IsBlockTouch(), c.isBlockTouch) << c.name;
    EXPECT_EQ(view->IsBlockClick(), c.isBlockClick) << c.name;
    EXPECT_EQ(view->IsValid(), c.isValid) << c.name;
    EXPECT_TRUE(view->IsBlockScale()) << c.name << ": a pinch never zooms the stage map";
    EXPECT_FALSE(view->OnUseSelfDrag()) << c.name;
  }
}

TEST_F(StageViewTest, ClicksAndUiTouchesReachTheirHooksAndATouchReleasesTheFollow) {
  ASSERT_TRUE(Build());
  std::vector<std::string> calls;
  view->OnClickMap(5, 1.5f, 2.5f);  // unset hooks are skipped
  view->OnTouchUI();
  view->HandlerClickMap = [&calls](int32_t p, float x, float y) {
    // The sum of 1.5 and 2.5 is 4, which to_string prints with six decimals.
    calls.push_back("click " + std::to_string(p) + " " + std::to_string(x + y));
  };
  view->HandlerTouchUI = [&calls] { calls.push_back("ui"); };
  view->OnClickMap(5, 1.5f, 2.5f);
  view->OnTouchUI();
  // Exactly two entries are expected: the calls made before the hooks were set must not be
  // replayed.
  EXPECT_EQ(calls, (std::vector<std::string>{"click 5 4.000000", "ui"}));

  BasicLayer& layer = *view->GetBasicLayer();
  // Binds the target and steps until the callback reports it, for at most 60 frames. The layer
  // must also name this very target, so a callback without a binding counts as a failure.
  const auto follow = [this, &layer](Platform::Engine::SceneObject& target) {
    bool bound = false;
    view->SetCameraBindObject(Platform::Engine::HandleOf(&target), [&bound] { bound = true; });
    for (int32_t i = 0; i < 60 && !bound; ++i) world.model.Step();
    return bound && layer.BindObject().Get() == &target;
  };
  auto target = world.model.engine.CreateObject("Followed");
  const MapBasicData& basic = *map->SharedBasicData();
  target->GetTransform().SetPosition({basic.PosX(Cell(20, 12)), basic.PosY(Cell(20, 12)), 0});
  ASSERT_TRUE(follow(*target));
  view->OnTouchMap(Cell(3, 3), 0, 0);
  EXPECT_EQ(layer.BindObject().Get(), nullptr) << "a touch stops the follow";

  // Bound once more, because the touch has released it; this time an empty handle has to do the
  // releasing.
  ASSERT_TRUE(follow(*target));
  view->SetCameraBindObject({}, {});
  EXPECT_EQ(layer.BindObject().Get(), nullptr) << "no object releases the binding";
}

TEST_F(StageViewTest, CameraMovesGoThroughTheLayerWithTheCellsStaggeredPosition) {
  ASSERT_TRUE(Build());
  const MapBasicData& basic = *map->SharedBasicData();
  const Platform::Engine::Transform& cam = world.camera->GetTransform();
  // Column 21 is odd: staggering shifts it.
  const int32_t cell = Cell(21, 11);
  // The second argument is 0, and the position is read without stepping a frame, so the move must
  // be complete when the call returns.
  view->CameraMoveTo(cell, 0, {}, Platform::Engine::Ease::Linear);
  EXPECT_FLOAT_EQ(cam.GetPosition().x, basic.PosX(cell, false));
  EXPECT_FLOAT_EQ(cam.GetPosition().y, basic.PosY(cell, false));
  // Keeps the check above meaningful: if both forms gave the same y for this cell, a missing shift
  // would go unnoticed.
  EXPECT_NE(basic.PosY(cell, false), basic.PosY(cell, true));
  view->CameraMoveTo(Platform::Engine::Vector3{basic.PosX(Cell(12, 9)), basic.PosY(Cell(12, 9)), 7},
                     0, {}, Platform::Engine::Ease::Linear);
  EXPECT_FLOAT_EQ(cam.GetPosition().x, basic.PosX(Cell(12, 9)));
  int32_t zoomed = 0;
  // The height 1 lies below both limits, so the camera stops at the nearer one, MaxCamHeight,
  // which is 4 times the zoom factor.
  view->CameraZoomTo(
      1, 0, [&zoomed] { ++zoomed; }, Platform::Engine::Ease::Linear);
  EXPECT_FLOAT_EQ(world.camera->GetOrthographicSize(), view->GetBasicLayer()->MaxCamHeight)
      << "heights are limited";
  view->CameraZoomToNormal(
      0, [&zoomed] { ++zoomed; }, Platform::Engine::Ease::Linear);
  EXPECT_FLOAT_EQ(world.camera->GetOrthographicSize(), view->ConfigParam().CameraScaleNormal());
  // Each zoom reports its end once, including the one whose height was limited.
  EXPECT_EQ(zoomed, 2);
}

// ---- hole surface ----

TEST_F(StageViewTest, HoleSufaceNodesComeOnePerFrameAtTheDepthOfTheirNames) {
  // Builds the view by hand, because Build returns only after the set-up has ended and the nodes
  // have to be counted frame by frame.
  map = world.MakeModel();
  ASSERT_NE(map, nullptr);
  view = world.AddView(*map);
  bool loaded = false;
  // Set before the routine starts, so that its call cannot be missed.
  view->HandlerLoadMapSuccess = [&loaded] { loaded = true; };
  world.model.routines->StarCor("StageViewSetUp", view->SetSceneStageMap(map));
  std::vector<int32_t> perFrame;
  for (int32_t frame = 0; frame < 20 && !loaded; ++frame) {
    world.model.Step();
    // A missing surface is recorded as -1, which keeps it apart from a surface that has no nodes
    // yet.
    perFrame.push_back(view->ObjSuface() != nullptr
                           ? static_cast<int32_t>(view->ObjSuface()->allSufaceNodes.size())
                           : -1);
  }
  ASSERT_TRUE(loaded);
  EXPECT_EQ(perFrame, (std::vector<int32_t>{0, 1, 2, 3, 3}))
      << "one node a frame, the hook a frame after the last";

  const MapBasicData& basic = *map->SharedBasicData();
  // Each cell with its depth, in the order of placement: row 2 from left to right, then row 3.
  const std::vector<std::pair<int32_t, float>> expected = {
      {Cell(22, 2), 1}, {Cell(23, 2), 2}, {Cell(22, 3), 3}};
  const float scale = view->ConfigParam().ScaleUpItem().x;
  ASSERT_EQ(Suface().allSufaceNodes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    CellNode* node = Suface().allSufaceNodes[i].Get();
    ASSERT_NE(node, nullptr);
    const auto [cell, depth] = expected[i];
    EXPECT_EQ(node->gridIndex, cell);
    const auto pos = node->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(pos.x, basic.PosX(cell, true)) << i;
    EXPECT_FLOAT_EQ(pos.y, basic.PosY(cell, true)) << i << ": placed without the stagger";
    EXPECT_FLOAT_EQ(pos.z, depth) << i;
    EXPECT_FLOAT_EQ(node->GetTransform().GetLocalScale().z, scale) << i;
    EXPECT_EQ(node->GetSceneObject().GetLayer(), 7) << i;
    EXPECT_EQ(node->GetTransform().GetParent().Get(), Suface().SufaceTrans.Get()) << i;
  }
}

TEST(StageSufaceDepthTest, TheSecondPieceOfTheNameIsTheDepth) {
  // The name is split at its underscores and the second piece must be a whole number; further
  // pieces are ignored, so "hole_12_big" gives 12. A minus sign is accepted.
  const std::vector<std::pair<std::string, int32_t>> good = {
      {"hole_7", 7}, {"hole_12_big", 12}, {"a_-3", -3}};
  for (const auto& [name, depth] : good) {
    AtlasValue atlas;
    atlas.name = name;
    EXPECT_EQ(StageMapObjectSuface::HoleSufaceDepth(atlas), depth) << name;
  }
  // Refused are names without a second piece, with an empty one, or with one that is not entirely
  // a number. In "hole__4" the 4 is the third piece and the second is empty.
  for (const char* name : {"hole", "hole_", "hole_x", "hole_3x", "_", "hole__4"}) {
    AtlasValue atlas;
    atlas.name = name;
    EXPECT_THROW(StageMapObjectSuface::HoleSufaceDepth(atlas), MapDataError) << name;
  }
}

TEST_F(StageViewTest, ABadHoleSufaceNameFailsTheSetUpWithItsName) {
  // The new name has no underscore, so there is no second piece to read a depth from.
  map = world.MakeModel(
      [](MapValueRes& res) { res.viewData->allAtlasValue.GetAtlasValue(41)->name = "hole-two"; });
  ASSERT_NE(map, nullptr);
  view = world.AddView(*map);
  Platform::Engine::LogCapture log;
  EXPECT_FALSE(world.SetUp(*view, map));
  // The quotes are part of the expected text: the error has to name the offending value.
  EXPECT_TRUE(SvHasError(log, "\"hole-two\""));
  // The surface exists even though the set-up failed, and it keeps the node placed before the bad
  // name was reached.
  EXPECT_EQ(Suface().allSufaceNodes.size(), 1u) << "the cells before it were placed";
}

// ---- view blocks ----

TEST_F(StageViewTest, TheFirstSyncStreamsEveryVisibleBlockOverFrames) {
  ASSERT_TRUE(Build());
  Enter();
  ASSERT_TRUE(Suface().IsTaskRunning());
  // The extents count past the start cell: this is the whole map.
  Sync(SvArea(0, 0, kW - 1, kH - 1), 2);
  EXPECT_EQ(Suface().SyncCount(), 1);
  std::set<int32_t> all;
  // The expected numbers in these tests fit blocks of five by five cells, counted row by row. 40
  // columns make 8 blocks and 24 rows need 5, so a view of the whole map shows blocks 0 to 39.
  for (int32_t b = 0; b < 40; ++b) all.insert(b);
  EXPECT_EQ(Suface().syncBlocksIndex, all);
  EXPECT_TRUE(Suface().SyncRemoveBlocks.empty());

  // The number of nodes that exist after a frame, for up layers 1 to 3 and for the sorted objects.
  // The counts add up and are not what a single frame placed.
  struct Frame {
    int32_t up1, up2, up3, sort;
  };
  // One kind follows another: layer 1 in the first frame, layers 2 and 3 in the next two, and the
  // sorted objects in the fourth.
  const std::vector<Frame> frames = {
      {0, 0, 0, 0}, {2, 0, 0, 0}, {2, 1, 0, 0}, {2, 1, 1, 0}, {2, 1, 1, 2}};
  for (size_t i = 0; i < frames.size(); ++i) {
    // Frame 0 is the state that Sync left behind, so nothing is stepped before it is checked.
    if (i > 0) world.model.Step();
    EXPECT_EQ(UpCount(1), frames[i].up1) << "frame " << i;
    EXPECT_EQ(UpCount(2), frames[i].up2) << "frame " << i;
    EXPECT_EQ(UpCount(3), frames[i].up3) << "frame " << i;
    EXPECT_EQ(SortCount(), frames[i].sort) << "frame " << i;
  }
  // The nodes: orders by layer, the turned up-3 cell mirrored by its
  // footprint, the zoom layer.
  CellNode* up1 = Suface().allUpNodes.at(1).NodeAt(Cell(24, 6)).Get();
  CellNode* up3 = Suface().allUpNodes.at(3).NodeAt(Cell(25, 9)).Get();
  ASSERT_NE(up1, nullptr);
  ASSERT_NE(up3, nullptr);
  EXPECT_EQ(
      up1->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>()->GetSortingOrder(), 4);
  EXPECT_EQ(
      up3->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>()->GetSortingOrder(), 2);
  EXPECT_GT(up1->GetTransform().GetLocalScale().x, 0);
  EXPECT_LT(up3->GetTransform().GetLocalScale().x, 0) << "turned with a footprint: mirrored";
  // The 2 handed to Sync must reach both the surface and the view.
  EXPECT_EQ(Suface().selfZoomLayer, 2);
  EXPECT_EQ(view->CameraZoomLayer(), 2);
}

TEST_F(StageViewTest, AnUpLayerSpriteWithoutAFootprintStandsOnItsCellUnmirrored) {
  ASSERT_TRUE(Build([](MapValueRes& res) {
    const std::shared_ptr<AtlasValue> grass = res.viewData->allAtlasValue.GetAtlasValue("grass_1");
    ASSERT_NE(grass, nullptr);
    // Both the plain and the turned footprint go, so neither can mirror or shift the sprite. The
    // test above shows the same cell mirrored while they are present.
    grass->occupyArea.reset();
    grass->turnOccupyArea.reset();
  }));
  Enter();
  Sync(SvArea(0, 0, kW - 1, kH - 1), 2);
  // Streaming took four frames in the test above, so the node exists after five.
  for (int32_t i = 0; i < 5; ++i) world.model.Step();
  CellNode* up3 = Suface().allUpNodes.at(3).NodeAt(Cell(25, 9)).Get();
  ASSERT_NE(up3, nullptr);
  EXPECT_GT(up3->GetTransform().GetLocalScale().x, 0) << "no footprint: never mirrored";
  Platform::Engine::Vector3 own;
  // The last argument asks for the position without the stagger, which is how the sprite is
  // placed.
  map->BasicData()->ToPos(Cell(25, 9), own, true);
  EXPECT_FLOAT_EQ(up3->GetTransform().GetLocalPosition().x, own.x);
  EXPECT_FLOAT_EQ(up3->GetTransform().GetLocalPosition().y, own.y);
}

TEST_F(StageViewTest, AScrollWithinTheSameBlocksChangesNoNodeButStillSyncs) {
  ASSERT_TRUE(Build());
  Enter();
  // Columns 20-28, rows 5-13: blocks 12, 13, 20, 21.
  Sync(SvArea(20, 5, 8, 8));
  world.model.Step(6);
  EXPECT_EQ(Suface().syncBlocksIndex, (std::set<int32_t>{12, 13, 20, 21}));
  // Kept as handles so that the checks after the scroll can tell the same node from a new one on
  // the same cell.
  const Handle<CellNode> before = Suface().allUpNodes.at(1).NodeAt(Cell(26, 6));
  // Row 14 lies below the area's last row 13 and is shown all the same, because streaming works in
  // whole blocks: 28 / 5 = 5 and 14 / 5 = 2 give block 2 * 8 + 5 = 21.
  const Handle<MapSortObject> tree = Suface().allSortNodes.at(Cell(28, 14));
  ASSERT_TRUE(before);
  const int32_t made = CellNode::CacheCount();

  // One cell further each way covers columns 21 to 29 and rows 6 to 14, which are still block
  // columns 4 and 5 and block rows 1 and 2.
  Sync(SvArea(21, 6, 8, 8));
  EXPECT_EQ(Suface().SyncCount(), 2) << "a sync still runs";
  EXPECT_TRUE(Suface().SyncAppendBlocks.empty());
  EXPECT_TRUE(Suface().SyncRemoveBlocks.empty());
  world.model.Step(6);
  EXPECT_EQ(Suface().syncBlocksIndex, (std::set<int32_t>{12, 13, 20, 21}));
  EXPECT_EQ(Suface().allUpNodes.at(1).NodeAt(Cell(26, 6)), before);
  EXPECT_EQ(Suface().allSortNodes.at(Cell(28, 14)), tree);
  // Two nodes in layer 1, one each in layers 2 and 3, and one sorted object.
  EXPECT_EQ(UpCount(1) + UpCount(2) + UpCount(3) + SortCount(), 5);
  EXPECT_EQ(CellNode::CacheCount(), made);

  // The same area again is accepted too; in the background nothing is.
  Sync(SvArea(21, 6, 8, 8));
  EXPECT_EQ(Suface().SyncCount(), 3);
  view->ToBackGround();
  Sync(SvArea(0, 0, 8, 8));
  EXPECT_EQ(Suface().SyncCount(), 3) << "the background ignores view syncs";
}

TEST_F(StageViewTest, ABlockThatLeavesAndComesBackGetsFreshNodes) {
  ASSERT_TRUE(Build());
  Enter();
  const ViewArea near = SvArea(20, 5, 8, 8);
  Sync(near);
  world.model.Step(6);
  ASSERT_EQ(UpCount(1), 2);
  MapCellNodePool& pool = *Suface().CellNodePool;
  // The cell's node before its block leaves the view; the cell gets a node again after the return.
  const Handle<CellNode> first = Suface().allUpNodes.at(1).NodeAt(Cell(24, 6));

  // Away to the top-left corner: blocks 0, 1, 8, 9; everything shown goes.
  Sync(SvArea(0, 0, 8, 8));
  // No frame is stepped after Sync, so the removals must be complete when the frame task returns,
  // unlike the additions, which are spread over frames.
  EXPECT_EQ(UpCount(1) + UpCount(2) + UpCount(3), 0) << "removals come first, at once";
  EXPECT_EQ(SortCount(), 0);
  // The four are 2 + 1 + 1 from the three up layers; the sorted object does not count towards this
  // pool.
  EXPECT_EQ(pool.Count(), 4) << "the up nodes went back to the pool";
  EXPECT_EQ(Suface().syncBlocksIndex, (std::set<int32_t>{0, 1, 8, 9}));
  world.model.Step(6);

  Sync(near);
  world.model.Step(6);
  EXPECT_EQ(UpCount(1), 2);
  EXPECT_EQ(UpCount(2), 1);
  EXPECT_EQ(UpCount(3), 1);
  EXPECT_EQ(SortCount(), 1);
  EXPECT_EQ(pool.Count(), 0) << "the spares were taken again";
  const Handle<CellNode> again = Suface().allUpNodes.at(1).NodeAt(Cell(24, 6));
  ASSERT_TRUE(again);
  // A node from the pool may have served another cell before, so it must carry the new index and
  // be active again.
  EXPECT_EQ(again->gridIndex, Cell(24, 6));
  EXPECT_TRUE(again->GetSceneObject().ActiveSelf());
  (void)first;

  // A cell whose node still exists is not added twice.
  Suface().AppendUpNode(1, Cell(24, 6));
  Suface().AppendSortNode(Cell(28, 14));
  EXPECT_EQ(UpCount(1), 2);
  EXPECT_EQ(SortCount(), 1);
  // An empty cell adds nothing.
  Suface().AppendUpNode(2, Cell(0, 0));
  Suface().AppendSortNode(Cell(0, 0));
  EXPECT_EQ(UpCount(2), 1);
  EXPECT_EQ(SortCount(), 1);
}

TEST_F(StageViewTest, TheFrameTaskRunsOnlyBetweenEnteringAndLeaving) {
  ASSERT_TRUE(Build());
  // The area arrives before the view is entered. It is not synced yet but is kept until the frame
  // task runs.
  view->OnSyncCameraView(SvArea(20, 5, 8, 8), 0);
  world.Frame33();
  EXPECT_EQ(Suface().SyncCount(), 0) << "not entered yet";
  // Enter runs the frame task once itself, so the kept area is synced without another call.
  Enter();
  EXPECT_EQ(Suface().SyncCount(), 1) << "the due sync starts once entered";
  world.model.routines->StarCor("StageViewOuter", view->OuterMapAsync());
  world.Frame33();
  EXPECT_FALSE(Suface().IsTaskRunning());
  EXPECT_EQ(view->CameraZoomLayer(), 0);
  // A valid area with a new zoom layer arrives after leaving and must not be synced, since the
  // task has stopped.
  view->OnSyncCameraView(SvArea(0, 0, 8, 8), 1);
  world.Frame33();
  EXPECT_EQ(Suface().SyncCount(), 1);
  // An invalid area is never taken.
  Enter();
  // Taken after entering again, because Enter runs the frame task and may sync on its own; only
  // the invalid area is measured from here.
  const int32_t syncs = Suface().SyncCount();
  view->OnSyncCameraView(ViewArea{}, 1);
  world.Frame33();
  EXPECT_EQ(Suface().SyncCount(), syncs);
}

}  // namespace

namespace {

TEST_F(StageViewTest, ScriptsSetTheSwitchesReadTheAnswersAndMoveTheCamera) {
  ASSERT_TRUE(Build());
  Platform::Lua::LuaTypeRegistry registry;
  // The stage map types are enough here, as the script reaches the view through map.MapObject.
  RegisterSceneStageMapLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  lua.SetField(lua.Globals(), "map", [this](lua_State* L) {
    Platform::Lua::Marshal<std::shared_ptr<SceneStageMap>>::Push(L, map);
  });
  const int32_t cell = Cell(21, 11);
  // The chunk is put together from pieces so that the cell number stands in it as a literal: 21 +
  // 11 * 40 = 461.
  const auto out = lua.DoString(R"(
    local view = map.MapObject
    view.BlockTouch = true
    view.TriggerLongTouchTime = 0.75
    moved = 0
    view:CameraMoveTo()" + std::to_string(cell) +
                                    R"(, 0, function() moved = moved + 1 end, 1)
    return tostring(view.BlockTouch), tostring(view.IsBlockTouch), tostring(view.IsBlockClick),
           tostring(view.IsBlockScale), tostring(view.IsValid), view.TriggerLongTouchTime
  )",
                                "stage view lua test");
  std::vector<std::string> got;
  for (const auto& value : out) got.push_back(lua.ToText(value));
  // Blocking touches leaves clicks free and the view valid, and scaling is always blocked. The
  // value 0.75 has an exact binary form, so it comes back as the same text.
  EXPECT_EQ(got, (std::vector<std::string>{"true", "true", "false", "true", "true", "0.75"}));
  // Read on the native side to show that the script's assignment reached the view itself.
  EXPECT_TRUE(view->BlockTouch());
  EXPECT_FLOAT_EQ(view->TriggerLongTouchTime(), 0.75f);
  const MapBasicData& basic = *map->SharedBasicData();
  EXPECT_FLOAT_EQ(world.camera->GetTransform().GetPosition().x, basic.PosX(cell, false));
}

}  // namespace

namespace {

TEST_F(StageViewTest, ASyncOutlivingItsViewStopsWithoutPlacingMore) {
  ASSERT_TRUE(Build());
  Enter();
  // A weak pointer, so that the test does not keep the surface alive by itself.
  std::weak_ptr<StageMapObjectSuface> suface = view->ObjSuface()->weak_from_this();
  // Starts the streaming and steps no frame afterwards, so the routine still has nodes to place
  // when the view is destroyed.
  Sync(SvArea(20, 5, 8, 8));
  world.model.engine.Destroy(&view->GetSceneObject());
  // Eight frames are more than the streaming needed in the tests above, which gives the routine
  // time to notice the loss and end.
  world.model.Step(8);
  EXPECT_TRUE(suface.expired()) << "the routine let the layer go";
}

}  // namespace
