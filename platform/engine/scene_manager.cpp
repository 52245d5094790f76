/*
 * Keeps a catalogue of named scenes and loads them into a Runtime, at once or from a frame tick.
 * Both ways resolve the name to a catalogue index first, so an unknown name throws at the call,
 * and both end in Load, which raises the events.
 */
#include "platform/engine/scene_manager.h"

#include <cmath>

#include "base/lang/exceptions.h"

namespace Platform::Engine {

// NaN needs its own test because it fails both comparisons and would be stored as it is. Otherwise
// -0.5 becomes 0 and 1.7 becomes 1.
void AsyncOperation::SetProgress(float progress) noexcept {
  if (mDone) return;
  mProgress = std::isnan(progress) ? 0.0f : progress < 0 ? 0.0f : progress > 1 ? 1.0f : progress;
}

void AsyncOperation::Finish() {
  if (mDone) return;
  // Set before the handlers run, so one that calls Finish again returns at once.
  mDone = true;
  mProgress = 1;
  mCompleted.Invoke();
}

SceneManager::SceneManager(Runtime& runtime) : mRuntime(runtime) {
  // The runtime clears its tickers before its services.
  mRuntime.AddFrameTicker([this] { Tick(); });
}

SceneManager* SceneManager::Current() {
  Runtime* runtime = Runtime::Current();
  return runtime != nullptr ? &runtime->Service<SceneManager>() : nullptr;
}

void SceneManager::AddScene(Scene scene) {
  for (Scene& s : mScenes) {
    if (s.name == scene.name) {
      // Replaced in place, which keeps the indexes queued in mPending pointing at the same name.
      s = std::move(scene);
      return;
    }
  }
  mScenes.push_back(std::move(scene));
}

size_t SceneManager::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < mScenes.size(); ++i)
    if (mScenes[i].name == name) return i;
  throw CommonLang::ArgumentException("Scene '" + std::string(name) +
                                          "' couldn't be loaded because it is not in the scene catalogue.",
                                      "sceneName");
}

void SceneManager::LoadScene(std::string_view name) { Load(IndexOf(name)); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  const size_t index = IndexOf(name);
  auto operation = std::make_shared<AsyncOperation>();
  mPending.emplace_back(index, operation);
  return operation;
}

LoadedScene SceneManager::GetActiveScene() const {
  const std::string& name = mRuntime.SceneName();
  for (size_t i = 0; i < mScenes.size(); ++i)
    if (mScenes[i].name == name) return {name, static_cast<int32_t>(i)};
  return {name, -1};
}

void SceneManager::Load(size_t index) {
  // Must be read before the load, which changes the runtime's scene name.
  const LoadedScene before = GetActiveScene();
  const Scene scene = mScenes[index];  // a factory may change the catalogue
  mRuntime.LoadScene(scene);
  const LoadedScene now{scene.name, static_cast<int32_t>(index)};
  mSceneLoaded.Invoke(now, LoadSceneMode::Single);
  mActiveSceneChanged.Invoke(before, now);
}

void SceneManager::Tick() {
  // Loads asked for while these run wait for the next tick.
  std::vector<std::pair<size_t, std::shared_ptr<AsyncOperation>>> due;
  // Due loads are moved out first, since handlers run by Load may append to mPending and
  // invalidate the iterator.
  for (auto it = mPending.begin(); it != mPending.end();) {
    if (it->second->GetAllowSceneActivation()) {
      due.push_back(std::move(*it));
      it = mPending.erase(it);
    } else {
      it->second->SetProgress(0.9f);
      ++it;
    }
  }
  for (auto& [index, operation] : due) {
    Load(index);
    operation->Finish();
  }
}

}  // namespace Platform::Engine
