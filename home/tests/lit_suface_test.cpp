// The older home view's decoration surface: up-layer cell nodes and sort
// objects placed once over a small map built in code.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "home/view/map_home_object_render.h"
#include "home/view/map_home_object_suface.h"
#include "map/frame/map_main.h"
#include "map/testing/map_frame_world.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_view_data.h"
#include "map_view/cell_node.h"
#include "map_view/map_cell_node_pool.h"
#include "map_view/map_sort_object.h"
#include "map_view/map_sort_object_pool.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Transform;

// Sprite ids of the atlas table.
constexpr uint32_t kLitAltar = 31;    // single cell, show layer 0
constexpr uint32_t kLitPillar = 30;   // footprint, show layer 2, scale 2
constexpr uint32_t kLitRuin = 40;     // a sort sprite
constexpr uint32_t kLitMissing = 77;  // no atlas entry
// The mirror flags are ORed onto a sprite id, so one cell value carries both the sprite and its
// turn.
constexpr uint32_t kLitMirrorX = MapViewData::MASK_HORIZONTAL;
constexpr uint32_t kLitMirrorY = MapViewData::MASK_VERTIAL;
// Used for columns and rows alike, and as the row stride in LitCell, so the map stays square.
constexpr int32_t kLitMapSize = 12;

// Row by row index: cell (5, 5) is 5 + 5 * 12 = 65.
int32_t LitCell(int32_t col, int32_t row) {
  return col + row * kLitMapSize;
}
// Cell positions of the 1000 x 500 tiles, staggering ignored.
float LitX(int32_t col, int32_t row) {
  // Columns run right and rows run left: (6, 5) lies at x = 1.75 and (5, 7) at x = -3.5.
  return 1.75f * static_cast<float>(col - row);
}
// Both axes run downwards, so y falls as either index grows: (6, 5) lies at -0.875 * 11 = -9.625.
float LitY(int32_t col, int32_t row) {
  return -0.875f * static_cast<float>(col + row);
}

// Gives the surface its map, view data, renderer and home transform when it is bound through a
// view. The two raw pointers are borrowed from the test world; the map and view data are shared.
class LitTestView : public IMapHomeSufaceView {
 public:
  Transform* SufaceViewTransform() override { return transform; }
  std::shared_ptr<MapBasicData> SufaceBasicData() override { return basic; }
  std::shared_ptr<const MapViewData> SufaceViewData() override { return view; }
  MapHomeObjectRender* SufaceObjRender() override { return render; }

  Transform* transform = nullptr;
  std::shared_ptr<MapBasicData> basic;
  std::shared_ptr<MapViewData> view;
  MapHomeObjectRender* render = nullptr;
};

