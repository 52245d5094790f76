/*
 * Lets tests run real building views and read back what they did. BavTest points the global
 * ConfigTools hooks at its own tables in SetUp and clears them in TearDown. A test fills the
 * tables, creates a building with Exist or Preview, makes a view with MakeView and binds the two.
 * What the view asks of the map ends up in the host's public fields, and what it draws can be read
 * from its renderers. Views may still call the host while the engine is torn down, so the order of
 * the fixture's members matters.
 */
#pragma once

// A headless engine for the building views: the home view's components,
// a map root (engine layer 9) and a cache root (layer 10), the ornament
// pool, look hooks answering from small tables, a recording host, and
// building view objects made from the object template's shape.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/config_params.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/testing/home_map_roots.h"
#include "home/tests/bld_home_fixture.h"
#include "home/view/building_avatar.h"
#include "home/view/home_building_obj.h"
#include "home/view/home_view_components.h"
#include "map/frame/map_main.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace BavTesting {

using Platform::Engine::SpriteRenderer;
using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;

// The arguments of the latest update for one light; the host keeps them by light id.
struct BavLight {
  float x, y, r;
  int32_t type;
};

// Records what the building views ask of the home map view.
class BavHost final : public IHomeBuildingHost {
 public:
  explicit BavHost(Platform::Engine::Runtime* runtime) : runtime(runtime) {}

  int32_t CameraLayer() const override { return cameraLayer; }
  // Logs each request, but overwrites the caller's param only when the test put an entry for this
  // id into skins; otherwise the param stays as the view filled it.
  void SetBuildingSkinParam(int32_t upgradeCfgId, const std::shared_ptr<BuildingAvatarParam>& param) override {
    skinCalls.push_back(upgradeCfgId);
    if (auto it = skins.find(upgradeCfgId); it != skins.end()) *param = it->second;
  }
  // A second call with the same id replaces the entry, so the size of lights is the number of
  // lights now on.
  void AddOrUpdateStaticLight(int64_t id, float x, float y, float r, int32_t type) override {
    lights[id] = {x, y, r, type};
  }
  // Erasing an unknown id does nothing, yet the id is still logged: removedLights counts requests,
  // not lights that were on.
  void RemoveStaticLight(int64_t id) override {
    lights.erase(id);
    removedLights.push_back(id);
  }
  // Logs the path, while the object takes the file name. The renderer gives the view something
  // whose sorting order and layer a test can check. Needs a live runtime, unlike the destroying
  // calls.
  ObjectHandle PlayEffect(const std::string& fileName, const std::string& filePath,
                          Platform::Engine::Transform* parent, bool /*loop*/) override {
    played.push_back(filePath);
    ObjectHandle effect = runtime->CreateObject(fileName, parent);
    effect->AddComponent<Platform::Engine::ParticleSystemRenderer>();
    return effect;
  }
  // The request is counted even when the runtime is already gone.
  void DestroyEffect(const ObjectHandle& effect) override {
    destroyed++;
    if (runtime != nullptr) runtime->Destroy(effect.Get());
  }
  // The effect is created without a parent; its tie to a building is the logged bindItemId alone.
  ObjectHandle ShowMapEffect(const std::string& mapEffectId, int64_t bindItemId) override {
    mapEffects.emplace_back(mapEffectId, bindItemId);
    ObjectHandle effect = runtime->CreateObject(mapEffectId);
    effect->AddComponent<Platform::Engine::ParticleSystemRenderer>();
    return effect;
  }
  void DisposeMapEffect(const ObjectHandle& effect) override {
    disposedMapEffects++;
    if (runtime != nullptr) runtime->Destroy(effect.Get());
  }
  // Delivers before it returns, so a view must be ready for the callback while still inside its
  // own request. The renderer starts disabled, so finding it enabled later means that something
  // switched it on.
  void RequestAvatarEffect(const BuildingAvatarParam& param,
                           std::function<void(const ObjectHandle&)> deliver) override {
    avatarEffectRequests.push_back(param.effectFilePath);
    ObjectHandle effect = runtime->CreateObject(param.effectFileName);
    auto renderer = effect->AddComponent<Platform::Engine::ParticleSystemRenderer>();
    renderer->SetEnabled(false);
    deliver(effect);
  }
  // Only logs the name: the object is neither destroyed nor reused here.
  void ReturnAvatarEffect(const std::string& fileName, const ObjectHandle& /*effect*/) override {
    returnedAvatarEffects.push_back(fileName);
  }
  void SetWorkerSortingOrder(int64_t buildingUid, int32_t order) override {
    workerOrders.emplace_back(buildingUid, order);
  }

