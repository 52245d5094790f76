#pragma once

// SceneManager: the runtime's service (Runtime::Service) that loads the
// scenes of a catalogue by name; and AsyncOperation, the progress of work
// that ends in a later frame (a scene loading in the background).
//
// Catalogue: the host adds scenes (AddScene); a scene's build index is its
// place in the catalogue, in the order added. LoadScene loads at once
// through Runtime::LoadScene. LoadSceneAsync returns an operation and loads
// in the first frame-ticker phase after the call (runtime.h, after
// LateUpdate) in which the operation allows scene activation; its progress
// reads 0 until the first such phase, 0.9 while it waits for activation,
// then 1, and its completed listeners run. After each load
// through the scene manager its listeners hear, in this order:
// sceneLoaded (the new scene, LoadSceneMode::Single), then
// activeSceneChanged (the scene before, the new one). A load the host makes
// with Runtime::LoadScene itself is not told.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/render/ui_event.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {

// The form a scene is told by: its name and build index (-1 for a scene
// outside the catalogue, or none loaded yet).
struct LoadedScene {
  std::string name;
  int32_t buildIndex = -1;

  friend bool operator==(const LoadedScene&, const LoadedScene&) = default;
};

enum class LoadSceneMode : int32_t { Single = 0, Additive = 1 };

class AsyncOperationEvent : public UiEvent<> {};

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  bool IsDone() const noexcept { return mDone; }
  // 0 to 1; 1 once done.
  float GetProgress() const noexcept { return mProgress; }
  // True by default; a scene load waits while it is false.
  bool GetAllowSceneActivation() const noexcept { return mAllowSceneActivation; }
  void SetAllowSceneActivation(bool allow) noexcept { mAllowSceneActivation = allow; }
  // Recorded only; 0 by default.
  int32_t GetPriority() const noexcept { return mPriority; }
  void SetPriority(int32_t priority) noexcept { mPriority = priority; }
  // Runs once, when the operation is done.
  AsyncOperationEvent& Completed() noexcept { return mCompleted; }

  // Engine side. Sets the progress (clamped to 0..1; NaN gives 0), nothing
  // once done.
  void SetProgress(float progress) noexcept;
  // Ends the operation: progress 1, done, then the completed listeners.
  // Nothing the second time.
  void Finish();

 private:
  float mProgress = 0;
  bool mDone = false;
  bool mAllowSceneActivation = true;
  int32_t mPriority = 0;
  AsyncOperationEvent mCompleted;
};

class SceneManager {
 public:
  explicit SceneManager(Runtime& runtime);
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // The service of Runtime::Current(); null without a runtime.
  static SceneManager* Current();

  // Adds `scene` to the catalogue; one of the same name is replaced in its
  // place.
  void AddScene(Scene scene);
  int32_t SceneCount() const noexcept { return static_cast<int32_t>(mScenes.size()); }

  // Throws CommonLang::ArgumentException for a name not in the catalogue.
  void LoadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // The scene loaded last (Runtime::SceneName), with its build index.
  LoadedScene GetActiveScene() const;

  UiEvent<const LoadedScene&, LoadSceneMode>& SceneLoaded() noexcept { return mSceneLoaded; }
  UiEvent<const LoadedScene&, const LoadedScene&>& ActiveSceneChanged() noexcept { return mActiveSceneChanged; }

 private:
  size_t IndexOf(std::string_view name) const;  // throws for a name not there
  void Load(size_t index);
  void Tick();

  Runtime& mRuntime;
  std::vector<Scene> mScenes;
  std::vector<std::pair<size_t, std::shared_ptr<AsyncOperation>>> mPending;  // the order asked
  UiEvent<const LoadedScene&, LoadSceneMode> mSceneLoaded;
  UiEvent<const LoadedScene&, const LoadedScene&> mActiveSceneChanged;
};

}  // namespace Platform::Engine
