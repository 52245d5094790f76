#pragma once

// The stage view's test world: the stage model's world (the generated
// "PlayerStage", cut into 5 x 5 view blocks) with a map cache root for
// the cell nodes, an orthographic map camera, and a constant table with
// the stage's display values and `ranges` camera zoom layers. The view
// sits on an object like the template's ("PlayerStageMap" with
// "SufaceLayer" and "FogLayer"). Everything class-wide is put back when
// the world goes.
//
// The map's content by view block (8 block columns): block 12 holds up-1
// (24, 6) and up-2 (24, 8); block 13 up-1 (26, 6) and up-3 (25, 9, turned);
// block 21 the tree (28, 14); block 30 the turned tree (33, 18). Hole
// surface: (22, 2) "hole_1", (23, 2) "hole_2", (22, 3) "hole_3" turned.
// A view area ends `Cols` columns and `Rows` rows past its start cell.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "map_data/map_view_data.h"
#include "map_view/cell_node.h"
#include "map_view/map_sort_object.h"
#include "platform/engine/camera.h"
#include "platform/engine/transform.h"
#include "stage/stage_map_obj_renderer.h"
#include "stage/tests/stage_model_world.h"

namespace StageViewTesting {

// Stage display values in ten-thousandths.
inline constexpr int32_t kScaleUpItem = 2500;
inline constexpr int32_t kScaleSortingObj = 2000;
inline constexpr int32_t kCameraMin = 160000;
inline constexpr int32_t kCameraMax = 40000;
inline constexpr int32_t kCameraNormal = 90000;

// A constant table with the stage's values and `ranges` zoom layers
// {i × 40000, (i + 1) × 40000}.
inline CommonLang::Ref<ConstantConfig> StageConstant(int32_t ranges) {
  auto constant = std::make_shared<ConstantConfig>();
  auto base = std::make_shared<MapBaseDataStruct>();
  base->ScaleSuface = 3000;
  base->ScaleUpItem = kScaleUpItem;
  base->ScaleTree = 1500;
  base->ScaleSortingObj = kScaleSortingObj;
  base->ScaleBaseUnit = 400;
  base->ScaleMapElement = 1100;
  base->ScaleMoveLine = 9999;    // not read
  base->widthBorderLine = 9999;  // not read
  base->CameraScaleMin = kCameraMin;
  base->CameraScaleMax = kCameraMax;
  base->CameraScaleNormal = kCameraNormal;
  constant->StageBaseValue = base;
  constant->InfiniteScaleLayer =
      CommonLang::New<CommonLang::List<CommonLang::Ref<RangeDataStruct>>>();
  for (int32_t i = 0; i < ranges; ++i) {
    auto range = std::make_shared<RangeDataStruct>();
    range->Minimum = i * 40000;
    range->Maximum = (i + 1) * 40000;
    constant->InfiniteScaleLayer->Add(range);
  }
  return constant;
}

// Installs StageConstant(ranges) until it goes.
class ScopedStageConstant {
 public:
  explicit ScopedStageConstant(int32_t ranges = 5) : saved(ConfigMain::constant) {
    ConfigMain::constant = StageConstant(ranges);
  }
  ~ScopedStageConstant() { ConfigMain::constant = saved; }
  ScopedStageConstant(const ScopedStageConstant&) = delete;
  ScopedStageConstant& operator=(const ScopedStageConstant&) = delete;

 private:
  CommonLang::Ref<ConstantConfig> saved;
};

class StageViewWorld {
 public:
  explicit StageViewWorld(int32_t ranges = 5) : constant(ranges) {
    CellNode::TEST_Reset();
    MapSortObject::TEST_Reset();
    CellNode::RegisterTemplate();  // sort objects are copies of it
    StageMapObjRenderer::ResetForTests();
    savedCamera = MapMain::MapCamera;
    auto cache = model.engine.CreateObject("CacheRoot");
    MapMain::CacheRoot = cache;
    auto cameraObject = model.engine.CreateObject("MapCamera");
    camera = cameraObject->AddComponent<Platform::Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(9);
    MapMain::MapCamera = camera;
  }
  ~StageViewWorld() {
    MapMain::MapCamera = savedCamera;
    CellNode::TEST_Reset();
    MapSortObject::TEST_Reset();
  }
  StageViewWorld(const StageViewWorld&) = delete;
  StageViewWorld& operator=(const StageViewWorld&) = delete;

  // The model over the generated map cut into view blocks; `edit` may
  // change the map's data before the model is made.
  template <class Edit>
  std::shared_ptr<SceneStageMap> MakeModel(Edit&& edit) {
    auto res = model.LoadStage();
    if (res == nullptr) return nullptr;
    res->viewData->CreateAllBlocks(res->basicData, SceneStageMap::ViewBlockSize);
    edit(*res);
    return std::make_shared<SceneStageMap>(res, [] { return 11; });
  }
  std::shared_ptr<SceneStageMap> MakeModel() {
    return MakeModel([](MapValueRes&) {});
  }
  // A view on an object shaped like the template's, bound to `map`.
  StageMapObject* AddView(SceneStageMap& map) {
    auto object = model.engine.CreateObject("PlayerStageMap");
    object->SetLayer(7);
    for (const char* child : {StageMapObject::kSufaceLayerChild, StageMapObject::kFogLayerChild})
      model.engine.CreateObject(child, &object->GetTransform())->SetLayer(7);
    StageMapObject* view = object->AddComponent<StageMapObject>().Get();
    map.SetStageObject(view);
    return view;
  }
  // Runs the view's set-up; true once HandlerLoadMapSuccess ran (within
  // a bound of frames).
  bool SetUp(StageMapObject& view, const std::shared_ptr<SceneStageMap>& map) {
    bool loaded = false;
    view.HandlerLoadMapSuccess = [&loaded] { loaded = true; };
    model.routines->StarCor("StageViewSetUp", view.SetSceneStageMap(map));
    for (int32_t frame = 0; frame < 30 && !loaded; ++frame) model.Step();
    view.HandlerLoadMapSuccess = nullptr;
    return loaded;
  }
  // One pass of the map frame's 33 ms task list.
  void Frame33() { model.ctrl->UpdateTask33().FrameUpdate(33); }

  ScopedStageConstant constant;
  StageModelTesting::StageModelWorld model;
  Platform::Engine::Handle<Platform::Engine::Camera> camera;

 private:
  Platform::Engine::Handle<Platform::Engine::Camera> savedCamera;
};

}  // namespace StageViewTesting
