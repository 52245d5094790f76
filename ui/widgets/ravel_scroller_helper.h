#pragma once

// RavelScrollerHelper and RavelScrollerHelper_Item: the animation of a
// list entry going away. The entry fades, shrinks or collapses
// (RavelScrollerHelper_Item::StartAni), then the helper on the scroller's
// object slides the cells below it up (RavelScrollerHelper::StartAni).
// While the cells slide the list is made tall (changeHeight) so none of
// them is recycled midway; its own height comes back at the player's
// next drag.
//
// Params (by field name): RavelScrollerHelper "moveTime", "spacing",
// "height", "ease", "changeHeight", "notmalHeight";
// RavelScrollerHelper_Item every scalar field.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class CanvasGroup;
class ComponentRegistry;
class RectTransform;
}  // namespace Platform::Engine
namespace Platform::Scroller {
class Scroller;
}

class RavelScrollerHelper : public Platform::Engine::Behaviour,
                            public Platform::Engine::IDescribedComponent {
 public:
  using Callback = std::function<void()>;

  float moveTime = 0.1f;
  int32_t spacing = 10;
  int32_t height = 0;
  int32_t ease = 1;
  Platform::Engine::Handle<Platform::Scroller::Scroller> ravelScroller;
  Platform::Engine::TweenHandle tweener;
  float changeHeight = 2600;
  float notmalHeight = 0;
  Platform::Engine::Vector3 changeSize;
  Platform::Engine::Vector3 normalSize;
  bool sizeChanged = false;

  // Makes the list tall, slides the shown cells from `cellIndex` to
  // `total` − 1 up by one entry and runs `finishCallback` after moveTime;
  // a call within that time replaces the pending callback.
  void StartAni(int32_t cellIndex, int32_t total, Callback finishCallback);
  void ChangeSize();

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  Platform::Engine::RectTransform* ListRect() const;
  void TakeSizes();
  void OnDragStart();
  void OnDragEnd() {}

  int64_t mDragStartToken = 0;
  int64_t mDragEndToken = 0;
};

class RavelScrollerHelper_Item : public Platform::Engine::Behaviour,
                                 public Platform::Engine::IDescribedComponent {
 public:
  using Callback = std::function<void()>;

  bool useAlpha = true;
  bool useScale = true;
  bool useSize = false;
  bool Vertical = false;
  bool Horizontal = false;
  float fadeTime = 0.1f;
  float fadeEndValue = 0;
  float scaleTime = 0.1f;
  float scaleEndValue = 0;
  float sizeTime = 0;
  float fadeEndVerticalSize = 0;
  float fadeEndHorizontalSize = 0;
  int32_t ease_fade = 1;
  int32_t ease_scale = 1;
  int32_t ease_size = 1;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup;

  // Starts the enabled animations at once; `finishCallback` rides on the
  // longest (ties: fade, then scale, then size). None enabled: nothing,
  // and no callback. `baseWidth` is not used.
  void StartAni(Callback startCallback, Callback finishCallback, float baseWidth, float baseHeight);
  void DoAlpha(Callback finishCallback);
  void DoScale(Callback finishCallback);
  // Tweens the layout element's minimum size; at the end the callback runs,
  // then minimum and preferred height become `baseHeight`.
  void DoChangeSize(Callback finishCallback, float baseWidth, float baseHeight);

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void CloneInto(Platform::Engine::Component& copy) const override;
};

// Registers RavelScrollerHelper and RavelScrollerHelper_Item.
void RegisterUiListComponents(Platform::Engine::ComponentRegistry& registry);