  // Null once the test ends: views disposed by the engine's teardown
  // then destroy nothing.
  Platform::Engine::Runtime* runtime;
  int32_t cameraLayer = 0;
  std::map<int32_t, BuildingAvatarParam> skins;
  std::vector<int32_t> skinCalls;
  std::map<int64_t, BavLight> lights;
  std::vector<int64_t> removedLights;
  std::vector<std::string> played;
  int32_t destroyed = 0;
  std::vector<std::pair<std::string, int64_t>> mapEffects;
  int32_t disposedMapEffects = 0;
  std::vector<std::pair<int64_t, int32_t>> workerOrders;
  std::vector<std::string> avatarEffectRequests;
  std::vector<std::string> returnedAvatarEffects;
};

// Builds a position from a cell index, a sub-cell index and an offset.
inline CommonLang::Ref<RelatedPositionStruct> BavPos(int32_t grid, int32_t sub, int32_t x, int32_t y) {
  auto pos = std::make_shared<RelatedPositionStruct>();
  pos->GridIndex = grid;
  pos->SubGridIndex = sub;
  pos->Offset_X = x;
  pos->Offset_Y = y;
  return pos;
}

// Base fixture for view tests. Derived fixtures have to call its SetUp before they add tables or
// hooks, and its TearDown after they have undone their own.
class BavTest : public ::testing::Test {
 protected:
  static constexpr int32_t kRootLayer = HomeTesting::HomeMapRoots::kRootLayer;
  static constexpr int32_t kCacheLayer = HomeTesting::HomeMapRoots::kCacheLayer;

  void SetUp() override {
    host.runtime = &runtime;
    // Registered before a test can add one of the home view components to an object.
    RegisterHomeViewComponents(runtime.Registry());
    roots.Make(runtime);
    root = roots.root;
    cache = roots.cache;
    HomeConstructionComp::Of(h.home);
    BuildingAvatar::CreateOrnamentPool(baseMaterial);

    // An id missing from the test's table gives an empty name, which stands for a building without
    // that image.
    ConfigTools::GetBuildingFloorByUpgradeId = [this](int32_t id) -> CommonLang::Str { return Named(floors, id); };
    ConfigTools::GetBuildingAvatarByUpgradeId = [this](int32_t id) -> CommonLang::Str { return Named(images, id); };
    ConfigTools::GetBuildingOrnamentByUpgradeId = [this](int32_t id) -> CommonLang::Ref<BuildingOrnamentConfig> {
      auto it = ornaments.find(id);
      return it == ornaments.end() ? nullptr : it->second;
    };
    // Takes the first row whose bound is not below pct, so growSteps has to be sorted by ascending
    // bound. A pct above the last bound, or an empty table, gives -1. The plant id is ignored.
    ConfigTools::GetPlantGrowStep = [this](int32_t, int64_t pct) -> int32_t {
      for (const auto& [upTo, step] : growSteps)
        if (pct <= upTo) return step;
      return -1;
    };
    // Plant and step share one key, which stays unique while steps are 0 to 9.
    ConfigTools::GetPlantAvatar = [this](int32_t plant, int32_t step) -> CommonLang::Str {
      return Named(plantSprites, plant * 10 + step);
    };
    // The less time is left, the larger the plant: a share of 10000 gives 10000, 7500 gives 12500
    // and 0 gives 20000.
    ConfigTools::GetPlantScaleByRemainTimePercent = [](int32_t, int64_t pct) -> int32_t {
      return static_cast<int32_t>(20000 - pct);
    };
    // Spreads the crops over four cells and shifts each by 100 more: index 5 lands in cell 1 with
    // an offset of 500.
    ConfigTools::GetPlantPositionConfig = [](int32_t, int32_t index) -> CommonLang::Ref<RelatedPositionStruct> {
      return BavPos(index % 4, 4, 100 * index, 0);
    };
  }
  // Most hooks capture this and live in globals, so one left set would let a later test call into
  // a destroyed fixture.
  void TearDown() override {
    ConfigTools::GetBuildingFloorByUpgradeId = nullptr;
    ConfigTools::GetBuildingAvatarByUpgradeId = nullptr;
    ConfigTools::GetBuildingOrnamentByUpgradeId = nullptr;
    ConfigTools::GetPlantGrowStep = nullptr;
    ConfigTools::GetPlantAvatar = nullptr;
    ConfigTools::GetPlantScaleByRemainTimePercent = nullptr;
    ConfigTools::GetPlantPositionConfig = nullptr;
    host.runtime = nullptr;
    roots.Restore();
    BuildingAvatar::CreateOrnamentPool(nullptr);
  }

