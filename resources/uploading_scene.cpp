/*
 * Attaches the start-up components to named scene objects by type name, makes the dispatcher
 * between them, and then queues the caller's loading task.
 */
#include "resources/uploading_scene.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "game_utils/loom.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/loading_manager.h"

namespace {

void UsAddComponents(const Platform::Engine::Runtime& runtime, std::string_view objectName,
                     std::initializer_list<std::string_view> typeNames) {
  const Platform::Engine::Handle<Platform::Engine::SceneObject> object = runtime.FindObject(objectName);
  if (!object) {
    Platform::Engine::EngineLog::Error("[LoadingManager]No object " + std::string(objectName) + " to set up");
    return;
  }
  // The types are added in list order, and one that fails does not stop those after it.
  for (const std::string_view typeName : typeNames)
    if (!object->AddComponent(typeName))
      Platform::Engine::EngineLog::Error("[LoadingManager]Cannot add " + std::string(typeName) + " to " +
                                         std::string(objectName));
}

}  // namespace

void SetUpUploadingScene(const std::shared_ptr<LegacyLoading::ILoadingTask>& task) {
  // Without a current runtime the components and Loom are both skipped, but the task below is
  // still queued.
  if (const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current()) {
    UsAddComponents(*runtime, "Main", {"ResourceUpdater", "Main"});
    // Loom is made after the components of "Main" and before those of "Data" and "Config".
    Loom::Initialize();
    UsAddComponents(*runtime, "Data", {"DataMain"});
    UsAddComponents(*runtime, "Config", {"ConfigMain"});
  }
  LoadingManager::Instance().AddLoadingTask(task);
}
