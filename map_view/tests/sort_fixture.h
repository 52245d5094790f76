#pragma once

// The sorting layers' test world: the map view's world (the map frame over
// the demo resources, whose "StageObject_Atlas" holds ruin_1 and
// pillar_1) with the sorting components, a 60 x 60 map built in code
// (tiles 1000 x 500, so a cell steps 1.75 x 0.875 in basic view units)
// with its view data and 25 x 25 partition, and a map object "MapObject"
// under the map root with a child "SortingLayer".
//
// RecordingSortItem writes every view-area notice and order into `calls`.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map/base_map.h"
#include "map/explore_comp.h"
#include "map/frame/game_base_map.h"
#include "map/frame/map_main.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_view_data.h"
#include "map_data/view_area.h"
#include "map_view/i_sort_item.h"
#include "map_view/map_sorting_layer.h"
#include "map_view/map_sorting_obj.h"
#include "map_view/sorting_layer.h"
#include "map_view/testing/map_view_world.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "resources/resource_manager.h"

namespace SortTesting {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Vector3;

// Answers the interface from plain public fields that a test may change at any time. `basic` and
// `view` don't own their data; the fixture's shared pointers keep it alive.
class SortTestMapObject : public Platform::Engine::Behaviour, public ISortingMapObject {
 public:
  ::MapBasicData* MapBasicData() override { return basic; }
  ::MapViewData* MapViewData() override { return view; }
  ::ViewArea* ViewArea() override { return area.get(); }
  Vector3 ScaleSortingObj() override { return scale; }

  ::MapBasicData* basic = nullptr;
  ::MapViewData* view = nullptr;
  // Null until SetViewArea is called, and ViewArea() then returns null as well.
  std::shared_ptr<::ViewArea> area;
  Vector3 scale{0.5f, 0.5f, 1};
};

class SortTestSufaceLayer : public ISortingSufaceLayer {
 public:
  ISortingMapObject* SortingMapObject() override { return mapObject; }
  void OnHomeAreaChanged(const std::vector<int32_t>& grids, bool used) override {
    // Keeps a copy of the cell list, so the record stays valid after the caller's vector changes
    // or goes away.
    changes.push_back({grids, used});
  }
  ISortingMapObject* mapObject = nullptr;
  std::vector<std::pair<std::vector<int32_t>, bool>> changes;
};

class SortTestBaseMap : public BaseMap {
 public:
  explicit SortTestBaseMap(std::shared_ptr<::MapBasicData> data) {
    MapType = MapTypeEnum::PlayerHome;
    SetMapBasicData(std::move(data));
  }
  ExploreComp* GetExploreComp() override { return exploreComp; }
  // No cell holds a unit, whatever the index.
  BaseMapUnit* GetUnitByPos(int32_t /*index*/) override { return nullptr; }
  // Stores the component in the field that GetExploreComp returns and initialises it before
  // handing it out, so a test gets it ready for use.
  ExploreComp& AddExplore() {
    exploreComp = AddComponent<ExploreComp>();
    exploreComp->Init();
    return *exploreComp;
  }
};

// Offers just the basic data and the map; view data, map object and basic layer come back empty,
// and the event and update calls do nothing.
class SortTestGameBaseMap : public GameBaseMap {
 public:
  explicit SortTestGameBaseMap(SortTestBaseMap& map) : mMap(map) {}
  ::MapBasicData* BasicData() override { return mMap.GetMapBasicData().get(); }
  ::MapViewData* ViewData() override { return nullptr; }
  ::BaseMap* BaseMap() override { return &mMap; }
  MapViewObjectHandle MapObject() override { return {}; }
  IMapBasicLayer* MapBasicLayer() override { return nullptr; }
  void Hide() override {}
  void Show(Callback /*callback*/) override {}
  void Dispose() override {}
  void Update(int64_t /*currentTime*/) override {}
  void DoMapEvent(const std::shared_ptr<BaseMapEvent>& /*mapEvent*/) override {}
  void ClearAllEventListeners() override {}