  static CommonLang::Str Named(const std::map<int32_t, std::string>& table, int32_t id) {
    auto it = table.find(id);
    return it == table.end() ? CommonLang::Str() : CommonLang::Str(it->second);
  }

  // An ornament config of `count` sprites "orn<i>".
  static CommonLang::Ref<BuildingOrnamentConfig> Ornaments(int32_t count) {
    auto config = std::make_shared<BuildingOrnamentConfig>();
    // The three lists grow together, so entry i of each describes the same ornament: a count of 2
    // gives orn0 and orn1, both with scale 5000 and the same position.
    for (int32_t i = 0; i < count; ++i) {
      config->AddOrnamentRes(CommonLang::Str("orn" + std::to_string(i)));
      config->AddScaleConfig(5000);
      config->AddRelatedPos(BavPos(0, 4, 0, 0));
    }
    return config;
  }

  // A view object shaped like the template, not yet carrying a view.
  ObjectHandle MakeTemplate(const std::string& name) {
    ObjectHandle object = runtime.CreateObject(name, &root->GetTransform());
    object->AddComponent<Platform::Engine::CanvasGroup>();
    ObjectHandle container = runtime.CreateObject("Container", &object->GetTransform());
    runtime.CreateObject("IconSprite", &container->GetTransform())->AddComponent<SpriteRenderer>();
    runtime.CreateObject("BackSprite", &container->GetTransform())->AddComponent<SpriteRenderer>();
    runtime.CreateObject("MenusParent", &object->GetTransform())->AddComponent<Platform::Engine::Canvas>();
    return object;
  }

  // Returns a reference to a component that the runtime owns; it is valid until the engine
  // disposes of the object.
  template <class T = HomeBuildingObj>
  T& MakeView(const std::string& name = "BuildingObj_1") {
    return *MakeTemplate(name)->template AddComponent<T>().Get();
  }

  // The list keeps a reference, because tests hand views a raw pointer and their local reference
  // ends before the engine disposes of those views.
  HomeBuildingDE::Ref Exist(int64_t id, int32_t upgrade, int32_t col = 2, int32_t row = 2) {
    auto b = HomeBuildingDE::CreateExistBuilding(h.home, id, upgrade, col, row, false);
    buildings.push_back(b);
    return b;
  }
  // A building still being placed: it has no id of its own and is marked as local.
  HomeBuildingDE::Ref Preview(int32_t upgrade, int32_t col = 2, int32_t row = 2) {
    auto b = HomeBuildingDE::CreateNotExistBuilding(h.home, upgrade, col, row, true);
    buildings.push_back(b);
    return b;
  }

  // A missing sprite reads as -1, so the comparison fails instead of the test crashing.
  static int32_t Order(const SpriteRenderer* sprite) { return sprite != nullptr ? sprite->GetSortingOrder() : -1; }

  // Declared before the engine, so they outlive the views it disposes.
  BldTesting::BldHome h{BldTesting::BldLand(12, 12)};
  std::vector<HomeBuildingDE::Ref> buildings;
  // Starts without a runtime, because that member is declared later and does not exist yet; SetUp
  // supplies the pointer.
  BavHost host{nullptr};
  Platform::Engine::Runtime runtime;
  std::shared_ptr<Platform::Engine::Material> baseMaterial =
      std::make_shared<Platform::Engine::Material>(nullptr, "MapBase");
  ObjectHandle root;
  ObjectHandle cache;
  std::map<int32_t, std::string> floors;
  std::map<int32_t, std::string> images;
  std::map<int32_t, CommonLang::Ref<BuildingOrnamentConfig>> ornaments;
  // Remaining share up to -> grow step, in order.
  std::vector<std::pair<int64_t, int32_t>> growSteps;
  std::map<int32_t, std::string> plantSprites;

 private:
  HomeTesting::HomeMapRoots roots;
};

}  // namespace BavTesting
