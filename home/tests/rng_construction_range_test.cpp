// The older home view's construction overlays: the colour grid's lines,
// the map overlay's masks, texture and quad, and the placement grid's
// per-size textures repainted only where a cell's state changed.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/lifecycle_comp.h"
#include "home/scene_home_map.h"
#include "home/testing/home_fixtures.h"
#include "home/view/home_view_components.h"
#include "home/view/map_home_construction_range.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Assets::Texture;
using Platform::Engine::Color;
using Platform::Engine::Color32;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// Put on the map root in SetUp. The tests of both overlays expect the created layer object to
// carry this same number, which shows that its layer comes from MapMain::Root.
constexpr int32_t kRngRootLayer = 9;

// 6 x 5 map cells (18 x 15 logic cells, 162 x 135 texels); rocks at
// (2, 0) and (1, 1).
const HomeTesting::Rows kRngRows = {"..#...", ".#....", "......", "......", "......"};

// Holds a view over a real SceneHomeMap and a runtime whose frames the tests step by hand, so a
// test can look at the state between two frames of a routine. The view's routines run on a
// component of the PlayerHomeMap object.
class RngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterHomeViewComponents(runtime.Registry());
    // MapMain::Root is static and outlives the fixture. It is saved here and put back in TearDown,
    // since a later test would otherwise find a root that belonged to this runtime.
    savedRoot = MapMain::Root;
    root = runtime.CreateObject("MapRoot");
    root->SetLayer(kRngRootLayer);
    MapMain::Root = root;
    // Hands out a fresh material and notes the path, so tests can check which materials were asked
    // for and how often. The lambda captures this, so TearDown has to clear the hook.
    MapHomeConstructionRange::LoadMaterial = [this](const std::string& path) {
      loadedMaterials.push_back(path);
      return std::make_shared<Platform::Engine::Material>(nullptr, path);
    };
    auto res = std::make_shared<MapValueRes>();
    res->basicData = HomeTesting::MakeAsciiData(kRngRows);
    res->basicData->allMapCells.SetBlockArray(*res->basicData);
    scene = std::make_shared<SceneHomeMap>(res, [] { return 7; });
    scene->SetLogicSize();
    // The view gets a plain pointer; the scene stays owned by the fixture's shared_ptr.
    view.HomeMap = scene.get();
    node = runtime.CreateObject("PlayerHomeMap", &root->GetTransform());
    host = node->AddComponent<LifecycleComp>();
  }
  void TearDown() override {
    MapMain::Root = savedRoot;
    MapHomeConstructionRange::LoadMaterial = nullptr;
  }

  // One frame of 1/32 s, a step that a float holds exactly.
  void Step() { runtime.Step(1.0f / 32.0f); }
  // Starting a routine already runs its first part: the tests read results straight after Run and
  // call Step for what comes after the first suspension.
  Platform::Engine::RoutineHandle Run(Platform::Engine::Routine routine) {
    return host->StartRoutine(std::move(routine), "Rng");
  }
  // The grid built, the routine run to its end.
  void BuildGrid() {
    // One Step is enough, because Run has already allocated the grid and the next frame draws the
    // lines and ends the routine.
    Run(view.SetAllMapColors_Construction());
    Step();
  }
  // The grid is row-major: texel (32, 27) is entry 27 * 162 + 32 = 4406. There is no range check,
  // so x must stay below 162 and y below 135.
  Color32 GridAt(int32_t x, int32_t y) const {
    return view.AllMapColors_Construction[static_cast<size_t>(y * view.MapColorMaxCols + x)];
  }
  // Takes two frames: the first preloads the 6 x 6 texture, the second ends the routine. The
  // reference points at a component of this runtime, so it is good only within the test.
  MeshObjBuildingConstructionRange& MakePlacementGrid() {
    Run(view.CreateMeshObjBuildingConstruction(&node->GetTransform()));
    Step();
    Step();
    return *view.MeshObjBuildingConstruction.Get();
  }

  // Members are destroyed in reverse order, so the runtime, declared first, outlives the handles,
  // the scene and the view below it.
  Platform::Engine::Runtime runtime;
  Handle<SceneObject> savedRoot;
  Handle<SceneObject> root;
  Handle<SceneObject> node;
  Handle<LifecycleComp> host;
  std::shared_ptr<SceneHomeMap> scene;
  // Declared after scene, whose raw pointer it holds, so the view is destroyed first.
  MapHomeConstructionRange view;
  std::vector<std::string> loadedMaterials;
};

