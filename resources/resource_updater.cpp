/*
 * Finds or creates the single updater component and runs the registered per-frame steps through
 * it. Instance() returns the cached handle while it is alive; otherwise it searches the scene,
 * then makes an object. All steps of a pass share one loading budget, so early ones can use up the
 * time of later ones.
 */
#include "resources/resource_updater.h"

#include <algorithm>
#include <utility>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_time_control.h"

ResourceUpdater* ResourceUpdater::Instance() {
  if (ResourceUpdater* live = ms_instance.Get()) return live;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  Platform::Engine::Handle<ResourceUpdater> found = runtime->FindObjectOfType<ResourceUpdater>();
  if (!found) {
    // The type is registered once per registry, ahead of the AddComponent call that needs it.
    if (runtime->Registry().Find("ResourceUpdater") == nullptr) RegisterType(runtime->Registry());
    Platform::Engine::Handle<Platform::Engine::SceneObject> holder = runtime->CreateObject("ResourceUpdater");
    found = holder->AddComponent<ResourceUpdater>();
  }
  // Also reached for an updater found in the scene. A failed load is logged and the updater is
  // still returned.
  if (!ResourceMainfest::IsLoaded()) {
    try {
      ResourceMainfest::LoadMainfest();
    } catch (...) {
      // Records not handed over yet: the tables stay empty, loads find nothing.
      Platform::Engine::EngineLog::CurrentException("ResourceUpdater::Instance");
    }
  }
  ms_instance = found;
  found->GetSceneObject().SetPersistent(true);
  return found.Get();
}

void ResourceUpdater::RegisterUpdater(UpdaterDelegate up) {
  // Equality compares target and method, so registering the same step again does not make it run
  // twice per frame.
  if (std::find(m_updaterDelegate.begin(), m_updaterDelegate.end(), up) != m_updaterDelegate.end()) return;
  m_updaterDelegate.push_back(std::move(up));
}

void ResourceUpdater::UnRegisterUpdater(const UpdaterDelegate& up) {
  const auto found = std::find(m_updaterDelegate.begin(), m_updaterDelegate.end(), up);
  if (found != m_updaterDelegate.end()) m_updaterDelegate.erase(found);
}

void ResourceUpdater::RunFramePass() {
  // Restarted before the first callback, or the time since the last pass would count against this
  // frame's budget.
  ResourceTimeControl::Reset();
  for (size_t i = 0; i < m_updaterDelegate.size(); ++i) {
    // The copy keeps the running delegate alive if its callback registers another and the vector
    // reallocates, or unregisters itself.
    const UpdaterDelegate up = m_updaterDelegate[i];  // a callback may change the list
    try {
      up();
    } catch (...) {
      Platform::Engine::EngineLog::CurrentException("ResourceUpdater::LateUpdate");
    }
  }
}

void ResourceUpdater::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ResourceUpdater, Platform::Engine::Behaviour>("ResourceUpdater", "ResourceUpdater");
}
