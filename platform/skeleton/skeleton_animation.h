#pragma once

// SkeletonAnimation: the runtime's engine component that animates and
// draws one skeleton, with MeshFilter and Mesh, the drawn geometry.
//
// The component never advances itself: its own Update and LateUpdate do
// nothing. Whoever shows it calls UpdateAnimation (animation state and
// pose) and, separately, RefreshMesh (the mesh; counted). UpdateAnimation
// may run on another thread than the main one: both take the component's
// lock, and main-thread code that reads or plays the state while another
// thread may advance it holds Lock() too. The state's handlers run under
// that lock.
//
// Flags: visible (a camera sees the renderer; true by default, set by
// tests), destroyed (set when the engine destroys the component; read on
// any thread), valid (initialised) and uses-day/night (recorded only).
//
// Creation: NewSkeletonAnimationGameObject makes an object "New Game
// Object" with MeshFilter, MeshRenderer (the data's material) and this
// component, initialised; the async form answers in a later frame
// (skeleton_async.h) with the component, or with nothing when the data
// cannot be parsed.
//
// Threading: see above; everything else on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"

namespace Platform::Engine {
class ComponentRegistry;
class Runtime;
class Transform;
}  // namespace Platform::Engine

namespace Platform::Skeleton {

struct Mesh {
  std::string name;
  std::vector<float> vertices;  // x, y of each bone's world position
  int64_t version = 0;          // refreshes written into it
};

class MeshFilter final : public Engine::Component {
 public:
  const std::shared_ptr<Mesh>& GetMesh() const noexcept { return mMesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mMesh = std::move(mesh); }

 private:
  std::shared_ptr<Mesh> mMesh;
};

// The animation's recursive lock. It is taken a few times per skeleton in
// every frame, almost never by two threads at once, and held briefly; so a
// taker that finds it held by another thread spins, then yields, instead
// of sleeping, and a release is a single store.
class SkeletonLock {
 public:
  void lock() noexcept {
    const void* self = ThreadTag();
    if (mOwner.load(std::memory_order_relaxed) == self) {  // only this thread stores `self`
      ++mDepth;
      return;
    }
    for (int tries = 0; !TryTake(self); ++tries)
      if (tries >= 64) std::this_thread::yield();
    mDepth = 1;
  }
  bool try_lock() noexcept {
    const void* self = ThreadTag();
    if (mOwner.load(std::memory_order_relaxed) == self) {
      ++mDepth;
      return true;
    }
    if (!TryTake(self)) return false;
    mDepth = 1;
    return true;
  }
  void unlock() noexcept {
    if (--mDepth > 0) return;
    mOwner.store(nullptr, std::memory_order_release);
  }

 private:
  static const void* ThreadTag() noexcept {
    static thread_local const char tag = 0;
    return &tag;
  }
  bool TryTake(const void* self) noexcept {
    const void* expected = nullptr;
    return mOwner.load(std::memory_order_relaxed) == nullptr &&
           mOwner.compare_exchange_weak(expected, self, std::memory_order_acquire,
                                        std::memory_order_relaxed);
  }

  std::atomic<const void*> mOwner{nullptr};
  int32_t mDepth = 0;  // the owner's alone
};

class SkeletonAnimation final : public Engine::Behaviour {
 public:
  using Created = std::function<void(Engine::Handle<SkeletonAnimation>)>;

  static Engine::Handle<SkeletonAnimation> NewSkeletonAnimationGameObject(
      Engine::Runtime& runtime, std::shared_ptr<SkeletonDataAsset> data);
  static void NewSkeletonAnimationGameObjectAsync(std::shared_ptr<SkeletonDataAsset> data, Created done);

  std::unique_lock<SkeletonLock> Lock() const { return std::unique_lock(mLock); }

  const std::shared_ptr<SkeletonDataAsset>& GetSkeletonDataAsset() const noexcept { return mDataAsset; }
  void SetSkeletonDataAsset(std::shared_ptr<SkeletonDataAsset> data) { mDataAsset = std::move(data); }
  // Builds the skeleton and state from the data asset; with `overwrite`
  // also when already valid. Throws SkeletonFileException for bad data;
  // nothing (not valid) without data.
  void Initialize(bool overwrite);
  bool IsValid() const noexcept { return mValid.load(); }
  // Null until initialised.
  Skeleton* GetSkeleton() noexcept { return mSkeleton.get(); }
  AnimationState* GetAnimationState() noexcept { return mState.get(); }

  bool Loop = false;
  float TimeScale() const noexcept { return mTimeScale.load(); }
  void SetTimeScale(float scale) noexcept { mTimeScale.store(scale); }

  // Advances the state by dt × TimeScale and poses the skeleton.
  void UpdateAnimation(float dt);
  // Writes the pose into the component's own mesh and gives it to the
  // object's MeshFilter.
  void RefreshMesh();
  int64_t MeshRefreshCount() const noexcept { return mRefreshes.load(); }
  int64_t UpdateCount() const noexcept { return mUpdates.load(); }

  bool IsVisible() const noexcept { return mVisible.load(); }
  void SetVisible(bool visible) noexcept { mVisible.store(visible); }
  bool IsSkeletonDestroyed() const noexcept { return mDestroyed.load(); }
  bool UseDayNight() const noexcept { return mDayNight.load(); }
  void SetUseDayNight(bool value) noexcept { mDayNight.store(value); }

 protected:
  void OnDestroy() override;

 private:
  mutable SkeletonLock mLock;
  std::shared_ptr<SkeletonDataAsset> mDataAsset;
  std::unique_ptr<Skeleton> mSkeleton;
  std::unique_ptr<AnimationState> mState;
  std::shared_ptr<Mesh> mMesh = std::make_shared<Mesh>();
  // The object's filter, looked up again once it is gone.
  Engine::Handle<MeshFilter> mFilter;
  std::atomic<float> mTimeScale{1};
  std::atomic<bool> mValid{false};
  std::atomic<bool> mVisible{true};
  std::atomic<bool> mDestroyed{false};
  std::atomic<bool> mDayNight{false};
  std::atomic<int64_t> mRefreshes{0};
  std::atomic<int64_t> mUpdates{0};
};

// Registers MeshFilter and SkeletonAnimation ("Skeleton.…"); nothing for
// types already registered.
void RegisterSkeletonComponents(Engine::ComponentRegistry& registry);

}  // namespace Platform::Skeleton
