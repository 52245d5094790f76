#pragma once

// A folder backend that records what the manager asks of it and takes
// back despawned objects when told to.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/scene_object.h"
#include "resources/resource_backend.h"

namespace ResourceTestSupport {

struct BackendLog {
  std::vector<std::string> loads;                 // names, in order
  std::vector<std::string> takeBacks;             // object names, in order
  std::vector<GameUtils::DespawnType> takeTypes;  // their types
  bool take = false;                              // TakeBack keeps the object
};

class RecordingBackend final : public Resource::IResourceBackend {
 public:
  RecordingBackend(std::filesystem::path folder, std::shared_ptr<BackendLog> log)
      : mFolder(std::move(folder)), mLog(std::move(log)) {}
  bool Has(std::string_view name) override { return mFolder.Has(name); }
  std::shared_ptr<const Resource::Asset> Load(std::string_view name,
                                              Resource::AssetType type) override {
    mLog->loads.emplace_back(name);
    return mFolder.Load(name, type);
  }
  bool TakeBack(Platform::Engine::SceneObject& object, GameUtils::DespawnType type) override {
    mLog->takeBacks.push_back(object.GetName());
    mLog->takeTypes.push_back(type);
    return mLog->take;
  }

 private:
  Resource::FolderResourceBackend mFolder;
  std::shared_ptr<BackendLog> mLog;
};

}  // namespace ResourceTestSupport
