/*
 * Drives a surface layer over a small map held in memory and reads back what it shows. The fixture
 * builds the world, the layer and a map object with its data; a test then writes sprite ids into
 * the view cells, lets the layer read a rectangle of them, and compares the recorded scene. Enter
 * runs bind, read and apply in turn on the calling thread. For passes that run on other threads,
 * StepUntil and WaitUntil poll a condition with a time limit. The layer reaches the data through
 * the map object's raw pointers, so that object has to keep them alive.
 */
#pragma once

// The surface layers' test world: the headless map frame (MapViewWorld)
// with the frame's "SufaceLayer" made, a 12 x 12 map built in code (tiles
// 1000 x 500, not staggered: a cell lies at x = 1.75 (col - row),
// y = -0.875 (col + row)) and its view data, and a map object that the
// layers read. Sprites come from the demo atlases.
//
// Scene() records what the layer shows, per view layer and cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game_utils/loom.h"
#include "map/frame/map_main.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_view_data.h"
#include "map_data/view_area.h"
#include "map_view/cell_node.h"
#include "map_view/i_suface_map_object.h"
#include "map_view/map_object_config_param.h"
#include "map_view/map_suface_layer.h"
#include "map_view/map_sorting_obj.h"
#include "map_view/map_view_sync.h"
#include "map_view/suface_layer.h"
#include "map/frame/all_map_sync_view_comp.h"
#include "map/frame/map_render_tasks.h"
#include "map_view/testing/map_view_world.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace SurfTesting {

using Platform::Engine::Handle;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Vector3;

// Plays both roles the layers need: the source of map data and the owner of a view sync. Tests set
// its public fields directly, and the getters hand out raw pointers to what it owns, so replacing
// basic or view ends the life of the old data if nobody else holds it.
class SurfTestMapObject : public Platform::Engine::Behaviour,
                          public ISufaceLayerMapObject,
                          public IMapViewSyncOwner {
 public:
  ::MapBasicData* MapBasicData() override { return basic.get(); }
  ::MapViewData* MapViewData() override { return view.get(); }
  ::ViewArea* ViewArea() override { return &area; }
  Vector3 ScaleSortingObj() override { return config.ScaleSortingObj(); }
  const MapObjectConfigParam& ConfigParam() const override { return config; }
  int32_t CameraLayer() override { return cameraLayer; }
  // HandleOf needs a non-const object, while the interface asks for the handle from a const
  // method.
  MapViewObjectHandle ViewObject() const override {
    return Platform::Engine::HandleOf(const_cast<SurfTestMapObject*>(this));
  }

  ::SortingLayer* SortingLayer() override { return nullptr; }
  ::ViewArea* MoveToArea() override { return &moveToArea; }

  bool IsSyncVisible() override { return visible; }
  ::ViewArea* SyncViewArea() override { return &area; }
  ISufaceMapObject* SufaceMapObject() override { return this; }
  void OnSyncViewAreaByThread(::ViewArea& /*tempArea*/) override {
    // The exchange reads and clears the flag in one atomic step, so one request makes exactly one
    // pass throw and the next one runs normally. The flag is atomic because the pass runs on
    // another thread than the test that sets it.
    if (failNextPass.exchange(false)) throw std::runtime_error("sync pass failed");
  }
  void OnSyncViewAreaFinished() override { ++finishes; }

  std::shared_ptr<::MapBasicData> basic;
  std::shared_ptr<::MapViewData> view;
  ::ViewArea area;
  ::ViewArea moveToArea;
  MapObjectConfigParam config;
  int32_t cameraLayer = 0;
  bool visible = true;
  std::atomic<bool> failNextPass{false};
  int32_t finishes = 0;
};

// One shown node or sorting object as the scene records it.
struct SurfShown {
  int32_t col, row;
  std::string sprite;
  int32_t order;
  float x, y;
  // Only the sign is kept, so a mirrored sprite can be told apart without the test knowing the
  // scale that was applied.
  int32_t scaleSign;  // of the x scale
  bool enabled;

  bool operator==(const SurfShown& o) const {
    // Positions are floats built by scaling, so they may differ by less than 0.0001; everything
    // else must match exactly.
    return col == o.col && row == o.row && sprite == o.sprite && order == o.order &&
           std::fabs(x - o.x) < 1e-4f && std::fabs(y - o.y) < 1e-4f && scaleSign == o.scaleSign &&
           enabled == o.enabled;
  }
};

// Lets a failed comparison print cell, sprite and position in readable form.
inline std::ostream& operator<<(std::ostream& out, const SurfShown& s) {
  return out << "(" << s.col << "," << s.row << ") " << s.sprite << " order " << s.order << " at "
             << s.x << "," << s.y << " sign " << s.scaleSign << (s.enabled ? " on" : " off");
}

