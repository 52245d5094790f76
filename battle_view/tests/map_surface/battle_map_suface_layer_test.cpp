// The battle map's surface layer: which cells and view layers give
// drawings, each drawing's sprite, order, scale, mirror and place, the
// backdrops, building twice, the camera layer, showing and hiding, and
// the view-area updates returning drawings to the pools.
//
// World: a 6 x 6 map of 1000 x 500 tiles, not staggered, so cell (c, r)
// lies at (1.75 (c - r), -0.875 (c + r)); sprites from the demo atlases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "battle_view/battle_map_cell_node.h"
#include "battle_view/battle_map_scene_object.h"
#include "battle_view/battle_map_sorting_obj.h"
#include "battle_view/battle_map_suface_layer.h"
#include "game_utils/loom.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_view_data.h"
#include "map_data/view_area.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/render_components.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace SufaceLayerTesting {

using Platform::Engine::SpriteRenderer;
using Platform::Engine::Vector3;

constexpr int32_t kSize = 6;
constexpr int32_t kSceneLayer = 9;
// Tolerance for places, scales and alpha. The z comparison in Shown does not use it, because one
// unit of sorting depth is only 0.00001 and would vanish inside it.
constexpr float kNear = 1e-4f;

// Sprite ids of the atlas table.
constexpr uint32_t kGround = 3;   // "StageGround_3" by number (first id 1)
constexpr uint32_t kBeach = 20;   // "StageGround_5" by name, show layer 3
constexpr uint32_t kPillar = 30;  // "pillar_1", show layer 2, scale 2, footprints
constexpr uint32_t kAltar = 31;   // "altar_1", show layer 0
constexpr uint32_t kRuin = 40;    // "ruin_1", a sorting sprite, show layer 1, footprints
// Lies outside the id ranges that SetUp registers, which are 1 to 8, 20, 30, 31 and 40, so the
// atlas lookup finds nothing for it.
constexpr uint32_t kNoEntry = 99;
// The mirror bits share the cell value with the sprite id. A test ORs them on, and the layer has
// to separate them again before it looks up the atlas entry.
constexpr uint32_t kMirrorX = MapViewData::MASK_HORIZONTAL;
constexpr uint32_t kMirrorY = MapViewData::MASK_VERTIAL;

constexpr int32_t kBeachLayer = MapViewData::ViewLayer_Beach;
constexpr int32_t kSufaceLayer = MapViewData::ViewLayer_Suface;
constexpr int32_t kUp1 = MapViewData::ViewLayer_Up_1;
constexpr int32_t kUp2 = MapViewData::ViewLayer_Up_2;
constexpr int32_t kUp3 = MapViewData::ViewLayer_Up_3;
constexpr int32_t kSorting = MapViewData::ViewLayer_Sorting;
constexpr int32_t kAllLayers[] = {kBeachLayer, kSufaceLayer, kUp1, kUp2, kUp3, kSorting};

// Expected x of a cell's drawing. Columns push right and rows push left by the same amount, so
// cells on one diagonal share an x: X(4, 3) is 1.75 and X(3, 3) is 0.
float X(float col, float row) {
  return 1.75f * (col - row);
}
// Expected y of a cell's drawing. Both column and row push it down, so Y(4, 3) is -0.875 x 7 =
// -6.125.
float Y(float col, float row) {
  return -0.875f * (col + row);
}

// One drawing as the scene shows it.
struct Shown {
  // The cell that holds the value. A sprite with a footprint is drawn at another cell's place, so
  // x and y need not match X(col, row) and Y(col, row).
  int32_t col, row;
  std::string sprite;
  int32_t order;
  float x, y, z;
  float scaleX, scaleY;
  bool enabled;

  // Compares places and scales loosely but z to 1e-7. Sorting depths are whole values divided by
  // 100000, so neighbouring depths differ by 1e-5 and the looser tolerance would call them equal.
  bool operator==(const Shown& o) const {
    return col == o.col && row == o.row && sprite == o.sprite && order == o.order &&
           std::fabs(x - o.x) < kNear && std::fabs(y - o.y) < kNear && std::fabs(z - o.z) < 1e-7f &&
           std::fabs(scaleX - o.scaleX) < kNear && std::fabs(scaleY - o.scaleY) < kNear &&
           enabled == o.enabled;
  }
};

