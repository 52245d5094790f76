// The assist overlays: grid lines, occupied cells, route lines and the
// assist switches on the map root.

#include <string>
#include <vector>

#include "map/blocking_comp.h"
#include "map_view/assist_comp.h"
#include "map_view/blocks_layer.h"
#include "map_view/lines_layer.h"
#include "map_view/map_custom_lines_comp.h"
#include "map_view/move_line_layer.h"
#include "map_view/tests/ui_fixture.h"
#include "platform/engine/render/renderer.h"

namespace UiTesting {
namespace {

using Platform::Engine::Color;
using Platform::Engine::Handle;
using Platform::Engine::LineRenderer;
using Platform::Engine::Vector3;

// A cell vertex: 'T' top, 'L' left, 'R' right.
struct Vertex {
  char kind;
  int32_t col;
  int32_t row;
};

// Fixture for the overlay cases: it turns cell vertices into world points and builds a LinesLayer
// bound to a map. Expected lines can then be written as short vertex lists, which stay valid if
// the cell size changes.
class UiAssistTest : public UiWorldTest {
 protected:
  // A vertex is the cell's centre moved by half a cell: T goes up by viewTiledHH, L left and R
  // right by viewTiledHW. Any kind other than T or L falls to the default and counts as R, so a
  // mistyped letter yields a right vertex and no error.
  Vector3 At(const MapBasicData& data, const Vertex& v) const {
    const float x = data.PosX(v.col, v.row);
    const float y = data.PosY(v.col, v.row);
    switch (v.kind) {
      case 'T': return {x, y + data.viewTiledHH, 0};
      case 'L': return {x - data.viewTiledHW, y, 0};
      default: return {x + data.viewTiledHW, y, 0};
    }
  }
  std::vector<Vector3> Points(const MapBasicData& data, const std::vector<Vertex>& vertices) const {
    std::vector<Vector3> points;
    for (const Vertex& v : vertices) points.push_back(At(data, v));
    return points;
  }
  // Binds the layer to the given map but does not sync it, so the caller must set the view area
  // first and then call Sync itself. The map is passed by reference and its address handed on, so
  // it has to outlive the layer's use.
  Handle<LinesLayer> MakeLines(BaseMap& map) {
    auto object = world.Runtime().CreateObject("Lines", &Root());
    Handle<LinesLayer> lines = object->AddComponent<LinesLayer>();
    lines->SetBaseMap(&map, mapObject->ViewObject());
    return lines;
  }
};

TEST_F(UiAssistTest, GridLinesRunColumnsThenRowsOverA3By2Area) {
  // Columns 2..4, rows 3..4 of the flat 20 x 20 map.
  SetView(2, 3, 2, 1);
  Handle<LinesLayer> lines = MakeLines(ctrl.map);
  lines->Sync();
  ASSERT_EQ(lines->LineList().size(), 2u);
  const MapBasicData& data = *ctrl.grid;
  // A single renderer draws all the column lines, so the path alternates direction: column 2 runs
  // from row 3 to row 4, column 3 runs back from 4 to 3, and column 4 runs forward again. Three
  // columns with two ends each give six points.
  EXPECT_EQ(lines->LineList()[0]->GetPositions(),
            Points(data, {{'T', 2, 3}, {'L', 2, 4}, {'L', 3, 4}, {'T', 3, 3}, {'T', 4, 3}, {'L', 4, 4}}));
  // The row lines snake in the same way but start at the right end. Two rows need three lines:
  // rows 3 and 4 each give one, and row 5, one past the area, closes the last row. They use the T
  // and R vertices where the columns use T and L.
  EXPECT_EQ(lines->LineList()[1]->GetPositions(),
            Points(data, {{'R', 4, 3}, {'T', 2, 3}, {'T', 2, 4}, {'R', 4, 4}, {'R', 4, 5}, {'T', 2, 5}}));
  for (const auto& line : lines->LineList()) {
    EXPECT_FLOAT_EQ(line->GetStartWidth(), 0.002f);
    EXPECT_FLOAT_EQ(line->GetEndWidth(), 0.002f);
    EXPECT_EQ(line->GetStartColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(line->GetSortingOrder(), 5);
    EXPECT_EQ(line->GetSortingLayerName(), "MapSorting");
    EXPECT_FALSE(line->GetLoop());
    EXPECT_EQ(line->GetSceneObject().GetLayer(), 9);
  }
}

TEST_F(UiAssistTest, StaggeredRowLinesZigzagThroughEveryCell) {
  // This case needs its own grid and map because the fixture's grid is flat, and the last mapValue
  // flag is what differs here. InitView has to run before the map takes the grid, since the
  // expected points are computed from the same grid object.
  auto grid = std::make_shared<MapBasicData>();
  grid->mapValue = {ObjTesting::kMapSize, ObjTesting::kMapSize, 1000, 500, true};
  grid->InitView();
  ObjTesting::ObjTestBaseMap map;
  map.SetMapBasicData(grid);
  SetView(2, 3, 2, 1);
  Handle<LinesLayer> lines = MakeLines(map);
  lines->Sync();
  ASSERT_EQ(lines->LineList().size(), 2u);
  // On this grid a row line cannot go straight from end to end, so every cell adds two vertices.
  // Row 3 goes from column 4 down to 2 as R then T, row 4 comes back as T then R, and the closing
  // row 5 goes like row 3. That makes 3 rows x 3 cells x 2 = 18 points.
  std::vector<Vertex> rows;
  for (int32_t c = 4; c >= 2; --c) rows.insert(rows.end(), {{'R', c, 3}, {'T', c, 3}});
  for (int32_t c = 2; c <= 4; ++c) rows.insert(rows.end(), {{'T', c, 4}, {'R', c, 4}});
  for (int32_t c = 4; c >= 2; --c) rows.insert(rows.end(), {{'R', c, 5}, {'T', c, 5}});
  EXPECT_EQ(lines->LineList()[1]->GetPositions(), Points(*grid, rows));
}

TEST_F(UiAssistTest, AnInvalidAreaLeavesLinesAndBlocksAsTheyWere) {
  SetView(2, 3, 2, 1);
  ctrl.map.GetBlockingComp()->AddOccupied(3, 3);
  Handle<LinesLayer> lines = MakeLines(ctrl.map);
  auto holder = world.Runtime().CreateObject("Blocks", &Root());
  Handle<BlocksLayer> blocks = holder->AddComponent<BlocksLayer>();
  blocks->SetBaseMap(&ctrl.map, mapObject->ViewObject());
  // This first sync runs with a valid area and gives both layers something to keep: the column
  // points saved below and one block for cell (3, 3).
  lines->Sync();
  blocks->Sync();
  const auto columns = lines->LineList()[0]->GetPositions();
  layer->CurrentArea() = ViewArea();  // not set yet: EndCol -1
  ASSERT_EQ(layer->CurrentArea().EndCol(), -1);
  // Freeing the only occupied cell makes the block check meaningful: a sync that ran in spite of
  // the invalid area would bring Index down to 0, but it has to stay at 1.
  ctrl.map.GetBlockingComp()->RemoveOccupied(3, 3);
  lines->Sync();
  blocks->Sync();
  EXPECT_EQ(lines->LineList()[0]->GetPositions(), columns);
  EXPECT_EQ(blocks->Index(), 1);
  // Layer 9 is where blocks in use sit, while parked ones move to the cache root's layer, so this
  // shows that the block was not parked either.
  EXPECT_EQ(blocks->BlocksList()[0]->GetLayer(), 9);
}

TEST_F(UiAssistTest, BlocksAreReusedAndTheSurplusIsParked) {
  SetView(2, 3, 2, 1);
  BlockingComp& blocking = *ctrl.map.GetBlockingComp();
  for (const auto& [c, r] : std::vector<std::pair<int32_t, int32_t>>{{2, 3}, {4, 3}, {3, 4}})
    blocking.AddOccupied(c, r);
  blocking.AddOccupied(9, 9);  // outside the area
  auto holder = world.Runtime().CreateObject("Blocks", &Root());
  Handle<BlocksLayer> blocks = holder->AddComponent<BlocksLayer>();
  blocks->SetBaseMap(&ctrl.map, mapObject->ViewObject());
  // The template waits on the cache root's layer and keeps a z scale of 1. Blocks made for cells
  // get 0.35 on all three axes, as checked further down, so the two scales are not
  // interchangeable.
  const auto& tpl = *blocks->Template();
  EXPECT_EQ(tpl.GetTransform().GetLocalScale(), (Vector3{0.35f, 0.35f, 1}));
  EXPECT_EQ(tpl.GetLayer(), MapMain::CacheRoot->GetLayer());
  EXPECT_EQ(tpl.GetComponent<Platform::Engine::SpriteRenderer>()->GetSortingOrder(), 4);

  blocks->Sync();
  ASSERT_EQ(blocks->BlocksList().size(), 3u);
  // Entry 1 stands for cell (4, 3), the second occupied cell in the area. The handle is kept to
  // prove later that the same object is moved to another cell and not replaced.
  const auto second = blocks->BlocksList()[1];
  const auto pos = ctrl.grid->Pos(4, 3);
  EXPECT_EQ(second->GetTransform().GetLocalPosition(), (Vector3{pos.x, pos.y, 0}));
  EXPECT_EQ(second->GetTransform().GetLocalScale(), (Vector3{0.35f, 0.35f, 0.35f}));

  // With (2, 3) free the remaining cells move up one place: entry 0 now serves (4, 3), entry 1
  // serves (3, 4), and entry 2 has no cell left.
  blocking.RemoveOccupied(2, 3);
  blocks->Sync();
  // Index counts the blocks in use and BlocksList holds every block made so far, so after a shrink
  // the first is 2 and the second still 3. Code that walks the shown blocks must stop at Index.
  EXPECT_EQ(blocks->Index(), 2);
  ASSERT_EQ(blocks->BlocksList().size(), 3u);
  EXPECT_EQ(blocks->BlocksList()[1], second);
  const auto cell = ctrl.grid->Pos(3, 4);
  EXPECT_EQ(second->GetTransform().GetLocalPosition(), (Vector3{cell.x, cell.y, 0}));
  EXPECT_EQ(blocks->BlocksList()[0]->GetLayer(), 9);
  // A surplus block is parked by changing its layer to the cache root's. It stays in the list,
  // ready for the next sync that needs a third block.
  EXPECT_EQ(blocks->BlocksList()[2]->GetLayer(), MapMain::CacheRoot->GetLayer());
}

struct RouteLineCase {
  const char* name;
  Color color;
  float width;
  int32_t order;
};

// Each route has a main line and an extension line with its own colour. The server pair is half as
// wide as the client pair and sorted two orders above it, so both stay visible where they run over
// the same cells.
TEST_F(UiAssistTest, RouteLinesTakeTheirColoursWidthsAndOrders) {
  auto holder = world.Runtime().CreateObject("Routes", &Root());
  Handle<MoveLineLayer> routes = holder->AddComponent<MoveLineLayer>();
  routes->SetBaseMap(&ctrl.map, mapObject->ViewObject());
  const std::vector<int32_t> route{21, 22, 43};
  const std::vector<int32_t> ext{44, 65};
  routes->DrawClientRoute(route, &ext);
  routes->DrawServerRoute(route, &ext);
  const RouteLineCase cases[] = {{"client", {0, 0, 1, 1}, 0.02f, 410},
                                 {"client ext", {0, 0, 0, 1}, 0.02f, 410},
                                 {"server", {1, 0, 0, 1}, 0.01f, 412},
                                 {"server ext", {1, 1, 1, 1}, 0.01f, 412}};
  // The entries must stand in the same order as the cases, because the loop pairs them by index.
  // These pointers are also read after the second draw below, which relies on the layer keeping
  // its renderers from one draw to the next.
  const LineRenderer* lines[] = {routes->ClientRouteLine().Get(), routes->ClientExtLine().Get(),
                                 routes->ServerRouteLine().Get(), routes->ServerExtLine().Get()};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_NE(lines[i], nullptr);
    EXPECT_EQ(lines[i]->GetStartColor(), cases[i].color);
    EXPECT_EQ(lines[i]->GetEndColor(), cases[i].color);
    EXPECT_FLOAT_EQ(lines[i]->GetStartWidth(), cases[i].width);
    EXPECT_FLOAT_EQ(lines[i]->GetEndWidth(), cases[i].width);
    EXPECT_EQ(lines[i]->GetSortingOrder(), cases[i].order);
    EXPECT_EQ(lines[i]->GetSortingLayerName(), "MapSorting");
  }
  const auto cellAt = [this](int32_t cell) {
    return Vector3{ctrl.grid->PosX(cell), ctrl.grid->PosY(cell), 0};
  };
  // The two extensions differ in where they begin. The client's holds just its own cells, 44 and
  // 65, while the server's first repeats 43, the last cell of the route, so that it joins the main
  // line without a gap.
  EXPECT_EQ(lines[0]->GetPositions(), (std::vector<Vector3>{cellAt(21), cellAt(22), cellAt(43)}));
  EXPECT_EQ(lines[1]->GetPositions(), (std::vector<Vector3>{cellAt(44), cellAt(65)}));
  EXPECT_EQ(lines[3]->GetPositions(),
            (std::vector<Vector3>{cellAt(43), cellAt(44), cellAt(65)}));

  // A null extension empties the extension line left by the previous draw, and the main line still
  // gets its three points.
  routes->DrawClientRoute(route, nullptr);
  routes->DrawServerRoute(route, nullptr);
  EXPECT_EQ(lines[1]->PositionCount(), 0);
  EXPECT_EQ(lines[3]->PositionCount(), 0);
  EXPECT_EQ(lines[0]->PositionCount(), 3);
}

TEST_F(UiAssistTest, CustomLinesCoverTheirFixedWindow) {
  auto holder = world.Runtime().CreateObject("Custom", &Root());
  Handle<MapCustomLinesComp> custom = holder->AddComponent<MapCustomLinesComp>();
  custom->SetBaseMap(&ctrl.map, mapObject->ViewObject());
  // The window is given as inclusive cell bounds, here columns 6 to 8 and rows 6 to 7. Both sets
  // of lines run one past the end: columns 6 to 9 give four lines and eight points, rows 6 to 8
  // give three lines and six points.
  custom->tempCol = 6;
  custom->tempEndCol = 8;
  custom->tempRow = 6;
  custom->tempEndRow = 7;
  layer->CurrentArea() = ViewArea();  // the window ignores the view area
  custom->Sync();
  ASSERT_EQ(custom->LineList().size(), 2u);
  const MapBasicData& data = *ctrl.grid;
  // Columns 6..9, rows 6..8.
  EXPECT_EQ(custom->LineList()[0]->GetPositions(),
            Points(data, {{'T', 6, 6}, {'L', 6, 7}, {'L', 7, 7}, {'T', 7, 6},
                          {'T', 8, 6}, {'L', 8, 7}, {'L', 9, 7}, {'T', 9, 6}}));
  // The row lines start at the left end here, while those of LinesLayer start at the right end, so
  // the expected lists of the two cannot be swapped.
  EXPECT_EQ(custom->LineList()[1]->GetPositions(),
            Points(data, {{'T', 6, 6}, {'R', 8, 6}, {'R', 8, 7}, {'T', 6, 7}, {'T', 6, 8}, {'R', 8, 8}}));
}

TEST_F(UiAssistTest, TheFrameShowsAndFollowsTheSwitchedOverlays) {
  Handle<AssistComp> assist = MapMain::Root->AddComponent<AssistComp>();
  // The switches are set as plain fields before a base map is known. SetAssistBaseMap then builds
  // the layers whose switches are on and syncs them at once, which is why Index is already 1
  // without a call to AssistSyncPos.
  assist->showLine = true;
  assist->showBlocks = true;
  SetView(2, 3, 2, 1);
  ctrl.map.GetBlockingComp()->AddOccupied(2, 3);
  world.Frame().SetAssistBaseMap(&ctrl.map, mapObject->ViewObject());
  ASSERT_NE(assist->LinesLayer(), nullptr);
  ASSERT_NE(assist->BlocksLayer(), nullptr);
  // The route switch was left off, so no route layer exists until ShowRouteLine turns it on below.
  // With the base map already set, that call creates the layer immediately.
  EXPECT_EQ(assist->MoveLineLayer(), nullptr);
  EXPECT_TRUE(Root().Find("LinesLayer"));
  EXPECT_TRUE(Root().Find("BlockLayer"));
  EXPECT_EQ(assist->LinesLayer()->GetSceneObject().GetLayer(), 9);
  EXPECT_EQ(assist->BlocksLayer()->Index(), 1);

  ctrl.map.GetBlockingComp()->AddOccupied(3, 3);
  // A newly occupied cell does not show by itself; the overlay picks it up on the next
  // AssistSyncPos.
  world.Frame().AssistSyncPos();
  EXPECT_EQ(assist->BlocksLayer()->Index(), 2);

  assist->ShowRouteLine(true);
  ASSERT_NE(assist->MoveLineLayer(), nullptr);
  EXPECT_TRUE(Root().Find("MoveLinesLayer"));
  // Switching an existing overlay off deactivates its object and keeps the layer, so switching it
  // on again only has to reactivate it.
  assist->ShowAssistLines(false);
  EXPECT_FALSE(assist->LinesLayer()->GetSceneObject().ActiveSelf());
  assist->ShowAssistLines(true);
  EXPECT_TRUE(assist->LinesLayer()->GetSceneObject().ActiveSelf());

  // UseAssist gates the frame's sync. Three cells are occupied by now, but Index stays at the 2 of
  // the last sync that ran.
  world.Frame().UseAssist = false;
  ctrl.map.GetBlockingComp()->AddOccupied(4, 3);
  world.Frame().AssistSyncPos();
  EXPECT_EQ(assist->BlocksLayer()->Index(), 2);
}

TEST_F(UiAssistTest, OverlaysNeedABaseMap) {
  Handle<AssistComp> assist = MapMain::Root->AddComponent<AssistComp>();
  assist->ShowAssistLines(true);
  assist->ShowAssistBlocks(true);
  assist->ShowRouteLine(true);
  EXPECT_EQ(assist->LinesLayer(), nullptr);
  EXPECT_EQ(assist->BlocksLayer(), nullptr);
  EXPECT_EQ(assist->MoveLineLayer(), nullptr);
  // The switch is remembered although no layer could be made without a base map, so the wish and
  // the existing layer have to be checked separately.
  EXPECT_TRUE(assist->ShowAssistLines());
}

}  // namespace
}  // namespace UiTesting