// Builds a home object with its layers, an empty 12 x 12 map and a three-entry atlas. A test fills
// cells with Put, binds the surface and then places; cells are read while placing, so Put has to
// come before Place.
class LitSufaceTest : public ::testing::Test {
 protected:
  LitSufaceTest() {
    // Both types keep static state, which is cleared before and after each test so that nothing
    // carries over into the next one.
    CellNode::TEST_Reset();
    MapSortObject::TEST_Reset();
    auto& registry = world.runtime.Registry();
    // A type is registered only if the runtime's registry does not list it yet, so the set-up also
    // works when the world has registered it already.
    if (registry.Find("CellNode") == nullptr) CellNode::RegisterType(registry);
    if (registry.Find("MapSortObject") == nullptr) MapSortObject::RegisterType(registry);
    if (registry.Find("MapHomeObjectRender") == nullptr) MapHomeObjectRender::RegisterType(registry);
    CellNode::RegisterTemplate();
    // MapMain::Root is dereferenced just below as the parent of the home object, so the module is
    // created and given a step first.
    world.CreateModule();
    world.Step();

    auto object = world.runtime.CreateObject("PlayerHomeMap", &MapMain::Root->GetTransform());
    world.runtime.CreateObject("SortingLayer", &object->GetTransform());
    // Bind hands over the parent's transform, not this one; the surface has to find the layer
    // among the children, and the tests compare its find with this pointer.
    suface = &world.runtime.CreateObject("SufaceLayer", &object->GetTransform())->GetTransform();
    view.transform = &object->GetTransform();
    // The renderer is a component of the home object and also the one that runs the placing
    // routine in Place.
    view.render = object->AddComponent<MapHomeObjectRender>().Get();
    mat = std::make_shared<Platform::Engine::Material>(nullptr, "HomeBase");
    // The same material reaches the surface in two ways: Bind passes it directly, while binding
    // through a view takes it from this field.
    view.render->MapBaseRendererMat = mat;

    view.basic = std::make_shared<MapBasicData>();
    // These numbers must match the view data below and kLitMapSize, since LitCell, LitX and LitY
    // assume this size and no staggering.
    view.basic->mapValue = {kLitMapSize, kLitMapSize, 1000, 500, false};
    view.basic->CreateBlockLogic();
    view.basic->InitView();
    view.view = std::make_shared<MapViewData>();
    view.view->MaxCol = view.view->MaxRow = kLitMapSize;
    view.view->TiledW = 1000;
    view.view->TiledH = 500;
    view.view->UseStaggered = false;
    // Called after the sizes are set and before any cell is written through Put.
    view.view->InitView();
    // The altar keeps the entry's default layer, scale and footprint, which makes it the plain
    // case: a node at its own cell with the bare item scale.
    AddEntry("altar_1", kLitAltar);
    AtlasValue& pillar = AddEntry("pillar_1", kLitPillar);
    pillar.layer = 2;
    // Scale is counted in ten-thousandths, so 20000 doubles the sprite: 0.25 * 2 * 2 = 1.0.
    pillar.scale = 20000;
    // The first pair shifts the anchor from the cell itself: a pillar put at (5, 5) is expected at
    // (6, 5).
    pillar.occupyArea = OccupyArea{{1, 0}, {-1, 0}, {-1, 0}};
    // Used in place of occupyArea when the sprite is mirrored in x: the pillar from (5, 5) is then
    // expected at (5, 7).
    pillar.turnOccupyArea = OccupyArea{{0, 2}, {0, -2}, {0, -2}};
    AtlasValue& ruin = AddEntry("ruin_1", kLitRuin);
    // The sort object made for this sprite is expected to report this value as its showLayer.
    ruin.layer = 1;
    ruin.occupyArea = OccupyArea{{0, 0}, {-1, -1}, {-1, -1}};

    // Each scale is multiplied by the zoom factor: up items come out at 0.25 * 2 = 0.5 and sort
    // objects at 0.5 * 2 = 1.0.
    config.scaleUpItem = 0.25f;
    config.scaleSortingObj = 0.5f;
    config.zoomFactor = 2;
  }
  ~LitSufaceTest() override {
    CellNode::TEST_Reset();
    MapSortObject::TEST_Reset();
  }