// Lets a failed comparison of Shown lists print readable drawings instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "(" << s.col << "," << s.row << ") " << s.sprite << " order " << s.order << " at "
             << s.x << "," << s.y << "," << s.z << " scale " << s.scaleX << "," << s.scaleY
             << (s.enabled ? " on" : " off");
}

// Builds the whole world afresh for each test: a resource folder on disk, an engine runtime with
// the scene object and its surface layer, and map data with a small atlas table. Tests put values
// into cells with Put, call Build or an area update, then read the drawings back through Scene,
// Drawn and Enabled.
class BattleMapSufaceLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The demo atlases the cells use, and "HomeAtlas" for the backdrops.
    namespace fs = std::filesystem;
    // The resource manager is pointed at the root of this temporary folder below, so the atlases
    // must sit under the same relative path as in the demo resources.
    const fs::path atlases = folder.Path() / "UIAtlas" / "MapSpriteAtlas";
    fs::create_directories(atlases);
    for (const char* name : {"StageGround_Atlas.asset", "StageObject_Atlas.asset"})
      fs::copy_file(fs::path(TOLVANE_TESTDATA) / "app/res/UIAtlas/MapSpriteAtlas" / name,
                    atlases / name);
    // The backdrops need only two named sprites, so a tiny bundle is built in memory instead of
    // copying a real atlas.
    const std::vector<uint8_t> home = Platform::Assets::BundleBuilder()
                                          .AddTexture("HomeAtlas", 8, 8)
                                          .AddSprite("HomeAtlas_4", "HomeAtlas")
                                          .AddSprite("HomeAtlas_8", "HomeAtlas")
                                          .Build();
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before any resource is loaded.
    std::ofstream(atlases / "HomeAtlas.asset", std::ios::binary)
        .write(reinterpret_cast<const char*>(home.data()),
               static_cast<std::streamsize>(home.size()));

    // These classes keep process-wide state. It is cleared before the runtime exists, so nothing
    // left by an earlier test can answer this one's loads.
    ResourceManager::TEST_Reset();
    MapResource::TEST_Reset();
    GameUsedResComp::ResetForTests();
    Loom::ResetForTests();
    ResourceManager::ResourceType = ::ResourceType::Local;
    ResourceManager::SetLocalFolder(folder.Path().string());
    runtime = std::make_unique<Platform::Engine::Runtime>();
    auto& registry = runtime->Registry();
    // Render components are registered only when the registry lacks them, while the game's own
    // components below use the call that tolerates repeats.
    if (registry.Of<SpriteRenderer>() == nullptr)
      Platform::Engine::RegisterRenderComponents(registry);
    registry.RegisterOnce<GameUsedResComp>();
    registry.RegisterOnce<BattleMapSceneObject>();
    registry.RegisterOnce<BattleMapSufaceLayer>();
    runtime->CreateObject("Res")->AddComponent<GameUsedResComp>()->SetResourceType(
        Resource::ResourceType::Editor);

    const auto object = runtime->CreateObject("Scene");
    // The scene's layer number is set before the surface layer can make any object. The tests
    // expect cell drawings and backdrops to carry this same number.
    object->SetLayer(kSceneLayer);
    scene = object->AddComponent<BattleMapSceneObject>().Get();
    layer = object->GetComponent<BattleMapSufaceLayer>().Get();
    // Adding the scene object may already have brought a surface layer along. One is added only
    // when none is found, so the tests and the scene work with the same component.
    if (layer == nullptr) layer = object->AddComponent<BattleMapSufaceLayer>().Get();
    runtime->Step(1.0f / 32);  // the layer starts

    basic = std::make_shared<MapBasicData>();
    // The same size and tile measures are given to the view data below. The two must agree, since
    // the depth helper works from the basic data while the cells live in the view data.
    basic->mapValue = {kSize, kSize, 1000, 500, false};
    basic->InitView();
    view = std::make_shared<MapViewData>();
    view->MaxCol = view->MaxRow = kSize;
    view->TiledW = 1000;
    view->TiledH = 500;
    view->UseStaggered = false;
    view->InitView();
    // One entry covers the eight ids 1 to 8, so the sprite's number has to be worked out from the
    // id. The entries with a count of 1 name their sprite directly.
    AddEntry("StageGround_Atlas", "StageGround_Atlas", 1, 8);
    AddEntry("StageGround_5", "StageGround_Atlas", kBeach, 1).layer = 3;
    AtlasValue& pillar = AddEntry("pillar_1", "StageObject_Atlas", kPillar, 1);
    pillar.layer = 2;
    // Entry scales are in ten-thousandths, so 20000 doubles the size: a pillar on a raised layer
    // ends at 0.25 x 2 = 0.5.
    pillar.scale = 20000;
    // The first pair moves the anchor from the cell that holds the value: (3, 3) becomes (4, 3).
    // The turned footprint below replaces this one for a horizontally mirrored cell, where (1, 2)
    // becomes (1, 4).
    pillar.occupyArea = OccupyArea{{1, 0}, {-1, 0}, {-1, 0}};
    pillar.turnOccupyArea = OccupyArea{{0, 2}, {0, -2}, {0, -2}};
    AddEntry("altar_1", "StageObject_Atlas", kAltar, 1);
    AtlasValue& ruin = AddEntry("ruin_1", "StageObject_Atlas", kRuin, 1);
    ruin.layer = 1;
    ruin.occupyArea = OccupyArea{{1, 1}, {-1, -1}, {-1, -1}};
    ruin.turnOccupyArea = OccupyArea{{-1, 1}, {0, -1}, {0, -1}};

    // Three different factors, so an expected scale shows which setting was used: 0.5 for the
    // ground, 0.25 for the beach and raised layers, 0.75 for sorting objects.
    scene->configParam.scaleSuface = 0.5f;
    scene->configParam.scaleUpItem = 0.25f;
    scene->configParam.scaleSortingObj = 0.75f;
    scene->basicData = basic;
    scene->viewData = view;
    scene->CenterX = 1.5f;
    scene->CenterY = -2.5f;
    // The scene is handed over only once its data, scales and centre are filled in. The backdrop
    // test relies on this setup alone and never calls Build.
    layer->SetMapObject(scene);
  }
  void TearDown() override {
    // The runtime goes first, so its components are destroyed while the shared managers still hold
    // their state. Resetting the managers earlier would pull resources from under live objects.
    runtime.reset();
    Loom::ResetForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
    GameUsedResComp::ResetForTests();
  }

  // Adds an entry for the ids firstID to firstID + count - 1. The view's list keeps the entry
  // alive and holds it by pointer, so the returned reference stays good when more entries are
  // added.
  AtlasValue& AddEntry(std::string name, std::string atlasName, int32_t firstID, int32_t count) {
    auto entry = std::make_shared<AtlasValue>();
    entry->name = std::move(name);
    entry->atlasName = std::move(atlasName);
    entry->firstID = firstID;
    entry->tiledCount = count;
    view->allAtlasValue._list.push_back(entry);
    return *entry;
  }
  // Gives the cell array behind a view layer. A number that is not listed falls through to the
  // beach cells, so pass only values from kAllLayers.
  MapViewCells& Cells(int32_t viewLayer) const {
    switch (viewLayer) {
      case kSufaceLayer:
        return view->AllSufaceCells;
      case kUp1:
        return view->AllUp_1Cells;
      case kUp2:
        return view->AllUp_2Cells;
      case kUp3:
        return view->AllUp_3Cells;
      case kSorting:
        return view->AllSortSprites;
      default:
        return view->AllBeachCells;
    }
  }
  // Stores an id, with or without mirror bits, and overwrites what the cell held. It changes data
  // only; drawings follow at the next Build or area update.
  void Put(int32_t viewLayer, int32_t col, int32_t row, uint32_t value) {
    Cells(viewLayer)[Cell(col, row)] = value;
  }
  // Row-major index, the one the layer uses for its handles: (2, 3) is 2 + 3 x 6 = 20.
  static int32_t Cell(int32_t col, int32_t row) { return col + row * kSize; }

  // Creates drawings for the whole map. The callback must have run by the time the call returns,
  // because the tests read the drawings straight afterwards.
  void Build() {
    bool done = false;
    layer->TaskCreateAllMap([&] { done = true; });
    EXPECT_TRUE(done);
  }

  static Shown Record(int32_t index, const SpriteRenderer& renderer) {
    const Platform::Engine::Transform& trans = renderer.GetTransform();
    // Undoes Cell: index 20 gives column 20 % 6 = 2 and row 20 / 6 = 3.
    return {index % kSize,
            index / kSize,
            renderer.GetSprite(),
            renderer.GetSortingOrder(),
            trans.GetLocalPosition().x,
            trans.GetLocalPosition().y,
            trans.GetLocalPosition().z,
            trans.GetLocalScale().x,
            trans.GetLocalScale().y,
            renderer.IsEnabled()};
  }
  // What the layer draws in a view layer (4: sorting objects), in cell order.
  std::vector<Shown> Scene(int32_t viewLayer) const {
    // Cells without a drawing yield an empty handle and are skipped, so comparing the whole list
    // also catches drawings that should not exist.
    std::vector<Shown> shown;
    for (int32_t index = 0; index < kSize * kSize; ++index) {
      if (viewLayer == kSorting) {
        if (const BattleMapSortingObj* object = layer->SortingObjAt(index).Get())
          shown.push_back(Record(index, *object->renderer.Get()));
      } else if (const BattleMapCellNode* node = layer->NodeAt(viewLayer, index).Get()) {
        shown.push_back(Record(index, *node->spriteRenderer.Get()));
      }
    }
    return shown;
  }
  // Sums the layer's own counters instead of probing cells. Sorting objects have a separate
  // counter, so their view layer is left out of the loop.
  int32_t Drawn() const {
    int32_t count = layer->SortingObjCount();
    for (const int32_t viewLayer : kAllLayers)
      if (viewLayer != kSorting) count += layer->NodeCount(viewLayer);
    return count;
  }
  // Reads through the handle without a check, so the cell must already have a drawing in that view
  // layer.
  bool Enabled(int32_t viewLayer, int32_t col, int32_t row) const {
    if (viewLayer == kSorting) return layer->SortingObjAt(Cell(col, row))->renderer->IsEnabled();
    return layer->NodeAt(viewLayer, Cell(col, row))->spriteRenderer->IsEnabled();
  }

  // Declared first and therefore destroyed last, so the folder outlives everything that loads from
  // it.
  CommonLang::testing::TempDir folder;
  std::unique_ptr<Platform::Engine::Runtime> runtime;
  // Both pointers are borrowed from components the runtime owns and are dead once TearDown resets
  // it.
  BattleMapSceneObject* scene = nullptr;
  BattleMapSufaceLayer* layer = nullptr;
  std::shared_ptr<MapBasicData> basic;
  std::shared_ptr<MapViewData> view;
};

