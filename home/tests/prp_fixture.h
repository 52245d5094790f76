/*
 * Supplies the shared base for the prop view tests: a view is created under the host's sorting
 * node, time advances through Run(), and the test reads what the view asked for from PrpHost. The
 * host answers creation requests with PrpFakeEffect components and keeps lights, progress tips,
 * tappable items and effect requests in public containers. SetUp registers the components before
 * any object needs them and builds the node tree from the map roots down. A derived fixture has to
 * call the base SetUp first and the base TearDown last, since the grid, the nodes and the UI
 * manager come from here.
 */
#pragma once

// A headless engine for the home map's small views: the prop components,
// a map root and cache root, an 8 x 8 home, a recording host standing in
// for the home map view, a UI manager and fake effects that record their
// render switch.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "home/testing/home_map_roots.h"
#include "home/tests/bld_home_fixture.h"
#include "home/view/home_prop_host.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_manager.h"

namespace PrpTesting {

using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;

// Plays nothing and reports itself as playing at all times, so code that waits for an effect to
// end never sees this one finish.
class PrpFakeEffect final : public IClientEffectComp {
 public:
  bool IsDestroy() const override { return destroyed; }
  bool IsPlaying() const override { return true; }
  std::shared_ptr<AClientEffectRes> Res() const override { return nullptr; }
  void SetRes(std::shared_ptr<AClientEffectRes>) override {}
  void OnInit() override {}
  void SetSortingOrder(const std::string& layer, int32_t value) override {
    sortingLayer = layer;
    order = value;
  }
  void SetLifePlayCount(int32_t) override {}
  void SetLifeTime(float) override {}
  bool Play(bool) override { return true; }
  void Stop() override {}
  void OnUpdate() override {}
  void StopAndClear() override {}
  // Only raises a flag and leaves the scene object alone, so a test can still read the effect
  // afterwards.
  void Destroy() override { destroyed = true; }
  bool EnableRender(bool enable) override {
    rendered = enable;
    return true;
  }
  void ResetEffectComp() override {}
  EffectCompHandle Copy(Platform::Engine::Transform*) override { return {}; }
  void SetTimeScale(float) override {}

  std::string sortingLayer;
  // -1 marks an order that was never set, apart from real ones such as 320.
  int32_t order = -1;
  bool rendered = false;
  bool destroyed = false;

 protected:
  // Destruction by the engine ends in the same flag as Destroy() and the host's
  // DestroyEffectComp(), so the flag does not tell which route was taken.
  void MarkEngineDestroyed() override { destroyed = true; }
};

struct PrpLight {
  float x, y, r;
  int32_t type;
};

// Records what the views ask of the home map view.
class PrpHost final : public IHomePropHost {
 public:
  std::shared_ptr<const MapBasicData> BasicData() const override { return grid; }
  int32_t ViewLayer() const override { return 9; }
  Platform::Engine::Transform* UINode() override { return uiNode; }
  Platform::Engine::Transform* SortingNode() override { return sortingNode; }
  Platform::Engine::Camera* MapCamera() override { return camera; }
  bool HasHomeRenderer() const override { return true; }
  void AddOrUpdateStaticLight(int64_t id, float x, float y, float r, int32_t type) override {
    // One entry per id: a second call for the same id replaces the values but still raises the
    // counter.
    lights[id] = {x, y, r, type};
    ++lightUpdates;
  }
  void RemoveStaticLight(int64_t id) override { lights.erase(id); }
  MapEffectObject* ShowMapEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                 const std::shared_ptr<IMapEffectItem>& item) override {
    // The request is recorded and no effect is made, so callers get null back. The item is kept as
    // a plain pointer for comparison and is not kept alive by this list.
    mapEffects.push_back({launchEffect, item.get()});
    return nullptr;
  }
  void DestroyEffectComp(const EffectCompHandle& effect) override {
    if (auto* fake = dynamic_cast<PrpFakeEffect*>(effect.Get())) fake->destroyed = true;
    // Counts calls, including those for a null handle or another effect class; only the fakes get
    // the flag.
    ++destroyedEffects;
  }
  void CreateFishingSpotEffect(HomeFishingSpotObj& spot) override {
    // Calling an empty std::function throws, so the check lets tests that set no hook create spots
    // without effects.
    if (onSpotEffect) onSpotEffect(spot);
  }
  void CreateFishingSpotWorker(HomeFishingSpotObj& spot) override {
    if (onSpotWorker) onSpotWorker(spot);
  }
  IClientEffectComp* CreateDefaultBonfireEffectComp(Platform::Engine::Transform* parent) override {
    return MakeEffect(parent, "idle");
  }
  IClientEffectComp* CreateBonfireEffectComp(int32_t lampType, Platform::Engine::Transform* parent) override {
    // The kind ends up in the object name, 3 giving "lit3", which is how tests see which fire was
    // asked for.
    return MakeEffect(parent, "lit" + std::to_string(lampType));
  }
  bool IsMoveToFisherman() const override { return moving; }
  void IsMoveToFisherman(bool value) override { moving = value; }
  void BlockMapInput(bool blocked) override { inputBlocked = blocked; }
  void ShowRewardBoxProgress(int64_t boxId, Platform::Engine::Transform* parent, float seconds) override {
    progress[boxId] = {parent, seconds};
  }
  void HideRewardBoxProgress(int64_t boxId) override { progress.erase(boxId); }
  void AppendChoiceItem(IChoiceMapItem* item) override { choiceItems.push_back(item); }
  // Removes every entry equal to the pointer and keeps the order of the rest, which tests compare
  // directly.
  void RemoveChoiceItem(IChoiceMapItem* item) override { std::erase(choiceItems, item); }

