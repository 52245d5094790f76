#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <tweeny/tweeny.h>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/tween_manager.h"

namespace Platform::Engine {

namespace {

// The eased share of a change from 0 to 1, by tweeny's curves.
template <class Curve>
float TweenyShare(const Curve& curve, float position) {
  return curve.run(position, 0.0f, 1.0f);
}

void RequireKnownEase(Ease ease) {
  if (ease < Ease::Linear || ease > Ease::OutBack)
    throw CommonLang::ArgumentException("Unknown ease " +
                                        std::to_string(static_cast<int32_t>(ease)) + ".");
}

// Each value kind as up to four float components.
template <class T>
struct TweenComponents;
template <>
struct TweenComponents<float> {
  static constexpr int32_t kCount = 1;
  static Tween::Values From(float v) { return {v, 0, 0, 0}; }
  static float To(const Tween::Values& c) { return c[0]; }
};
template <>
struct TweenComponents<Vector2> {
  static constexpr int32_t kCount = 2;
  static Tween::Values From(const Vector2& v) { return {v.x, v.y, 0, 0}; }
  static Vector2 To(const Tween::Values& c) { return {c[0], c[1]}; }
};
template <>
struct TweenComponents<Vector3> {
  static constexpr int32_t kCount = 3;
  static Tween::Values From(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
  static Vector3 To(const Tween::Values& c) { return {c[0], c[1], c[2]}; }
};
template <>
struct TweenComponents<Color> {
  static constexpr int32_t kCount = 4;
  static Tween::Values From(const Color& v) { return {v.r, v.g, v.b, v.a}; }
  static Color To(const Tween::Values& c) { return {c[0], c[1], c[2], c[3]}; }
};

TweenManager& CurrentTweenManager() {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) throw CommonLang::InvalidOperationException("Tweens need a runtime.");
  return runtime->Service<TweenManager>();
}

}  // namespace

float EaseAt(Ease ease, float position) {
  if (position <= 0) return 0;
  if (position >= 1) return 1;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return TweenyShare(E::linear, position);
    case Ease::InQuad:
      return TweenyShare(E::quadraticIn, position);
    case Ease::OutQuad:
      return TweenyShare(E::quadraticOut, position);
    case Ease::InOutQuad:
      return TweenyShare(E::quadraticInOut, position);
    case Ease::InCubic:
      return TweenyShare(E::cubicIn, position);
    case Ease::OutCubic:
      return TweenyShare(E::cubicOut, position);
    case Ease::InOutCubic:
      return TweenyShare(E::cubicInOut, position);
    case Ease::InSine:
      return TweenyShare(E::sinusoidalIn, position);
    case Ease::OutSine:
      return TweenyShare(E::sinusoidalOut, position);
    case Ease::InOutSine:
      return TweenyShare(E::sinusoidalInOut, position);
    case Ease::InBack:
      return TweenyShare(E::backIn, position);
    case Ease::OutBack:
      return TweenyShare(E::backOut, position);
  }
  RequireKnownEase(ease);
  return position;
}

Tween::Tween(const Values& start, const Values& end, int32_t components, Writer write,
             float duration)
    : mStart(start),
      mEnd(end),
      mComponents(components),
      mWrite(std::move(write)),
      mDuration(duration) {}

Tween& Tween::SetLoops(int32_t count, LoopType type) {
  if (type < LoopType::Restart || type > LoopType::Incremental)
    throw CommonLang::ArgumentException("Unknown loop type " +
                                        std::to_string(static_cast<int32_t>(type)) + ".");
  mLoops = count < 0 ? -1 : std::max(count, 1);
  mLoopType = type;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  RequireKnownEase(ease);
  mEase = ease;
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) noexcept {
  mSnapping = snapping;
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) noexcept {
  mUnscaled = unscaled;
  return *this;
}

Tween& Tween::SetTarget(Handle<EngineObject> target) {
  mHasTarget = target.InstanceId() != 0;
  mTarget = std::move(target);
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  if (mState == State::Running) mOnComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
  if (mState == State::Running) mOnUpdate = std::move(callback);
  return *this;
}

bool Tween::IsActive() const noexcept {
  return mState == State::Running && !TargetGone();
}

bool Tween::TargetGone() const noexcept {
  return mHasTarget && !mTarget;
}

void Tween::Complete() {
  if (mState != State::Running) return;
  if (TargetGone()) {
    mState = State::Killed;
    return;
  }
  Guarded([this] { Finish(); });
}

void Tween::Kill(bool complete) {
  if (complete) {
    Complete();
  } else if (mState == State::Running) {
    mState = State::Killed;
  }
}

template <class F>
void Tween::Guarded(F&& step) {
  // Keeps the tween alive should a callback drop the last other handle.
  const TweenHandle self = shared_from_this();
  try {
    step();
  } catch (...) {
    EngineLog::CurrentException("Tween");
    if (mState == State::Running) mState = State::Killed;
  }
}

