#pragma once

// Tweens: one value (a float, Vector2, Vector3 or Color) moved from where
// it stands to an end value over a time, through a getter and a setter.
//
//   TweenHandle t = Tweens::To([&] { return tr.GetLocalScale(); },
//                              [&](Vector3 v) { tr.SetLocalScale(v); }, {2, 2, 2}, 0.5f);
//   t->SetTarget(HandleOf(&tr)).SetLoops(2, LoopType::Yoyo).OnComplete([] { ... });
//
// The getter runs once, when the tween is made: that is the start value.
// The runtime's TweenManager (tween_manager.h) advances every tween once a
// frame, after LateUpdate, by the frame's scaled delta time (or, with
// SetUnscaledTime, the unscaled one); a tween made during a frame first
// moves in the next frame. Within a frame tweens move in creation order.
//
// A tween first waits out its delay (SetDelay; time left over carries
// into the first pass), then starts playing: OnStart runs, before the
// first value is set. A pass runs the change once over Duration()
// seconds, eased (OutQuad by default). Loops: a count of passes (0 counts
// as 1, any negative is endless) and a type: Restart runs every pass from
// the start value; Yoyo runs every second pass backwards (time reversed,
// so the ease is mirrored); Incremental starts each pass where the last
// one ended and adds the change again. The last pass lands exactly on its
// end: the end value, the start value after an even Yoyo count, start +
// count × change for Incremental. Time left over at the end of a pass
// carries into the next one. A tween of no length ends at its first tick
// after its delay; an endless one then runs one pass a frame.
//
// Callbacks of one tick, in order: the value is set, OnUpdate runs, then
// OnStepComplete once for every pass that ran out in the tick (at most
// kMaxPassCallbacks; the last pass included), then, when the last pass
// ran out, the tween completes and OnComplete runs. A tween killed or
// restarted by one of them runs none of the later ones.
//
// A tween ends by being killed (Kill(), its target destroyed, a failure)
// or, while auto-kill is on (the default), by completing (its last pass
// ran out, Complete(), or Kill(true)); an ended tween does nothing any
// more and its handle is dead: every control is then ignored. With
// auto-kill off a completed tween stays active, holding its end value,
// until it is restarted or killed. The completion callback runs once per
// completion, right after the final value was set, and never for a tween
// that was killed without completing. A tween tied to a target
// (SetTarget) is killed without completing as soon as the target is
// destroyed, before its setter could touch it again.
//
// An exception from the setter or a callback is written to the engine log
// (as an exception entry, stack trace "Tween") and kills that tween only;
// it never reaches the caller. Callbacks may make, complete, restart and
// kill any tween, their own included.
//
// Threading: main thread only. Handles may outlive the runtime: its end
// kills every tween that has not ended (without callbacks).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace CommonLang {
class Random;
}

namespace Platform::Engine {

// The ease kinds. Each value is the number scripts and config tables give
// for it (EaseFromInt): 1 linear, then in, out and in-out of each curve.
enum class Ease : int32_t {
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
};

// The ease every tween starts with, and what 0 ("unset") stands for.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The ease of the number `value`: 1 to 31 as listed above; 0 and every
// other number (a script's or a table's mistake) give kDefaultEase.
Ease EaseFromInt(int32_t value) noexcept;

enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// Returns the eased share of the change at `position` (0 to 1): exactly 0
// at 0 and exactly 1 at 1; between them it may leave 0..1 (back, elastic).
// Throws CommonLang::ArgumentException for an unknown ease.
float EaseAt(Ease ease, float position);

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;
  static constexpr Ease kDefaultEase = Platform::Engine::kDefaultEase;
  // The most OnStepComplete calls one tick makes: passes beyond it (a
  // tiny endless tween on a long frame) end silently.
  static constexpr int64_t kMaxPassCallbacks = 1000;

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- set-up (chainable) ---
  // Sets the number of passes (0: one; negative: endless) and how they
  // follow each other. Throws CommonLang::ArgumentException for an unknown
  // loop type.
  Tween& SetLoops(int32_t count, LoopType type = LoopType::Restart);
  // Throws CommonLang::ArgumentException for an unknown ease.
  Tween& SetEase(Ease ease);
  // Seconds to wait before the first pass (and after each Restart);
  // negative or NaN counts as 0. Set before the tween starts playing.
  Tween& SetDelay(float seconds) noexcept;
  // With auto-kill off the tween outlives its completion (see above).
  // Ignored once it has ended.
  Tween& SetAutoKill(bool autoKill) noexcept;
  // With `snapping`, every component is rounded to a whole number (half
  // away from zero) before it is set.
  Tween& SetSnapping(bool snapping) noexcept;
  // Runs on the unscaled clock (time scale ignored) when `unscaled`.
  Tween& SetUnscaledTime(bool unscaled) noexcept;
  // Ties the tween to `target`: see above. An empty handle unties it.
  Tween& SetTarget(Handle<EngineObject> target);
  // Replace a callback (empty: none); ignored once the tween has ended.
  // OnComplete: on completion. OnUpdate: after every value the tween
  // sets. OnStepComplete: after every pass that runs out. OnStart: when
  // the tween starts playing (after its delay, again after a Restart).
  Tween& OnComplete(Callback callback);
  Tween& OnUpdate(Callback callback);
  Tween& OnStepComplete(Callback callback);
  Tween& OnStart(Callback callback);