// Sprite ids of the view data's atlas table.
constexpr uint32_t kGround = 3;    // StageGround_3 by number (first id 1)
constexpr uint32_t kBeach = 20;    // "StageGround_5" by name
constexpr uint32_t kPillar = 30;   // "pillar_1", show layer 2, scale 2, footprints
constexpr uint32_t kAltar = 31;    // "altar_1", show layer 0
constexpr uint32_t kRuin = 40;     // "ruin_1", a sort sprite, show layer 1
constexpr uint32_t kMirrorX = MapViewData::MASK_HORIZONTAL;
constexpr uint32_t kMirrorY = MapViewData::MASK_VERTIAL;

class SurfFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kMapSize = 12;

  // The order matters: types are registered before anything creates their components, the layer
  // exists before it is given a map, and the map object gets its complete data before the layer
  // sees it.
  SurfFixture() {
    auto& registry = world.Runtime().Registry();
    // The world may have registered some of these types already, so each is looked up first.
    if (registry.Find("MapSufaceLayer") == nullptr) MapSufaceLayer::RegisterType(registry);
    if (registry.Find("MapSortingObj") == nullptr) MapSortingObj::RegisterType(registry);
    if (registry.Find("SufaceLayer") == nullptr) SufaceLayer::RegisterType(registry);
    registry.Register<SurfTestMapObject, Platform::Engine::Behaviour>(
        "SurfTestMapObject", "Tests.MapView.SurfTestMapObject");
    // The template is static and would otherwise point into the world of an earlier test.
    MapSortingObj::TEST_ForgetTemplate();
    // The finish of a view sync reaches the main thread through the
    // dispatcher.
    Loom::ResetForTests();
    if (registry.Find("Loom") == nullptr) Loom::RegisterType(registry);
    Loom::Initialize();
    world.Step();
    // The slot is installed before the frame creates its layer, and Current is read only after
    // that.
    MapSufaceLayer::InstallSlot();
    world.Frame().CreateSufaceLayer();
    layer = MapSufaceLayer::Current();

    map = world.MakeParent("MapObject").GetSceneObject().AddComponent<SurfTestMapObject>().Get();
    map->basic = std::make_shared<MapBasicData>();
    map->basic->mapValue = {kMapSize, kMapSize, 1000, 500, false};
    // Blocks and view are built from the map's dimensions, so mapValue has to be filled first.
    map->basic->CreateBlockLogic();
    map->basic->InitView();
    map->view = std::make_shared<MapViewData>();
    // The view data carries its own copy of the map's size and tile measures. Both have to agree
    // with mapValue, or cell indices would mean different cells in the two.
    map->view->MaxCol = map->view->MaxRow = kMapSize;
    map->view->TiledW = 1000;
    map->view->TiledH = 500;
    map->view->UseStaggered = false;
    map->view->InitView();
    map->config.scaleSuface = 0.5f;
    map->config.scaleUpItem = 0.25f;
    map->config.scaleSortingObj = 0.5f;
    AddEntry("StageGround_Atlas", "StageGround_Atlas", 1, 8);
    AddEntry("StageGround_5", "StageGround_Atlas", kBeach, 1);
    // The reference points to the entry itself, which the list holds by shared pointer, so it
    // stays valid when later entries make the list grow.
    AtlasValue& pillar = AddEntry("pillar_1", "StageObject_Atlas", kPillar, 1);
    pillar.layer = 2;
    pillar.scale = 20000;
    pillar.occupyArea = OccupyArea{{1, 0}, {-1, 0}, {-1, 0}};
    // The mirrored footprint differs from the plain one, so a test can see which of the two was
    // used.
    pillar.turnOccupyArea = OccupyArea{{0, 2}, {0, -2}, {0, -2}};
    AddEntry("altar_1", "StageObject_Atlas", kAltar, 1);
    AtlasValue& ruin = AddEntry("ruin_1", "StageObject_Atlas", kRuin, 1);
    ruin.layer = 1;
    ruin.occupyArea = OccupyArea{{0, 0}, {-1, -1}, {-1, -1}};
    layer->SetMapObject(map->ViewObject());
  }
  ~SurfFixture() override {
    // Both calls clear static state. They run in the destructor's body, while the world member and
    // its scene still exist.
    MapSortingObj::TEST_ForgetTemplate();
    SufaceLayer::TEST_Reset();
  }

  // An entry covers the ids from firstID on, tiledCount of them: first id 1 with 8 tiles takes ids
  // 1 to 8, so kGround, 3, falls into the ground atlas.
  AtlasValue& AddEntry(std::string name, std::string atlasName, int32_t firstID, int32_t count) {
    auto entry = std::make_shared<AtlasValue>();
    entry->name = std::move(name);
    entry->atlasName = std::move(atlasName);
    entry->firstID = firstID;
    entry->tiledCount = count;
    map->view->allAtlasValue._list.push_back(entry);
    return *entry;
  }
  // Any value not listed, not just the beach layer's, ends at the beach cells.
  MapViewCells& Cells(int32_t viewLayer) const {
    MapViewData& v = *map->view;
    switch (viewLayer) {
      case MapViewData::ViewLayer_Suface: return v.AllSufaceCells;
      case MapViewData::ViewLayer_Up_1: return v.AllUp_1Cells;
      case MapViewData::ViewLayer_Up_2: return v.AllUp_2Cells;
      case MapViewData::ViewLayer_Up_3: return v.AllUp_3Cells;
      case MapViewData::ViewLayer_Sorting: return v.AllSortSprites;
      default: return v.AllBeachCells;
    }
  }
  void Put(int32_t viewLayer, int32_t col, int32_t row, uint32_t value) {
    Cells(viewLayer)[Cell(col, row)] = value;
  }
  // Every cell of the map carries `value` in the view layer.
  void Fill(int32_t viewLayer, uint32_t value) {
    for (int32_t row = 0; row < kMapSize; ++row)
      for (int32_t col = 0; col < kMapSize; ++col) Put(viewLayer, col, row, value);
  }
  // Cell (3, 2) has index 3 + 2 * 12 = 27. Nothing checks the range: column 12 of row 0 gives 12,
  // the same index as column 0 of row 1.
  static int32_t Cell(int32_t col, int32_t row) { return col + row * kMapSize; }
  // For cell (5, 3) X gives 1.75 * 2 = 3.5 and Y gives -0.875 * 8 = -7. The parameters are floats,
  // so points between cells can be given too.
  static float X(float col, float row) { return 1.75f * (col - row); }
  static float Y(float col, float row) { return -0.875f * (col + row); }

  // Reads the cells of the rectangle (ends inclusive) and applies them.
  void Enter(int32_t sCol, int32_t sRow, int32_t eCol, int32_t eRow) {
    // Binding comes first because the read works on the bound map object, and nothing is shown
    // until the last call applies what was read.
    layer->TaskBindMapObject(map, map->ViewObject());
    // The layer takes exclusive ends, hence the + 1: Enter(2, 2, 4, 4) passes 5 and 5 and reads
    // nine cells.
    layer->TaskEnterViewCells(sCol, sRow, eCol + 1, eRow + 1);
    layer->OnSyncMapViewArea(map);
  }

  static SurfShown Record(int32_t col, int32_t row, const SpriteRenderer& renderer) {
    const Platform::Engine::Transform& trans = renderer.GetTransform();
    return {col,
            row,
            renderer.GetSprite(),
            renderer.GetSortingOrder(),
            trans.GetLocalPosition().x,
            trans.GetLocalPosition().y,
            trans.GetLocalScale().x < 0 ? -1 : 1,
            renderer.IsEnabled()};
  }
  // What the layer shows in a view layer (4: the sorting objects), cell by
  // cell in index order.
  std::vector<SurfShown> Scene(int32_t viewLayer) const {
    // Cells with nothing on them are left out, while a node whose renderer is disabled is still
    // recorded, with enabled false. Index order means row by row, so expected lists have to be
    // written that way.
    std::vector<SurfShown> shown;
    for (int32_t index = 0; index < kMapSize * kMapSize; ++index) {
      const int32_t col = index % kMapSize, row = index / kMapSize;
      if (viewLayer == MapViewData::ViewLayer_Sorting) {
        if (const MapSortingObj* object = layer->SortingObjAt(index).Get())
          shown.push_back(Record(col, row, *object->Renderer()));
      } else if (const CellNode* node = layer->NodeAt(viewLayer, index).Get()) {
        shown.push_back(Record(col, row, *node->spriteRenderer.Get()));
      }
    }
    return shown;
  }
  // Gives each column once, in ascending order, however many rows of it are shown.
  std::vector<int32_t> SceneCols(int32_t viewLayer) const {
    std::vector<int32_t> cols;
    for (const SurfShown& s : Scene(viewLayer))
      if (std::find(cols.begin(), cols.end(), s.col) == cols.end()) cols.push_back(s.col);
    std::sort(cols.begin(), cols.end());
    return cols;
  }

  // Steps the world until `done` holds, for at most about two seconds.
  template <class F>
  bool StepUntil(F&& done) {
    // 400 rounds of 5 milliseconds make the two seconds. The condition is tested before the first
    // wait, so one that already holds costs no step.
    for (int32_t i = 0; i < 400; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // Results handed to the main thread arrive only when the world steps, so sleeping alone
      // would never see a finished sync.
      world.Step();
    }
    return false;
  }
  template <class F>
  static bool WaitUntil(F&& done) {
    // Waits without stepping, for conditions that another thread fulfils by itself; the main
    // thread's side of a sync stays untouched meanwhile.
    for (int32_t i = 0; i < 400; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  MapViewTesting::MapViewWorld world;
  // The world's scene owns the layer and the map object; these two pointers only refer to them and
  // must not be used after the world is gone.
  MapSufaceLayer* layer = nullptr;
  SurfTestMapObject* map = nullptr;
};

}  // namespace SurfTesting