 private:
  // Held by reference, so the map must outlive this object.
  SortTestBaseMap& mMap;
};

class RecordingSortItem : public ISortItem {
 public:
  RecordingSortItem(int64_t id, int32_t col, int32_t row, int32_t ltBlock, int32_t rbBlock)
      : mId(id), mCol(col), mRow(row), mLT(ltBlock), mRB(rbBlock) {}
  // Changes only the cell. The two block indices keep their old values until someone sets them,
  // which lets a test see whether the sorting code updates them after a move.
  void MoveTo(int32_t col, int32_t row) {
    mCol = col;
    mRow = row;
  }

  int32_t ShowLayer() const override { return 0; }
  int64_t SortItemID() const override { return mId; }
  Platform::Engine::Transform* Transform() const override { return nullptr; }
  int32_t GridCol() const override { return mCol; }
  int32_t GridRow() const override { return mRow; }
  // The row width 60 repeats SortFixture::kMapSize, which is declared further down; change both
  // together. Cell (3, 4) gives 3 + 4 * 60 = 243.
  int32_t GridIndex() const override { return mCol + mRow * 60; }
  int32_t LTBlockIndex() const override { return mLT; }
  void LTBlockIndex(int32_t block) override { mLT = block; }
  int32_t RBBlockIndex() const override { return mRB; }
  void RBBlockIndex(int32_t block) override { mRB = block; }
  float X() const override { return 0; }
  float Y() const override { return 0; }
  float Z() const override { return 0; }
  int32_t SetSortingOrder(int32_t order) override {
    calls.push_back("order " + std::to_string(order));
    // Hands the order back unchanged after noting it; order 7 is recorded as "order 7".
    return order;
  }
  bool OnFog() const override { return false; }
  void OnFog(bool /*onFog*/) override {}
  bool IsInExploreArea() override { return true; }
  bool fogCheck() const override { return true; }
  // True for the item's own cell alone, and it follows MoveTo because GridIndex is worked out on
  // each call.
  bool IsInViewArea(int32_t index) override { return index == GridIndex(); }
  bool UpFog() const override { return false; }
  bool IsEnterViewArea() const override { return true; }
  void OuterViewArea() override { calls.push_back("out"); }
  void EnterViewArea() override { calls.push_back("enter"); }
  void OnExplore(bool /*explore*/) override {}

  // Notices and orders share one list, so a test can also check their sequence, such as "enter"
  // before "order 3".
  std::vector<std::string> calls;

 private:
  int64_t mId;
  int32_t mCol, mRow, mLT, mRB;
};

class SortFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kMapSize = 60;
  static constexpr float kFrame = MapViewTesting::MapViewWorld::kFrame;

  void SetUp() override {
    auto& registry = mRuntime.Registry();
    // The component types are registered before the first AddComponent below, which needs to know
    // SortTestMapObject.
    RegisterSortingLayerComponents(registry);
    registry.Register<SortTestMapObject, Platform::Engine::Behaviour>("SortTestMapObject",
                                                                     "Tests.MapView.SortTestMapObject");
    MapSortingObj::TEST_ForgetTemplate();
    SortingLayer::TEST_ClearCaches();

    mBasic = MakeBasic(false);
    mView = std::make_shared<MapViewData>();
    // The sizes and tile measures go in before InitView and BuildViewBlock2525 run. MakeBasic
    // keeps the same order, filling mapValue before its own set-up calls.
    mView->MaxCol = mView->MaxRow = kMapSize;
    mView->TiledW = 1000;
    mView->TiledH = 500;
    mView->UseStaggered = false;
    mView->InitView();
    mView->BuildViewBlock2525();

    mMapRoot = Platform::Engine::HandleOf(&mWorld.MakeParent("MapObject").GetSceneObject());
    mMapObject = mMapRoot->AddComponent<SortTestMapObject>().Get();
    // The map object gets raw pointers, so a test that replaces mBasic or mView has to set these
    // fields again.
    mMapObject->basic = mBasic.get();
    mMapObject->view = mView.get();
    mSortingRoot = mRuntime.CreateObject("SortingLayer", &mMapRoot->GetTransform());
    mSortingRoot->SetLayer(MapViewTesting::MapViewWorld::kMapLayer);
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the static template and caches
    // are dropped while the runtime still exists.
    MapSortingObj::TEST_ForgetTemplate();
    SortingLayer::TEST_ClearCaches();
  }

