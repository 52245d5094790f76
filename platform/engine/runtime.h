#pragma once

// Runtime: the headless stand-in for the game engine the client runs in. It
// owns the scene objects and their components, runs the life cycle and the
// routines, keeps the frame clock and the application's state, and offers
// the thread pool. The host makes one, loads a scene and calls Step once a
// frame with the frame's length (tests step by binary-exact amounts such as
// 1/32 s, so the float clock has no rounding to speak of).
//
// Frame order of Step(dt), fixed:
//  1. clocks: Time() += dt × TimeScale() (float), UnscaledTime() += dt,
//     FrameCount() += 1;
//  2. starts: Start of every behaviour waiting for it and live (enabled on
//     an active object), in the order they became live; behaviours that
//     become live during this phase start in it too;
//  3. Update of every started live behaviour, in creation order;
//  4. routines: one step of every routine whose wait is over, in start
//     order (routines started during this phase wait for the next frame);
//  5. LateUpdate of every started live behaviour, in creation order;
//  6. end of frame: the deferred destroys, in the order asked (also those
//     asked meanwhile); then, when Quit was called: OnApplicationQuit to
//     every behaviour not destroyed, the quitting handlers in the order
//     added, and every object destroyed (as DestroyImmediate of all roots
//     at once, in root order); after that IsPlaying() is false and Step
//     does nothing.
// Behaviours made during phases 3 to 5 get their Start in the next frame;
// objects of a scene loaded during a frame, likewise. A scene loaded
// between frames gets all its Awake and OnEnable calls before any Start.
// A copy made by Instantiate is new in the same way: the whole copy is
// built first, then, inside the call, each behaviour of it gets Awake and,
// when live, OnEnable (depth first in sibling order, components in order);
// its Start comes in the start phase as for any behaviour made at that
// moment (in that phase when made during it, else in the next frame's).
//
// Destroying an object runs, over its subtree (depth first in sibling
// order, components in order): routines stopped, OnDisable of each
// behaviour that had OnEnable, then OnDestroy of each behaviour that had
// Awake; then the objects are detached and read as destroyed. The memory is let go at the
// end of the frame, so code still running on a destroyed object stays
// safe.
//
// Exactly one runtime exists at a time (Current()). Threading: main thread
// (the thread that made the runtime) only, except IsMainThread, IsPlaying,
// Current and Pool.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/component_storage.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/thread_pool.h"

namespace Platform::Engine {

class RoutineScheduler;

// A scene: a name and the factories that build its objects, run in order.
struct Scene {
  std::string name;
  std::vector<std::function<void(Runtime&)>> objects;
};

class Runtime {
 public:
  // Becomes Current(); registers the engine's component types. Throws
  // CommonLang::InvalidOperationException while another runtime exists.
  Runtime();
  // Destroys every object (OnDisable, OnDestroy) unless Quit did, stops
  // the pool, and leaves Current() null.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The live runtime, or null.
  static Runtime* Current() noexcept;
  // Returns true iff a runtime exists and IsPlaying().
  static bool IsRunning() noexcept;

  ComponentRegistry& Registry() noexcept { return mRegistry; }
  const ComponentRegistry& Registry() const noexcept { return mRegistry; }
  ThreadPool& Pool() noexcept { return *mPool; }

