// The thread-synced surface layer: the cells a read takes (ground only on
// the middle cell of each 3 x 3 square), each layer's order, place and
// mirroring, pans that touch only the strips that changed, nodes kept on
// a second read, the zoom layer, home-area changes, the background, and
// the pools.

#include <algorithm>
#include <vector>

#include <lua.hpp>

#include <optional>
#include <string>

#include "map_data/map_resource.h"
#include "map_view/map_suface_layer_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "surf_fixture.h"

namespace {

using SurfTesting::kAltar;
using SurfTesting::kBeach;
using SurfTesting::kGround;
using SurfTesting::kMirrorX;
using SurfTesting::kMirrorY;
using SurfTesting::kPillar;
using SurfTesting::kRuin;
using SurfTesting::SurfShown;
using CellNodeHandle = MapSufaceLayer::CellNodeHandle;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Vector3;

// Adds nothing to SurfFixture; it only gives these tests their own suite name. The layer, the map,
// the world and helpers such as Put, Enter and Scene are inherited.
class MapSufaceLayerTest : public SurfTesting::SurfFixture {};

TEST_F(MapSufaceLayerTest, GroundIsReadOnlyOnTheMiddleCellOfEachSquare) {
  // A ground cell is kept when both its column and its row leave 1 on division by 3. So (3, 3) and
  // (2, 1) hold a value but must yield no node, while the other four do.
  for (const auto& [col, row] : {std::pair{1, 1}, {4, 1}, {1, 4}, {3, 3}, {2, 1}, {4, 4}})
    Put(MapViewData::ViewLayer_Suface, col, row, kGround);
  // Both corners are inclusive: 0 to 5 covers two whole squares each way, so four middle cells are
  // in range.
  Enter(0, 0, 5, 5);
  // Ground scale (0.5, 0.5, 1) with no entry scale; sprite number 3 - 1 + 1.
  const std::vector<SurfShown> expected = {
      {1, 1, "StageGround_3", 1, X(1, 1), Y(1, 1), 1, true},
      {4, 1, "StageGround_3", 1, X(4, 1), Y(4, 1), 1, true},
      {1, 4, "StageGround_3", 1, X(1, 4), Y(1, 4), 1, true},
      {4, 4, "StageGround_3", 1, X(4, 4), Y(4, 4), 1, true},
  };
  // The comparison is order-sensitive: Scene lists what is shown by row, then by column, so (4, 1)
  // comes before (1, 4).
  EXPECT_EQ(Scene(MapViewData::ViewLayer_Suface), expected);
  EXPECT_EQ(layer->NodeAt(MapViewData::ViewLayer_Suface, Cell(4, 4))->GetTransform().GetLocalScale(),
            (Vector3{0.5f, 0.5f, 1}));
}

TEST_F(MapSufaceLayerTest, EachLayerDrawsAtItsOrderPlaceAndMirror) {
  // Cell (4, 4) gets a value in all six layers, so a node filed under the wrong layer would
  // replace or hide another one. The extra Up_1 cells are there for the mirrored anchors.
  Put(MapViewData::ViewLayer_Beach, 4, 4, kBeach);
  Put(MapViewData::ViewLayer_Suface, 4, 4, kGround | kMirrorX);
  Put(MapViewData::ViewLayer_Up_1, 4, 4, kPillar);             // anchor (5, 4)
  Put(MapViewData::ViewLayer_Up_1, 2, 6, kPillar | kMirrorX);  // mirrored: anchor (2, 8)
  Put(MapViewData::ViewLayer_Up_1, 6, 2, kPillar | kMirrorY);  // turn 2: at the origin
  Put(MapViewData::ViewLayer_Up_2, 4, 4, kAltar);
  Put(MapViewData::ViewLayer_Up_3, 4, 4, kAltar | kMirrorX);
  Put(MapViewData::ViewLayer_Sorting, 4, 4, kRuin);
  Enter(0, 0, 11, 11);

  struct Case {
    int32_t viewLayer;
    std::vector<SurfShown> shown;
  };
  // In each row the fourth value is the sorting order and the seventh the mirror sign. A mirror in
  // X turns the sign to -1, whereas the mirror in Y leaves it at 1 and shows up in the position
  // instead. The Up layers stack downwards: Up_1 draws at 4, Up_2 at 3, Up_3 at 2.
  const Case cases[] = {
      {MapViewData::ViewLayer_Beach, {{4, 4, "StageGround_5", 0, X(4, 4), Y(4, 4), 1, true}}},
      {MapViewData::ViewLayer_Suface, {{4, 4, "StageGround_3", 1, X(4, 4), Y(4, 4), -1, true}}},
      {MapViewData::ViewLayer_Up_1,
       {{6, 2, "pillar_1", 4, 0, 0, 1, true},
        {4, 4, "pillar_1", 4, X(5, 4), Y(5, 4), 1, true},
        {2, 6, "pillar_1", 4, X(2, 8), Y(2, 8), -1, true}}},
      {MapViewData::ViewLayer_Up_2, {{4, 4, "altar_1", 3, X(4, 4), Y(4, 4), 1, true}}},
      {MapViewData::ViewLayer_Up_3, {{4, 4, "altar_1", 2, X(4, 4), Y(4, 4), -1, true}}},
      {MapViewData::ViewLayer_Sorting, {{4, 4, "ruin_1", 320, X(4, 4), Y(4, 4), 1, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewLayer);
    EXPECT_EQ(Scene(c.viewLayer), c.shown);
  }
  // Up items: ScaleUpItem (0.25) x the entry's scale (2).
  EXPECT_EQ(layer->NodeAt(MapViewData::ViewLayer_Up_1, Cell(2, 6))->GetTransform().GetLocalScale(),
            (Vector3{-0.5f, 0.5f, 2}));
  // These are view layers given by number. Each needs a node at (4, 4), because the result is
  // dereferenced without a check.
  for (const int32_t viewLayer : {0, 1, 2, 3, 6})
    EXPECT_EQ(layer->NodeAt(viewLayer, Cell(4, 4))->spriteRenderer->GetSortingLayerName(), "MapSorting");
}

TEST_F(MapSufaceLayerTest, AOneColumnPanReleasesOneColumnAndReadsOne) {
  Fill(MapViewData::ViewLayer_Up_1, kAltar);
  Fill(MapViewData::ViewLayer_Sorting, kRuin);
  ViewArea old;
  // The end cell is the start plus the size, itself included: 2 + 4 = 6, which makes five columns
  // and 25 cells, not 16.
  old.SetAreaByVex(2, 2, 4, 4, kMapSize, kMapSize);  // columns and rows 2 .. 6
  ViewArea panned;
  panned.SetAreaByVex(3, 2, 4, 4, kMapSize, kMapSize);
  // The layer has to show the area that the size task is told is the old one, or the strips worked
  // out below would not match the nodes present.
  Enter(2, 2, 6, 6);
  // Cell (4, 4) lies in both areas, so its handle must survive the pan. An equal node count alone
  // would not reveal a release followed by a reuse.
  const CellNodeHandle kept = layer->NodeAt(MapViewData::ViewLayer_Up_1, Cell(4, 4));
  const int32_t children = layer->GetTransform().ChildCount();
  ASSERT_EQ(layer->NodeCount(MapViewData::ViewLayer_Up_1), 25);
  ASSERT_EQ(layer->SortingObjCount(), 25);

  EXPECT_EQ(layer->TaskDoSizeArea(map, old, panned), 0);
  // Leaving work is queued per node and per sorting object, entering work per cell. Column 2
  // therefore adds 5 + 5, and column 7 adds only 5 records, although each record serves both
  // layers.
  EXPECT_EQ(layer->PendingCount(), 5 + 5 + 5);  // nodes, sorting objects, records
  // The leaving half is applied before the entering half. That order fills the pools with column 2
  // in time for column 7 to draw from them; the other way round, new objects would have to be
  // made.
  layer->OnOuterView();
  EXPECT_EQ(layer->CellNodePoolCount(), 5);
  EXPECT_EQ(layer->SortingObjPoolCount(), 5);
  EXPECT_EQ(SceneCols(MapViewData::ViewLayer_Up_1), (std::vector<int32_t>{3, 4, 5, 6}));
  EXPECT_EQ(SceneCols(MapViewData::ViewLayer_Sorting), (std::vector<int32_t>{3, 4, 5, 6}));
  layer->OnEnterView();

  EXPECT_EQ(SceneCols(MapViewData::ViewLayer_Up_1), (std::vector<int32_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(SceneCols(MapViewData::ViewLayer_Sorting), (std::vector<int32_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(layer->NodeCount(MapViewData::ViewLayer_Up_1), 25);
  EXPECT_EQ(layer->InMapAreaSortingObjCount(), 25);
  EXPECT_EQ(layer->CellNodePoolCount(), 0);  // the released ones serve the new column
  EXPECT_EQ(layer->SortingObjPoolCount(), 0);
  EXPECT_EQ(layer->GetTransform().ChildCount(), children);  // nothing new was made
  EXPECT_EQ(layer->NodeAt(MapViewData::ViewLayer_Up_1, Cell(4, 4)), kept);
  // The first read needed 25 records and gave them back, and the pan borrowed five of those, so
  // the pool holds 25 and not 30.
  EXPECT_EQ(layer->CellViewPoolCount(), 25);  // every record came back
  // The tallies: 25 cells read, then one column left and one read.
  const MapSufaceLayer::Tally& tally = layer->Counts();
  // The tallies run on from the first Enter instead of starting again for each pass, hence the
  // sums.
  EXPECT_EQ(layer->CellsEntered(), 25 + 5);
  EXPECT_EQ(layer->CellsLeft(), 5);
  EXPECT_EQ(tally.nodesMade, 25);
  EXPECT_EQ(tally.nodesReleased, 5);
  EXPECT_EQ(tally.nodesReused, 5);
  EXPECT_EQ(tally.sortingObjsMade, 25);
  EXPECT_EQ(tally.sortingObjsReleased, 5);
  EXPECT_EQ(tally.sortingObjsReused, 5);

  // Zooming in only releases, zooming out only reads.
  ViewArea inner;
  // The inner area is columns 4 to 6 and rows 3 to 5, nine of the 25 cells shown. Sixteen cells
  // leave, each with a node and a sorting object, which gives 32 entries. On the way back the same
  // sixteen cells need one record each.
  inner.SetAreaByVex(4, 3, 2, 2, kMapSize, kMapSize);
  layer->TaskDoSizeArea(map, panned, inner);
  EXPECT_EQ(layer->PendingCount(), 16 + 16);
  // Applies the leaving and the entering half in one call, in place of the separate OnOuterView
  // and OnEnterView used above.
  layer->OnSyncMapViewArea(map);
  layer->TaskDoSizeArea(map, inner, panned);
  EXPECT_EQ(layer->PendingCount(), 16);
  layer->OnSyncMapViewArea(map);
  EXPECT_EQ(layer->NodeCount(MapViewData::ViewLayer_Up_1), 25);
}

TEST_F(MapSufaceLayerTest, ACellReadTwiceKeepsItsNode) {
  Put(MapViewData::ViewLayer_Up_2, 5, 5, kAltar);
  Put(MapViewData::ViewLayer_Sorting, 5, 5, kRuin);
  layer->TaskBindMapObject(map, map->ViewObject());
  // Both reads are queued before anything is applied, so the second record meets the node made by
  // the first within the same sync. It must keep that node and still hand its record back.
  layer->TaskEnterViewCell(5, 5);
  layer->TaskEnterViewCell(5, 5);
  layer->OnSyncMapViewArea(map);
  const CellNodeHandle node = layer->NodeAt(MapViewData::ViewLayer_Up_2, Cell(5, 5));
  const MapSufaceLayer::SortingObjHandle object = layer->SortingObjAt(Cell(5, 5));
  ASSERT_TRUE(node);
  ASSERT_TRUE(object);
  EXPECT_EQ(layer->CellViewPoolCount(), 2);  // both records given back

  // This time the cell is read again after the sync, when its node is already on show. The empty
  // pools below show that the old objects were not swapped out and released.
  Enter(5, 5, 5, 5);
  EXPECT_EQ(layer->NodeAt(MapViewData::ViewLayer_Up_2, Cell(5, 5)), node);
  EXPECT_EQ(layer->SortingObjAt(Cell(5, 5)), object);
  EXPECT_EQ(layer->CellNodePoolCount(), 0);
  EXPECT_EQ(layer->SortingObjPoolCount(), 0);
  EXPECT_EQ(Scene(MapViewData::ViewLayer_Up_2).size(), 1u);
}

TEST_F(MapSufaceLayerTest, CellsOffTheMapWithoutSpritesOrEntriesAreSkipped) {
  Put(MapViewData::ViewLayer_Up_1, 2, 2, 77);  // no entry covers 77
  Put(MapViewData::ViewLayer_Up_1, 3, 2, kAltar);
  layer->TaskBindMapObject(map, map->ViewObject());
  // The range starts below zero, so the bounds have to be checked before a cell is looked up. Only
  // (3, 2) earns a record: the other cells are off the map, hold no value, or hold one with no
  // entry.
  layer->TaskEnterViewCells(-3, -3, 15, 15);
  EXPECT_EQ(layer->PendingCount(), 1);
  layer->OnSyncMapViewArea(map);
  EXPECT_EQ(Scene(MapViewData::ViewLayer_Up_1).size(), 1u);
}

TEST_F(MapSufaceLayerTest, OuterAllCellsGivesEverythingBack) {
  Fill(MapViewData::ViewLayer_Beach, kBeach);
  Fill(MapViewData::ViewLayer_Sorting, kRuin);
  // The beach has no middle-cell rule, so all 16 cells give a node here and 16 come back to the
  // pool.
  Enter(0, 0, 3, 3);
  layer->TaskOuterAllCells();
  layer->OnSyncMapViewArea(map);
  EXPECT_EQ(layer->CellsLeft(), 16);  // each cell once, node and sorting object both
  EXPECT_EQ(layer->NodeCount(MapViewData::ViewLayer_Beach), 0);
  EXPECT_EQ(layer->SortingObjCount(), 0);
  EXPECT_EQ(layer->InMapAreaSortingObjCount(), 0);
  EXPECT_EQ(layer->CellNodePoolCount(), 16);
  EXPECT_EQ(layer->SortingObjPoolCount(), 16);
  // With released nodes waiting, the pool hands one of them out, so the fields checked next show
  // the state that release left behind.
  const CellNode* pooled = layer->GetCellNode().Get();
  ASSERT_NE(pooled, nullptr);
  EXPECT_EQ(pooled->gridIndex, -1);  // reset on its way in
  EXPECT_EQ(pooled->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
}

TEST_F(MapSufaceLayerTest, TheZoomLayerReachesUpNodesAndSortingObjectsOnly) {
  Put(MapViewData::ViewLayer_Suface, 1, 1, kGround);
  Put(MapViewData::ViewLayer_Up_1, 2, 2, kPillar);  // show layer 2
  Put(MapViewData::ViewLayer_Up_2, 3, 3, kAltar);   // show layer 0
  Put(MapViewData::ViewLayer_Sorting, 4, 4, kRuin);  // show layer 1
  // Set before Enter, because a sorting object takes its visibility from this value as it enters.
  // The ruin has show layer 1, which is below 3, so it starts hidden.
  map->cameraLayer = 3;
  Enter(0, 0, 5, 5);
  // Entering nodes show whatever their show layer; the sorting object
  // follows the zoom layer at once.
  EXPECT_TRUE(Scene(MapViewData::ViewLayer_Up_1).at(0).enabled);
  EXPECT_FALSE(Scene(MapViewData::ViewLayer_Sorting).at(0).enabled);

  struct Case {
    int32_t zoomLayer;
    bool pillar, altar, ruin;
  };
  // An item is shown when its show layer is 0 or at least the zoom layer. The pillar (2) is thus
  // visible at 2 and 1, the ruin (1) only at 1, and the altar (0) at every step. Going 3, 2, 1, 4
  // tests switching on as well as off.
  for (const Case& c : {Case{3, false, true, false}, Case{2, true, true, false},
                        Case{1, true, true, true}, Case{4, false, true, false}}) {
    SCOPED_TRACE(c.zoomLayer);
    layer->OnCameraLayerChange(c.zoomLayer);
    EXPECT_EQ(Scene(MapViewData::ViewLayer_Up_1).at(0).enabled, c.pillar);
    EXPECT_EQ(Scene(MapViewData::ViewLayer_Up_2).at(0).enabled, c.altar);
    EXPECT_EQ(Scene(MapViewData::ViewLayer_Sorting).at(0).enabled, c.ruin);
    EXPECT_TRUE(Scene(MapViewData::ViewLayer_Suface).at(0).enabled);  // ground untouched
  }
}

TEST_F(MapSufaceLayerTest, AHomeAreaChangeRemovesAndRestoresItsSortSprites) {
  for (const auto& [col, row] : {std::pair{2, 2}, {3, 2}, {4, 2}})
    Put(MapViewData::ViewLayer_Sorting, col, row, kRuin);
  Enter(0, 0, 5, 5);
  ASSERT_EQ(layer->SortingObjCount(), 3);
  const std::vector<int32_t> area = {Cell(2, 2), Cell(3, 2), Cell(5, 5)};  // (5, 5) shows none

  // Takes effect at once, with no sync call. The two ruins inside the area go to the pool, the
  // empty cell (5, 5) adds nothing, and (4, 2) is outside the area and stays.
  layer->OnHomeAreaChanged(area, true);
  EXPECT_EQ(SceneCols(MapViewData::ViewLayer_Sorting), (std::vector<int32_t>{4}));
  EXPECT_EQ(layer->InMapAreaSortingObjCount(), 1);
  EXPECT_EQ(layer->SortingObjPoolCount(), 2);

  // The sprites are rebuilt from the values still held by the map, so (5, 5) remains empty. Both
  // pooled objects are used up again.
  layer->OnHomeAreaChanged(area, false);
  const std::vector<SurfShown> restored = {
      {2, 2, "ruin_1", 320, X(2, 2), Y(2, 2), 1, true},
      {3, 2, "ruin_1", 320, X(3, 2), Y(3, 2), 1, true},
      {4, 2, "ruin_1", 320, X(4, 2), Y(4, 2), 1, true},
  };
  EXPECT_EQ(Scene(MapViewData::ViewLayer_Sorting), restored);
  EXPECT_EQ(layer->SortingObjPoolCount(), 0);

  // One more object on a free home cell; none on a cell that shows one.
  const std::shared_ptr<AtlasValue> ruin = map->view->allAtlasValue.GetAtlasValue(kRuin);
  // A cell holds at most one sorting object; a duplicate request returns an empty handle and
  // leaves the existing object in place.
  EXPECT_FALSE(layer->AppendHomeMapSortingObj(Cell(2, 2), ruin));
  EXPECT_EQ(layer->SortingObjCount(), 3);
  const MapSufaceLayer::SortingObjHandle added = layer->AppendHomeMapSortingObj(Cell(5, 5), ruin);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->Renderer()->GetSortingOrder(), 320);
  EXPECT_EQ(layer->SortingObjAt(Cell(5, 5)), added);
  EXPECT_EQ(layer->InMapAreaSortingObjCount(), 4);

  // Clear drops the binding to the map but not the objects: all four are still counted, and the
  // home-area change that would have removed some has no effect.
  layer->Clear();  // unbound: nothing changes
  layer->OnHomeAreaChanged(area, true);
  EXPECT_EQ(layer->SortingObjCount(), 4);
}

TEST_F(MapSufaceLayerTest, TheBackgroundShowsOnlyForASprite) {
  const SpriteRenderer* bg = layer->BgRenderer();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->GetSceneObject().GetName(), "bg");
  EXPECT_EQ(bg->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(bg->GetSortingOrder(), 0);
  EXPECT_EQ(bg->GetSceneObject().GetLayer(), MapViewTesting::MapViewWorld::kMapLayer);

  // A null sprite turns the background object off and ignores the scale of 2 passed with it.
  layer->SetBGSprite(nullptr, 3, 4, 2);
  EXPECT_FALSE(bg->GetSceneObject().ActiveSelf());
  EXPECT_EQ(bg->GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));

  layer->SetBGSprite(MapResource::Instance().GetSprite("StageObject_Atlas", "ruin_1"), 3, 4, 2);
  EXPECT_TRUE(bg->GetSceneObject().ActiveSelf());
  EXPECT_EQ(bg->GetSprite(), "ruin_1");
  EXPECT_EQ(bg->GetTransform().GetLocalPosition(), (Vector3{3, 4, 0}));
  EXPECT_EQ(bg->GetTransform().GetLocalScale(), (Vector3{2, 2, 2}));
}

TEST_F(MapSufaceLayerTest, MovingUnitsFadeTheSortSpritesTheyStandBehind) {
  Put(MapViewData::ViewLayer_Sorting, 4, 4, kRuin);  // view rectangle (3, 3)-(4, 4)
  Put(MapViewData::ViewLayer_Sorting, 8, 8, kRuin);
  Enter(0, 0, 11, 11);
  // Registering the same unit twice counts as once: the single RemoveDynamicUnit below is enough
  // to bring the sprite back to full alpha.
  layer->RegistDynamicUnit(7);
  layer->RegistDynamicUnit(7);
  // Cell (3, 4) falls inside the first ruin's rectangle and outside that of the ruin at (8, 8), so
  // only the first may fade.
  layer->SetDynamicUnitPoint(7, Cell(3, 4));
  EXPECT_EQ(layer->TaskDoDynamicPoint(), 1);
  layer->TaskDoDynamicPointFinished();
  world.Step(30);  // 0.4 s
  const auto alpha = [&](int32_t col, int32_t row) {
    return layer->SortingObjAt(Cell(col, row))->Renderer()->GetColor().a;
  };
  EXPECT_FLOAT_EQ(alpha(4, 4), 0.7f);
  EXPECT_FLOAT_EQ(alpha(8, 8), 1.0f);

  // Removing the unit is followed by another full pass and enough frames for the fade to run back,
  // since alpha changes over time and not in one step.
  layer->RemoveDynamicUnit(7);
  layer->TaskDoDynamicPoint();
  layer->TaskDoDynamicPointFinished();
  world.Step(30);
  EXPECT_FLOAT_EQ(alpha(4, 4), 1.0f);
}

TEST_F(MapSufaceLayerTest, SortingObjectsLeavingTheExploredStateDrawAtTheRestOrder) {
  Put(MapViewData::ViewLayer_Sorting, 4, 4, kRuin);
  Put(MapViewData::ViewLayer_Sorting, 5, 5, kRuin);
  Enter(0, 0, 11, 11);
  for (const int32_t cell : {Cell(4, 4), Cell(5, 5)}) layer->SortingObjAt(cell)->EnterExploreArea();
  // The list may name cells that show no sorting object, here (9, 9). The ruin at (5, 5) is not
  // listed and keeps its explored order.
  layer->TaskOuterExploreAreas({Cell(4, 4), Cell(9, 9)});
  layer->OnOuterExploreArea();
  EXPECT_EQ(layer->SortingObjAt(Cell(4, 4))->Renderer()->GetSortingOrder(), 5);
  EXPECT_FALSE(layer->SortingObjAt(Cell(4, 4))->IsEnterExploreArea());
  EXPECT_EQ(layer->SortingObjAt(Cell(5, 5))->Renderer()->GetSortingOrder(), 320);
}

TEST_F(MapSufaceLayerTest, DestroyedNodesAndObjectsAreNeverReused) {
  Put(MapViewData::ViewLayer_Up_1, 2, 2, kAltar);
  Put(MapViewData::ViewLayer_Sorting, 2, 2, kRuin);
  Enter(2, 2, 2, 2);
  // The handles are taken while the cell is still shown; once it has left, a lookup by cell no
  // longer finds them.
  const CellNodeHandle node = layer->NodeAt(MapViewData::ViewLayer_Up_1, Cell(2, 2));
  const MapSufaceLayer::SortingObjHandle object = layer->SortingObjAt(Cell(2, 2));
  layer->TaskOuterAllCells();
  // Only the leaving half is applied, which parks both objects in the pools so that they can be
  // destroyed there.
  layer->OnOuterView();
  ASSERT_EQ(layer->CellNodePoolCount(), 1);
  world.Runtime().DestroyImmediate(&node->GetSceneObject());
  world.Runtime().DestroyImmediate(&object->GetSceneObject());
  layer->OnEnterView();
  Enter(2, 2, 2, 2);
  EXPECT_NE(layer->NodeAt(MapViewData::ViewLayer_Up_1, Cell(2, 2)), node);
  // An empty handle would also differ from the old one, so this makes sure that a live replacement
  // was made.
  EXPECT_TRUE(layer->NodeAt(MapViewData::ViewLayer_Up_1, Cell(2, 2)));
  EXPECT_NE(layer->SortingObjAt(Cell(2, 2)), object);
  // The destroyed node was discarded when the pool was searched, not put back for a later read.
  EXPECT_EQ(layer->CellNodePoolCount(), 0);
}

}  // namespace

namespace {

class MapSufaceLayerLuaTest : public SurfTesting::SurfFixture {};

TEST_F(MapSufaceLayerLuaTest, ScriptsChangeTheZoomLayerOfTheShownScenery) {
  SurfTesting::SurfFixture::Put(MapViewData::ViewLayer_Up_1, 2, 2, SurfTesting::kPillar);  // show layer 2
  Enter(0, 0, 4, 4);
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterMapSufaceLayerLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  {
    // The inner scope gives the lock up before DoString runs. lua_setglobal pops the pushed layer,
    // so the stack is left as it was.
    const auto lock = lua.State().Lock();
    Platform::Lua::Push(lua.State().Raw(), layer);
    lua_setglobal(lua.State().Raw(), "suface");
  }
  // The sum comes out only if both constants can be read through the nested type table. The
  // RegistDynamicUnit call checks just that the method can be called from a script.
  const auto result = lua.DoString(R"(
    suface:OnCameraLayerChange(3)
    suface:RegistDynamicUnit(9)
    return Game.GameMap.MapSufaceLayer.SortingOrder_Up_Top + Game.GameMap.MapSufaceLayer.SizeSuface)",
                                   "surface layer");
  EXPECT_EQ(lua.ToText(result.at(0)), "7");
  // The pillar was visible on entering; the script's zoom layer 3 is above its show layer 2, which
  // hides it.
  EXPECT_FALSE(layer->NodeAt(MapViewData::ViewLayer_Up_1, Cell(2, 2))->spriteRenderer->IsEnabled());
}

}  // namespace