  // SetUp asks for the plain grid, in line with UseStaggered = false in the view data; a test can
  // build a staggered map of the same size for itself.
  static std::shared_ptr<MapBasicData> MakeBasic(bool staggered) {
    auto basic = std::make_shared<MapBasicData>();
    basic->mapValue = {kMapSize, kMapSize, 1000, 500, staggered};
    basic->CreateBlockLogic();
    basic->InitView();
    return basic;
  }
  // "ruin_1": anchor (1, 1) with the occupied rectangle one cell up-left
  // of it and the view rectangle two; mirrored: anchor (0, 1), the same
  // rectangles.
  static std::shared_ptr<AtlasValue> Ruin(int32_t scale = 10000, int32_t showLayer = 2) {
    auto atlas = std::make_shared<AtlasValue>();
    atlas->name = "ruin_1";
    atlas->atlasName = "StageObject_Atlas";
    atlas->scale = scale;
    // Narrowed to eight bits, so showLayer has to lie in 0 to 255; 256 would turn into 0.
    atlas->layer = static_cast<uint8_t>(showLayer);
    atlas->occupyArea = OccupyArea{{1, 1}, {-1, -1}, {-2, -2}};
    atlas->turnOccupyArea = OccupyArea{{0, 1}, {-1, -1}, {-2, -2}};
    return atlas;
  }
  // Sets the map object's view area: cols x rows cells from (col, row).
  void SetViewArea(int32_t col, int32_t row, int32_t cols, int32_t rows) {
    // Makes a new area on each call instead of changing the old one. A raw pointer taken earlier
    // from ViewArea() doesn't follow the change and must be fetched again.
    mMapObject->area = std::make_shared<ViewArea>();
    mMapObject->area->SetAreaByVex(col, row, cols, rows, kMapSize, kMapSize);
  }
  MapViewObjectHandle MapObjectHandle() const { return Platform::Engine::HandleOf(mMapObject); }
  int32_t Cell(int32_t col, int32_t row) const { return mBasic->ToIndex(col, row); }
  // Steps whole frames covering `seconds`.
  void Step(float seconds) {
    int32_t frames = 0;
    // Rounds up to whole frames: 2.5 frames' worth of seconds counts t = 0, 1 and 2 frames and
    // gives 3. Zero or negative seconds give no frame.
    for (float t = 0; t < seconds; t += kFrame) ++frames;
    mWorld.Step(frames);
  }
  // The renderer must not be null; there is no check.
  static float Alpha(const SpriteRenderer* renderer) { return renderer->GetColor().a; }
  bool LoggedError(const std::string& text) const {
    // Only lines that begin with "Error: " count, so the same text logged at another level isn't
    // taken for an error. The search covers what mLog has captured since the fixture was built.
    for (const std::string& line : mLog.Lines())
      if (line.starts_with("Error: ") && line.find(text) != std::string::npos) return true;
    return false;
  }

  // Declared before the world, so it is constructed first and destroyed last and also hears what
  // the world logs while it is built and torn down.
  Platform::Engine::LogCapture mLog;
  MapViewTesting::MapViewWorld mWorld;
  // Refers into mWorld and therefore has to stay declared after it.
  Platform::Engine::Runtime& mRuntime = mWorld.Runtime();
  std::shared_ptr<MapBasicData> mBasic;
  std::shared_ptr<MapViewData> mView;
  Handle<SceneObject> mMapRoot;
  Handle<SceneObject> mSortingRoot;
  // Not owned: the component belongs to the object behind mMapRoot, and the pointer is null until
  // SetUp has added it.
  SortTestMapObject* mMapObject = nullptr;
};

}  // namespace SortTesting
