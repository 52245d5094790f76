#pragma once

// The map object's test world: the map view world (map frame running
// headless, render thread included) with a dispatcher for the render
// thread's hand-backs, a recording surface layer in the frame's slot, a
// 20 x 20 map and its controller, and a map object built from the map
// object template in code: an object "TestMap" with the children
// "SortingLayer" and "EffectLayer", the camera layer, the demo script
// Map/MapObject/MapObjectDemo and the map object. It wakes under the map
// root, is loaded, given its base map and then hidden (parked under the
// inactive cache root). The script's notices and the surface layer's calls
// go into one journal.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "game_utils/loom.h"
#include "map/base_map.h"
#include "map/frame/all_map_sync_view_comp.h"
#include "map/frame/game_base_map.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "map/frame/map_main_slots.h"
#include "map/frame/map_render_tasks.h"
#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object.h"
#include "map_view/sorting_layer.h"
#include "map_view/testing/map_view_world.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"

namespace ObjTesting {

inline constexpr const char* kScriptPath = "Map/MapObject/MapObjectDemo";
inline constexpr int32_t kMapSize = 20;

class ObjTestBaseMap final : public BaseMap {
 public:
  ExploreComp* GetExploreComp() override { return nullptr; }
  BaseMapUnit* GetUnitByPos(int32_t /*index*/) override { return nullptr; }
};

class ObjTestMapObject final : public MapObject {
 public:
  float DeltaTime() override { return 1.0f / 32; }
  ::GameBaseMap* GameBaseMap() override { return ctrl; }
  Platform::Engine::Transform* UITrans() override { return nullptr; }
  ::GameBaseMap* ctrl = nullptr;
};

class ObjTestCtrl final : public GameBaseMap {
 public:
  ::MapBasicData* BasicData() override { return grid.get(); }
  ::MapViewData* ViewData() override { return nullptr; }
  ::BaseMap* BaseMap() override { return &map; }
  MapViewObjectHandle MapObject() override { return object; }
  IMapBasicLayer* MapBasicLayer() override { return nullptr; }
  void Hide() override {}
  void Show(Callback) override {}
  void Dispose() override {}
  void Update(int64_t) override {}
  void DoMapEvent(const std::shared_ptr<BaseMapEvent>&) override {}
  void ClearAllEventListeners() override {}

  std::shared_ptr<::MapBasicData> grid;
  ObjTestBaseMap map;
  MapViewObjectHandle object;
};

// The frame's surface layer: records what a view sync asks of it; throws
// from the enter calls while `failEnter` is set.
class ObjTestSuface final : public IMapSufaceLayer, public IMapSufaceLayerTasks {
 public:
  explicit ObjTestSuface(std::vector<std::string>& journal) : mJournal(journal) {}
  void Clear() override {}
  void SetMapObject(MapViewObjectHandle) override {}
  void CreateWave() override {}

  void TaskOuterAllCells() override { Add("outerAll"); }
  void TaskOuterViewCells(int32_t sc, int32_t sr, int32_t ec, int32_t er) override {
    Add("outer " + Range(sc, sr, ec, er));
  }
  void TaskEnterViewCells(int32_t sc, int32_t sr, int32_t ec, int32_t er) override {
    if (failEnter) throw std::runtime_error("surface broke");
    Add("enter " + Range(sc, sr, ec, er));
  }
  void TaskOuterViewCell(int32_t col, int32_t row) override { Add("out " + Cell(col, row)); }
  void TaskEnterViewCell(int32_t col, int32_t row) override {
    if (failEnter) throw std::runtime_error("surface broke");
    Add("in " + Cell(col, row));
  }
  void OnSyncMapViewArea(MapViewObjectHandle) override { Add("applied"); }

  bool failEnter = false;

  static std::string Cell(int32_t col, int32_t row) {
    return std::to_string(col) + "," + std::to_string(row);
  }
  static std::string Range(int32_t sc, int32_t sr, int32_t ec, int32_t er) {
    return Cell(sc, sr) + "-" + Cell(ec, er);
  }

 private:
  // Render-thread and main-thread calls never overlap: one pass at a time,
  // handed back through the dispatcher.
  void Add(std::string line) { mJournal.push_back(std::move(line)); }
  std::vector<std::string>& mJournal;
};

class ObjMapObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& registry = world.Runtime().Registry();
    MapBasicLayer::RegisterType(registry);
    RegisterMapObjectComponents(registry);
    registry.Register<ObjTestMapObject, Platform::Engine::Behaviour>("ObjTestMapObject",
                                                                     "Test.ObjTestMapObject");
    Loom::ResetForTests();
    Loom::Initialize();
    MapMainSlots::MakeSufaceLayer = [this](Platform::Engine::SceneObject&) {
      auto made = std::make_shared<ObjTestSuface>(journal);
      suface = made.get();
      return made;
    };
    world.Frame().CreateSufaceLayer();
    world.Frame().MapCameraEnabled(true);
    MapMain::ViewSize = {4, 4, 4, 4};
    SortingLayer::TEST_ClearCaches();