  // The list holds shared pointers, so the returned reference stays valid while further entries
  // are added; the constructor relies on this when it fills in the pillar and the ruin.
  AtlasValue& AddEntry(std::string name, uint32_t firstID) {
    auto entry = std::make_shared<AtlasValue>();
    entry->name = std::move(name);
    entry->atlasName = "StageObject_Atlas";
    entry->firstID = static_cast<int32_t>(firstID);
    // One tile per entry means one id per entry: 30, 31 and 40 are known, and 77 matches nothing.
    entry->tiledCount = 1;
    view.view->allAtlasValue._list.push_back(entry);
    return *entry;
  }
  // Layers 1 to 3 are the up layers; any other number selects the sort sprites, for which the
  // tests write 4.
  MapViewCells& Cells(int32_t layer) {
    switch (layer) {
      case 1:
        return view.view->AllUp_1Cells;
      case 2:
        return view.view->AllUp_2Cells;
      case 3:
        return view.view->AllUp_3Cells;
      default:
        return view.view->AllSortSprites;
    }
  }
  // The value is a sprite id, with mirror flags if wanted; 0 leaves the cell empty.
  void Put(int32_t layer, int32_t col, int32_t row, uint32_t value) {
    Cells(layer)[LitCell(col, row)] = value;
  }
  void Bind() { surface.Set(view.transform, view.basic, view.view, config, mat); }
  // Runs the placing routine on the view's renderer and lets its frame pass.
  void Place() {
    // The cells are placed as the routine starts; the step below lets it pass its one-frame wait
    // and end.
    view.render->StartRoutine(surface.SetSuface(), "SetSuface");
    world.Step();
  }
  // The renderer of an up layer's node at a cell; null when none.
  const SpriteRenderer* UpRenderer(int32_t layer, int32_t col, int32_t row) const {
    const CellNode* node = surface.UpNodeAt(layer, LitCell(col, row)).Get();
    return node != nullptr ? node->spriteRenderer.Get() : nullptr;
  }

  // Members are destroyed in reverse order, so the surface goes first and the world, which owns
  // the scene objects the others point to, goes last.
  MapFrameTesting::MapFrameWorld world;
  LitTestView view;
  Transform* suface = nullptr;
  std::shared_ptr<Platform::Engine::Material> mat;
  MapObjectConfigParam config;
  MapHomeObjectSuface surface;
};

// Set makes both pools at once, before any cell is placed.
TEST_F(LitSufaceTest, BindingMakesThePoolsUnderTheSufaceLayerWithTheBaseMaterial) {
  Bind();
  EXPECT_EQ(surface.SufaceTrans.Get(), suface);
  EXPECT_EQ(surface.Transform.Get(), view.transform);
  ASSERT_NE(surface.CellNodePool, nullptr);
  ASSERT_NE(surface.SortObjPool, nullptr);
  EXPECT_EQ(surface.CellNodePool->SufaceTrans.Get(), suface);
  EXPECT_EQ(surface.CellNodePool->BaseRenderMat, mat);
  EXPECT_EQ(surface.SortObjPool->BaseRenderMat, mat);
  EXPECT_EQ(surface.ConfigParam.zoomFactor, 2);
  // One node table for each up layer; sort objects are kept apart from these.
  EXPECT_EQ(surface.allUpNodes.size(), 3u);
}

// Layer 1 is drawn on top: the order is 5 minus the layer, so layer 3 gets 5 - 3 = 2.
TEST_F(LitSufaceTest, UpLayersDrawAtOrdersFourThreeTwo) {
  struct Case {
    int32_t layer, col, order;
  };
  // Each layer uses a column of its own, so a node read from the wrong layer would be missed at
  // the looked-up cell.
  const Case cases[] = {{1, 2, 4}, {2, 4, 3}, {3, 6, 2}};
  for (const Case& c : cases) Put(c.layer, c.col, 1, kLitAltar);
  Bind();
  Place();
  for (const Case& c : cases) {
    SCOPED_TRACE("layer " + std::to_string(c.layer));
    EXPECT_EQ(surface.SortingOrderOf(c.layer), c.order);
    EXPECT_EQ(surface.UpNodeCount(c.layer), 1);
    const SpriteRenderer* renderer = UpRenderer(c.layer, c.col, 1);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetSortingOrder(), c.order);
    EXPECT_EQ(renderer->GetSortingLayerName(), "MapSorting");
    EXPECT_EQ(renderer->GetSprite(), "altar_1");
    EXPECT_TRUE(renderer->IsEnabled());
    const CellNode* node = surface.UpNodeAt(c.layer, LitCell(c.col, 1)).Get();
    EXPECT_EQ(node->gridIndex, LitCell(c.col, 1));
    EXPECT_EQ(node->spriteIndex, kLitAltar);
    EXPECT_TRUE(node->GetTransform().IsChildOf(*suface));
  }
}