  // --- objects ---
  // Makes an active object with a Transform, as a root or as the last child
  // of `parent`. Throws CommonLang::ArgumentException for a destroyed
  // parent.
  Handle<SceneObject> CreateObject(std::string name, Transform* parent = nullptr);
  // The same with a RectTransform as the object's transform (a UI object).
  Handle<SceneObject> CreateUIObject(std::string name, Transform* parent = nullptr);
  // Copies the subtree of `model` and makes the copy the last child of
  // `parent` (a root for null). Each object of the copy takes the name
  // (as it stands, no suffix), active-self flag, local placement, child
  // order and components (in order) of its original; the copy is not
  // persistent; a RectTransform is copied with its rectangle and keeps its
  // anchored position under `parent`. Components are made by their registered type's factory and
  // get the original's settings through Component::CloneInto before any
  // Awake; behaviours keep the original's enabled switch. Components whose
  // type cannot be made are left out (the Transform is copied as above);
  // so are components and objects being destroyed. The life cycle follows
  // (see above). `parent` may lie inside the model's subtree; the copy is
  // not copied into itself. Throws CommonLang::ArgumentException when
  // `model` or `parent` is destroyed, or `model` belongs to another
  // runtime.
  Handle<SceneObject> Instantiate(const SceneObject& model, Transform* parent = nullptr);
  // Destroys `object` (a scene object, or a component but not a Transform)
  // at the end of the frame. Nothing for null or an object destroyed or
  // already due.
  void Destroy(EngineObject* object);
  // Destroys `object` now.
  void DestroyImmediate(EngineObject* object);
  // Returns the first object by creation order that is active in the
  // hierarchy and named `name`; empty when none is.
  Handle<SceneObject> FindObject(std::string_view name) const;
  // Components of the type on objects active in the hierarchy, by the
  // objects' creation order and then component order.
  template <class T>
  Handle<T> FindObjectOfType() const;
  template <class T>
  std::vector<Handle<T>> FindObjectsOfType() const;
  std::vector<Handle<Component>> FindObjectsOfType(const ComponentType& type) const;
  // Every root object in root order (live ones only).
  std::vector<Handle<SceneObject>> RootObjects() const;

  // --- scenes ---
  // Destroys every root object not marked persistent (as one destroy), then
  // runs the scene's factories. An exception from a factory is logged and
  // the next factory runs.
  void LoadScene(const Scene& scene);
  const std::string& SceneName() const noexcept { return mSceneName; }

  // --- frames and clocks ---
  // Runs one frame of `dt` seconds (see the frame order above). Returns
  // IsPlaying(). Throws CommonLang::InvalidOperationException when called
  // from inside a frame.
  bool Step(float dt);
  float Time() const noexcept { return mTime; }
  float DeltaTime() const noexcept { return mDeltaTime; }
  float UnscaledTime() const noexcept { return mUnscaledTime; }
  float UnscaledDeltaTime() const noexcept { return mUnscaledDeltaTime; }
  int64_t FrameCount() const noexcept { return mFrameCount; }
  float TimeScale() const noexcept { return mTimeScale; }
  void SetTimeScale(float scale) noexcept { mTimeScale = scale; }

  // --- application ---
  // True from construction until a quit has been handled.
  bool IsPlaying() const noexcept { return mPlaying.load(); }
  bool IsQuitRequested() const noexcept { return mQuitRequested; }
  // Asks for the quit handled at the end of the frame (see above).
  void Quit() noexcept { mQuitRequested = true; }
  // Returns a token for RemoveQuitting (never 0).
  int64_t AddQuitting(std::function<void()> handler);
  void RemoveQuitting(int64_t token);
  // Tells every behaviour not destroyed, in creation order, that the
  // application went to the background (true) or came back (false); the
  // host stops calling Step while paused.
  void Pause(bool paused);
  void Focus(bool focused);
  bool IsPaused() const noexcept { return mPaused; }
  bool IsFocused() const noexcept { return mFocused; }
  int32_t TargetFrameRate() const noexcept { return mTargetFrameRate; }
  // Recorded only; -1 is the platform's default.
  void SetTargetFrameRate(int32_t rate) noexcept { mTargetFrameRate = rate; }

  // --- services ---
  // The runtime's one T (a tween driver, a physics scene ...), made on
  // first use from `Runtime&` and destroyed with the runtime, after its
  // objects.
  template <class T>
  T& Service();
  // Runs `ticker` once a frame after the LateUpdate phase (phase 5), in
  // the order added; an exception is logged and the frame goes on.
  // Returns a token for RemoveFrameTicker (never 0); removing during the
  // phase takes effect at once.
  int64_t AddFrameTicker(std::function<void()> ticker);
  void RemoveFrameTicker(int64_t token);

  std::thread::id MainThreadId() const noexcept { return mMainThread; }
  bool IsMainThread() const noexcept { return std::this_thread::get_id() == mMainThread; }

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Behaviour;
  friend class RoutineScheduler;

  // Objects. MakeObject makes an object with its Transform, in no sibling
  // list yet; Link puts it last under `parent` (or the roots).
  std::shared_ptr<SceneObject> MakeObject(std::string name, bool rect = false);
  void Link(Transform& transform, Transform* parent);
  static void RequireLiveParent(const Transform* parent);
  // Builds the copy of `original` under `parent` (null: linked nowhere),
  // collecting its behaviours in order in `behaviours`.
  std::shared_ptr<SceneObject> CopyTree(const SceneObject& original, Transform* parent,
                                        std::vector<std::shared_ptr<Behaviour>>& behaviours);

