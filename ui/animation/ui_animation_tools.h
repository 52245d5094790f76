#pragma once

// UIAnimationTools and TweenTools: static helpers that start one tween on
// one UI target and hand back its handle; scripts know UIAnimationTools
// as Tools.Animation.UIAnimationTools.
//
// Rules every tween function keeps unless its comment says otherwise:
// - a missing target (null, or an object already destroyed) starts
//   nothing, never runs the callback and gives null;
// - the tween runs from the target's current value to the end value over
//   `duration` seconds (a negative or NaN duration counts as 0), tied to
//   the target, so it dies silently with it;
// - `ease` is an ease number (Platform::Engine::EaseFromInt: 1 linear,
//   9 out-cubic, 27 out-back; 0 and unknown numbers the default ease);
// - the callback, when given, runs when the tween completes. Functions
//   marked "kills" then kill the tween, so its handle is dead after the
//   completion even when auto-kill was switched off on it.
// Nothing here keeps a handle or stops an earlier tween of the same
// property: the caller owns the handle and stops it with StopAni.
//
// Timers are tweens of a private counter: they change nothing visible.
//
// Threading: main thread only; callbacks run in the runtime's tween step.

#include <cstdint>
#include <functional>

#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

class CVector3;
class LangText;

namespace Platform::Engine {
class CanvasGroup;
class Image;
class LayoutElement;
class RectTransform;
class RichText;
class ScrollRect;
class Slider;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class UIAnimationTools {
 public:
  using TweenHandle = Platform::Engine::TweenHandle;
  using Callback = std::function<void()>;
  using FloatCallback = std::function<void(float)>;
  using IntCallback = std::function<void(int32_t)>;
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;
  using Color = Platform::Engine::Color;
  using Transform = Platform::Engine::Transform;
  using RectTransform = Platform::Engine::RectTransform;

  // Length of the first phase of DoVerticalLayoutElementDisappear, and the
  // horizontal scale it shrinks to; scripts may change both.
  static float DoLayoutElementFadeTime;     // 0.297 s
  static float DoLayoutElementScaleXValue;  // 0.95

  UIAnimationTools() = delete;

  // --- control; a null or dead handle is ignored ---
  // Kills an active tween without completing it: no callback runs.
  static void StopAni(const TweenHandle& tween);
  static void PauseTween(const TweenHandle& tween);
  static void PlayTween(const TweenHandle& tween);
  // Plays the tween again from its start, delay included.
  static void RestartTween(const TweenHandle& tween);
  // Makes `updateCallback` (when set) the tween's per-step callback.
  static void AddTweenUpdate(const TweenHandle& tween, Callback updateCallback);
  // The linear ease's number.
  static int32_t GetEase_Liner();
  // Sets the colour at once; nothing for a missing renderer.
  static void SetSpriteColor(Platform::Engine::SpriteRenderer* sprite, float r, float g, float b,
                             float a);

  // --- transforms ---
  // World position.
  static TweenHandle OnDOMove(Transform* target, const CVector3& endValue, float duration,
                              Callback callback, int32_t ease);
  static TweenHandle OnDOMove(Transform* target, const Vector3& endValue, float duration,
                              Callback callback, int32_t ease);
  static TweenHandle OnDOMoveX(Transform* target, float endValue, float duration, Callback callback,
                               int32_t ease);
  // Kills.
  static TweenHandle OnDOMoveY(Transform* target, float endValue, float duration, Callback callback,
                               int32_t ease);
  // Local position.
  static TweenHandle OnDOLocalMove(Transform* target, const Vector3& endValue, float duration,
                                   Callback callback, int32_t ease);
  static TweenHandle OnDOLocalMoveX(Transform* target, float endValue, float duration,
                                    Callback callback, int32_t ease);
  static TweenHandle OnDOLocalMoveY(Transform* target, float endValue, float duration,
                                    Callback callback, int32_t ease);
  // Local scale: every axis to `endValue`, kills.
  static TweenHandle OnDOScale(Transform* target, float endValue, float duration, Callback callback,
                               int32_t ease);
  // Kills.
  static TweenHandle OnDOScale(Transform* target, const Vector3& endValue, float duration,
                               Callback callback, int32_t ease);
  // Every axis to `endValue`; does not kill.
  static TweenHandle OnDOScale(Transform* target, float endValue, float duration, int32_t ease,
                               Callback callback);
  // Local rotation to (0, 0, totalDegree) as OnDORotation; kills.
  static TweenHandle OnDoRotation(Transform* target, float totalDegree, float duration,
                                  Callback callback, int32_t ease);
  // Local rotation to the Euler angles `endValue` (degrees), each axis
  // the shortest way; kills.
  static TweenHandle OnDORotation(Transform* target, const Vector3& endValue, float duration,
                                  Callback callback, int32_t ease);
  // Shakes the local position by up to `strength` on every axis
  // (vibrato 10, randomness 90, fading out, no snapping).
  static TweenHandle OnDOShakePosition(Transform* target, float duration, float strength,
                                       Callback callback, int32_t ease);
  static TweenHandle OnDOShakePosition(Transform* target, float duration, float strength,
                                       int32_t ease, Callback callback);
  // Shakes the local rotation by up to `strength` degrees on every axis
  // (vibrato 10, randomness 90, fading out).
  static TweenHandle OnDOShakeRotation(Transform* target, float duration, float strength,
                                       Callback callback, int32_t ease);