// Calls CreateUpCell directly, without the routine, and checks how footprint, mirror flags and
// scale combine in the node's transform.
TEST_F(LitSufaceTest, UpCellsArePlacedByFootprintAndTurn) {
  struct Case {
    const char* what;
    uint32_t value;
    float x, y;  // world position
    float scaleX, scaleY;
  };
  // Cell (5, 5); up-item scale 0.25 x zoom 2; the pillar is twice as big.
  const Case cases[] = {
      {"single cell at its own cell", kLitAltar, LitX(5, 5), LitY(5, 5), 0.5f, 0.5f},
      {"single cell turned keeps its scale", kLitAltar | kLitMirrorX, LitX(5, 5), LitY(5, 5), 0.5f,
       0.5f},
      {"footprint at its anchor", kLitPillar, LitX(6, 5), LitY(6, 5), 1.0f, 1.0f},
      {"flipped footprint at the flipped anchor, mirrored", kLitPillar | kLitMirrorX, LitX(5, 7),
       LitY(5, 7), -1.0f, 1.0f},
      {"vertically turned footprint stays at the origin", kLitPillar | kLitMirrorY, 0, 0, 1.0f,
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.view->AllUp_1Cells = {};
    Put(1, 5, 5, c.value);
    // A cell that already has a node is not placed again, so each case needs a new surface to see
    // its own value at (5, 5).
    MapHomeObjectSuface fresh;
    fresh.Set(view.transform, view.basic, view.view, config, mat);
    fresh.CreateUpCell(1, LitCell(5, 5));
    const CellNode* node = fresh.UpNodeAt(1, LitCell(5, 5)).Get();
    ASSERT_NE(node, nullptr);
    const Transform& trans = node->GetTransform();
    EXPECT_NEAR(trans.GetPosition().x, c.x, 1e-4f);
    EXPECT_NEAR(trans.GetPosition().y, c.y, 1e-4f);
    EXPECT_NEAR(trans.GetPosition().z, 0, 1e-6f);
    EXPECT_NEAR(trans.GetLocalScale().x, c.scaleX, 1e-6f);
    EXPECT_NEAR(trans.GetLocalScale().y, c.scaleY, 1e-6f);
    // Depth scale follows y, not x: the mirrored pillar is expected at (-1, 1, 1).
    EXPECT_NEAR(trans.GetLocalScale().z, c.scaleY, 1e-6f);
  }
}

// Of the seven cells written, three hold a known sprite: (1, 1) on layer 1, (1, 1) on layer 2 and
// (8, 8) among the sort sprites. The same cell on two layers gives two nodes.
TEST_F(LitSufaceTest, EveryCellIsPlacedOnceAndEmptyOrUnknownCellsAreSkipped) {
  Put(1, 1, 1, kLitAltar);
  Put(1, 2, 1, 0);
  Put(1, 3, 1, kLitMissing);
  Put(2, 1, 1, kLitPillar);
  Put(4, 8, 8, kLitRuin);
  Put(4, 9, 9, kLitMissing);
  Put(4, 10, 10, 0);
  Bind();
  // Everything is placed in the routine's first step; it then waits one
  // frame.
  const Platform::Engine::RoutineHandle run =
      view.render->StartRoutine(surface.SetSuface(), "SetSuface");
  EXPECT_TRUE(run.IsRunning());
  EXPECT_EQ(surface.UpNodeCount(1) + surface.UpNodeCount(2) + surface.SortNodeCount(), 3);
  world.Step();
  EXPECT_FALSE(run.IsRunning());
  const Handle<CellNode> first = surface.UpNodeAt(1, LitCell(1, 1));
  const Handle<MapSortObject> sorted = surface.SortNodeAt(LitCell(8, 8));
  ASSERT_TRUE(first);
  ASSERT_TRUE(sorted);
  // Counted before the second pass, so that an object made twice would show even if the node
  // tables still held one entry per cell.
  const int32_t children = suface->ChildCount();

  // A second pass and direct calls find every cell taken.
  Place();
  surface.CreateUpCell(1, LitCell(1, 1));
  surface.CreateSortCell(LitCell(8, 8));
  EXPECT_EQ(surface.UpNodeCount(1), 1);
  EXPECT_EQ(surface.UpNodeCount(2), 1);
  EXPECT_EQ(surface.UpNodeCount(3), 0);
  EXPECT_EQ(surface.SortNodeCount(), 1);
  // Comparing the objects themselves shows that the first node was kept and not replaced by an
  // equal one.
  EXPECT_EQ(surface.UpNodeAt(1, LitCell(1, 1)).Get(), first.Get());
  EXPECT_EQ(surface.SortNodeAt(LitCell(8, 8)).Get(), sorted.Get());
  EXPECT_EQ(suface->ChildCount(), children);
  EXPECT_FALSE(surface.UpNodeAt(1, LitCell(2, 1)));
  EXPECT_FALSE(surface.UpNodeAt(1, LitCell(3, 1)));
  EXPECT_FALSE(surface.SortNodeAt(LitCell(9, 9)));
  // An up cell is read from its own layer only.
  EXPECT_FALSE(surface.UpNodeAt(2, LitCell(2, 1)));
}

// The sort sprites go through the same routine as the up layers but end up as MapSortObject, with
// their own scale setting.
TEST_F(LitSufaceTest, SortSpritesBecomeSortObjectsAtTheSortScale) {
  Put(4, 8, 8, kLitRuin);
  Put(4, 3, 9, kLitRuin | kLitMirrorX);
  Bind();
  Place();
  ASSERT_EQ(surface.SortNodeCount(), 2);
  struct Case {
    int32_t col, row;
    float scaleX;
  };
  // Sort scale 0.5 x zoom 2; the mirrored one is negated in x.
  for (const Case& c : {Case{8, 8, 1.0f}, Case{3, 9, -1.0f}}) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    const MapSortObject* object = surface.SortNodeAt(LitCell(c.col, c.row)).Get();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->GetTransform().IsChildOf(*suface));
    const SpriteRenderer* renderer = object->SpRenderer.Get();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetSprite(), "ruin_1");
    EXPECT_TRUE(renderer->IsEnabled());
    // Taken from the atlas entry's layer, which the fixture set to 1 for the ruin.
    EXPECT_EQ(object->showLayer, 1);
    EXPECT_NEAR(object->GetTransform().GetLocalScale().x, c.scaleX, 1e-6f);
  }
}

