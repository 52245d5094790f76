/*
 * Builds a client in the constructor and takes it apart in the destructor, so a test only declares
 * a ScreenWorld and steps it. Scripts and assets are written into one temporary folder, which both
 * the Lua loader and the resource manager read. Script calls append to global Lua tables, and
 * tests read those back as text through Log and Eval. Process-wide hooks, stores and singletons
 * are replaced meanwhile, so two worlds must not be alive at once. Type registration has to come
 * before the Lua state and the scene are filled, because both look types up by name.
 */
#pragma once

// The battle screens on a small client: an engine runtime with the form
// manager over a bare UI scene (three layers and a cache root), the keyed
// routines and the event bus, the screens' code templates as the forms
// "UI_BattleMain" and "UI_BattleResult" (top layer, no animation), a Lua
// state whose recording scripts note every call in the global ScreenLog,
// a memory preference store for the speed choice, a constant record
// (SkipTimes 3000 ms, BattleSpeedValue 100/150/200) and a battle host.
//
// Everything process-wide it sets is put back when it goes away.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "account/account_components.h"
#include "account/client_battle_center.h"
#include "account/client_battle_values.h"
#include "account/data_main.h"
#include "account/game_account.h"
#include "account/local_data_manager.h"
#include "base/tests/support/temp_dir.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/battle_flow_lua_types.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/screens/battle_screen_components.h"
#include "battle_flow/screens/battle_screen_wrapper_port.h"
#include "battle_flow/screens/ui_battle_main.h"
#include "config/config_main.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_event_manager.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/assets/bundle_container.h"
#include "platform/device/preferences.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/resource_manager.h"
#include "resources/ui_asset_loader_adapter.h"
#include "ui/manager/ui_manager.h"
#include "ui/ui_lua_types.h"

namespace BattleScreensTesting {

// 1/32 is exact in binary, so adding up frames gives no rounding drift and the tests can count on
// times such as 8 frames being 0.25 s.
inline constexpr float kFrame = 1.0f / 32;

// Battle ids of their own: the client battle records live for the whole
// process.
inline int64_t NextBattleId() {
  // The increment comes first, so the first id is 910001. A static in an inline function is one
  // counter for the whole program, so test files that include this header do not hand out the same
  // id twice.
  static int64_t next = 910000;
  return ++next;
}

// The recording scripts, by module path.
inline const char* const kScripts[][2] = {
    {"UI/Battle/UI_BattleMain",
     "function OnShow() Shown[#Shown + 1] = _ENV; ScreenLog[#ScreenLog + 1] = 'UI_BattleMain.OnShow' end"},
    {"UI/Battle/BattleTitle",
     "function OnShow() ScreenLog[#ScreenLog + 1] = 'Title ' .. tostring(LeftPower) .. ' ' .. "
     "tostring(RightPower) .. ' ' .. tostring(Title) end"},
    {"UI/Battle/UI_BattleResult",
     "function OnShow() Shown[#Shown + 1] = _ENV; ScreenLog[#ScreenLog + 1] = 'UI_BattleResult.OnShow' end"},
    {"Test/ResultFails", "function OnShow() error('result script fails') end"},
    {"UI/Battle/BattleEmbattleRenderer",
     "function Show() ScreenLog[#ScreenLog + 1] = 'Show' end\n"
     "function Hide() ScreenLog[#ScreenLog + 1] = 'Hide' end"},
    {"Test/ShowOnly", "function Show() ScreenLog[#ScreenLog + 1] = 'Show' end"},
    {"Test/HideFails", "function Hide() error('hide fails') end"},
};

// The bare UI scene the form manager needs.
inline constexpr const char* kScene = R"({"name": "Screens", "objects": [{"name": "MainNode", "children": [
  {"name": "UIRoot", "components": [{"type": "Camera"}], "children": [
    {"name": "BottomLayer", "ui": true, "sizeDelta": [1080, 1920], "components": [{"type": "Canvas"}],
     "children": [{"name": "Mask", "ui": true, "active": false, "components": [{"type": "Image"}]}]},
    {"name": "MiddleLayer", "ui": true, "sizeDelta": [1080, 1920], "components": [{"type": "Canvas"}],
     "children": [{"name": "Mask", "ui": true, "active": false, "components": [{"type": "Image"}]}]},
    {"name": "TopLayer", "ui": true, "sizeDelta": [1080, 1920], "components": [{"type": "Canvas"}],
     "children": [{"name": "Mask", "ui": true, "active": false, "components": [{"type": "Image"}]}]},
    {"name": "CGLayer", "ui": true, "sizeDelta": [1080, 1920], "components": [{"type": "Canvas"}],
     "children": [{"name": "Mask", "ui": true, "components": [{"type": "Image"}]}]},
    {"name": "PrefabCache"}]}]}]})";

