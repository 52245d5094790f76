/*
 * Plays a value from a start to an end over time and hands each step to a setter. Tweens packs the
 * values into up to four floats and registers the tween with the TweenManager; Advance then spends
 * time on the delay and the passes, ValueAt turns a pass and the share of it into a value, and
 * Write delivers it. The setter and the callbacks may kill or restart the tween, so the steps
 * recheck Continues with the run number they began with. An exception from them is logged and ends
 * the tween.
 */
#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <tweeny/tweeny.h>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"
#include "base/math/random.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/runtime.h"
#include "platform/engine/tween_manager.h"

namespace Platform::Engine {

namespace {

// The eased share of a change from 0 to 1, by tweeny's curves.
template <class Curve>
float TweenyShare(const Curve& curve, float position) {
  // The result may lie outside 0 to 1: back and elastic curves overshoot, so the value can pass
  // its end before settling.
  return curve.run(position, 0.0f, 1.0f);
}

void RequireKnownEase(Ease ease) {
  if (ease < Ease::Linear || ease > Ease::InOutBounce)
    throw CommonLang::ArgumentException("Unknown ease " +
                                        std::to_string(static_cast<int32_t>(ease)) + ".");
}

// Each value kind as up to four float components.
template <class T>
struct TweenComponents;
// The value's components come first and the rest are zero; kCount tells the tween how many of the
// four to compute.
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

Ease EaseFromInt(int32_t value) noexcept {
  const auto ease = static_cast<Ease>(value);
  return ease >= Ease::Linear && ease <= Ease::InOutBounce ? ease : kDefaultEase;
}

float EaseAt(Ease ease, float position) {
  if (position <= 0) return 0;
  if (position >= 1) return 1;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return TweenyShare(E::linear, position);
    case Ease::InSine:
      return TweenyShare(E::sinusoidalIn, position);
    case Ease::OutSine:
      return TweenyShare(E::sinusoidalOut, position);
    case Ease::InOutSine:
      return TweenyShare(E::sinusoidalInOut, position);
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
    case Ease::InQuart:
      return TweenyShare(E::quarticIn, position);
    case Ease::OutQuart:
      return TweenyShare(E::quarticOut, position);
    case Ease::InOutQuart:
      return TweenyShare(E::quarticInOut, position);
    case Ease::InQuint:
      return TweenyShare(E::quinticIn, position);
    case Ease::OutQuint:
      return TweenyShare(E::quinticOut, position);
    case Ease::InOutQuint:
      return TweenyShare(E::quinticInOut, position);
    case Ease::InExpo:
      return TweenyShare(E::exponentialIn, position);
    case Ease::OutExpo:
      return TweenyShare(E::exponentialOut, position);
    case Ease::InOutExpo:
      return TweenyShare(E::exponentialInOut, position);
    case Ease::InCirc:
      return TweenyShare(E::circularIn, position);
    case Ease::OutCirc:
      return TweenyShare(E::circularOut, position);
    case Ease::InOutCirc:
      return TweenyShare(E::circularInOut, position);
    case Ease::InElastic:
      return TweenyShare(E::elasticIn, position);
    case Ease::OutElastic:
      return TweenyShare(E::elasticOut, position);
    case Ease::InOutElastic:
      return TweenyShare(E::elasticInOut, position);
    case Ease::InBack:
      return TweenyShare(E::backIn, position);
    case Ease::OutBack:
      return TweenyShare(E::backOut, position);
    case Ease::InOutBack:
      return TweenyShare(E::backInOut, position);
    case Ease::InBounce:
      return TweenyShare(E::bounceIn, position);
    case Ease::OutBounce:
      return TweenyShare(E::bounceOut, position);
    case Ease::InOutBounce:
      return TweenyShare(E::bounceInOut, position);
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
  // Any negative count means endless and is stored as -1; 0 is raised to 1, so a finite tween
  // plays at least one pass.
  mLoops = count < 0 ? -1 : std::max(count, 1);
  mLoopType = type;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  RequireKnownEase(ease);
  mEase = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) noexcept {
  // Written so that a NaN, for which the comparison is false, also becomes 0.
  mDelay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) noexcept {
  if (!Ended()) mAutoKill = autoKill;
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
  // Must be read before the move below. The flag remembers that a target was given, so that
  // TargetGone can tell an emptied handle from no target at all.
  mHasTarget = target.InstanceId() != 0;
  mTarget = std::move(target);
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  if (!Ended()) mOnComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
  if (!Ended()) mOnUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
  if (!Ended()) mOnStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnStart(Callback callback) {
  if (!Ended()) mOnStart = std::move(callback);
  return *this;
}

bool Tween::IsActive() const noexcept {
  return !Ended() && !TargetGone();
}

bool Tween::TargetGone() const noexcept {
  return mHasTarget && !mTarget;
}

void Tween::Complete() {
  if (Ended() || mCompleted) return;
  if (TargetGone()) {
    mKilled = true;
    return;
  }
  // With 0 passes the end value, the update and the complete callback follow, but no step
  // callback.
  Guarded([this] { Finish(0); });
}

void Tween::Kill(bool complete) {
  if (Ended()) return;
  if (complete) Complete();
  mKilled = true;
}

void Tween::Restart() {
  if (!IsActive()) {
    if (TargetGone()) mKilled = true;
    return;
  }
  // A new run number makes code of the old run that is still on the stack stop at its next
  // Continues test, so a Restart from a callback is not overwritten by the frame it interrupted.
  ++mRun;
  mCompleted = false;
  mPaused = false;
  mStarted = false;
  mDelayTime = 0;
  mPass = 0;
  mPassTime = 0;
  mElapsed = 0;
  Guarded([this] { Write(ValueAt(0, 0)); });
}

// Runs a step that may call user code. With kKeepAlive it holds a shared handle, because a
// callback could drop the last one in mid-step; Advance passes false, so its caller must keep the
// tween alive for the call.
template <bool kKeepAlive, class F>
void Tween::Guarded(F&& step) {
  TweenHandle self;
  if constexpr (kKeepAlive) self = shared_from_this();
  try {
    step();
  } catch (...) {
    EngineLog::CurrentException("Tween");
    mKilled = true;
  }
}

void Tween::Advance(float dt) {
  Guarded<false>([this, dt] {
    if (Ended() || mCompleted || mPaused) return;
    if (TargetGone()) {
      mKilled = true;
      return;
    }
    const uint64_t run = mRun;
    float playing = dt;
    if (!mStarted) {
      mDelayTime += dt;
      if (mDelayTime < mDelay) return;
      // The part of the frame beyond the delay is played at once: delay 0.5, 0.4 already waited
      // and dt 0.3 make 0.7, so 0.2 goes to the first pass.
      playing = mDelayTime - mDelay;
      mDelayTime = mDelay;
      mStarted = true;
      if (const Callback start = mOnStart) {
        start();
        // The callback may also have called Complete, which keeps the run number, so mCompleted is
        // tested separately.
        if (!Continues(run) || mCompleted) return;
      }
    }
    AdvancePasses(playing, run);
  });
}

// Adds dt and counts the passes that ran out. With duration 2 and mPassTime 5, ended is 2, mPass
// grows by 2 and mPassTime becomes 1, so the value is taken halfway through the new pass. If those
// passes reach mLoops, Finish takes over instead.
void Tween::AdvancePasses(float dt, uint64_t run) {
  mElapsed += dt;
  mPassTime += dt;
  int64_t ranOut = 0;
  if (mDuration <= 0 || mPassTime >= mDuration) {
    // Without length a finite tween ends at once and an endless one runs
    // a pass a frame, so it cannot hang the frame.
    double ended = mDuration > 0 ? std::floor(static_cast<double>(mPassTime) / mDuration)
                   : mLoops >= 0 ? static_cast<double>(mLoops - mPass)
                                 : 1.0;
    // The upper bound keeps the cast to int64_t below in range when a tiny duration yields a huge
    // count.
    ended = std::clamp(ended, 1.0, 1e12);
    if (mLoops >= 0 && static_cast<double>(mPass) + ended >= mLoops) {
      Finish(mLoops - mPass);
      return;
    }
    ranOut = static_cast<int64_t>(ended);
    mPass += ranOut;
    mPassTime = mDuration <= 0 ? 0
                               : std::clamp(static_cast<float>(mPassTime - ended * mDuration), 0.0f,
                                            mDuration);
  }
  Write(ValueAt(mPass, mDuration <= 0 ? 0 : mPassTime / mDuration));
  if (!Continues(run)) return;
  RunUpdate();
  if (!Continues(run)) return;
  RunPassCallbacks(ranOut, run);
}

// Writes the end of the last pass; an endless tween ends with the pass it is in. That value need
// not be mEnd: a Yoyo of 2 loops finishes pass 1 backwards, on the start value. passes is how many
// step callbacks are due.
void Tween::Finish(int64_t passes) {
  const uint64_t run = mRun;
  const int64_t last = mLoops < 0 ? mPass : mLoops - 1;
  Write(ValueAt(last, 1));
  if (!Continues(run)) return;  // the setter ended it
  RunUpdate();
  if (!Continues(run)) return;
  mPass = last + 1;
  mPassTime = mDuration;
  if (mLoops >= 0) mElapsed = mDuration * static_cast<float>(mLoops);
  if (!RunPassCallbacks(passes, run)) return;
  // Set before the callback, so a Restart made there can clear it again and a Complete there does
  // nothing.
  mCompleted = true;
  // A copy: the tween may run again after a Restart.
  if (const Callback done = mOnComplete) done();
}

bool Tween::RunPassCallbacks(int64_t passes, uint64_t run) {
  // A long frame can run out many short passes; the calls are capped, while mPass still counts
  // them all.
  const int64_t calls = std::min(passes, kMaxPassCallbacks);
  for (int64_t i = 0; i < calls && mOnStepComplete; ++i) {
    const Callback step = mOnStepComplete;
    step();
    if (!Continues(run)) return false;
  }
  return true;
}

// Incremental passes start where the one before ended: from 0 to 10, pass 3 starts at 0 + 10 * 3 =
// 30. Passes 0 and 1 return the stored values, free of rounding.
Tween::Values Tween::PassStart(int64_t pass) const {
  if (mLoopType != LoopType::Incremental || pass == 0) return mStart;
  if (pass == 1) return mEnd;
  Values v{};
  const auto times = static_cast<float>(pass);
  for (int32_t i = 0; i < mComponents; ++i) v[i] = mStart[i] + (mEnd[i] - mStart[i]) * times;
  return v;
}

Tween::Values Tween::PathAt(float share) const {
  // The path's segments: zero, each point, zero again.
  const auto segments = static_cast<float>(mPath.size() + 1);
  // The clamp takes care of curves that overshoot. With two points there are three segments: share
  // 0.5 gives at 1.5, index 1 and within 0.5, midway between the points. Share 1 gives index 2
  // with within 1, which is zero again.
  const float at = std::clamp(share, 0.0f, 1.0f) * segments;
  const auto index = std::min(static_cast<size_t>(at), mPath.size());
  const float within = at - static_cast<float>(index);
  const Values zero{};
  const Values& from = index == 0 ? zero : mPath[index - 1];
  const Values& to = index < mPath.size() ? mPath[index] : zero;
  Values v{};
  for (int32_t i = 0; i < mComponents; ++i) v[i] = from[i] + (to[i] - from[i]) * within;
  return v;
}

Tween::Values Tween::ValueAt(int64_t pass, float t) const {
  // Odd passes of a Yoyo mirror time before the ease is applied, so pass 1 at t 0.25 shows what
  // pass 0 showed at 0.75.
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
    if (!mPath.empty()) {
      const Values offset = PathAt(share);
      for (int32_t i = 0; i < mComponents; ++i) v[i] += offset[i];
    }
  }
  if (mSnapping)
    for (int32_t i = 0; i < mComponents; ++i) v[i] = std::round(v[i]);
  return v;
}

void Tween::Write(const Values& values) {
  // Checked at each write, since the setter may use the target and an earlier callback may have
  // destroyed it.
  if (TargetGone()) {
    mKilled = true;
    return;
  }
  mWrite(values);
}

void Tween::RunUpdate() {
  if (!mOnUpdate) return;
  // A copy: the callback may replace itself.
  const Callback update = mOnUpdate;
  update();
}

// Frees whatever the setter and callbacks captured while handles to the tween may live on. Write
// calls mWrite untested, so the tween must have ended before this.
void Tween::Release() noexcept {
  mWrite = nullptr;
  mOnComplete = nullptr;
  mOnUpdate = nullptr;
  mOnStepComplete = nullptr;
  mOnStart = nullptr;
}

// The getter is called once, here, so the start value is the one at creation, not the one after
// the delay. The setter is moved out of the caller's argument.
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
                          Tween::Writer write, float duration, std::vector<Tween::Values> path) {
  // The negated test refuses a NaN as well as a negative number.
  if (!(duration >= 0))
    throw CommonLang::ArgumentException("A tween's duration must be 0 or more seconds.");
  TweenManager& manager = CurrentTweenManager();
  TweenHandle tween(new Tween(start, end, components, std::move(write), duration));
  tween->mPath = std::move(path);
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

TweenHandle Tweens::RotateTo(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                             Vector3 endDegrees, float duration) {
  if (!getter || !setter)
    throw CommonLang::ArgumentException("A tween needs a getter and a setter.");
  const Vector3 from = getter();
  const auto shortest = [](float start, float end) {
    // fmod keeps the sign, so turn lies between -360 and 360 and one correction is enough. From
    // 350 to 10 it is -340, then 20, and the tween runs to 370; a half turn goes in the positive
    // direction.
    float turn = std::fmod(end - start, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn <= -180) turn += 360;
    return start + turn;
  };
  const Vector3 to{shortest(from.x, endDegrees.x), shortest(from.y, endDegrees.y),
                   shortest(from.z, endDegrees.z)};
  // Replays the angles already read, so the tween starts from the values the shortest turns were
  // measured from.
  std::function<Vector3()> start = [from] { return from; };
  return MakeTweenOf(start, setter, to, duration);
}

// Start and end are the same value; the movement comes from the path of offsets, which PathAt
// begins and ends at zero, so the value returns to where it was.
TweenHandle Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          float duration, const ShakeSettings& settings) {
  if (!getter || !setter)
    throw CommonLang::ArgumentException("A tween needs a getter and a setter.");
  if (settings.vibrato < 0 || std::isnan(settings.randomness))
    throw CommonLang::ArgumentException("A shake needs a vibrato of 0 or more and a randomness.");
  if (!(duration >= 0))
    throw CommonLang::ArgumentException("A tween's duration must be 0 or more seconds.");
  CommonLang::Random& random =
      settings.random != nullptr ? *settings.random : CurrentTweenManager().ShakeRandom();
  // vibrato counts points per second: 10 over 0.5 seconds gives 5, and a shorter or calmer shake
  // still gets 2.
  const int32_t points = std::max(
      2, CommonLang::SaturateCast<int32_t>(static_cast<double>(settings.vibrato) * duration));
  // Two angles a point: one turns in the x-y plane, the other sets z.
  const auto draw = [&random] { return static_cast<float>(random.NextDouble()); };
  float planar = draw() * 360;
  float depth = draw() * 360;
  std::vector<Tween::Values> path;
  path.reserve(static_cast<size_t>(points));
  for (int32_t i = 0; i < points; ++i) {
    if (i > 0) {
      // Half a turn sends each point to the far side of the last one, and randomness bends it: at
      // 90, a draw of 0.75 adds 180 + 45 = 225 degrees.
      planar += 180 + (draw() * 2 - 1) * settings.randomness;
      depth += 180 + (draw() * 2 - 1) * settings.randomness;
    }
    // With 5 points the strength falls 1, 0.8, 0.6, 0.4, 0.2.
    const float fade =
        settings.fadeOut ? static_cast<float>(points - i) / static_cast<float>(points) : 1.0f;
    path.push_back({settings.strength.x * CommonLang::MathCosF(planar * kDegToRad) * fade,
                    settings.strength.y * CommonLang::MathSinF(planar * kDegToRad) * fade,
                    settings.strength.z * CommonLang::MathCosF(depth * kDegToRad) * fade, 0});
  }
  using C = TweenComponents<Vector3>;
  const Tween::Values start = C::From(getter());
  Tween::Writer write = [set = std::move(setter)](const Tween::Values& v) { set(C::To(v)); };
  return Start(start, start, C::kCount, std::move(write), duration, std::move(path));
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

void Tweens::SeedShakes(int32_t seed) {
  CurrentTweenManager().SeedShakes(seed);
}

}  // namespace Platform::Engine
