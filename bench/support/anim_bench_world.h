#pragma once

// What the animation pool benchmarks share: a temporary local resource
// folder, and a runtime over it with the shared-asset component on
// "ResMain", the animation components registered, a "Root" to play under
// and an asset loader of its own for the direct yardsticks.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "anim/anim_components.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"

namespace bench {

class AnimBenchWorld {
 public:
  explicit AnimBenchWorld(const std::string& name)
      : mFolder(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(mFolder);
  }
  ~AnimBenchWorld() {
    ResourceManager::TEST_Reset();
    GameUsedResComp::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(mFolder, ec);
  }
  AnimBenchWorld(const AnimBenchWorld&) = delete;
  AnimBenchWorld& operator=(const AnimBenchWorld&) = delete;

  const std::filesystem::path& Folder() const { return mFolder; }
  // Writes `bytes` to `relative` below the folder.
  void Write(const std::filesystem::path& relative, std::string_view bytes) const {
    std::filesystem::create_directories((mFolder / relative).parent_path());
    std::ofstream out(mFolder / relative, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  template <class Bytes>
  void WriteBytes(const std::filesystem::path& relative, const Bytes& bytes) const {
    Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // Once the files are written: serves them and makes the objects; returns
  // "ResMain" for the pool under test.
  Platform::Engine::SceneObject& Start() {
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(mFolder);
    GameUsedResComp::ResetForTests();
    auto& registry = runtime.Registry();
    GameUsedResComp::RegisterType(registry);
    RegisterAnimComponents(registry);
    const auto resMain = runtime.CreateObject("ResMain");
    resMain->AddComponent<GameUsedResComp>()->SetResourceType(Resource::ResourceType::Editor);
    root = Platform::Engine::HandleOf(&runtime.CreateObject("Root")->GetTransform());
    return *resMain;
  }

  Platform::Engine::LogCapture log;
  Platform::Engine::Runtime runtime;
  AssetLoader direct;
  Platform::Engine::Handle<Platform::Engine::Transform> root;

 private:
  std::filesystem::path mFolder;
};

}  // namespace bench