  // Needs a live runtime, which owns the object. The effect is also listed in order of creation,
  // so madeEffects.back() is the newest; entries are never taken out, even for destroyed effects.
  PrpFakeEffect* MakeEffect(Platform::Engine::Transform* parent, const std::string& name) {
    ObjectHandle object = Platform::Engine::Runtime::Current()->CreateObject(name, parent);
    PrpFakeEffect* effect = object->AddComponent<PrpFakeEffect>().Get();
    madeEffects.push_back(effect);
    return effect;
  }

  // Cell() and PosOf() read through this pointer, so neither can be used before SetUp has filled
  // it.
  std::shared_ptr<const MapBasicData> grid;
  Platform::Engine::Transform* uiNode = nullptr;
  Platform::Engine::Transform* sortingNode = nullptr;
  Platform::Engine::Camera* camera = nullptr;
  std::map<int64_t, PrpLight> lights;
  int32_t lightUpdates = 0;
  std::vector<std::pair<std::shared_ptr<LaunchMapEffect>, IMapEffectItem*>> mapEffects;
  int32_t destroyedEffects = 0;
  std::function<void(HomeFishingSpotObj&)> onSpotEffect, onSpotWorker;
  std::vector<PrpFakeEffect*> madeEffects;
  bool moving = false;
  bool inputBlocked = false;
  std::map<int64_t, std::pair<Platform::Engine::Transform*, float>> progress;
  std::vector<IChoiceMapItem*> choiceItems;
};

class PrpTest : public ::testing::Test {
 protected:
  // An eighth of a second has an exact binary form, so repeated adding does not drift and 0.625 s
  // is exactly five frames.
  static constexpr float kStep = 0.125f;

  void SetUp() override {
    auto& registry = runtime.Registry();
    RegisterHomePropViewComponents(registry);
    if (registry.Find("PrpFakeEffect") == nullptr)
      registry.Register<PrpFakeEffect, Platform::Engine::Behaviour>("PrpFakeEffect", "Test.PrpFakeEffect");
    // The sorting and UI nodes below hang under roots.root, so the roots have to be made first.
    roots.Make(runtime);
    host.grid = h.home.GetMapBasicData();
    host.sortingNode = &runtime.CreateObject("SortingLayer", &roots.root->GetTransform())->GetTransform();
    host.uiNode = &runtime.CreateObject("UILayer", &roots.root->GetTransform())->GetTransform();
    ObjectHandle cameraObject = runtime.CreateObject("MapCamera");
    camera = cameraObject->AddComponent<Platform::Engine::Camera>().Get();
    // The resting zoom that the fishing tests expect the camera to come back to.
    camera->SetOrthographicSize(4);
    host.camera = camera;
    // Fetched for each test, because TearDown resets the manager and a pointer from an earlier
    // test would be stale.
    ui = UIManager::Instance();
  }
  void TearDown() override {
    UIManager::TEST_Reset();
    roots.Restore();
  }

  // Steps the engine for `seconds` in binary-exact frames.
  void Run(float seconds) {
    // Rounds up to whole frames: 0.3 s runs three steps, 0.375 s in all, and 0 runs none.
    for (float t = 0; t < seconds; t += kStep) runtime.Step(kStep);
  }
  // Cells are numbered row by row: with 8 columns, Cell(3, 5) is 3 + 5 * 8 = 43.
  int32_t Cell(int32_t col, int32_t row) const { return col + row * host.grid->MaxCols(); }
  Platform::Engine::Vector3 PosOf(int32_t cell) const { return {host.grid->PosX(cell), host.grid->PosY(cell), 0}; }

  // T has to be registered with the runtime's registry before this is called. The engine owns the
  // result, so the reference must not be used once the object is destroyed.
  template <class T>
  T& MakeView(const std::string& name) {
    return *runtime.CreateObject(name, host.sortingNode)->AddComponent<T>().Get();
  }

  // Declared before the engine, so they outlive the views it destroys.
  BldTesting::BldHome h{BldTesting::BldLand(8, 8)};
  PrpHost host;
  Platform::Engine::Runtime runtime;
  Platform::Engine::Camera* camera = nullptr;
  UIManager* ui = nullptr;

 private:
  // Declared after the runtime and therefore destroyed before it.
  HomeTesting::HomeMapRoots roots;
};

}  // namespace PrpTesting