  // --- control ---
  // True until the tween ends (or its target is gone).
  bool IsActive() const noexcept;
  // Active, not paused and not complete.
  bool IsPlaying() const noexcept { return IsActive() && !mPaused && !mCompleted; }
  void Pause() noexcept { mPaused = true; }
  void Play() noexcept { mPaused = false; }
  // Sets the value at the end of the last pass (of the pass under way, for
  // an endless tween), runs the completion callback (no OnStepComplete)
  // and completes the tween. Nothing for an ended or complete tween.
  void Complete();
  // Ends the tween: with `complete` as Complete() first, without it the
  // value stays where it is and no callback runs. Nothing for an ended
  // tween.
  void Kill(bool complete = false);
  // Sets the start value and plays the tween again from its beginning,
  // delay included, unpaused; also a complete one (auto-kill off).
  // Nothing for an ended tween.
  void Restart();

  // --- state ---
  int32_t Loops() const noexcept { return mLoops; }  // -1: endless
  LoopType GetLoopType() const noexcept { return mLoopType; }
  Ease GetEase() const noexcept { return mEase; }
  float Duration() const noexcept { return mDuration; }
  float Delay() const noexcept { return mDelay; }
  // Seconds played over all passes (the delay left out); the whole length
  // once complete.
  float Elapsed() const noexcept { return mElapsed; }
  // Passes run to their end so far.
  int64_t CompletedLoops() const noexcept { return mPass; }
  bool IsSnapping() const noexcept { return mSnapping; }
  bool IsUnscaledTime() const noexcept { return mUnscaled; }
  bool IsAutoKill() const noexcept { return mAutoKill; }
  // True from completion until a Restart (also once ended).
  bool IsComplete() const noexcept { return mCompleted; }
  // True once the delay has run out (until a Restart).
  bool IsStarted() const noexcept { return mStarted; }
  const Handle<EngineObject>& Target() const noexcept { return mTarget; }

  // The components of a value, and where they go.
  using Values = std::array<float, 4>;
  using Writer = std::function<void(const Values&)>;

 private:
  friend class TweenManager;
  friend class Tweens;
  Tween(const Values& start, const Values& end, int32_t components, Writer write, float duration);

  bool Ended() const noexcept { return mKilled || (mCompleted && mAutoKill); }
  // Moves the tween on by `dt` seconds (guarded: see Guarded).
  // REQUIRES: the caller holds the tween alive (the manager's list does).
  void Advance(float dt);
  void AdvancePasses(float dt, uint64_t run);
  // Lands on the end of the last pass and completes; `passes` passes ran
  // out in this tick (for OnStepComplete).
  void Finish(int64_t passes);
  // Runs OnStepComplete `passes` times; false when the tween was killed
  // or restarted meanwhile.
  bool RunPassCallbacks(int64_t passes, uint64_t run);
  // True while run `run` goes on (not killed, not restarted).
  bool Continues(uint64_t run) const noexcept { return !mKilled && run == mRun; }
  // The value at `t` (0 to 1) of pass `pass`.
  Values ValueAt(int64_t pass, float t) const;
  Values PassStart(int64_t pass) const;
  // The offset of the shake path at `share` (0 to 1) of a pass.
  Values PathAt(float share) const;
  void Write(const Values& values);
  void RunUpdate();
  bool TargetGone() const noexcept;
  // Runs `step`; an exception is logged and kills the tween. With
  // `kKeepAlive` the tween holds itself meanwhile, should a callback drop
  // the last other handle.
  template <bool kKeepAlive = true, class F>
  void Guarded(F&& step);
  // Lets go of the setter and callbacks (they may hold the handle).
  void Release() noexcept;

