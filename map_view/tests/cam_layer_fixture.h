/*
 * Runs the real camera layer between small recording classes that append text lines to one shared
 * journal, so a test can check both what was reported and in which order. SetUp fills the frame's
 * slots before it makes the module and the surface layer, then builds the grid, the map object and
 * the layer, and binds them. It ends with the camera on cell (100, 100) and an empty journal.
 * Tests move things with PutCamera and Step and read the lines with TakeJournal, which also
 * empties the journal.
 */
#pragma once

// The camera layer's test world: the map frame running headless (its map
// camera on, orthographic, size 3), the zoom layers (1, 2], (2, 3],
// (3, 5], (5, 6] with the view sizes 64, 96, 96, 128, a 200 × 200 map of
// 3.5 × 1.75 tiles (cell (c, r) at x = 1.75 (c − r), y = −0.875 (c + r);
// every value binary-exact), a map object whose bounds polygon runs
// through the map's corner cells, and its camera layer, started, with the
// limits [2, 6], normal size 3 and MinAutoMoveDis 1. The layer's hooks,
// its control receiver, the surface layer and the assist display write
// into one journal.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map/base_map.h"
#include "map/frame/map_main.h"
#include "map/frame/map_main_slots.h"
#include "map/testing/map_frame_world.h"
#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "map_view/camera_bind_comp.h"
#include "map_view/i_map_ctrl_event.h"
#include "map_view/i_map_layer_owner.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object_config_param.h"
#include "map_view/tiled_node.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace CamTesting {

using Platform::Engine::Vector3;