  // Life cycle.
  void Created(const std::shared_ptr<Component>& component);
  void RefreshLive(Behaviour& behaviour);
  // Runs a change of active state on the subtree of `object`.
  void ChangeActive(SceneObject& object, const std::function<void()>& change);
  // Counts changes of any object's active flag or parent; the objects'
  // cached hierarchy activity is good while it stands.
  uint64_t mHierarchyEpoch = 1;
  void DestroyTrees(const std::vector<std::shared_ptr<SceneObject>>& roots);
  void DestroyComponent(Component& component);
  void Detach(SceneObject& object);
  template <class F>
  void Call(Behaviour& behaviour, const char* what, F&& callback);
  // Calls `callback` on every behaviour not destroyed, in creation order.
  template <class F>
  void TellBehaviours(const char* what, F&& callback);
  void RunStarts();
  void RunUpdates(bool late);
  void RunFrameTickers();
  void EndOfFrame();
  void HandleQuit();
  void Collect();
  std::vector<Transform*>& SiblingsOf(const Transform& transform);

  // The components' memory (component_storage.h); outlives the runtime
  // while a component does.
  ComponentStorageHandle mComponentStorage{ComponentStorage::Create()};
  ComponentRegistry mRegistry;
  std::unique_ptr<RoutineScheduler> mRoutines;

  std::vector<std::shared_ptr<SceneObject>> mObjects;  // live, creation order
  std::vector<Transform*> mRoots;
  std::vector<std::shared_ptr<Behaviour>>
      mBehaviours;  // creation order; destroyed ones until Collect
  // The behaviours of mBehaviours that may still want Update or
  // LateUpdate, in the same order; pruned in Collect once marked stale.
  std::vector<Behaviour*> mUpdaters;
  bool mUpdatersStale = false;  // one was destroyed or ran a default update
  std::vector<std::shared_ptr<Behaviour>> mStartQueue;
  std::vector<std::shared_ptr<EngineObject>> mDestroyQueue;
  std::vector<std::shared_ptr<EngineObject>>
      mGraveyard;  // destroyed, freed at the end of the frame
  std::string mSceneName;

  float mTime = 0;
  float mDeltaTime = 0;
  float mUnscaledTime = 0;
  float mUnscaledDeltaTime = 0;
  float mTimeScale = 1;
  int64_t mFrameCount = 0;
  bool mInFrame = false;

  std::atomic<bool> mPlaying{true};
  bool mQuitRequested = false;
  bool mPaused = false;
  bool mFocused = true;
  int32_t mTargetFrameRate = -1;
  int64_t mNextQuittingToken = 1;
  std::vector<std::pair<int64_t, std::function<void()>>> mQuitting;

  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> mServices;  // made order
  int64_t mNextTickerToken = 1;
  bool mInTickers = false;
  std::vector<std::pair<int64_t, std::function<void()>>> mFrameTickers;

  const std::thread::id mMainThread;
  std::unique_ptr<ThreadPool> mPool;
};

template <class T>
T& Runtime::Service() {
  for (auto& [type, service] : mServices)
    if (type == std::type_index(typeid(T))) return *static_cast<T*>(service.get());
  auto made = std::make_shared<T>(*this);
  T& result = *made;
  mServices.emplace_back(typeid(T), std::move(made));
  return result;
}

template <class T>
Handle<T> Runtime::FindObjectOfType() const {
  for (const std::shared_ptr<SceneObject>& object : mObjects)
    if (!object->IsDestroyed() && object->ActiveInHierarchy())
      if (Handle<T> found = object->GetComponent<T>()) return found;
  return {};
}

template <class T>
std::vector<Handle<T>> Runtime::FindObjectsOfType() const {
  std::vector<Handle<T>> found;
  for (const std::shared_ptr<SceneObject>& object : mObjects)
    if (!object->IsDestroyed() && object->ActiveInHierarchy())
      for (Handle<T>& c : object->GetComponents<T>()) found.push_back(std::move(c));
  return found;
}

}  // namespace Platform::Engine
