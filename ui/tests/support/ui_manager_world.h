#pragma once

// A client with a form manager, for the UI tests: the scene skeleton
// (testdata/ui/scene_min.json), the form templates of testdata/ui/forms
// served as local resources, a Lua state with the client's UI types whose
// ConfigTools hook lends the rows of testdata/ui/LuaScripts/UI/FormConfig.lua,
// the keyed-routine host and the event bus. The manager starts in the
// first frame, which the world runs.
//
// The screen, its safe area and the canvas (the layers' size) are the
// world's settings; everything process-wide it sets is put back when it
// goes away.

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "config/config_lua_types.h"
#include "config/config_tools.h"
#include "config/config_tools_hook_lua_types.h"
#include "config/lang_text.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_lua_types.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "frame/ports/ui_base.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/assets/builtin_resources.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/screen.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/resource_manager.h"
#include "resources/resources_lua_types.h"
#include "resources/ui_asset_loader_adapter.h"
#include "tolvane_paths.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_manager_lua_types.h"

namespace UiTestSupport {

constexpr float kFrame = 1.0f / 32;
// Frames that cover one pass of the open list (0.25 s).
constexpr int kPassFrames = 9;

inline std::string ReadFixture(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct WorldSettings {
  int32_t screenWidth = 1080;
  int32_t screenHeight = 1920;
  std::optional<Platform::Engine::ScreenRect> safeArea;  // none: the whole screen
  Platform::Engine::Vector2 canvas{1080, 1920};
  bool withApp = false;  // a registered application root (notch fields)
  std::filesystem::path builtins;  // the engine's built-in resources, if any
};

class UIManagerWorld {
 public:
  explicit UIManagerWorld(const WorldSettings& settings = {}) {
    Platform::Engine::Screen::SetSize(settings.screenWidth, settings.screenHeight);
    if (settings.safeArea) Platform::Engine::Screen::SetSafeArea(*settings.safeArea);
    UIManager::TEST_Reset();
    ResourceManager::TEST_Reset();
    if (!settings.builtins.empty())
      ResourceManager::SetBuiltinResources(Platform::Assets::BuiltinResources::FromFolder(settings.builtins));
    RegisterTypes();
    LoadScripts();
    ServeForms();
    InstallUIAssetLoaderAdapter();
    Platform::Engine::Handle<Platform::Engine::SceneObject> host = runtime.CreateObject("Host");
    host->AddComponent<CoroutineMgr>();
    host->AddComponent<GameEventManager>();
    if (settings.withApp) {
      Platform::Engine::Handle<Platform::Engine::SceneObject> root = runtime.CreateObject("GameApp");
      root->SetActive(false);  // registered by its creation; its start sequence never runs
      root->AddComponent<GameApp>();
    }
    const std::string scene = ReadFixture(std::filesystem::path(TOLVANE_TESTDATA) / "ui/scene_min.json");
    Platform::Engine::BuildObjects(runtime, Platform::Engine::ParseSceneDescription(scene));
    uiRoot = runtime.FindObject("UIRoot");
    for (const char* layer : {"BottomLayer", "MiddleLayer", "TopLayer"})
      Layer(layer).SetSizeDelta(settings.canvas);
    manager = uiRoot->AddComponent<UIManager>().Get();
    Step();
  }

  ~UIManagerWorld() {
    ForgetConfigToolsScriptHooks();
    ConfigTools::SetUIResourceParam = nullptr;
    LuaScript::SetLuaEnvManager(nullptr);
    UninstallUIAssetLoaderAdapter();
    UIManager::TEST_Reset();
    ResourceManager::TEST_Reset();
    Platform::Engine::Screen::Reset();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
  }
  // Steps until the open list's next pass has run.
  void Pass() { Step(kPassFrames); }

  Platform::Engine::RectTransform& Layer(const char* name) {
    return dynamic_cast<Platform::Engine::RectTransform&>(*uiRoot->GetTransform().Find(name));
  }
  // The form object named `name` under `parent`; empty for none.
  UIManager::GameObject FormIn(Platform::Engine::Transform& parent, const std::string& name) {
    if (auto found = parent.Find(name)) return Platform::Engine::HandleOf(&found->GetSceneObject());
    return {};
  }
  // The names of a transform's children, in order.
  static std::vector<std::string> ChildNames(const Platform::Engine::Transform& parent) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < parent.ChildCount(); ++i) names.push_back(parent.GetChild(i)->GetName());
    return names;
  }
  std::string Eval(const std::string& expression) {
    auto& state = lua->LuaEnv();
    return state.ToText(lua->DoString("return " + expression).at(0));
  }

  // Declared first, so scripted components can still call into it while
  // the runtime destroys them.
  std::unique_ptr<LuaEnvManager> lua = std::make_unique<LuaEnvManager>(
      std::make_unique<FolderLuaAssetLoader>(std::filesystem::path(TOLVANE_TESTDATA) / "ui"));
  Platform::Lua::LuaTypeRegistry registry;
  CommonLang::testing::TempDir folder;
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> uiRoot;
  UIManager* manager = nullptr;

 private:
  void RegisterTypes() {
    Platform::Engine::ComponentRegistry& components = runtime.Registry();
    GameUtils::RegisterGameUtilsComponents(components);
    RegisterLuaScriptComponents(components);
    CoroutineMgr::RegisterType(components);
    GameEventManager::RegisterType(components);
    GameApp::RegisterType(components);
    LangText::RegisterType(components);
    RegisterUiManagerComponents(components);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    Platform::Lua::RegisterEngineCameraLuaTypes(registry);
    Platform::Lua::RegisterEngineRenderLuaTypes(registry);
    RegisterGameUtilsLuaTypes(registry);
    RegisterFrameLuaTypes(registry);
    RegisterResourcesLuaTypes(registry);
    RegisterUIAssetLoaderLuaTypes(registry);
    RegisterConfigLuaTypes(registry);
    RegisterUiManagerLuaTypes(registry);
  }
  void LoadScripts() {
    registry.RegisterAll(lua->LuaEnv().State());
    LuaScript::SetLuaEnvManager(lua.get());
    lua->DoString("require('UI.FormConfig')");
  }
  // Each template of testdata/ui/forms becomes the local asset
  // "Prefabs/UI/<name>".
  void ServeForms() {
    const std::filesystem::path target = folder.Path() / "Prefabs/UI";
    std::filesystem::create_directories(target);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TOLVANE_TESTDATA) / "ui/forms")) {
      const std::string name = entry.path().stem().string();
      const std::vector<uint8_t> bytes =
          Platform::Assets::BundleBuilder().AddTemplate(name, ReadFixture(entry.path())).Build();
      std::ofstream(target / (name + ".asset"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ResourceManager::SetLocalFolder(folder.Path());
  }
};

}  // namespace UiTestSupport