class ScreenWorld {
 public:
  ScreenWorld() {
    // Matches the 1080 by 1920 layers of the scene below.
    Platform::Engine::Screen::SetSize(1080, 1920);
    UIManager::TEST_Reset();
    ResourceManager::TEST_Reset();
    // Installing returns the store that was active, which the destructor puts back.
    mOldStore = Platform::Device::InstallPreferences(mStore);
    GameAccount::AccountID = 77;
    // The files must be on disk before a loader looks for them.
    WriteScripts();
    lua = std::make_unique<LuaEnvManager>(std::make_unique<FolderLuaAssetLoader>(mFolder.Path()));
    // Fills both registries. The Lua one must be complete before RegisterAll copies it into the
    // state, the component one before BuildObjects meets the scene's type names.
    RegisterTypes();
    typeRegistry.RegisterAll(lua->LuaEnv().State());
    LuaScript::SetLuaEnvManager(lua.get());
    // The scripts append to these tables and would fail on a missing one. Shown keeps each form's
    // environment in the order of showing, so Shown[1] is the first form and Shown[2] the second.
    lua->DoString("ScreenLog = {}; Shown = {}");
    // Fills the row for the two battle forms and leaves it untouched for other names.
    ConfigTools::SetUIResourceParam = [](CommonLang::Str uiName, CommonLang::Ref<UIResourceConfigParam> row) {
      for (const char* form : {"UI_BattleMain", "UI_BattleResult"}) {
        if (uiName != form) continue;
        row->UIName = uiName;
        row->UIType = 2;
        row->UIPath = CommonLang::Str(std::string("Prefabs/UI/Battle/") + form);
        row->UIAnimationIn = -1;
        row->UIAnimationOut = -1;
      }
    };
    ResourceManager::SetLocalFolder(mFolder.Path());
    InstallUIAssetLoaderAdapter();
    auto constant = std::make_shared<ConstantConfig>();
    constant->SkipTimes = 3000;
    constant->BattleSpeedValue =
        std::make_shared<CommonLang::List<int32_t>>(std::initializer_list<int32_t>{100, 150, 200});
    // The real constants are kept aside and return in the destructor.
    mOldConstant = std::exchange(ConfigMain::constant, constant);
    host = runtime.CreateObject("Host");
    host->AddComponent<CoroutineMgr>();
    host->AddComponent<GameEventManager>();
    host->AddComponent<LocalDataManager>();
    Platform::Engine::BuildObjects(runtime, Platform::Engine::ParseSceneDescription(kScene));
    uiRoot = runtime.FindObject("UIRoot");
    manager = uiRoot->AddComponent<UIManager>().Get();
    battleHost = std::make_unique<BattleMain>();
    // One frame runs here, so a test starts with objects that have already been through their
    // first step.
    Step();
  }
  // The body runs while the members still exist, so the listeners, hooks and singletons are
  // cleared before the runtime and the Lua state go.
  ~ScreenWorld() {
    // A display left open by a test may still be registered under this tag.
    GameEventManager::UnRegistByTag(UI_BattleMain::SkipEventTag);
    battleHost.reset();
    ConfigMain::constant = mOldConstant;
    ConfigTools::SetUIResourceParam = nullptr;
    ConfigTools::GetLanguageValue = nullptr;
    // Tests install hooks that refer to their own local variables, so these must not survive the
    // test.
    ConfigTools::GetBattleSpeed = nullptr;
    BattleScreenWrapperPort::ResetForTests();
    UI_BattleMain::ResetForTests();
    // A script may have assigned this hook, so it is dropped while the Lua state that owns the
    // function is alive.
    BattleMain::CreateLampEffectCompBySkillId = nullptr;
    LuaScript::SetLuaEnvManager(nullptr);
    UninstallUIAssetLoaderAdapter();
    UIManager::TEST_Reset();
    ResourceManager::TEST_Reset();
    GameAccount::AccountID = 0;
    Platform::Device::InstallPreferences(mOldStore);
    Platform::Engine::Screen::Reset();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
  }
  // Rounds to the nearest whole frame: 0.5 s is 16 frames, and 2.1 s is 67.2, so 67 frames or
  // about 2.09 s.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

