/*
 * Sets up and takes down what a home UI test needs around the code it exercises. SetUp registers
 * the component types, makes the map roots, points the host at the model home and installs the
 * global language and tip hooks; TearDown disposes the UI and then resets those hooks. In between,
 * a test calls LoadUI, makes buildings with Exist and gives them scene objects with View, which
 * also enters them in the host so that the UI can look them up by uid. Coroutines and tweens move
 * on when the test steps the world.
 */
#pragma once

// The home UI's test world: a headless engine stepped in binary-exact
// frames, the map and cache roots, a home over 12 x 12 land, building
// views shaped like their template, and a host that records what the UI
// asks of the home map view.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/lang_text.h"
#include "frame/coroutine_mgr.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/custom_game_object_pool.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "home/home_building_de.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/home_map_roots.h"
#include "home/tests/bld_home_fixture.h"
#include "home/tests/routine_track.h"
#include "home/view/building_fun_menus_ui.h"
#include "home/view/building_info_ui.h"
#include "home/view/construction_menu.h"
#include "home/view/home_building_obj.h"
#include "home/view/home_ui.h"
#include "home/view/home_view_components.h"
#include "home/view/ui_home_clean_chest_progress.h"
#include "map/frame/map_main.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace HuiTesting {

using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;

// Records the warning tips.
class HuiTips final : public IFloatTextPort {
 public:
  void Show(int32_t lang, const CommonLang::Str& /*str*/, float time, const std::string& type) override {
    shown.push_back({lang, time, type});
  }
  struct Tip {
    int32_t lang;
    float time;
    std::string type;
  };
  std::vector<Tip> shown;
};

class HuiHost final : public IHomeUIHost {
 public:
  bool IsHostDestroyed() const override { return destroyed; }
  CustomGameObjectPool* BuildingFuncMenusUIObjPool() const override { return pool.get(); }
  // Gives null for a uid that View has not bound. The map only points at the views; their scene
  // objects own them.
  HomeBuildingObj* GetHomeBuildingObj(int64_t uid) override {
    auto it = views.find(uid);
    return it != views.end() ? it->second : nullptr;
  }
  PlayerHome* GetPlayerHome() const override { return home; }
  // Returned by reference to the member, so a hook that a test assigns after LoadUI is still the
  // one that runs.
  const std::function<void(bool)>& Delegate_CancelBuild() const override { return cancelBuild; }

  bool destroyed = false;
  std::unique_ptr<CustomGameObjectPool> pool;
  std::map<int64_t, HomeBuildingObj*> views;
  PlayerHome* home = nullptr;
  std::function<void(bool)> cancelBuild;
};

class HuiTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = HomeTesting::HomeTestWorld::kFrame;

  void SetUp() override {
    auto& registry = world.engine.Registry();
    // The component types are registered before any object that carries them is created.
    RegisterHomeViewComponents(registry);
    RegisterHomeUIComponents(registry);
    roots.Make(world.engine);
    host.home = &h.home;
    // The two formats yield texts such as "Lv.3" and "x1". Any other id comes back as its own
    // number, for example "lang 7".
    ConfigToolsHooks::GetLanguageValue = [](int32_t id) -> CommonLang::Str {
      if (id == BuildingInfoUI::kLvLang) return CommonLang::Str("Lv.{0}");
      if (id == BuildingInfoUI::kCountLang) return CommonLang::Str("x{0}");
      return CommonLang::Str("lang " + std::to_string(id));
    };
    tips = std::make_shared<HuiTips>();
    FloatText::Install(tips);
    uiLayer = world.engine.CreateObject("UILayer", &roots.root->GetTransform());
  }

  void TearDown() override {
    // The pointer is null when a test has moved the UI out. A test may also have disposed the UI
    // already, so Dispose has to bear a second call.
    if (ui != nullptr) ui->Dispose();
    ui.reset();
    // The shown bars, the template loader and the hooks below are global state and would otherwise
    // leak into the next test.
    UIHomeCleanChestProgress::allShowUI.clear();
    HomeUI::TemplateLoader = nullptr;
    ConfigToolsHooks::GetLanguageValue = nullptr;
    FloatText::Reset();
    roots.Restore();
  }

  // The home UI on the UI layer, loaded.
  HomeUI& LoadUI() {
    ui = std::make_unique<HomeUI>(&host, &uiLayer->GetTransform());
    // The flag is shared with the tracked routine, so it stays valid if the load outlasts this
    // call. The wait is bounded at eight frames, and the check is an EXPECT because an ASSERT
    // cannot return from a function that has a result.
    auto done = std::make_shared<bool>(false);
    world.Routines().StarCor("HuiLoad", HomeTesting::TrackRoutine(ui->Load(), done));
    for (int i = 0; i < 8 && !*done; ++i) world.Step();
    EXPECT_TRUE(*done);
    return *ui;
  }

  HomeBuildingDE::Ref Exist(int64_t id, int32_t upgrade, int32_t col = 2, int32_t row = 2) {
    auto b = HomeBuildingDE::CreateExistBuilding(h.home, id, upgrade, col, row, false);
    // The reference is kept here because View passes only a raw pointer to the view.
    buildings.push_back(b);
    return b;
  }

  // A building view shaped like its template, bound to `building`.
  HomeBuildingObj& View(const HomeBuildingDE::Ref& building) {
    ObjectHandle object = world.engine.CreateObject("BuildingObj", &roots.root->GetTransform());
    object->AddComponent<Platform::Engine::CanvasGroup>();
    ObjectHandle container = world.engine.CreateObject("Container", &object->GetTransform());
    world.engine.CreateObject("IconSprite", &container->GetTransform())
        ->AddComponent<Platform::Engine::SpriteRenderer>();
    world.engine.CreateObject("BackSprite", &container->GetTransform())
        ->AddComponent<Platform::Engine::SpriteRenderer>();
    world.engine.CreateObject("MenusParent", &object->GetTransform())->AddComponent<Platform::Engine::Canvas>();
    // Buildings taken from the model did not come through Exist, so they are kept alive here; one
    // from Exist is just held twice.
    buildings.push_back(building);
    HomeBuildingObj& view = *object->AddComponent<HomeBuildingObj>().Get();
    view.SetBuildingDE(&buildingHost, building.get());
    // Binding a second view for the same uid replaces the first one in the host.
    host.views[building->InstanceId()] = &view;
    return view;
  }

  static Platform::Engine::Transform* MenuTrans(HomeBuildingObj& view) { return &view.MenusCanvas()->GetTransform(); }

  // The bubble pool over a model with (or without) the bubble component.
  void MakeBubblePool(bool withComponent) {
    // Until this has run, the host hands out a null pool.
    ObjectHandle model = world.engine.CreateObject("BuildingBubbleMenus", &roots.cache->GetTransform());
    world.engine.CreateObject("RewardsTrans", &model->GetTransform());
    if (withComponent) model->AddComponent<BuildingFunMenusUI>();
    host.pool = CustomGameObjectPool::Create(model);
  }

  // A frame is 1/32 s. StepSeconds cuts the quotient to whole frames and adds two: 0.3 s is 9.6
  // frames, cut to 9 and run as 11, so the time asked for has passed in full.
  void Step(int frames = 1) { world.Step(frames); }
  // Steps past `seconds` of tweens.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame) + 2); }

  Platform::Engine::Transform* CacheTrans() { return &roots.cache->GetTransform(); }

  // Declared before the engine, so they outlive the views it disposes.
  BldTesting::BldHome h{BldTesting::BldLand(12, 12)};
  std::vector<HomeBuildingDE::Ref> buildings;
  IHomeBuildingHost buildingHost;
  HuiHost host;
  HomeTesting::HomeTestWorld world;
  HomeTesting::HomeMapRoots roots;
  std::shared_ptr<HuiTips> tips;
  ObjectHandle uiLayer;
  // Declared last and so destroyed first, while the engine, roots and host still exist.
  std::unique_ptr<HomeUI> ui;
};

}  // namespace HuiTesting