TEST_F(BattleMapSufaceLayerTest, CellsWithoutAnyValueGiveNoDrawing) {
  // A stored zero must count the same as a cell that was never set. The altar below shows that the
  // build really ran.
  for (const int32_t viewLayer : kAllLayers) Put(viewLayer, 4, 4, 0);  // explicit zeros
  Put(kUp2, 2, 3, kAltar);
  Build();
  EXPECT_EQ(Drawn(), 1);
  EXPECT_TRUE(layer->NodeAt(kUp2, Cell(2, 3)));
}

TEST_F(BattleMapSufaceLayerTest, GroundIsDrawnOnlyOnTheMiddleCellOfEach3x3Block) {
  // All 36 cells are filled, yet four drawings are expected: those where column and row both leave
  // 1 when divided by 3. One ground sprite covers its whole block.
  for (int32_t row = 0; row < kSize; ++row)
    for (int32_t col = 0; col < kSize; ++col) Put(kSufaceLayer, col, row, kGround);
  Build();
  // Sprite number 3 - 1 + 1 of the atlas named by the entry; scale 0.5.
  const std::vector<Shown> expected = {
      {1, 1, "StageGround_3", 2, X(1, 1), Y(1, 1), 0, 0.5f, 0.5f, true},
      {4, 1, "StageGround_3", 2, X(4, 1), Y(4, 1), 0, 0.5f, 0.5f, true},
      {1, 4, "StageGround_3", 2, X(1, 4), Y(1, 4), 0, 0.5f, 0.5f, true},
      {4, 4, "StageGround_3", 2, X(4, 4), Y(4, 4), 0, 0.5f, 0.5f, true},
  };
  EXPECT_EQ(Scene(kSufaceLayer), expected);
  EXPECT_EQ(Drawn(), 4);
}