// ---- the colour grid ----

TEST_F(RngTest, GridIsAllocatedInTheFirstFrameAndLinedInTheSecond) {
  // No Step follows at first: the size and the fill are checked on what the routine did inside
  // Run, while it is still running.
  const Platform::Engine::RoutineHandle run = Run(view.SetAllMapColors_Construction());
  EXPECT_EQ(view.MapColorMaxCols, 162);
  EXPECT_EQ(view.MapColorMaxRows, 135);
  ASSERT_EQ(view.AllMapColors_Construction.size(), 162u * 135u);
  // ASSERT stops at the first wrong texel; EXPECT could report up to 21870 of them.
  for (const Color32& c : view.AllMapColors_Construction) ASSERT_EQ(c, MapHomeConstructionRange::InvalidColor);
  EXPECT_TRUE(run.IsRunning());
  Step();
  EXPECT_FALSE(run.IsRunning());
  EXPECT_EQ(GridAt(0, 5), MapHomeConstructionRange::LineColor);
}

TEST_F(RngTest, GridLinesFollowOpenCellsAndTheirBlockedNeighbours) {
  BuildGrid();
  struct Case {
    const char* what;
    int32_t x, y;
    bool white;
  };
  // A map cell is 27 texels wide and a logic cell 9, so (54, 5) lies in map column 54 / 27 = 2. A
  // line towards a blocked neighbour therefore sits in the neighbour's own first texel row or
  // column: (32, 27) is the top row of the blocked cell (1, 1), and the texel below it is already
  // empty. Cells in the last column and row skip their left and top edges; the last row gets a
  // border at 5 * 27 - 1 = 134 instead.
  const Case cases[] = {
      {"left edge of cell (0, 0)", 0, 5, true},
      {"top edge of cell (0, 0)", 5, 0, true},
      {"inside a logic cell", 4, 4, false},
      {"left edge of the middle logic column", 9, 3, true},
      {"top edge of the middle logic row", 3, 9, true},
      {"edge of (1, 0) towards the blocked cell below", 32, 27, true},
      {"inside the blocked cell (1, 1)", 32, 28, false},
      {"edge of (1, 0) towards the blocked cell on the right", 54, 5, true},
      {"edge of (0, 1) towards the blocked cell on the right", 27, 32, true},
      {"inside the blocked cell (2, 0)", 60, 5, false},
      {"logic line the blocked cell (2, 0) does not draw", 63, 9, false},
      {"last column cell (5, 0): no left edge", 135, 5, false},
      {"last column cell (5, 0): no top edge", 140, 0, false},
      {"last row cell (0, 4): bottom border", 5, 134, true},
      {"last row cell (2, 4): bottom border", 80, 134, true},
      {"last row cell (0, 4): no top edge", 5, 108, false},
      {"last row cell (0, 4): no left edge", 0, 115, false},
      {"last row cell (0, 4): no logic lines", 9, 112, false},
      {"last row and column cell (5, 4)", 140, 134, false},
      {"last texel column", 161, 134, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridAt(c.x, c.y) == MapHomeConstructionRange::LineColor, c.white) << c.what;
  // Beyond the sampled texels, the whole grid may hold just the two colours.
  for (const Color32& c : view.AllMapColors_Construction)
    ASSERT_TRUE(c == MapHomeConstructionRange::LineColor || c == MapHomeConstructionRange::InvalidColor);
}

TEST_F(RngTest, CloneCopiesTheGridForTheTargetsLength) {
  BuildGrid();
  // The target's length decides how much is copied, so an empty target stays empty and is not
  // resized.
  std::vector<Color> none;
  view.CloneAllMapColors_Contruction(none);
  EXPECT_TRUE(none.empty());
  // 162 entries cover exactly the first texel row. They start half grey, so the transparent entry
  // 60 proves that empty texels are copied too and not skipped.
  std::vector<Color> firstRow(162, Color{0.5f, 0.5f, 0.5f, 0.5f});
  view.CloneAllMapColors_Contruction(firstRow);
  EXPECT_EQ(firstRow[0], (Color{1, 1, 1, 1}));   // top edge of cell (0, 0)
  EXPECT_EQ(firstRow[54], (Color{1, 1, 1, 1}));  // the line towards the blocked cell (2, 0)
  EXPECT_EQ(firstRow[60], (Color{0, 0, 0, 0}));  // inside it
}

// ---- the map overlay ----

TEST_F(RngTest, MapOverlayShowsTheScenesMasks) {
  // The masks filled further down are copies of this grid's lines, so it has to exist first.
  BuildGrid();
  // Before the overlay exists the scene's masks are left alone.
  view.SetInitMapContructionAreaColors(scene->MapConstructionAreaColors_expand,
                                       scene->MapConstructionAreaColors_self);
  EXPECT_TRUE(scene->MapConstructionAreaColors_expand.empty());

  const Platform::Engine::RoutineHandle run = Run(view.CreateMeshObjMapConstruction(&node->GetTransform()));
  // The overlay is there before any Step; the one frame below only lets the routine finish.
  MeshObjMapConstructionRange* overlay = view.MeshObjMapConstruction.Get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetSceneObject().GetName(), "MapConstructionLayer");
  EXPECT_EQ(overlay->GetSceneObject().GetLayer(), kRngRootLayer);
  EXPECT_EQ(overlay->GetTransform().GetParent().Get(), &node->GetTransform());
  Step();
  EXPECT_FALSE(run.IsRunning());

  // References to the scene's own vectors, because the checks below compare addresses: the overlay
  // points at these masks and keeps no copy.
  std::vector<Color>& expand = scene->MapConstructionAreaColors_expand;
  std::vector<Color>& self = scene->MapConstructionAreaColors_self;
  view.SetInitMapContructionAreaColors(expand, self);
  ASSERT_EQ(expand.size(), 162u * 135u);
  ASSERT_EQ(self.size(), expand.size());
  // The line texel between the open cell (1, 0) and the blocked cell (1, 1); both masks start with
  // the same lines.
  EXPECT_EQ(expand[27 * 162 + 32], (Color{1, 1, 1, 1}));
  EXPECT_EQ(self[27 * 162 + 32], (Color{1, 1, 1, 1}));
  EXPECT_EQ(overlay->RenderColors(), &expand);
  EXPECT_EQ(overlay->RenderType(), 0);

  // The scene marks its masks; the overlay shows what it marked.
  self[0] = Color{1, 0, 0, 1};
  struct Switch {
    int32_t type;
    const std::vector<Color>* shown;
  };
  // Type 0 shows the expand mask, the other values tried here, -1 included, show the self mask.
  // The last entry leaves self selected, which the pixel checks below depend on.
  const Switch switches[] = {{0, &expand}, {2, &self}, {2, &self}, {0, &expand}, {-1, &self}};
  for (const Switch& s : switches) {
    overlay->ChangeRenderColors(s.type);
    EXPECT_EQ(overlay->RenderColors(), s.shown) << "type " << s.type;
  }

  // Sizes are given in logic cells: 18 x 15 at 9 texels each make 162 x 135.
  overlay->CreateTexture(scene->LogicMaxCol, scene->LogicMaxRow);
  const std::shared_ptr<Texture> texture = overlay->Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 162u);
  EXPECT_EQ(texture->Height(), 135u);
  EXPECT_EQ(texture->Format(), Platform::Assets::TextureFormat::RGB565);
  EXPECT_FALSE(texture->MipChain());
  EXPECT_EQ(texture->GetName(), "MapConstructionMeshTexture");
  EXPECT_EQ(overlay->MeshRenderer()->GetMaterial()->GetTexture("_MainTex"), texture);
  overlay->SetTexture();
  // A count of 1 after both calls means that CreateTexture uploaded nothing by itself.
  EXPECT_EQ(texture->ApplyCount(), 1);
  // Red was written straight into the self mask, so finding it here shows that SetTexture reads
  // the selected mask at call time. RGB565 drops colour bits and alpha, hence the comparison with
  // the quantized colour.
  EXPECT_EQ(texture->GetPixel(0, 0), texture->Quantize(Color{1, 0, 0, 1}));
  EXPECT_EQ(texture->GetPixel(32, 27), texture->Quantize(Color{1, 1, 1, 1}));
  EXPECT_EQ(loadedMaterials, std::vector<std::string>{"Materials/Map/MapConstruction"});

  // A second call replaces the texture, 2 * 9 = 18 texels wide, and binds the new one to the
  // material.
  overlay->CreateTexture(2, 1);
  EXPECT_NE(overlay->Texture(), texture);
  EXPECT_EQ(overlay->Texture()->Width(), 18u);
  EXPECT_EQ(overlay->MeshRenderer()->GetMaterial()->GetTexture("_MainTex"), overlay->Texture());
}

