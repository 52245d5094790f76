#pragma once

// FlyTargetLayerHelper: sits on the target of a reward flight. It plays
// the target's bubble animation and can lift the target above the other
// UI: a canvas of its own with override sorting at kLiftOrder, faded out
// again by Hide over the constant table's DestinationFadeTime, after
// which the canvas drops back to kRestOrder.
//
// A lift asked while a fade-out runs waits for that fade to finish (the
// sorting stays as it is, and the fade still ends at kRestOrder).
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

class EditAnimation_Bubble;

namespace Platform::Engine {
class Canvas;
class CanvasGroup;
}  // namespace Platform::Engine

class FlyTargetLayerHelper : public Platform::Engine::Behaviour {
 public:
  static constexpr int32_t kLiftOrder = 25;
  static constexpr int32_t kRestOrder = 10;

  // Starts the bubble animation (when set) from its first step, then lifts
  // the target when `changLayer`. `playTime` is not read.
  void StarAni(float playTime, bool changLayer);
  // Lifts the target unless CanSortLayer is off.
  void ChangeLayer();
  // Puts the scale back to normalScale and fades the lift out.
  void StopAni();
  // Fades the lift out; nothing before the first lift.
  void Hide();

  // True while a fade-out runs.
  bool IsFading() const;

  Platform::Engine::Handle<Platform::Engine::Canvas> layer;
  Platform::Engine::Vector3 normalScale{1, 1, 1};
  Platform::Engine::TweenHandle _layerTween;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> _layerGroup;
  Platform::Engine::Handle<EditAnimation_Bubble> flyAni;
  bool CanSortLayer = true;
  // Declared for the scripts; nothing here reads them.
  Platform::Engine::TweenHandle _tweener;
  Platform::Engine::Vector3 endScale{0, 0, 0};
  float aniTime = 0;
  float waitTime = 0.5f;
};
