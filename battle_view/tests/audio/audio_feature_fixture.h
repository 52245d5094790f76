#pragma once

// A runtime with the battle view's types, a normal battle view on a bare
// object (its sound component bound by its first frame) and a folder of
// local assets the tests write into.

#include <filesystem>
#include <fstream>
#include <string>

#include "base/tests/support/temp_dir.h"
#include "battle_view/audio_feature_components.h"
#include "battle_view/battle_audio_comp.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/view_host_components.h"
#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/resource_manager.h"

namespace AudioFeatureTesting {

constexpr float kFrame = 1.0f / 32;

class ViewWorld {
 public:
  ViewWorld() {
    ResourceManager::SetLocalFolder(folder.Path());
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    RegisterLuaScriptComponents(runtime.Registry());
    RegisterViewHostComponents(runtime.Registry());
    RegisterAudioFeatureComponents(runtime.Registry());
    BattleAudioComp::ResetForTests();
    viewObject = runtime.CreateObject("MapBattleObject");
    view = viewObject->AddComponent<NormalBattleObject>().Get();
    Step();
    audio = view->audioComp.Get();
  }
  ~ViewWorld() {
    BattleAudioComp::ResetForTests();
    ResourceManager::TEST_Reset();
  }
  ViewWorld(const ViewWorld&) = delete;
  ViewWorld& operator=(const ViewWorld&) = delete;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
  }
  // Writes the local asset `path` (short path, with its extension).
  void Write(const std::string& path, const std::string& text) const {
    const std::filesystem::path file = folder.Path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    ResourceManager::SetLocalFolder(folder.Path());
  }
  void WriteClip(const std::string& path, float seconds) const {
    Write(path + ".json", R"({"audioClip": {"length": )" + std::to_string(seconds) + "}}");
  }

  CommonLang::testing::TempDir folder;
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> viewObject;
  NormalBattleObject* view = nullptr;
  BattleAudioComp* audio = nullptr;
};

}  // namespace AudioFeatureTesting