  // --- UI rectangles ---
  static TweenHandle OnDOAnchorPos(RectTransform* target, const Vector2& endValue, float duration,
                                   Callback callback, int32_t ease);
  static TweenHandle OnDOAnchorPos(RectTransform* target, const Vector2& endValue, float duration,
                                   int32_t ease, Callback callback);
  static TweenHandle OnDOAnchorPosX(RectTransform* target, float endValue, float duration,
                                    Callback callback, int32_t ease);
  static TweenHandle OnDOAnchorPosX(RectTransform* target, float endValue, float duration,
                                    int32_t ease, Callback callback);
  static TweenHandle OnDOAnchorPosY(RectTransform* target, float endValue, float duration,
                                    Callback callback, int32_t ease);
  static TweenHandle OnDOAnchorPosY(RectTransform* target, float endValue, float duration,
                                    int32_t ease, Callback callback);
  // The lower-left, and the upper-right, corner offset.
  static TweenHandle OnDOOffsetMin(RectTransform* target, const Vector2& endValue, float duration,
                                   Callback callback, int32_t ease);
  static TweenHandle OnDOOffsetMax(RectTransform* target, const Vector2& endValue, float duration,
                                   Callback callback, int32_t ease);
  // Kills.
  static TweenHandle OnDOSizeDelta(RectTransform* target, const Vector2& endValue, float duration,
                                   Callback callback, int32_t ease);
  // Both corner offsets, no ease set: the returned tween moves the
  // lower-left one to `minValue` (snapped to whole numbers with
  // `snapping`); when it starts playing it starts an untracked tween of
  // the upper-right one to `maxValue` alike. `callBack` runs when the
  // returned tween completes. With one value both corners go to it.
  static TweenHandle OnDOOffset(RectTransform* target, const Vector2& value, float duration,
                                Callback callBack);
  static TweenHandle OnDOOffset(RectTransform* target, const Vector2& value, float duration,
                                bool snapping, Callback callBack);
  static TweenHandle OnDOOffset(RectTransform* target, const Vector2& minValue,
                                const Vector2& maxValue, float duration, Callback callBack);
  static TweenHandle OnDOOffset(RectTransform* target, const Vector2& minValue,
                                const Vector2& maxValue, float duration, bool snapping,
                                Callback callBack);

  // --- canvas groups, images, sprites, labels ---
  // Group alpha; kills.
  static TweenHandle OnDOFade(Platform::Engine::CanvasGroup* target, float endValue, float duration,
                              Callback callback, int32_t ease);
  // Does not kill.
  static TweenHandle OnDOFade(Platform::Engine::CanvasGroup* target, float endValue, float duration,
                              int32_t ease, Callback callback);
  // The alpha of the image's colour; kills.
  static TweenHandle OnDOImageFade(Platform::Engine::Image* target, float endValue, float duration,
                                   Callback callback, int32_t ease);
  static TweenHandle OnDOImageColor(Platform::Engine::Image* target, const Color& endValue,
                                    float duration, Callback callback, int32_t ease);
  static TweenHandle OnDOImageColor(Platform::Engine::Image* target, const Color& endValue,
                                    float duration, int32_t ease, Callback callback);
  static TweenHandle OnDOImageFillAmount(Platform::Engine::Image* target, float endValue,
                                         float duration, Callback callback, int32_t ease);
  // The fill amount of a filled image, linear; kills. Null without
  // starting (and no callback) for an image of another type.
  static TweenHandle DOImageFillAmound(Platform::Engine::Image* target, float endValue, float time,
                                       Callback finishCallback);
  // The alpha of the renderer's colour; kills.
  static TweenHandle DoSpriteFade(Platform::Engine::SpriteRenderer* target, float endValue,
                                  float duration, Callback callback, int32_t ease);
  static TweenHandle OnDoSpriteColor(Platform::Engine::SpriteRenderer* target,
                                     const Color& endValue, float duration, Callback callback,
                                     int32_t ease);
  static TweenHandle OnDOTextColor(LangText* target, const Color& endValue, float duration,
                                   Callback callback, int32_t ease);
  static TweenHandle OnDOTextColor(LangText* target, const Color& endValue, float duration,
                                   int32_t ease, Callback callback);
  // A label of the text package.
  static TweenHandle OnDOTextProColor(Platform::Engine::RichText* target, const Color& endValue,
                                      float duration, Callback callback, int32_t ease);
  static TweenHandle OnDOTextProFade(Platform::Engine::RichText* target, float endValue,
                                     float duration, Callback callback, int32_t ease);

