#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zone/data/zone_info.h"
#include "zone_client/layer/zone_flag.h"
#include "zone_client/tests/zone_layer_fixture.h"

namespace CommonAIClient {
namespace {

using namespace testing_layer;
using Shape = Editor::DecorationData::Shape;

constexpr int32_t kCell = 10;
constexpr int32_t kBlock = 9;

// A layer on a scene with a 10 x 10 terrain of 10-unit cells, open but for
// a wall of value 5 in the last column; the layer builds its own copy. (The
// scene's loaded copy carries no grid, so the test hands the grid over.)
class ZoneFlagsTest : public LayerTest {
 protected:
  ZoneFlagsTest() {
    auto grid = New<Zone::ZoneInfo>(10, 10, kCell, kCell);
    for (int32_t by = 0; by < 10; ++by) grid->mTerrainMatrix->At(9, by) = 5;
    auto enter = New<Zone::ClientEnterScene>();
    enter->sceneID = kSceneID;
    Send(enter);
    ZoneLayerTestPeer::SetTerrainSrc(*layer, grid);
    Ref<Zone::Helper::ZoneManhattanMap> map;
    Ref<Zone::Helper::AstarManhattan> finder;
    Ref<Zone::Helper::ManhattanMapAreaGenerator> areas;
    layer->InitTerrain(*enter, map, finder, areas);
  }
  int32_t Cell(int32_t bx, int32_t by) const { return layer->Terrain()->mTerrainMatrix->At(bx, by); }
  // The cells holding `value`, as "bx,by".
  std::vector<std::string> CellsOf(int32_t value) const {
    std::vector<std::string> out;
    for (int32_t by = 0; by < 10; ++by)
      for (int32_t bx = 0; bx < 10; ++bx)
        if (Cell(bx, by) == value) out.push_back(std::to_string(bx) + "," + std::to_string(by));
    return out;
  }
  Ref<ZoneEditorDecoration> Decoration(Shape shape, float x, float y, float w, float h, bool blockable = true) {
    auto data = New<Editor::DecorationData>();
    data->Name = Str("rock");
    data->X = x;
    data->Y = y;
    data->W = w;
    data->H = h;
    data->RegionType = shape;
    data->Blockable = blockable;
    data->BlockValue = kBlock;
    return New<ZoneEditorDecoration>(data, *layer);
  }
};

TEST_F(ZoneFlagsTest, TheLayerBuildsItsOwnTerrainFromTheScene) {
  ASSERT_NE(layer->PathFinder(), nullptr);
  EXPECT_FALSE(layer->IsShareTerrain());
  EXPECT_FALSE(layer->IsIgnoreTerrainTouch());
  ASSERT_NE(layer->TerrainSrc(), nullptr);
  EXPECT_NE(layer->Terrain(), layer->TerrainSrc());  // a copy
  auto data = New<Editor::UnitData>();
  data->X = 95;
  data->Y = 5;
  auto probe = New<ZoneEditorUnit>(data, *layer);
  EXPECT_EQ(probe->X(), 95.0f);
  auto unit = ZoneUnit::Create(root->Templates().getUnit(kUnitTemplate), UnitSync(1, 0, 0), *layer, nullptr);
  EXPECT_TRUE(layer->TryTouchMap(*unit, 95, 5));
  EXPECT_FALSE(layer->TryTouchMap(*unit, 85, 5));
  EXPECT_TRUE(layer->TryTouchMap(*unit, 150, 5));  // outside the map
  EXPECT_EQ(layer->FindPath(5, 5, 85, 85) != nullptr, true);
}

TEST_F(ZoneFlagsTest, ADecorationBlocksItsShapeAndADisabledOneRestoresTheCells) {
  auto rock = Decoration(Shape::RECTANGLE, 30, 30, 20, 20);
  EXPECT_EQ(rock->BoundingBox().x, 20.0f);
  EXPECT_EQ(rock->BoundingBox().w, 20.0f);
  rock->OnInit();
  const std::vector<std::string> blocked = CellsOf(kBlock);
  EXPECT_FALSE(blocked.empty());
  EXPECT_TRUE(rock->TouchBlock(30, 30));
  EXPECT_FALSE(rock->TouchBlock(75, 75));

  rock->Enable(false);
  rock->DecorationChanged();
  EXPECT_TRUE(CellsOf(kBlock).empty());
  EXPECT_EQ(CellsOf(5).size(), 10u);  // the scene's own wall is untouched
  EXPECT_FALSE(rock->TouchBlock(30, 30));

  rock->Enable(true);
  rock->DecorationChanged();
  EXPECT_EQ(CellsOf(kBlock), blocked);
}

TEST_F(ZoneFlagsTest, ShapesCoverTheirCells) {
  struct Case {
    Shape shape;
    float w, h;
    float inX, inY, outX, outY;
  };
  // Each centred at (50, 50); the strip runs along x from 30 to 70.
  const std::vector<Case> cases = {
      {Shape::RECTANGLE, 20, 20, 45, 45, 75, 75},
      {Shape::ROUND, 40, 40, 50, 50, 5, 5},
      {Shape::STRIP, 2, 40, 68, 50, 50, 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    auto deco = Decoration(c.shape, 50, 50, c.w, c.h);
    EXPECT_TRUE(deco->TouchBlock(c.inX, c.inY));
    EXPECT_FALSE(deco->TouchBlock(c.outX, c.outY));
  }
  auto strip = Decoration(Shape::STRIP, 50, 50, 2, 40);
  EXPECT_EQ(strip->BoundingBox().x, 30.0f);
  EXPECT_EQ(strip->BoundingBox().w, 40.0f);
  EXPECT_EQ(strip->BoundingBox().h, 0.0f);  // the width is not counted
}

TEST_F(ZoneFlagsTest, ADecorationThatIsNotBlockableLeavesTheTerrainAlone) {
  auto grass = Decoration(Shape::RECTANGLE, 30, 30, 20, 20, false);
  grass->OnInit();
  EXPECT_TRUE(CellsOf(kBlock).empty());
  EXPECT_FALSE(grass->TouchBlock(30, 30));
}

TEST_F(ZoneFlagsTest, AnAreaBindsTheConnectedCellsOfItsValue) {
  auto data = New<Editor::AreaData>();
  data->X = 25;
  data->Y = 25;
  data->W = 40;
  data->H = 40;
  auto area = New<ZoneEditorArea>(data, *layer);
  area->OnInit();
  EXPECT_EQ(area->CurrentMapNodeValue(), 0);
  EXPECT_EQ(layer->GetArea(25, 25), area.get());
  EXPECT_EQ(layer->GetArea(5, 5), area.get());   // within the half extents
  EXPECT_EQ(layer->GetArea(85, 85), nullptr);   // beyond them
  EXPECT_EQ(layer->GetArea(95, 25), nullptr);   // a blocked cell has no node

  // Outside the terrain, or on a blocked cell: no node, nothing bound.
  for (float x : {-500.0f, 95.0f}) {
    auto off = New<Editor::AreaData>();
    off->X = x;
    off->Y = 5;
    auto lost = New<ZoneEditorArea>(off, *layer);
    lost->OnInit();
    EXPECT_EQ(lost->CurrentMapNodeValue(), 0);
  }
  EXPECT_EQ(layer->GetArea(5, 5), area.get());
  layer->Dispose();  // the terrain goes, and with it the bindings
  EXPECT_EQ(layer->GetArea(25, 25), nullptr);
}

}  // namespace
}  // namespace CommonAIClient
