#pragma once

// The home map view's test world: a headless engine with the keyed-routine
// manager, a map root (layer 9) and a cache root (layer 10), a controller
// around a 6 x 4 land home, and the view made by the composition root's
// loader, its camera layer set up and started. Building views are the
// view's own, from its building pool.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "game_utils/custom_game_object_pool.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/player_home.h"
#include "home/player_home_map.h"
#include "home/testing/home_fixtures.h"
#include "home/tests/routine_track.h"
#include "home/tests/bld_fake_home_config.h"
#include "home/view/home_fish_ground_building_effect.h"
#include "home/view/home_map_object.h"
#include "home/view/home_view_components.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object.h"
#include "map_view/map_view_components.h"
#include "map_view/base_unit_obj.h"
#include "map_view/home_map_renderer.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

namespace HmoTesting {

using HomeTesting::TrackRoutine;

class HmoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeHomeConfig::Install();
    auto& registry = world.engine.Registry();
    RegisterHomeViewComponents(registry);
    RegisterMapUnitViewComponents(registry);
    registry.RegisterOnce<MapBasicLayer>();
    RegisterMapObjectComponents(registry);
    savedRoot = MapMain::Root;
    savedCache = MapMain::CacheRoot;
    root = world.engine.CreateObject("MapRoot");
    root->SetLayer(9);
    cache = world.engine.CreateObject("CacheRoot");
    cache->SetLayer(10);
    MapMain::Root = root;
    MapMain::CacheRoot = cache;
    auto res = std::make_shared<MapValueRes>();
    res->basicData = HomeData();
    map = PlayerHomeMap::Create(res);
    ref = MakeHomeMapObjectLoader()(*map);
    ASSERT_NE(ref, nullptr);
    view = dynamic_cast<HomeMapObject*>(ref.get());
    ASSERT_NE(view, nullptr);
    PlayerHome& home = *map->GetPlayerHome();
    view->InitCameraLayer(home, home.GetMapViewData().get());
    world.Step();
  }

  void TearDown() override {
    if (cameraSwapped) MapMain::MapCamera = savedCamera;
    MapMain::Root = savedRoot;
    MapMain::CacheRoot = savedCache;
  }

  // A fish-ground effect object: a particle system with three child
  // systems, and the effect on it.
  HomeFishGroundBuildingEffect* MakeFishGround() {
    auto object = world.engine.CreateObject("FishGround");
    object->AddComponent<Platform::Engine::ParticleSystem>();
    for (const char* child : {" (1)", " (2)", " (3)"})
      world.engine.CreateObject(child, &object->GetTransform())->AddComponent<Platform::Engine::ParticleSystem>();
    return object->AddComponent<HomeFishGroundBuildingEffect>().Get();
  }

  // An orthographic map camera of that size, the map frame's until the
  // test ends.
  void UseMapCamera(float orthoSize) {
    if (!cameraSwapped) savedCamera = MapMain::MapCamera;
    cameraSwapped = true;
    auto object = world.engine.CreateObject("MapCamera");
    camera = object->AddComponent<Platform::Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(orthoSize);
    MapMain::MapCamera = camera;
  }

  virtual std::shared_ptr<MapBasicData> HomeData() {
    return HomeTesting::MakeAsciiData({"......", "......", "......", "......"});
  }

  // Building views waiting in the pool.
  int IdleViews() const { return view->BuildingObjPool() != nullptr ? view->BuildingObjPool()->IdleCount() : -1; }

  std::shared_ptr<HomeBuildingDE> Building(int64_t uid) {
    auto b = std::make_shared<HomeBuildingDE>(*map->GetPlayerHome());
    b->SetInstanceId(uid);
    return b;
  }

  // Runs a routine under `key` until it ends (at most `maxFrames`); the
  // frames it took.
  int32_t Run(Platform::Engine::Routine routine, const std::string& key, int32_t maxFrames = 64) {
    auto done = std::make_shared<bool>(false);
    world.Routines().StarCor(key, TrackRoutine(std::move(routine), done));
    int32_t frames = 0;
    while (!*done && frames < maxFrames) {
      world.Step();
      ++frames;
    }
    return frames;
  }

  // Loads and binds as the controller's fill flow does.
  void LoadAndBind() {
    Run(view->Load(), "HmoLoad");
    view->SetPlayerHomeMap(map.get());
  }

  size_t RendererCount() const {
    return view->GetSceneObject().GetComponents<HomeMapRenderer>().size();
  }

  HomeTesting::HomeTestWorld world;
  std::shared_ptr<PlayerHomeMap> map;
  PlayerHomeMap::ViewRef ref;
  HomeMapObject* view = nullptr;
  Platform::Engine::Handle<Platform::Engine::SceneObject> root;
  Platform::Engine::Handle<Platform::Engine::SceneObject> cache;
  Platform::Engine::Handle<Platform::Engine::Camera> camera;

 private:
  bool cameraSwapped = false;
  Platform::Engine::Handle<Platform::Engine::Camera> savedCamera;
  Platform::Engine::Handle<Platform::Engine::SceneObject> savedRoot;
  Platform::Engine::Handle<Platform::Engine::SceneObject> savedCache;
};

// A bound view over a 10 x 10 land home, with buildings filed in the
// model and shown.
class HmoRoomyTest : public HmoTest {
 protected:
  std::shared_ptr<MapBasicData> HomeData() override {
    return HomeTesting::MakeAsciiData(std::vector<std::string>(10, std::string(10, '.')));
  }
  void SetUp() override {
    HmoTest::SetUp();
    LoadAndBind();
  }
  std::shared_ptr<HomeBuildingDE> Filed(int64_t uid, int32_t upgrade, int32_t col, int32_t row) {
    auto building = HomeBuildingDE::CreateExistBuilding(*map->GetPlayerHome(), uid, upgrade, col, row, false);
    HomeConstructionComp::Of(*map->GetPlayerHome())->AppendAreaBuilding(building);
    view->OnAppendBuilding(building, nullptr);
    return building;
  }
};

}  // namespace HmoTesting