    ctrl.grid = std::make_shared<MapBasicData>();
    ctrl.grid->mapValue = {kMapSize, kMapSize, 1000, 500, false};
    ctrl.grid->InitView();
    ctrl.map.SetMapBasicData(ctrl.grid);

    InstallNotice();
    object = MakeMapObject(true);
    mapObject = object->GetComponent<ObjTestMapObject>().Get();
    layer = object->GetComponent<MapBasicLayer>().Get();
    world.Step();
    ctrl.object = mapObject->ViewObject();
    layer->InitMapData(mapObject, &ctrl.map, nullptr);
    world.Ctrl().StartRoutine(mapObject->Load(), "ObjTestLoad");
    world.Step(2);
    mapObject->SetBaseMap(&ctrl.map);
    mapObject->Hide(false);
    journal.clear();
  }

  void TearDown() override {
    for (const auto& root : world.Runtime().RootObjects())
      if (root.Get() != nullptr && root->GetName() == "Loom")
        world.Runtime().DestroyImmediate(root.Get());
    Loom::ResetForTests();
    SortingLayer::TEST_ClearCaches();
  }

  // The map object template: children first, then the camera layer, the
  // script and the map object (which finds the script when it wakes).
  Platform::Engine::Handle<Platform::Engine::SceneObject> MakeMapObject(bool withScript) {
    auto made = world.Runtime().CreateObject("TestMap", &MapMain::Root->GetTransform());
    world.Runtime().CreateObject(MapObject::kSortingLayerChild, &made->GetTransform());
    world.Runtime().CreateObject(MapObject::kEffectLayerChild, &made->GetTransform());
    made->AddComponent<MapBasicLayer>();
    if (withScript) made->AddComponent<LuaScript>()->Initialize(kScriptPath);
    made->AddComponent<ObjTestMapObject>()->ctrl = &ctrl;
    return made;
  }

  // The script's notices go into the journal.
  void InstallNotice() {
    auto& state = world.frameWorld.Lua().LuaEnv();
    auto lock = state.Lock();
    lua_State* L = state.State().Raw();
    Platform::Lua::Marshal<std::function<void(std::string)>>::Push(
        L, [this](std::string text) { journal.push_back("script " + text); });
    lua_setglobal(L, "OnMapObjectNotice");
  }

  // Runs `chunk` with the script's table as the global `env`.
  void WithScriptTable(const std::string& chunk) {
    LuaScript* script = mapObject->Script();
    ASSERT_NE(script, nullptr);
    {
      auto& state = world.frameWorld.Lua().LuaEnv();
      auto lock = state.Lock();
      lua_State* L = script->Table().Push();
      lua_setglobal(L, "env");
    }
    world.frameWorld.Lua().DoString(chunk);
  }

  MapRenderTask_SyncView& SyncTask() const {
    return *world.Frame().AllMapSyncViewComp().SyncViewTask();
  }
  bool SyncIdle() const {
    return !SyncTask().IsLock() && SyncTask().IsFinished() && !mapObject->IsSyncFinishWaiting();
  }
  // Offers a pass and steps until it has been applied (or was never
  // offered).
  void SyncPass() {
    mapObject->OnSyncMapViewArea();
    WaitSyncIdle();
  }
  void WaitSyncIdle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!SyncIdle() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      world.Step();
    }
    ASSERT_TRUE(SyncIdle());
  }
  // The camera layer's view area: (col, row) and extents, on the map.
  void SetView(int32_t col, int32_t row, int32_t cols, int32_t rows) {
    layer->CurrentArea().SetAreaByVex(col, row, cols, rows, kMapSize, kMapSize);
  }
  std::vector<std::string> TakeJournal() {
    std::vector<std::string> taken;
    taken.swap(journal);
    return taken;
  }

  // What the world's objects reach outlives the world.
  std::vector<std::string> journal;
  ObjTestCtrl ctrl;
  MapViewTesting::MapViewWorld world;
  Platform::Engine::Handle<Platform::Engine::SceneObject> object;
  ObjTestMapObject* mapObject = nullptr;
  MapBasicLayer* layer = nullptr;
  ObjTestSuface* suface = nullptr;
};

}  // namespace ObjTesting
