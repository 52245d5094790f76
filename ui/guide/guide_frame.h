#pragma once

// GuideFrame: the tutorial's highlight frame, a UI image around a target
// rectangle that pulses (grows by 10 x 10 and back, 0.5 s each way,
// endlessly). Weak guidance starts it over the whole canvas and shrinks it
// onto the target first. Every new framing stops the tweens of the last.
//
// Threading: main thread only.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class Image;
class RectTransform;
}  // namespace Platform::Engine

class GuideFrame : public Platform::Engine::Behaviour {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;

  static constexpr float kPulseTime = 0.5f;
  static constexpr float kPulseGrow = 10;
  static constexpr float kWeakMargin = 40;
  using Callback = std::function<void()>;

  void SetSprite(const std::string& sprite);
  // Frames the rectangle of `sizeDelta` whose pivot `pivot` stands at
  // `position`, grown by the offsets, and pulses.
  void BindTrans(const Vector2& pivot, const Vector2& sizeDelta, const Vector3& position, float sizeXOffset,
                 float sizeYOffset);
  void BindTrans(float pivotX, float pivotY, float sizeX, float sizeY, float posX, float posY, float sizeXOffset,
                 float sizeYOffset);
  // Shrinks from the canvas (or frameSizeW x frameSizeH when frameSizeW is
  // 1 or more) onto the target grown by 40 over `time` s, then pulses and
  // runs `finishCallback`.
  void WeakGuidance(const Vector2& sizeDelta, const Vector2& pivot, const Vector3& position, float time,
                    std::function<void()> finishCallback, int32_t frameSizeW, int32_t frameSizeH);
  // Disables the image and stops both tweens.
  void OnHide();

  bool IsDestroy = false;
  Platform::Engine::Handle<Platform::Engine::RectTransform> rectTrans;
  Platform::Engine::Handle<Platform::Engine::Image> image;
  Platform::Engine::TweenHandle doSizeDeltaTweener;
  Platform::Engine::TweenHandle doLocalMoveTweener;
  Vector2 toSize{0, 0};

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Platform::Engine::Image* GetImage();
  void StartPulse();
};