TEST_F(RngTest, MapOverlayBuildsItsQuadOnce) {
  Run(view.CreateMeshObjMapConstruction(&node->GetTransform()));
  MeshObjMapConstructionRange& overlay = *view.MeshObjMapConstruction.Get();
  // Fixes the room for 4 vertices and 6 indices; the fifth vertex and the seventh index below must
  // throw.
  overlay.SetMeshCount(4, 6);
  // Left, top, right, bottom of a diamond. The two triangles share the diagonal from left to
  // right.
  const std::array<Vector3, 4> corners = {{{-2, 0, 0}, {0, 1, 0}, {2, 0, 0}, {0, -1, 0}}};
  for (const Vector3& v : corners) overlay.AppendVexPoint(v.x, v.y, v.z);
  for (int32_t order : {0, 1, 2, 0, 2, 3}) overlay.AppendTriangleOrder(order);
  EXPECT_THROW(overlay.AppendVexPoint(9, 9, 9), CommonLang::IndexOutOfRangeException);
  EXPECT_THROW(overlay.AppendTriangleOrder(1), CommonLang::IndexOutOfRangeException);
  overlay.Apply();
  const std::shared_ptr<Platform::Engine::Mesh>& mesh = overlay.MeshFilter()->GetMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetVertices(), std::vector<Vector3>(corners.begin(), corners.end()));
  // The top corner has (0, 0): u grows from there to the right corner and v to the left one, so
  // texel columns and rows run along the diamond's sides.
  EXPECT_EQ(mesh->GetUV(), (std::vector<Vector2>{{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
  EXPECT_EQ(mesh->GetTriangles(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(mesh->GetBounds(), (Platform::Engine::Bounds{{-2, -1, 0}, {2, 1, 0}}));
  EXPECT_EQ(mesh->NormalRecalculations(), 1);
  EXPECT_EQ(mesh->TangentRecalculations(), 1);
  overlay.SetSorting("MapSorting", 7);
  EXPECT_EQ(overlay.MeshRenderer()->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(overlay.MeshRenderer()->GetSortingOrder(), 7);
}

// ---- the placement grid ----

TEST_F(RngTest, PlacementGridStartsIdleWithTheSixBySixTexturePreloaded) {
  // Idle means scale zero, a disabled renderer and the plain Map sorting layer. The component
  // exists at once, but its texture map stays empty until the first frame.
  const Platform::Engine::RoutineHandle run =
      Run(view.CreateMeshObjBuildingConstruction(&node->GetTransform()));
  MeshObjBuildingConstructionRange* grid = view.MeshObjBuildingConstruction.Get();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetSceneObject().GetName(), "BuildingConstructionLayer");
  EXPECT_EQ(grid->GetSceneObject().GetLayer(), kRngRootLayer);
  EXPECT_EQ(grid->MapObject(), &view);
  EXPECT_EQ(grid->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
  EXPECT_FALSE(grid->MeshRenderer()->IsEnabled());
  EXPECT_EQ(grid->MeshRenderer()->GetSortingLayerName(), "Map");
  EXPECT_TRUE(grid->AllSizeMeshTexs().empty());
  Step();
  // The key is rows * 10 + cols, so 6 x 6 gives 66. The texture is (6 + 6) * 9 = 108 texels wide.
  ASSERT_EQ(grid->AllSizeMeshTexs().count(66), 1u);
  EXPECT_EQ(grid->AllSizeMeshTexs().at(66)->texture2D->Width(), 108u);
  EXPECT_TRUE(run.IsRunning());
  Step();
  EXPECT_FALSE(run.IsRunning());
  // Preloading fills the map but selects nothing; SetBuildingArea does that.
  EXPECT_EQ(grid->CurMeshTex(), nullptr);
  EXPECT_EQ(loadedMaterials, std::vector<std::string>{"Materials/Map/BuildingConstruction"});
}

TEST_F(RngTest, FootprintTexturesAreSizedAndKeyedBySize) {
  MeshObjBuildingConstructionRange& grid = MakePlacementGrid();
  struct Case {
    int32_t cols, rows, key;
    uint32_t width, height;
  };
  // The texture adds three cells on every side of the footprint: 2 x 3 becomes 8 x 9 cells, 72 x
  // 81 texels, under key 3 * 10 + 2 = 32. The 6 x 6 case meets the preloaded texture, so four
  // sizes leave four entries in the map.
  const Case cases[] = {{2, 3, 32, 72, 81}, {1, 1, 11, 63, 63}, {6, 6, 66, 108, 108}, {9, 4, 49, 135, 90}};
  for (const Case& c : cases) {
    grid.SetBuildingArea(1, 2, c.cols, c.rows);
    ASSERT_EQ(grid.AllSizeMeshTexs().count(c.key), 1u) << c.key;
    const SizeMeshTex& tex = *grid.AllSizeMeshTexs().at(c.key);
    EXPECT_EQ(grid.CurMeshTex(), &tex);
    EXPECT_EQ(tex.meshCols, c.cols + 6);
    EXPECT_EQ(tex.meshRows, c.rows + 6);
    EXPECT_EQ(tex.texture2D->Width(), c.width);
    EXPECT_EQ(tex.texture2D->Height(), c.height);
    EXPECT_EQ(tex.texture2D->Format(), Platform::Assets::TextureFormat::RGBA32);
    // Exactly one upload so far, also for the 66 texture that was already made in
    // MakePlacementGrid.
    EXPECT_EQ(tex.texture2D->ApplyCount(), 1);
    EXPECT_EQ(tex.allValues.size(), static_cast<size_t>((c.cols + 6) * (c.rows + 6)));
    EXPECT_EQ(tex.mesh->VertexCount(), 4);
    EXPECT_EQ(tex.mesh->GetUV().size(), 4u);
    EXPECT_EQ(tex.mesh->GetTriangles(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(grid.MeshFilter()->GetMesh(), tex.mesh);
    EXPECT_EQ(grid.MeshRenderer()->GetMaterial()->GetTexture("_MainTex"), tex.texture2D);
  }
  EXPECT_EQ(grid.AllSizeMeshTexs().size(), 4u);

  // A footprint of 10 cells a side would collide with another key.
  SizeMeshTex* before = grid.CurMeshTex();
  // Refused without a trace: no entry is added and the 9 x 4 texture stays current. A side of 10
  // would carry into the tens digit of the key, 1 * 10 + 10 = 20.
  grid.SetBuildingArea(1, 2, 10, 1);
  EXPECT_EQ(grid.AllSizeMeshTexs().size(), 4u);
  EXPECT_EQ(grid.CurMeshTex(), before);
}

TEST_F(RngTest, FootprintMeshCoversTheGridCellsDiamond) {
  MeshObjBuildingConstructionRange& grid = MakePlacementGrid();
  grid.SetBuildingArea(0, 0, 2, 3);
  const SceneHomeMap& map = *scene;
  const auto x = [&map](int32_t c, int32_t r) { return map.LogicPosX(map.ToLogicIndex(c, r)); };
  const auto y = [&map](int32_t c, int32_t r) { return map.LogicPosY(map.ToLogicIndex(c, r)); };
  // The 2 x 3 footprint has an 8 x 9 mesh, so its outer cells are columns 0 to 7 and rows 0 to 8.
  // Each corner is the centre of an outer cell moved out by half a logic cell, so the diamond
  // takes in the whole cell. The corners do not depend on where the building stands; SetPos moves
  // the transform.
  const std::vector<Vector3> expected = {{x(0, 8) - map.LogicGridHW, y(0, 8), 0},
                                         {x(0, 0), y(0, 0) + map.LogicGridHH, 0},
                                         {x(7, 0) + map.LogicGridHW, y(7, 0), 0},
                                         {x(7, 8), y(7, 8) - map.LogicGridHH, 0}};
  EXPECT_EQ(grid.CurMeshTex()->mesh->GetVertices(), expected);
  EXPECT_LT(expected[0].x, expected[2].x);
  EXPECT_GT(expected[1].y, expected[3].y);
}

TEST_F(RngTest, PlacementRepaintsOnlyCellsWhoseStateChanged) {
  MeshObjBuildingConstructionRange& grid = MakePlacementGrid();
  // The handlers capture these by reference, so moving the footprint or blocking a column later
  // needs no new handlers.
  int32_t rbCol = 10, rbRow = 12;
  int32_t blockedCol = -1;
  int32_t calls = 0;
  // The footprint is 2 x 3 cells ending at (rbCol, rbRow); buildable are
  // the cells from two columns before it on, except (rbCol, rbRow - 1).
  grid.HandlerIsInBuildingArea = [&](int32_t c, int32_t r) {
    ++calls;
    return c >= rbCol - 1 && c <= rbCol && r >= rbRow - 2 && r <= rbRow;
  };
  grid.HandlerCanConstruction = [&](int32_t type, int32_t sub, int32_t c, int32_t r) {
    EXPECT_EQ(type, 4);
    EXPECT_EQ(sub, 5);
    return c >= rbCol - 2 && !(c == rbCol && r == rbRow - 1) && c != blockedCol;
  };

  grid.SetPos(rbCol, rbRow, 3.5f, 99);  // idle: nothing
  EXPECT_EQ(calls, 0);
  grid.SetBuildingArea(4, 5, 2, 3);
  // The reference is used again after Cancel, which works because the entry stays in
  // AllSizeMeshTexs.
  SizeMeshTex& tex = *grid.CurMeshTex();
  Texture& texture = *tex.texture2D;

  grid.SetPos(rbCol, rbRow, 3.5f, 99);
  // The area handler is asked once for each of the 8 x 9 mesh cells.
  EXPECT_EQ(calls, 8 * 9);
  // The mesh starts three cells before the footprint: 10 - 2 - 3 + 1 = 6 and 12 - 3 - 3 + 1 = 7.
  // The final values lie one past the end, 6 + 8 = 14 and 7 + 9 = 16.
  EXPECT_EQ(tex.startCol, 6);
  EXPECT_EQ(tex.startRow, 7);
  EXPECT_EQ(tex.finalCol, 14);
  EXPECT_EQ(tex.finalRow, 16);
  // x is taken as given, y comes from the cell and z is fixed. The 99 passed to SetPos does not
  // reach the position.
  const Vector3 at{3.5f, view.GetBuildingConstructionRangePosY(10, 12, 5), -50};
  EXPECT_EQ(grid.TransPos(), at);
  EXPECT_EQ(grid.GetTransform().GetPosition(), at);
  EXPECT_EQ(at.y, scene->LogicPosY(scene->ToLogicIndex(10, 12)) + 4 * scene->LogicGridH);
  // Cells never both outside and unbuildable: columns 8..13 of 9 rows.
  EXPECT_EQ(tex.PaintedCells(), 6 * 9);
  // One upload from SetBuildingArea and one from SetPos.
  EXPECT_EQ(texture.ApplyCount(), 2);

  struct Texel {
    const char* what;
    int32_t x, y;
    Color color;
  };
  // Texels are counted from the mesh start (6, 7): cell (9, 10) is local (3, 3) and begins at
  // texel 27, with its lines in its ninth column and row, 27 + 8 = 35. Columns 6 and 7 match the
  // state cells start in, so they were never painted and show no line at texel 8.
  const Texel texels[] = {
      {"footprint, buildable: cell (9, 10)", 27, 27, SizeMeshTex::ValidColor},
      {"its right line", 35, 27, SizeMeshTex::LineColor},
      {"its bottom line", 27, 35, SizeMeshTex::LineColor},
      {"footprint, unbuildable: cell (10, 11)", 36 + 4, 36 + 4, SizeMeshTex::InvalidColor},
      {"outside, buildable: cell (8, 8)", 18, 9, SizeMeshTex::ConstructionValidColor},
      {"outside, unbuildable: cell (6, 7)", 0, 0, SizeMeshTex::ConstructionInvalidColor},
      {"never painted, so no line: cell (6, 7)", 8, 0, SizeMeshTex::ConstructionInvalidColor},
  };
  for (const Texel& t : texels) EXPECT_EQ(texture.GetPixel(t.x, t.y), texture.Quantize(t.color)) << t.what;

  // One cell to the right, nothing changes relative to the footprint: the
  // texture is uploaded, nothing repainted.
  ++rbCol;
  // States are kept per local cell, and mesh and footprint move together, so each cell compares
  // equal to its old state.
  grid.SetPos(rbCol, rbRow, 5.25f, 0);
  EXPECT_EQ(tex.PaintedCells(), 6 * 9);
  EXPECT_EQ(texture.ApplyCount(), 3);
  EXPECT_FLOAT_EQ(grid.TransPos().x, 5.25f);

  // One column turns unbuildable: its 9 cells, and only they, repaint.
  blockedCol = rbCol + 2;
  grid.SetPos(rbCol, rbRow, 5.25f, 0);
  EXPECT_EQ(tex.PaintedCells(), 6 * 9 + 9);
  // The footprint now ends at column 11, so the mesh starts at 7 and the blocked column 13 is
  // local column 6, texel 54. The column after it is still buildable.
  EXPECT_EQ(texture.GetPixel(6 * 9, 0), texture.Quantize(SizeMeshTex::ConstructionInvalidColor));
  EXPECT_EQ(texture.GetPixel(7 * 9, 0), texture.Quantize(SizeMeshTex::ConstructionValidColor));

  // A later placement of the same size keeps the cell states.
  grid.Cancel();
  grid.SetBuildingArea(4, 5, 2, 3);
  EXPECT_EQ(grid.CurMeshTex(), &tex);
  // States and pixels live in the SizeMeshTex, so the same situation after Cancel finds nothing to
  // repaint.
  grid.SetPos(rbCol, rbRow, 0, 0);
  EXPECT_EQ(tex.PaintedCells(), 6 * 9 + 9);
}

TEST_F(RngTest, ShowAndCancelSwitchTheGrid) {
  MeshObjBuildingConstructionRange& grid = MakePlacementGrid();
  // Both handlers accept every cell, so a SetPos that was not ignored after Cancel would paint all
  // 7 x 7 cells.
  grid.HandlerIsInBuildingArea = [](int32_t, int32_t) { return true; };
  grid.HandlerCanConstruction = [](int32_t, int32_t, int32_t, int32_t) { return true; };
  grid.SetBuildingArea(3, 4, 1, 1);
  grid.Show();
  EXPECT_EQ(grid.MeshRenderer()->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(grid.MeshRenderer()->GetSortingOrder(), 320);
  EXPECT_TRUE(grid.MeshRenderer()->IsEnabled());
  EXPECT_EQ(grid.GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
  // Replaces the 3 and 4 given to SetBuildingArea; Cancel sets both back to 0.
  grid.SetBuildingInfo(7, 8);
  EXPECT_EQ(grid.TerrainType(), 7);
  EXPECT_EQ(grid.BuildingSub(), 8);

  // Taken before Cancel, because CurMeshTex is null afterwards.
  SizeMeshTex& tex = *grid.CurMeshTex();
  grid.Cancel();
  EXPECT_EQ(grid.GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
  EXPECT_FALSE(grid.MeshRenderer()->IsEnabled());
  EXPECT_EQ(grid.MeshRenderer()->GetSortingLayerName(), "Map");
  EXPECT_EQ(grid.MeshRenderer()->GetSortingOrder(), 0);
  EXPECT_EQ(grid.CurMeshTex(), nullptr);
  EXPECT_EQ(grid.TerrainType(), 0);
  EXPECT_EQ(grid.BuildingSub(), 0);
  grid.SetPos(5, 5, 1, 1);
  EXPECT_EQ(tex.texture2D->ApplyCount(), 1);
  EXPECT_EQ(tex.PaintedCells(), 0);
  EXPECT_EQ(grid.TransPos(), (Vector3{0, 0, 0}));
}

TEST_F(RngTest, ScriptsDriveThePlacementGridAndTheOverlay) {
  MeshObjBuildingConstructionRange& grid = MakePlacementGrid();
  Run(view.CreateMeshObjMapConstruction(&node->GetTransform()));
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterMapHomeConstructionRangeLuaTypes(registry);
  // The loader finds no script; the chunk below is passed in as text.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  const Handle<MeshObjBuildingConstructionRange> gridRef = view.MeshObjBuildingConstruction;
  const Handle<MeshObjMapConstructionRange> overlayRef = view.MeshObjMapConstruction;
  lua.SetField(lua.Globals(), "grid", [&](lua_State* L) {
    Platform::Lua::Marshal<Handle<MeshObjBuildingConstructionRange>>::Push(L, gridRef);
  });
  lua.SetField(lua.Globals(), "overlay", [&](lua_State* L) {
    Platform::Lua::Marshal<Handle<MeshObjMapConstructionRange>>::Push(L, overlayRef);
  });
  // A 1 x 1 footprint has 7 x 7 cells, so the area handler counts 49 calls. The mesh has room for
  // one vertex, so the second append raises an error that pcall turns into full = true.
  const auto results = lua.DoString(R"(
    asked = 0
    grid.HandlerIsInBuildingArea = function(c, r) asked = asked + 1 return c == 5 and r == 5 end
    grid.HandlerCanConstruction = function(kind, sub, c, r) return kind == 3 and sub == 4 end
    grid:SetBuildingArea(3, 4, 1, 1)
    grid:SetPos(5, 5, 2.5, 0)
    grid:Show()
    overlay:SetMeshCount(1, 0)
    overlay:AppendVexPoint(1, 2, 0)
    local full = not pcall(function() overlay:AppendVexPoint(3, 4, 0) end)
    overlay:ChangeRenderColors(1)
    return asked, full, overlay.RenderType
  )",
                                    "rng lua test");
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(lua.ToText(results[0]), "49");
  EXPECT_EQ(lua.ToText(results[1]), "true");
  EXPECT_EQ(lua.ToText(results[2]), "1");
  const SizeMeshTex& tex = *grid.CurMeshTex();
  EXPECT_EQ(tex.PaintedCells(), 49);
  // The mesh starts at 5 - 1 - 3 + 1 = 2, which makes cell (5, 5) local (3, 3), texel 27. Cell (2,
  // 2) at the origin is buildable but outside the footprint.
  EXPECT_EQ(tex.texture2D->GetPixel(3 * 9, 3 * 9), tex.texture2D->Quantize(SizeMeshTex::ValidColor));
  EXPECT_EQ(tex.texture2D->GetPixel(0, 0), tex.texture2D->Quantize(SizeMeshTex::ConstructionValidColor));
  EXPECT_TRUE(grid.MeshRenderer()->IsEnabled());
  EXPECT_FLOAT_EQ(grid.TransPos().x, 2.5f);
}

}  // namespace
