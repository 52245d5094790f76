#include "platform/engine/tween_manager.h"

#include <algorithm>

#include "base/math/random.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {

TweenManager::TweenManager(Runtime& runtime)
    : mRuntime(runtime), mShakeRandom(std::make_unique<CommonLang::Random>()) {
  // The runtime clears its tickers before its services, so the ticker is
  // never removed here.
  mRuntime.AddFrameTicker([this] { Tick(); });
}

TweenManager::~TweenManager() {
  for (const TweenHandle& tween : mTweens) {
    tween->mKilled = true;
    tween->Release();
  }
}

void TweenManager::Add(const TweenHandle& tween) {
  tween->mBornFrame = mRuntime.FrameCount();
  mTweens.push_back(tween);
}

int32_t TweenManager::KillTarget(int32_t instanceId, bool complete) {
  int32_t killed = 0;
  // By index and on copies: completing may run callbacks that add tweens.
  for (size_t i = 0; i < mTweens.size(); ++i) {
    const TweenHandle tween = mTweens[i];
    if (tween->mTarget.InstanceId() != instanceId || !tween->IsActive()) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

void TweenManager::SeedShakes(int32_t seed) {
  mShakeRandom = std::make_unique<CommonLang::Random>(seed);
}

int32_t TweenManager::ActiveCount() const {
  return static_cast<int32_t>(std::count_if(mTweens.begin(), mTweens.end(),
                                            [](const TweenHandle& t) { return t->IsActive(); }));
}

void TweenManager::Tick() {
  const int64_t frame = mRuntime.FrameCount();
  const float scaled = mRuntime.DeltaTime();
  const float unscaled = mRuntime.UnscaledDeltaTime();
  // By index: callbacks may add tweens (born in this frame, so skipped).
  // The list keeps each tween alive until the end of the tick.
  for (size_t i = 0; i < mTweens.size(); ++i) {
    Tween* tween = mTweens[i].get();
    if (tween->mBornFrame == frame) continue;
    tween->Advance(tween->mUnscaled ? unscaled : scaled);
  }
  std::erase_if(mTweens, [](const TweenHandle& tween) {
    if (tween->IsActive()) return false;
    tween->mKilled = true;  // also when its target went
    tween->Release();
    return true;
  });
}

}  // namespace Platform::Engine