TEST_F(LitSufaceTest, BindingThroughTheViewTakesItsDataAndRendererMaterial) {
  Put(3, 4, 4, kLitAltar);
  // SetMapHomeObject is given only the view, which carries no scales, so the configuration is put
  // in place beforehand.
  surface.ConfigParam = config;
  surface.SetMapHomeObject(&view);
  EXPECT_EQ(surface.MapObject, &view);
  EXPECT_EQ(surface.SufaceTrans.Get(), suface);
  EXPECT_EQ(surface.BasicData, view.basic);
  // Here the material comes from the renderer's MapBaseRendererMat, as no material is passed.
  EXPECT_EQ(surface.CellNodePool->BaseRenderMat, mat);
  EXPECT_EQ(surface.SortObjPool->BaseRenderMat, mat);
  EXPECT_EQ(surface.SortingOrderOf(3), 2);
  Place();
  ASSERT_NE(UpRenderer(3, 4, 4), nullptr);
  EXPECT_EQ(UpRenderer(3, 4, 4)->GetSortingOrder(), 2);
  // 0.25 * 2 = 0.5 shows that the scales set before binding are still in use afterwards.
  EXPECT_NEAR(surface.UpNodeAt(3, LitCell(4, 4)).Get()->GetTransform().GetLocalScale().y, 0.5f,
              1e-6f);
}

}  // namespace