// Gives the shortest decimal text: std::to_string makes "5.500000" and "3.000000", which become
// "5.5" and "3". Stripping zeros stops at the point, so 10 stays "10" and does not shrink to "1".
inline std::string CamText(float value) {
  std::string text = std::to_string(value);
  while (text.size() > 1 && text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Formats an area as "Col,Row ColsxRows", for example "68,68 64x64".
inline std::string CamArea(const ViewArea& area) {
  return std::to_string(area.Col) + "," + std::to_string(area.Row) + " " +
         std::to_string(area.Cols) + "x" + std::to_string(area.Rows);
}

class CamTestMap final : public BaseMap {
 public:
  ExploreComp* GetExploreComp() override { return nullptr; }
  BaseMapUnit* GetUnitByPos(int32_t /*index*/) override { return nullptr; }
};

class CamTestMapObject final : public Platform::Engine::Behaviour, public IMapLayerOwner {
 public:
  const MapObjectConfigParam& ConfigParam() const override { return configParam; }
  MapViewObjectHandle ViewObject() const override {
    // HandleOf is given a non-const pointer, while this override has to be const, hence the cast.
    return Platform::Engine::HandleOf(const_cast<CamTestMapObject*>(this));
  }
  MapObjectConfigParam configParam;
};

// Writes only what the camera layer reports.
class CamTestReceiver final : public IMapCtrlEvent {
 public:
  explicit CamTestReceiver(std::vector<std::string>& journal) : mJournal(journal) {}
  void OnClick(int32_t, int32_t, float, float) override {}
  void OnDoubleClick(int32_t, int32_t) override {}
  bool DragTouch(float, float, float) override { return true; }
  void OnDrag(float, float) override {}
  bool ScaleTouch(float) override { return true; }
  void OnScale(float size) override { mJournal.push_back("OnScale " + CamText(size)); }
  void OnTouch(int32_t, int32_t, float, float) override {}
  void OnTouchEnd(int32_t, int32_t, float) override {}
  void OnTwoTouch() override {}
  void OnTwoTouchEnd() override {}
  void OnTouchOnUI() override {}

 private:
  std::vector<std::string>& mJournal;
};

class CamTestSuface final : public IMapSufaceLayer {
 public:
  explicit CamTestSuface(std::vector<std::string>& journal) : mJournal(journal) {}
  void Clear() override {}
  void SetMapObject(MapViewObjectHandle mapObject) override {
    // The instance id lets a test tell which map object was handed over, by comparing it with the
    // id of its own handle.
    mJournal.push_back("suface " + std::to_string(mapObject.InstanceId()));
  }
  void CreateWave() override {}

 private:
  std::vector<std::string>& mJournal;
};

class CamTestAssist final : public IMapAssistComp {
 public:
  explicit CamTestAssist(std::vector<std::string>& journal) : mJournal(journal) {}
  void SetBaseMap(BaseMap*, MapViewObjectHandle) override {}
  void SyncPos() override { mJournal.push_back("SyncPos"); }

 private:
  std::vector<std::string>& mJournal;
};

class CamLayerTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = MapFrameTesting::MapFrameWorld::kFrame;

  void SetUp() override {
    auto& registry = world.runtime.Registry();
    MapBasicLayer::RegisterType(registry);
    CameraBindComp::RegisterType(registry);
    TiledNode::RegisterType(registry);
    registry.Register<CamTestMapObject, Platform::Engine::Behaviour>("CamTestMapObject",
                                                                     "Test.CamTestMapObject");
    // The lambdas keep a pointer to the fixture and, through it, reach the journal and the assist
    // display, so they may be called only while the fixture lives.
    MapMainSlots::MakeSufaceLayer = [this](Platform::Engine::SceneObject&) {
      return std::make_shared<CamTestSuface>(journal);
    };
    MapMainSlots::FindAssistComp = [this](Platform::Engine::SceneObject&) { return &assist; };
    world.CreateModule();
    frame = world.Frame();
    // A fatal assertion leaves SetUp here, before the null frame would be dereferenced.
    ASSERT_NE(frame, nullptr);
    frame->CreateSufaceLayer();
    frame->MapCameraEnabled(true);
    MapMain::ViewSize = {64, 96, 96, 128};
    // Ranges and view sizes go together by index: camera size 3 lies in (2, 3], index 1, and so
    // takes the view size 96. Both lists must keep the same length and order.
    MapMain::ScaleLayer = {{{1, 2}, {2, 3}, {3, 5}, {5, 6}}};
    Camera().SetOrthographicSize(3);

    grid = std::make_shared<MapBasicData>();
    grid->mapValue = {200, 200, 1000, 500, false};
    grid->InitView();
    map.SetMapBasicData(grid);

    object = world.runtime.CreateObject("HomeMap");
    mapObject = object->AddComponent<CamTestMapObject>().Get();
    mapObject->configParam.SetZoomFactor(1, 0, *grid);
    layer = object->AddComponent<MapBasicLayer>().Get();
    layer->InitMapData(mapObject, &map, nullptr);
    layer->CtrlEvent = &receiver;
    // ScaleMax is the smaller number: it limits how far the camera zooms in, and a smaller
    // orthographic size means a closer view.
    layer->ScaleMax = 2;
    layer->ScaleMin = 6;
    layer->ScaleNormal = 3;
    // The tests' usual move from cell (100, 100) to (102, 102) covers 3.5 units, well over this
    // limit, so it is tweened; a move of 0.5 units jumps.
    layer->MinAutoMoveDis = 1;
    layer->handler_cameraMoveTo = [this](ViewArea& area) {
      journal.push_back("moveTo " + CamArea(area));
    };
    layer->handler_cameraMoveToFinished = [this] { journal.push_back("moveToFinished"); };
    // The layer becomes ready in its first frame, so this step comes before the camera is placed.
    world.Step();
    PutCamera(100, 100);
    // Drops what the setup itself reported, so that a test's first TakeJournal holds its own lines
    // alone.
    journal.clear();
  }

  Platform::Engine::Camera& Camera() const { return *MapMain::MapCamera; }
  Vector3 CameraPos() const { return Camera().GetTransform().GetPosition(); }
  Vector3 CellPos(int32_t col, int32_t row) const {
    return {grid->PosX(col, row), grid->PosY(col, row), 0};
  }
  // Puts the camera on the cell at once, the layer's view area with it.
  void PutCamera(int32_t col, int32_t row) {
    Camera().GetTransform().SetPosition(CellPos(col, row));
    // Moving the transform alone would leave the grid's current cell and the layer's area at the
    // old place. When the area changes, this call also writes "SyncPos" to the journal.
    layer->DrawCamera(false);
  }
  void Step(int32_t frames = 1) { world.Step(frames, kFrame); }
  std::vector<std::string> TakeJournal() {
    std::vector<std::string> taken;
    // The swap empties the same vector the recording classes refer to, so they go on writing to it
    // and the next call returns newer lines only.
    taken.swap(journal);
    return taken;
  }

  // What the world's objects reach outlives the world.
  std::vector<std::string> journal;
  CamTestReceiver receiver{journal};
  CamTestAssist assist{journal};
  std::shared_ptr<MapBasicData> grid;
  CamTestMap map;
  // Members are destroyed in reverse order of declaration, so the world goes before the map, grid,
  // assist display, receiver and journal above it. Moving it up would let its objects outlive what
  // they point to.
  MapFrameTesting::MapFrameWorld world;
  MapMain* frame = nullptr;
  Platform::Engine::Handle<Platform::Engine::SceneObject> object;
  CamTestMapObject* mapObject = nullptr;
  MapBasicLayer* layer = nullptr;
};

}  // namespace CamTesting
