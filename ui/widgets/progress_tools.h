#pragma once

// ProgressTools: a progress bar of three filled images (begin cap, middle,
// end cap), set at once or advanced by a whole-number tween at `addSpeed`
// units a second. A cap of size 0 is full once the progress reaches it and
// empty before, so no fill is ever 0 ÷ 0.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class Image;
}

class ProgressTools : public Platform::Engine::Behaviour {
 public:
  int32_t totalProgress = 100;
  int32_t progressValue = 0;
  float progress_begin = 0;
  float progress_end = 0;
  float total_begin = 0;
  float total_end = 0;
  Platform::Engine::Handle<Platform::Engine::Image> img_total;
  Platform::Engine::Handle<Platform::Engine::Image> img_begin;
  Platform::Engine::Handle<Platform::Engine::Image> img_end;
  float addSpeed = 100;
  Platform::Engine::TweenHandle moveTweener;

  void ResetValue();
  void ResetTotal(int32_t total);
  // A tween to a lower value runs for no time.
  void SetProgress(int32_t progress, bool showTween);
  void RefreshShow();

 protected:
  void Awake() override { ResetValue(); }

 private:
  void Fill(const Platform::Engine::Handle<Platform::Engine::Image>& image, float amount) const;
};