  // --- sliders and scroll views ---
  static TweenHandle OnDOSliderValue(Platform::Engine::Slider* target, float endValue,
                                     float duration, Callback callback, int32_t ease);
  // Endless passes, each from the start value again; `loopsCallback`
  // after each. `callback` is attached but an endless tween never
  // completes.
  static TweenHandle OnDoSliderValueByRestart(Platform::Engine::Slider* target, float endValue,
                                              float duration, Callback callback,
                                              Callback loopsCallback, int32_t easeType);
  // Endless passes forth and back; `callback` never runs.
  static TweenHandle OnDoSliderValueByYoyo(Platform::Engine::Slider* target, float endValue,
                                           float duration, Callback callback, int32_t ease);
  // Normalised positions, 0 to 1.
  static TweenHandle OnDOHorizontalNormalizedPos(Platform::Engine::ScrollRect* target,
                                                 float endValue, float duration, Callback callback,
                                                 int32_t ease);
  static TweenHandle OnDOVerticalNormalizedPos(Platform::Engine::ScrollRect* target, float endValue,
                                               float duration, Callback callback, int32_t ease);

  // --- timers and counters ---
  // Runs `finishCallback` after `delayTimeS` seconds, then kills the
  // timer; with a delay <= 0 runs it at once and gives null.
  static TweenHandle OnTweenToDelayed(float delayTimeS, Callback finishCallback);
  // `loopsCount` passes of `delayTime` seconds (-1: endless; a delay <= 0
  // makes passes of no length); `loopsCallback` after every pass, the last
  // included, then `finishCallback`, then the timer is killed.
  static TweenHandle OnTweenToDelayedLoops(float delayTime, int32_t loopsCount,
                                           Callback loopsCallback, Callback finishCallback);
  // Counts from `startIndex` to `totalCount` in whole numbers over
  // `duration`, linear: `updateCallback` gets the count after every step,
  // `finishCallback` runs at the end. The count cannot be stopped: the
  // result is always null.
  static TweenHandle DoNumChangeToInt(int32_t startIndex, int32_t totalCount, float duration,
                                      IntCallback updateCallback, Callback finishCallback);

  // --- layout elements (the preferred size; -1 is unset) ---
  // Collapses the element: style 0 both ways, 1 vertically, 2
  // horizontally; with its canvas group faded out. With `time` <= 0 the
  // end state is set at once and `finishCallback` runs once (any style);
  // otherwise `finishCallback` runs when the collapse ends, and
  // `playingCallback` gets the size on the collapsing axis after every
  // step (not for style 0). Another style with `time` > 0 does nothing.
  static void DoLayoutElementDisappear(Platform::Engine::LayoutElement* layout, int32_t style,
                                       float time, Callback finishCallback,
                                       FloatCallback playingCallback);
  // Shrinks the element to DoLayoutElementScaleXValue wide while its
  // canvas group fades out over DoLayoutElementFadeTime, then collapses
  // its preferred size to (0, 0) over the rest of `time` (none left: a
  // collapse of no length), with `playingCallback` getting the preferred
  // height after every step and `finishCallback` at the end. Without a
  // canvas group the collapse follows the shrink.
  static void DoVerticalLayoutElementDisappear(Platform::Engine::LayoutElement* layout, float time,
                                               Callback finishCallback,
                                               FloatCallback playingCallback);
  // Grows the element back: the preferred width to `width` and the height
  // to `height` where each is > 0 (the other kept, unset as 0), and the
  // scale to (1, 1, 1). `finishCallback` runs when the size tween ends;
  // there is none with `time` <= 0 (all set at once) or neither size
  // > 0. The canvas group's alpha is left alone.
  static void DoLayoutElementAppear(Platform::Engine::LayoutElement* layout, float width,
                                    float height, float time, Callback finishCallback);
};

// Timers for native callers.
class TweenTools {
 public:
  using Callback = UIAnimationTools::Callback;

  TweenTools() = delete;

  // Runs `finishCallback` after `delayTime` seconds (at once for <= 0).
  static void OnTweenToDelayed(float delayTime, Callback finishCallback);
  // The same, giving the timer's handle (null for a delay <= 0); the
  // timer is not killed after its callback.
  static Platform::Engine::TweenHandle OnDelayed(float delayTime, Callback finishCallback);
};
