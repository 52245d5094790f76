#pragma once

// The battle view tests' world: a runtime with every battle view component,
// the host's three roots (MapRoot, BattleRoot on layer 9, BattleBack on
// layer 10) and battle camera, the view factory installed, a script state
// served from memory, and a zone mirror whose units the view can draw.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle_flow/battle_main.h"
#include "battle_view/audio_feature_components.h"
#include "battle_view/bar_word_components.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/render_unit_components.h"
#include "battle_view/tests/wrapper_fixture.h"
#include "battle_view/unit_de.h"
#include "battle_view/tests/view/view_types.h"
#include "battle_view/view_host_components.h"
#include "config/lang_text.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/resource_manager.h"

namespace BattleViewTesting {

// Scripts served from a map of asset path to text.
class MemoryScripts final : public ILuaAssetLoader {
 public:
  explicit MemoryScripts(std::map<std::string, std::string, std::less<>>& files) : mFiles(files) {}
  bool IsExist(std::string_view path) override { return mFiles.find(path) != mFiles.end(); }
  std::optional<std::string> LoadText(std::string_view path) override {
    const auto it = mFiles.find(path);
    if (it == mFiles.end()) return std::nullopt;
    return it->second;
  }
  void Destroy() override {}

 private:
  std::map<std::string, std::string, std::less<>>& mFiles;
};

class ViewWorld : public WrapperTest {
 protected:
  static constexpr float kFrame = 1.0f / 32;
  static constexpr int32_t kShownLayer = 9;
  static constexpr int32_t kHiddenLayer = 10;

  void SetUp() override {
    WrapperTest::SetUp();
    ResourceManager::TEST_Reset();
    Platform::Engine::Screen::SetSize(1080, 1920);
    auto& registry = runtime.Registry();
    RegisterViewTestTypes(registry);

    scripts = std::make_unique<LuaEnvManager>(std::make_unique<MemoryScripts>(scriptFiles));
    LuaScript::SetLuaEnvManager(scripts.get());
    scripts->DoString("Log = {}");

    mapRoot = runtime.CreateObject("MapRoot");
    shownRoot = runtime.CreateObject("BattleRoot", &mapRoot->GetTransform());
    shownRoot->SetLayer(kShownLayer);
    hiddenRoot = runtime.CreateObject("BattleBack");
    hiddenRoot->SetLayer(kHiddenLayer);
    camera = runtime.CreateObject("BattleCamera")->AddComponent<Platform::Engine::Camera>();
    BattleMain::MapRoot = mapRoot;
    BattleMain::Root = shownRoot;
    BattleMain::Back = hiddenRoot;
    BattleMain::BattleCameraComp = camera;
    InstallBattleViews();
  }

  void TearDown() override {
    BattleMain::CreateBattleObject = nullptr;
    BattleMain::MakeFeatureBgAnimation = nullptr;
    BattleMain::MapRoot = nullptr;
    BattleMain::Root = nullptr;
    BattleMain::Back = nullptr;
    BattleMain::BattleCameraComp = nullptr;
    LuaScript::SetLuaEnvManager(nullptr);
    NormalBattleObject::ResetForTests();
    BaseBattleObject::ResetForTests();
    ResourceManager::TEST_Reset();
    Platform::Engine::Screen::Reset();
    WrapperTest::TearDown();
  }

  // A normal view made by the installed factory, as the host makes one.
  NormalBattleObject* MakeView() {
    views.push_back(BattleMain::CreateBattleObject(1));
    return dynamic_cast<NormalBattleObject*>(views.back().get());
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
  }

  // The script log since the last call.
  std::vector<std::string> Log() {
    auto& state = scripts->LuaEnv();
    const int n = std::stoi(state.ToText(scripts->DoString("return #Log").at(0)));
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i)
      out.push_back(state.ToText(scripts->DoString("return Log[" + std::to_string(i) + "]").at(0)));
    scripts->DoString("Log = {}");
    return out;
  }

  // A wrapper of a new zone unit at formation slot 3.
  CommonLang::Ref<UnitDE> Unit(uint32_t id, uint8_t force = 0, int64_t hp = 100) {
    auto de = CommonLang::New<UnitDE>();
    de->Init(AddUnit(id, force, hp));
    return de;
  }

  // The view's render unit of the wrapper appended last.
  static BaseRenderUnit* LastUnit(const BaseBattleObject& view) {
    return view.listUnit.empty() ? nullptr : view.listUnit.back().Get();
  }

  Platform::Engine::Runtime runtime;
  std::map<std::string, std::string, std::less<>> scriptFiles;
  std::unique_ptr<LuaEnvManager> scripts;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mapRoot;
  Platform::Engine::Handle<Platform::Engine::SceneObject> shownRoot;
  Platform::Engine::Handle<Platform::Engine::SceneObject> hiddenRoot;
  Platform::Engine::Handle<Platform::Engine::Camera> camera;
  std::vector<std::shared_ptr<IBattleView>> views;
};

}  // namespace BattleViewTesting