// Puts at least one value in each view layer except the ground and compares complete lists. The
// horizontal mirror shows as a negative x scale. The vertical one leaves the scale alone and moves
// a footprint sprite to the origin.
TEST_F(BattleMapSufaceLayerTest, EachLayerDrawsAtItsOrderScaleMirrorAndPlace) {
  Put(kBeachLayer, 3, 3, kBeach);
  Put(kUp1, 3, 3, kPillar);             // anchored at (4, 3)
  Put(kUp1, 1, 2, kPillar | kMirrorX);  // mirrored: anchored at (1, 4)
  Put(kUp1, 4, 1, kPillar | kMirrorY);  // turn 2: at the origin
  Put(kUp2, 3, 3, kAltar);              // no footprint: on its cell
  Put(kUp3, 3, 3, kAltar | kMirrorX);
  // The footprint's anchor offset (1, 1) leads from (2, 2) to (3, 3). The mirrored ruin below
  // starts at (4, 2) with the turned offset (-1, 1) and so lands on the same place, differing in
  // depth source and x scale.
  Put(kSorting, 2, 2, kRuin);             // anchored at (3, 3)
  Put(kSorting, 4, 2, kRuin | kMirrorX);  // turned footprint: anchored at (3, 3)
  Put(kSorting, 1, 1, kRuin | kMirrorY);  // turn 2: at the origin, no depth
  Build();

  // The sorting objects' depth: minus the footprint's depth value / 100000.
  const auto depth = [&](const OccupyArea& area, int32_t col, int32_t row) {
    return static_cast<float>(area.GetAtlasOrderZV(*basic, col, row)) / -100000.0f;
  };
  const AtlasValue& ruin = *view->allAtlasValue.GetAtlasValue(kRuin);
  struct Case {
    int32_t viewLayer;
    std::vector<Shown> shown;
  };
  // Lists follow cell order, so the pillar at (4, 1), index 10, comes before (1, 2), index 13, and
  // (3, 3), index 21. The raised layers stack in reverse of their numbers: Up_3 has order 3, Up_2
  // has 4, and Up_1 shares 5 with the sorting objects.
  const Case cases[] = {
      {kBeachLayer, {{3, 3, "StageGround_5", 1, X(3, 3), Y(3, 3), 0, 0.25f, 0.25f, true}}},
      {kUp1,
       {{4, 1, "pillar_1", 5, 0, 0, 0, 0.5f, 0.5f, true},
        {1, 2, "pillar_1", 5, X(1, 4), Y(1, 4), 0, -0.5f, 0.5f, true},
        {3, 3, "pillar_1", 5, X(4, 3), Y(4, 3), 0, 0.5f, 0.5f, true}}},
      {kUp2, {{3, 3, "altar_1", 4, X(3, 3), Y(3, 3), 0, 0.25f, 0.25f, true}}},
      {kUp3, {{3, 3, "altar_1", 3, X(3, 3), Y(3, 3), 0, -0.25f, 0.25f, true}}},
      {kSorting,
       {{1, 1, "ruin_1", 5, 0, 0, 0, 0.75f, 0.75f, true},
        {2, 2, "ruin_1", 5, X(3, 3), Y(3, 3), depth(*ruin.occupyArea, 2, 2), 0.75f, 0.75f, true},
        {4, 2, "ruin_1", 5, X(3, 3), Y(3, 3), depth(*ruin.turnOccupyArea, 4, 2), -0.75f, 0.75f,
         true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewLayer);
    EXPECT_EQ(Scene(c.viewLayer), c.shown);
  }
  // Further down the map is nearer the viewer.
  EXPECT_LT(depth(*ruin.occupyArea, 2, 2), 0);
  EXPECT_EQ(layer->NodeAt(kUp1, Cell(3, 3))->spriteIndex, kPillar);
  EXPECT_EQ(layer->NodeAt(kUp1, Cell(3, 3))->showLayer, 2);
  EXPECT_EQ(layer->NodeAt(kUp1, Cell(3, 3))->GetSceneObject().GetLayer(), kSceneLayer);
}

// A failed lookup must drop just that one drawing. The altar in the same cell still appears, which
// shows the rest of the cell is not abandoned.
TEST_F(BattleMapSufaceLayerTest, ASpriteIdWithoutAnAtlasEntryIsSkippedInThatLayerOnly) {
  Put(kUp1, 2, 2, kNoEntry);
  Put(kUp2, 2, 2, kAltar);
  // With a mirror bit set the value differs from the bare id, and it still must not match any
  // entry.
  Put(kSorting, 2, 2, kNoEntry | kMirrorX);
  Put(kUp3, 3, 2, kNoEntry);  // a cell with nothing else: no record at all
  Build();
  EXPECT_FALSE(layer->NodeAt(kUp1, Cell(2, 2)));
  EXPECT_TRUE(layer->NodeAt(kUp2, Cell(2, 2)));
  EXPECT_FALSE(layer->SortingObjAt(Cell(2, 2)));
  EXPECT_EQ(Drawn(), 1);
}

TEST_F(BattleMapSufaceLayerTest, BuildingTwiceKeepsTheFirstDrawings) {
  Put(kBeachLayer, 0, 0, kBeach);
  // The ground value sits on a block's middle cell; elsewhere it would give no drawing and the
  // count of 4 below would not hold.
  Put(kSufaceLayer, 1, 1, kGround);
  Put(kUp1, 1, 1, kPillar);
  Put(kSorting, 2, 2, kRuin);
  Build();
  // Instance ids tell an untouched node from an equal-looking one that was destroyed and made
  // again.
  const int32_t first = layer->NodeAt(kUp1, Cell(1, 1)).InstanceId();
  const int32_t firstObj = layer->SortingObjAt(Cell(2, 2)).InstanceId();
  const std::vector<Shown> before = Scene(kUp1);
  Put(kUp1, 1, 1, kAltar);  // a changed value does not replace the node either
  Build();
  EXPECT_EQ(Drawn(), 4);
  EXPECT_EQ(layer->NodeAt(kUp1, Cell(1, 1)).InstanceId(), first);
  EXPECT_EQ(layer->SortingObjAt(Cell(2, 2)).InstanceId(), firstObj);
  EXPECT_EQ(Scene(kUp1), before);
}

TEST_F(BattleMapSufaceLayerTest, TheCameraLayerReachesTheRaisedLayersAndSortingObjectsOnly) {
  Put(kBeachLayer, 0, 0, kBeach);  // show layer 3
  Put(kUp1, 1, 1, kPillar);        // show layer 2
  Put(kUp2, 2, 2, kAltar);         // show layer 0
  Put(kUp3, 3, 3, kPillar);
  Put(kSorting, 2, 3, kRuin);  // show layer 1
  Build();
  struct Case {
    int32_t cameraLayer;
    bool pillar, ruin;
  };
  // Shown while the camera layer is at most the show layer; show layer 0
  // and the beach are never touched.
  const Case cases[] = {{4, false, false}, {2, true, false}, {1, true, true}, {0, true, true}};
  // The cases run in turn on the same drawings, from hidden to shown, so they also check that a
  // hidden drawing comes back. With camera layer 2 the pillar (2) is on and the ruin (1) is off.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameraLayer);
    layer->OnCameraLayerChange(c.cameraLayer);
    EXPECT_EQ(Enabled(kUp1, 1, 1), c.pillar);
    EXPECT_EQ(Enabled(kUp3, 3, 3), c.pillar);
    EXPECT_EQ(Enabled(kSorting, 2, 3), c.ruin);
    EXPECT_EQ(layer->SortingObjAt(Cell(2, 3))->isInCameraLayer, c.ruin);
    EXPECT_TRUE(Enabled(kUp2, 2, 2));
    EXPECT_TRUE(Enabled(kBeachLayer, 0, 0));
  }
}

// Unlike a camera layer change, leaving the map also switches off the beach and the drawings with
// show layer 0.
TEST_F(BattleMapSufaceLayerTest, LeavingAndEnteringTheMapTurnsEveryDrawingOffAndOn) {
  Put(kBeachLayer, 0, 0, kBeach);
  Put(kUp2, 2, 2, kAltar);
  Put(kSorting, 2, 3, kRuin);
  Build();
  layer->OuterMap();
  EXPECT_FALSE(Enabled(kBeachLayer, 0, 0));
  EXPECT_FALSE(Enabled(kUp2, 2, 2));
  EXPECT_FALSE(Enabled(kSorting, 2, 3));
  layer->EnterMap();
  EXPECT_TRUE(Enabled(kBeachLayer, 0, 0));
  EXPECT_TRUE(Enabled(kUp2, 2, 2));
  EXPECT_TRUE(Enabled(kSorting, 2, 3));
}

TEST_F(BattleMapSufaceLayerTest, TheBackdropsLieUnderEverythingCentredOnTheMap) {
  struct Case {
    const SpriteRenderer* renderer;
    const char* name;
    const char* sprite;
    int32_t order;
    float scale;
  };
  const Case cases[] = {{layer->BeachRenderer(), "Beach", "HomeAtlas_4", 1, 0.4f},
                        {layer->SeaRenderer(), "Sea", "HomeAtlas_8", 0, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops the test before the null renderer would be dereferenced below.
    ASSERT_NE(c.renderer, nullptr);
    const Platform::Engine::Transform& trans = c.renderer->GetTransform();
    EXPECT_EQ(c.renderer->GetSceneObject().GetName(), c.name);
    EXPECT_EQ(c.renderer->GetSceneObject().GetLayer(), kSceneLayer);
    EXPECT_EQ(c.renderer->GetSprite(), c.sprite);
    EXPECT_EQ(c.renderer->GetSortingOrder(), c.order);
    EXPECT_EQ(trans.GetLocalScale(), (Vector3{c.scale, c.scale, c.scale}));
    EXPECT_EQ(trans.GetLocalPosition(), (Vector3{1.5f, -2.5f, 0}));
  }
}

// Fills two view layers completely, shows one area, then moves to a separate one. Handles must
// exist for exactly the cells in the current area, and the second area must be served from the
// drawings the first gave back.
TEST_F(BattleMapSufaceLayerTest, CellsLeavingTheViewAreaGoBackToThePoolsForTheCellsEntering) {
  for (int32_t row = 0; row < kSize; ++row)
    for (int32_t col = 0; col < kSize; ++col) {
      Put(kUp2, col, row, kAltar);
      Put(kSorting, col, row, kRuin);
    }
  ViewArea none;
  ViewArea left;
  left.SetAreaByVex(0, 0, 2, 5, kSize, kSize);
  ViewArea right;
  right.SetAreaByVex(3, 0, 2, 5, kSize, kSize);
  // Takes the bounds from the area itself and counts both end cells as inside.
  const auto inside = [](ViewArea& area, int32_t col, int32_t row) {
    return area.Col <= col && col <= area.EndCol() && area.Row <= row && row <= area.EndRow();
  };
  // Walks all 36 cells for both kinds of drawing, so a leftover outside the area fails just as a
  // gap inside it does.
  const auto expectShown = [&](ViewArea& area) {
    for (int32_t row = 0; row < kSize; ++row)
      for (int32_t col = 0; col < kSize; ++col) {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        EXPECT_EQ(static_cast<bool>(layer->NodeAt(kUp2, Cell(col, row))), inside(area, col, row));
        EXPECT_EQ(static_cast<bool>(layer->SortingObjAt(Cell(col, row))), inside(area, col, row));
      }
  };

  // A default-made area stands for nothing shown before, so every cell of the left area enters and
  // none leaves.
  EXPECT_EQ(layer->TaskDoSizeArea(none, left), 0);
  layer->OnSyncMapViewArea({});
  expectShown(left);
  std::vector<int32_t> leftNodes;
  for (int32_t index = 0; index < kSize * kSize; ++index)
    if (const auto node = layer->NodeAt(kUp2, index)) leftNodes.push_back(node.InstanceId());

  layer->TaskDoSizeArea(left, right);  // apart: all of one leaves, all of the other enters
  layer->OnSyncMapViewArea({});
  expectShown(right);
  // The entering cells reuse the nodes the leaving cells gave back.
  int32_t reused = 0;
  // Counts nodes now in use whose instance id was seen in the left area. Equality with the old
  // count means that none of the returned nodes was left idle.
  for (int32_t index = 0; index < kSize * kSize; ++index)
    if (const auto node = layer->NodeAt(kUp2, index))
      reused += std::count(leftNodes.begin(), leftNodes.end(), node.InstanceId()) > 0 ? 1 : 0;
  EXPECT_EQ(reused, static_cast<int32_t>(leftNodes.size()));
}

TEST_F(BattleMapSufaceLayerTest, ASortingObjectFadesAndAPooledOneIsReset) {
  Put(kSorting, 2, 2, kRuin);
  Build();
  const BattleMapSufaceLayer::SortingObjHandle handle = layer->SortingObjAt(Cell(2, 2));
  BattleMapSortingObj& object = *handle;
  const auto alpha = [&] { return object.renderer->GetColor().a; };
  const auto step = [&](int frames) {
    // Five frames make 5/32 = 0.156 s, longer than the 0.1 s fades, so each fade has finished when
    // alpha is read.
    for (int i = 0; i < frames; ++i) runtime->Step(1.0f / 32);
  };
  object.DOFade(0.25f, 0.1f);
  step(5);
  EXPECT_NEAR(alpha(), 0.25f, kNear);
  object.DOFade(0.5f, 0.1f);
  object.DOFade(1.0f, 0.1f);  // the second fade replaces the first
  step(5);
  EXPECT_NEAR(alpha(), 1.0f, kNear);
  // Leaves the object fully transparent, so the alpha of 1 expected after pooling can only come
  // from the reset.
  object.DOFade(0.0f, 0.1f);
  step(5);

  // Pooling keeps the component alive, which is why the reference taken above can still be read.
  // The extra frame after it shows that no fade goes on changing the pooled object.
  layer->PutSortingObj(handle);
  step(1);
  EXPECT_NEAR(alpha(), 1.0f, kNear);
  EXPECT_FALSE(object.renderer->IsEnabled());
  EXPECT_EQ(object.GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(object.visibleLayer, 999);
  // Index -1 means the object belongs to no cell.
  EXPECT_EQ(object.GridIndex(), -1);
  EXPECT_EQ(object.atlasValue, nullptr);
  // The next request must hand out the very object just returned instead of making a new one.
  EXPECT_EQ(layer->GetSortingObj().InstanceId(), handle.InstanceId());
}

TEST_F(BattleMapSufaceLayerTest, ASortingObjectAnswersForTheCellsOfItsFootprint) {
  Put(kSorting, 2, 2, kRuin);  // footprint and view rectangle (2, 2) .. (3, 3)
  Build();
  const BattleMapSortingObj& object = *layer->SortingObjAt(Cell(2, 2));
  struct Case {
    int32_t col, row;
    bool inside;
  };
  // Tests opposite corners and a third cell of the 2 x 2 footprint, then cells just beyond its
  // left, right and lower sides.
  const Case cases[] = {{2, 2, true},  {3, 3, true},  {3, 2, true},
                        {1, 2, false}, {4, 3, false}, {2, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    EXPECT_EQ(object.IsInViewArea(Cell(c.col, c.row)), c.inside);
    EXPECT_EQ(object.IsInOccupyArea(Cell(c.col, c.row)), c.inside);
  }
  const std::vector<int32_t> apart = {Cell(0, 0), Cell(5, 5)};
  // For a list of cells, one inside the rectangle is enough: (0, 0) is outside but (3, 2) is
  // inside.
  const std::vector<int32_t> oneIn = {Cell(0, 0), Cell(3, 2)};
  EXPECT_FALSE(object.IsInViewArea(apart));
  EXPECT_TRUE(object.IsInViewArea(oneIn));
}

}  // namespace SufaceLayerTesting