  // The script value of `expression`, as text.
  std::string Eval(const std::string& expression) {
    // Takes the first returned value, so an expression with several results shows just one.
    return lua->LuaEnv().ToText(lua->DoString("return " + expression).at(0));
  }
  // The script log since the last call.
  std::vector<std::string> Log() {
    std::vector<std::string> out;
    const int n = std::stoi(Eval("#ScreenLog"));
    for (int i = 1; i <= n; ++i) out.push_back(Eval("ScreenLog[" + std::to_string(i) + "]"));
    // Starts a new table after reading, so a call whose result is ignored serves to discard
    // earlier entries.
    lua->DoString("ScreenLog = {}");
    return out;
  }

  // Serves a material of one float property as the local asset `path`.
  void ServeMaterial(const std::string& path, const std::string& property, float value) {
    // A path A/B becomes the file A/B.asset, holding a material named B after the file's stem.
    const std::filesystem::path file = mFolder.Path() / (path + ".asset");
    std::filesystem::create_directories(file.parent_path());
    const std::vector<uint8_t> bundle =
        Platform::Assets::BundleBuilder().AddMaterial(file.stem().string(), "Custom/Shader", {{property, value}}).Build();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bundle.data()), static_cast<std::streamsize>(bundle.size()));
    ResourceManager::SetLocalFolder(mFolder.Path());  // indexes it
  }

  Platform::Engine::Transform& Top() { return *manager->TopLayer(); }
  // The component T of the form `name` on the top layer; empty for none.
  template <class T>
  Platform::Engine::Handle<T> FormOf(const std::string& name) {
    // An absent form gives an empty handle, so callers can test the result instead of finding the
    // form first.
    auto form = Top().Find(name);
    return form ? form->GetSceneObject().GetComponent<T>() : Platform::Engine::Handle<T>{};
  }

  // Declared first, so scripted components can still call into it while
  // the runtime destroys them.
  std::unique_ptr<LuaEnvManager> lua;
  Platform::Lua::LuaTypeRegistry typeRegistry;
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> host;
  Platform::Engine::Handle<Platform::Engine::SceneObject> uiRoot;
  // Not owned; the component belongs to the runtime.
  UIManager* manager = nullptr;
  std::unique_ptr<BattleMain> battleHost;

 private:
  void WriteScripts() {
    for (const auto& script : kScripts) {
      // A module path such as UI/Battle/BattleTitle maps to LuaScripts/UI/Battle/BattleTitle.lua.
      // Folders are created on the way.
      const std::filesystem::path file = mFolder.Path() / "LuaScripts" / (std::string(script[0]) + ".lua");
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file) << script[1];
    }
  }
  void RegisterTypes() {
    Platform::Engine::ComponentRegistry& components = runtime.Registry();
    GameUtils::RegisterGameUtilsComponents(components);
    RegisterLuaScriptComponents(components);
    CoroutineMgr::RegisterType(components);
    GameEventManager::RegisterType(components);
    LangText::RegisterType(components);
    RegisterUiComponents(components);
    RegisterAccountComponents(components);
    RegisterBattleScreenComponents(components);
    Platform::Lua::RegisterEngineLuaTypes(typeRegistry);
    RegisterBattleFlowLuaTypes(typeRegistry);
  }

  // Declared after the Lua state and the runtime, so it is destroyed before them. Nothing may need
  // its files during their destruction.
  CommonLang::testing::TempDir mFolder;
  // Initialised in place, so it is ready when the constructor installs it.
  std::shared_ptr<Platform::Device::Preferences> mStore{Platform::Device::NewMemoryPreferences()};
  std::shared_ptr<Platform::Device::Preferences> mOldStore;
  CommonLang::Ref<ConstantConfig> mOldConstant;
};

}  // namespace BattleScreensTesting
