#include "platform/engine/tween_manager.h"

#include <algorithm>

#include "platform/engine/runtime.h"

namespace Platform::Engine {

TweenManager::TweenManager(Runtime& runtime) : mRuntime(runtime) {
  // The runtime clears its tickers before its services, so the ticker is
  // never removed here.
  mRuntime.AddFrameTicker([this] { Tick(); });
}

TweenManager::~TweenManager() {
  for (const TweenHandle& tween : mTweens) {
    if (tween->mState == Tween::State::Running) tween->mState = Tween::State::Killed;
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

int32_t TweenManager::ActiveCount() const {
  return static_cast<int32_t>(std::count_if(mTweens.begin(), mTweens.end(),
                                            [](const TweenHandle& t) { return t->IsActive(); }));
}

void TweenManager::Tick() {
  const int64_t frame = mRuntime.FrameCount();
  const float scaled = mRuntime.DeltaTime();
  const float unscaled = mRuntime.UnscaledDeltaTime();
  // By index: callbacks may add tweens (born in this frame, so skipped).
  for (size_t i = 0; i < mTweens.size(); ++i) {
    const TweenHandle tween = mTweens[i];
    if (tween->mBornFrame == frame) continue;
    tween->Advance(tween->mUnscaled ? unscaled : scaled);
  }
  std::erase_if(mTweens, [](const TweenHandle& tween) {
    if (tween->IsActive()) return false;
    if (tween->mState == Tween::State::Running)
      tween->mState = Tween::State::Killed;  // its target went
    tween->Release();
    return true;
  });
}

}  // namespace Platform::Engine
