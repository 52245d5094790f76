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
// A pass runs the change once over Duration() seconds, eased (OutQuad by
// default). Loops: a count of passes (0 counts as 1, any negative is
// endless) and a type: Restart runs every pass from the start value;
// Yoyo runs every second pass backwards (time reversed, so the ease is
// mirrored); Incremental starts each pass where the last one ended and
// adds the change again. The last pass lands exactly on its end: the end
// value, the start value after an even Yoyo count, start + count × change
// for Incremental. Time left over at the end of a pass carries into the
// next one. A tween of no length ends at its first tick; an endless one
// then runs one pass a frame.
//
// A tween ends by completing (its last pass ran out, Complete(), or
// Kill(true)) or by being killed; an ended tween does nothing any more.
// The completion callback runs once, right after the final value was set,
// and never for a tween that was killed without completing. A tween tied
// to a target (SetTarget) is killed without completing as soon as the
// target is destroyed, before its setter could touch it again.
//
// An exception from the setter or a callback is written to the engine log
// (as an exception entry, stack trace "Tween") and kills that tween only;
// it never reaches the caller. Callbacks may make, complete and kill any
// tween, their own included.
//
// Threading: main thread only. Handles may outlive the runtime: its end
// kills every tween that has not ended (without callbacks).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {

enum class Ease : int32_t {
  Linear = 0,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
};

enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// Returns the eased share of the change at `position` (0 to 1): exactly 0
// at 0 and exactly 1 at 1; between them it may leave 0..1 (InBack,
// OutBack). Throws CommonLang::ArgumentException for an unknown ease.
float EaseAt(Ease ease, float position);

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;
  static constexpr Ease kDefaultEase = Ease::OutQuad;

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- set-up (chainable) ---
  // Sets the number of passes (0: one; negative: endless) and how they
  // follow each other. Throws CommonLang::ArgumentException for an unknown
  // loop type.
  Tween& SetLoops(int32_t count, LoopType type = LoopType::Restart);
  // Throws CommonLang::ArgumentException for an unknown ease.
  Tween& SetEase(Ease ease);
  // With `snapping`, every component is rounded to a whole number (half
  // away from zero) before it is set.
  Tween& SetSnapping(bool snapping) noexcept;
  // Runs on the unscaled clock (time scale ignored) when `unscaled`.
  Tween& SetUnscaledTime(bool unscaled) noexcept;
  // Ties the tween to `target`: see above. An empty handle unties it.
  Tween& SetTarget(Handle<EngineObject> target);
  // Replace the callback run once when the tween completes (empty: none)
  // and the one run after every value it sets; ignored once it has ended.
  Tween& OnComplete(Callback callback);
  Tween& OnUpdate(Callback callback);

  // --- control ---
  // True until the tween ends (or its target is gone).
  bool IsActive() const noexcept;
  // Active and not paused.
  bool IsPlaying() const noexcept { return IsActive() && !mPaused; }
  void Pause() noexcept { mPaused = true; }
  void Play() noexcept { mPaused = false; }
  // Sets the value at the end of the last pass (of the pass under way, for
  // an endless tween), runs the completion callback and ends the tween.
  // Nothing for an ended tween.
  void Complete();
  // Ends the tween: with `complete` as Complete(), without it the value
  // stays where it is and no callback runs. Nothing for an ended tween.
  void Kill(bool complete = false);

  // --- state ---
  int32_t Loops() const noexcept { return mLoops; }  // -1: endless
  LoopType GetLoopType() const noexcept { return mLoopType; }
  Ease GetEase() const noexcept { return mEase; }
  float Duration() const noexcept { return mDuration; }
  // Seconds played over all passes; the whole length once complete.
  float Elapsed() const noexcept { return mElapsed; }
  // Passes run to their end so far.
  int64_t CompletedLoops() const noexcept { return mPass; }
  bool IsSnapping() const noexcept { return mSnapping; }
  bool IsUnscaledTime() const noexcept { return mUnscaled; }
  bool IsComplete() const noexcept { return mState == State::Completed; }
  const Handle<EngineObject>& Target() const noexcept { return mTarget; }

  // The components of a value, and where they go.
  using Values = std::array<float, 4>;
  using Writer = std::function<void(const Values&)>;

 private:
  friend class TweenManager;
  friend class Tweens;
  Tween(const Values& start, const Values& end, int32_t components, Writer write, float duration);
  enum class State { Running, Completed, Killed };

  // Moves the tween on by `dt` seconds (guarded: see Guarded).
  void Advance(float dt);
  void Finish();
  // The value at `t` (0 to 1) of pass `pass`.
  Values ValueAt(int64_t pass, float t) const;
  Values PassStart(int64_t pass) const;
  void Write(const Values& values);
  void RunUpdate();
  bool TargetGone() const noexcept;
  // Runs `step`; an exception is logged and kills the tween.
  template <class F>
  void Guarded(F&& step);
  // Lets go of the setter and callbacks (they may hold the handle).
  void Release() noexcept;

  Values mStart;
  Values mEnd;
  int32_t mComponents;
  Writer mWrite;
  Callback mOnComplete;
  Callback mOnUpdate;
  Handle<EngineObject> mTarget;
  bool mHasTarget = false;

  float mDuration;
  Ease mEase = kDefaultEase;
  int32_t mLoops = 1;
  LoopType mLoopType = LoopType::Restart;
  bool mSnapping = false;
  bool mUnscaled = false;
  bool mPaused = false;
  State mState = State::Running;

  int64_t mPass = 0;    // the pass under way, 0-based
  float mPassTime = 0;  // seconds into it
  float mElapsed = 0;
  int64_t mBornFrame = 0;  // set by the manager
};

using TweenHandle = std::shared_ptr<Tween>;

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

  // Kills every active tween whose target is `target` (by instance id;
  // with `complete`, completing them in creation order). Returns how many.
  // 0 without a runtime.
  static int32_t Kill(const EngineObject& target, bool complete = false);
  // Active tweens of the current runtime; 0 without one.
  static int32_t ActiveCount();

 private:
  template <class T>
  friend TweenHandle MakeTweenOf(std::function<T()>& getter, std::function<void(T)>& setter,
                                 const T& endValue, float duration);
  static TweenHandle Start(const Tween::Values& start, const Tween::Values& end, int32_t components,
                           Tween::Writer write, float duration);
};

}  // namespace Platform::Engine
