#pragma once

// The stage model's test world: an engine with the routine manager and the
// map driver (MapCtrl, without a map module, so it steps nothing itself),
// the resources of testdata/stage in local mode, and the generated
// "PlayerStage" map (testdata/gen/stage_map.py): a staggered 40 x 24 grid,
// zones 1 (columns 0-19) and 2, a blocked wall at column 19 with a door at
// row 12, a solid blocked 11 x 11 square around (8, 18), blocked (30, 4)
// and (31, 4).

#include <cstdint>
#include <memory>
#include <string>

#include "account/data_main.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/loom.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_value_res.h"
#include "map_view/basic_layer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/resource_manager.h"
#include "stage/scene_stage_map.h"
#include "stage/stage_map_object.h"
#include "tolvane_paths.h"

namespace StageModelTesting {

inline constexpr int32_t kW = 40, kH = 24;
inline constexpr int32_t kWallCol = 19, kDoorRow = 12;

inline int32_t Cell(int32_t col, int32_t row) {
  return col + row * kW;
}

class StageModelWorld {
 public:
  static constexpr float kFrame = 1.0f / 32.0f;

  StageModelWorld() {
    Loom::ResetForTests();
    SceneStageMap::ResetForTests();
    LoadMapFile::ClearForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
    ResourceManager::ResourceType = ::ResourceType::Local;
    ResourceManager::SetLocalFolder(std::string(TOLVANE_TESTDATA) + "/stage");
    CoroutineMgr::RegisterType(engine.Registry());
    MapCtrl::RegisterType(engine.Registry());
    BasicLayer::RegisterType(engine.Registry());
    StageMapObject::RegisterType(engine.Registry());
    auto host = engine.CreateObject("StageHost");
    routines = host->AddComponent<CoroutineMgr>().Get();
    ctrl = host->AddComponent<MapCtrl>().Get();
    Loom::Current();
  }
  ~StageModelWorld() {
    DataMain::PlayerPersonalStageData = nullptr;
    GameModuleMap::StageMapObjectCreatedHandler = nullptr;
    MapMain::CacheRoot = {};
    SceneStageMap::ResetForTests();
    LoadMapFile::ClearForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
  }
  StageModelWorld(const StageModelWorld&) = delete;
  StageModelWorld& operator=(const StageModelWorld&) = delete;

  void Step(int32_t frames = 1) {
    for (int32_t i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // One stage logic tick (the driver's three phases), then a frame.
  void Tick(SceneStageMap& map, int64_t ms = 50) {
    map.PerUpdateLogic(ms);
    map.UpdateLogic(ms);
    map.LateUpdateLogic(ms);
    Step();
  }

  // The generated map, read as the loader reads it.
  std::shared_ptr<MapValueRes> LoadStage() const {
    return LoadMapFile::LoadNormalMap(std::string(LoadMapFile::StageKey));
  }
  std::shared_ptr<SceneStageMap> MakeModel() const {
    auto res = LoadStage();
    if (res == nullptr) return nullptr;
    return std::make_shared<SceneStageMap>(res, [] { return 11; });
  }
  // A view on an object of its own, bound to `map` without its set-up.
  StageMapObject* AddView(SceneStageMap& map) {
    auto object = engine.CreateObject("PlayerStageMap");
    StageMapObject* view = object->AddComponent<StageMapObject>().Get();
    map.SetStageObject(view);
    return view;
  }

  Platform::Engine::Runtime engine;
  CoroutineMgr* routines = nullptr;
  MapCtrl* ctrl = nullptr;
};

}  // namespace StageModelTesting
