#pragma once

// TweenManager: the runtime's service (Runtime::Service) that owns the
// tweens of that runtime and moves them on, from its one frame ticker,
// after LateUpdate (see tween.h for the frame rules). Ended tweens are
// dropped at the end of the tick; the manager's end (with its runtime)
// kills the rest without callbacks. It also keeps the seeded random
// source that shakes draw from when their caller passes none.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/tween.h"

namespace Platform::Engine {

class Runtime;

class TweenManager {
 public:
  explicit TweenManager(Runtime& runtime);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Takes `tween` on; it first moves in the frame after this one.
  void Add(const TweenHandle& tween);
  // Kills (or, with `complete`, completes) every active tween tied to the
  // object `instanceId`, in creation order. Returns how many.
  int32_t KillTarget(int32_t instanceId, bool complete);
  // Tweens not ended yet.
  int32_t ActiveCount() const;
  // The shake source: seeded with 0 until SeedShakes.
  CommonLang::Random& ShakeRandom() noexcept { return *mShakeRandom; }
  void SeedShakes(int32_t seed);

 private:
  void Tick();

  Runtime& mRuntime;
  std::vector<TweenHandle> mTweens;  // creation order
  std::unique_ptr<CommonLang::Random> mShakeRandom;
};

}  // namespace Platform::Engine