void Tween::Advance(float dt) {
  Guarded([this, dt] {
    if (mState != State::Running || mPaused) return;
    if (TargetGone()) {
      mState = State::Killed;
      return;
    }
    mElapsed += dt;
    mPassTime += dt;
    if (mDuration <= 0 || mPassTime >= mDuration) {
      // Without length a finite tween ends at once and an endless one runs
      // a pass a frame, so it cannot hang the frame.
      double ended = mDuration > 0 ? std::floor(static_cast<double>(mPassTime) / mDuration)
                     : mLoops >= 0 ? static_cast<double>(mLoops - mPass)
                                   : 1.0;
      ended = std::clamp(ended, 1.0, 1e12);
      if (mLoops >= 0 && static_cast<double>(mPass) + ended >= mLoops) {
        Finish();
        return;
      }
      const auto whole = static_cast<int64_t>(ended);
      mPass += whole;
      mPassTime = mDuration <= 0 ? 0
                                 : std::clamp(static_cast<float>(mPassTime - ended * mDuration),
                                              0.0f, mDuration);
    }
    Write(ValueAt(mPass, mDuration <= 0 ? 0 : mPassTime / mDuration));
    if (mState == State::Running) RunUpdate();
  });
}

void Tween::Finish() {
  const int64_t last = mLoops < 0 ? mPass : mLoops - 1;
  Write(ValueAt(last, 1));
  if (mState != State::Running) return;  // the setter ended it
  RunUpdate();
  if (mState != State::Running) return;
  mPass = last + 1;
  mPassTime = mDuration;
  if (mLoops >= 0) mElapsed = mDuration * static_cast<float>(mLoops);
  mState = State::Completed;
  if (mOnComplete) {
    const Callback done = std::move(mOnComplete);
    mOnComplete = nullptr;
    done();
  }
}

Tween::Values Tween::PassStart(int64_t pass) const {
  if (mLoopType != LoopType::Incremental || pass == 0) return mStart;
  if (pass == 1) return mEnd;
  Values v{};
  const auto times = static_cast<float>(pass);
  for (int32_t i = 0; i < mComponents; ++i) v[i] = mStart[i] + (mEnd[i] - mStart[i]) * times;
  return v;
}

Tween::Values Tween::ValueAt(int64_t pass, float t) const {
  const bool backwards = mLoopType == LoopType::Yoyo && pass % 2 == 1;
  const float position = backwards ? 1 - t : t;
  const Values from = PassStart(pass);
  const Values to = mLoopType == LoopType::Incremental ? PassStart(pass + 1) : mEnd;
  Values v{};
  if (position <= 0) {
    v = from;
  } else if (position >= 1) {
    v = to;
  } else {
    const float share = EaseAt(mEase, position);
    for (int32_t i = 0; i < mComponents; ++i) v[i] = from[i] + (to[i] - from[i]) * share;
  }
  if (mSnapping)
    for (int32_t i = 0; i < mComponents; ++i) v[i] = std::round(v[i]);
  return v;
}

void Tween::Write(const Values& values) {
  if (TargetGone()) {
    mState = State::Killed;
    return;
  }
  mWrite(values);
}

void Tween::RunUpdate() {
  // A copy: the callback may replace itself.
  if (const Callback update = mOnUpdate) update();
}

void Tween::Release() noexcept {
  mWrite = nullptr;
  mOnComplete = nullptr;
  mOnUpdate = nullptr;
}

template <class T>
TweenHandle MakeTweenOf(std::function<T()>& getter, std::function<void(T)>& setter,
                        const T& endValue, float duration) {
  using C = TweenComponents<T>;
  if (!getter || !setter)
    throw CommonLang::ArgumentException("A tween needs a getter and a setter.");
  Tween::Writer write = [set = std::move(setter)](const Tween::Values& v) { set(C::To(v)); };
  return Tweens::Start(C::From(getter()), C::From(endValue), C::kCount, std::move(write), duration);
}

TweenHandle Tweens::Start(const Tween::Values& start, const Tween::Values& end, int32_t components,
                          Tween::Writer write, float duration) {
  if (!(duration >= 0))
    throw CommonLang::ArgumentException("A tween's duration must be 0 or more seconds.");
  TweenManager& manager = CurrentTweenManager();
  TweenHandle tween(new Tween(start, end, components, std::move(write), duration));
  manager.Add(tween);
  return tween;
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                       float endValue, float duration) {
  return MakeTweenOf(getter, setter, endValue, duration);
}

TweenHandle Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                       Vector2 endValue, float duration) {
  return MakeTweenOf(getter, setter, endValue, duration);
}

TweenHandle Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       Vector3 endValue, float duration) {
  return MakeTweenOf(getter, setter, endValue, duration);
}

TweenHandle Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter,
                       Color endValue, float duration) {
  return MakeTweenOf(getter, setter, endValue, duration);
}

int32_t Tweens::Kill(const EngineObject& target, bool complete) {
  Runtime* runtime = Runtime::Current();
  return runtime == nullptr
             ? 0
             : runtime->Service<TweenManager>().KillTarget(target.GetInstanceID(), complete);
}

int32_t Tweens::ActiveCount() {
  Runtime* runtime = Runtime::Current();
  return runtime == nullptr ? 0 : runtime->Service<TweenManager>().ActiveCount();
}

}  // namespace Platform::Engine