  Values mStart;
  Values mEnd;
  int32_t mComponents;
  Writer mWrite;
  Callback mOnComplete;
  Callback mOnUpdate;
  Callback mOnStepComplete;
  Callback mOnStart;
  Handle<EngineObject> mTarget;
  bool mHasTarget = false;
  // Offsets from the start value that a shake passes through, evenly
  // spaced over a pass (start and end at zero); empty for a plain tween.
  std::vector<Values> mPath;

  float mDuration;
  float mDelay = 0;
  Ease mEase = kDefaultEase;
  int32_t mLoops = 1;
  LoopType mLoopType = LoopType::Restart;
  bool mSnapping = false;
  bool mUnscaled = false;
  bool mAutoKill = true;
  bool mPaused = false;
  bool mStarted = false;
  bool mCompleted = false;
  bool mKilled = false;
  uint64_t mRun = 0;  // counts Restarts, so callbacks notice one

  float mDelayTime = 0;  // seconds of the delay waited
  int64_t mPass = 0;     // the pass under way, 0-based
  float mPassTime = 0;   // seconds into it
  float mElapsed = 0;
  int64_t mBornFrame = 0;  // set by the manager
};

using TweenHandle = std::shared_ptr<Tween>;

// How a shake moves: up to `strength` on each axis away from the start
// value, through trunc(vibrato × duration) points (at least 2), each
// turned about 180 degrees from the last, give or take up to
// `randomness` degrees; with `fadeOut` every point lies closer to the
// start than the one before. The pass ends back on the start value.
// Points are drawn from `random` when the shake is made, else from the
// runtime's shake source (Tweens::SeedShakes), so a seed fixes them.
struct ShakeSettings {
  Vector3 strength{1, 1, 1};
  int32_t vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;
  CommonLang::Random* random = nullptr;
};

// The entry points: each makes a tween in the current runtime's
// TweenManager. Throws CommonLang::InvalidOperationException without a
// runtime, CommonLang::ArgumentException for a negative or NaN
// `duration` or a missing getter or setter.
class Tweens {
 public:
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter,
                        float endValue, float duration);
  static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                        Vector2 endValue, float duration);
  static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                        Vector3 endValue, float duration);
  static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter,
                        Color endValue, float duration);
  // Turns Euler angles (degrees) to `endDegrees` the shortest way: each
  // axis moves less than half a turn either way (exactly half: forward),
  // landing on the same rotation as `endDegrees`.
  static TweenHandle RotateTo(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                              Vector3 endDegrees, float duration);
  // Shakes the value around where it stands (see ShakeSettings); the
  // ease bends the time along the path. Throws as To, and
  // CommonLang::ArgumentException for a vibrato below 0 or a NaN
  // randomness.
  static TweenHandle Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                           float duration, const ShakeSettings& settings);

  // Kills every active tween whose target is `target` (by instance id;
  // with `complete`, completing them in creation order). Returns how many.
  // 0 without a runtime.
  static int32_t Kill(const EngineObject& target, bool complete = false);
  // Active tweens of the current runtime; 0 without one.
  static int32_t ActiveCount();
  // Seeds the current runtime's shake source (seed 0 until called).
  // Throws CommonLang::InvalidOperationException without a runtime.
  static void SeedShakes(int32_t seed);

 private:
  template <class T>
  friend TweenHandle MakeTweenOf(std::function<T()>& getter, std::function<void(T)>& setter,
                                 const T& endValue, float duration);
  static TweenHandle Start(const Tween::Values& start, const Tween::Values& end, int32_t components,
                           Tween::Writer write, float duration,
                           std::vector<Tween::Values> path = {});
};

}  // namespace Platform::Engine
