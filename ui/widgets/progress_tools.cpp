/*
 * Turns one whole-number progress into the fills of three images. ResetValue converts the cap
 * percentages into amounts of progress, and RefreshShow picks the fills by comparing progressValue
 * with them. SetProgress reaches RefreshShow directly or on each tween update.
 */
#include "ui/widgets/progress_tools.h"

#include <cmath>
#include <memory>

#include "platform/engine/render/graphic.h"
#include "ui/animation/ui_animation_tools.h"

namespace {

// value ÷ size, with a cap of size 0 full from the moment it is reached.
float ProgressToolsShare(float value, float size) {
  if (size == 0) return value >= 0 ? 1.0f : 0.0f;
  return value / size;
}

}  // namespace

void ProgressTools::Fill(const Platform::Engine::Handle<Platform::Engine::Image>& image, float amount) const {
  if (image) image->SetFillAmount(amount);
}

void ProgressTools::ResetValue() {
  // The caps are percentages of the total: 10 with a total of 200 gives 20 units.
  total_begin = progress_begin * static_cast<float>(totalProgress) / 100;
  total_end = progress_end * static_cast<float>(totalProgress) / 100;
  Fill(img_total, 0);
  Fill(img_begin, 0);
  Fill(img_end, 0);
}

void ProgressTools::ResetTotal(int32_t total) {
  UIAnimationTools::StopAni(moveTweener);
  moveTweener = nullptr;
  totalProgress = total;
  progressValue = 0;
  ResetValue();
}

void ProgressTools::SetProgress(int32_t progress, bool showTween) {
  // A tween still running would overwrite the new value on its next update.
  UIAnimationTools::StopAni(moveTweener);
  moveTweener = nullptr;
  if (!showTween) {
    progressValue = progress;
    RefreshShow();
    return;
  }
  // Going from 20 to 70 at speed 100 takes 0.5 seconds; a speed of zero or less gives no duration.
  const float duration = addSpeed > 0 ? static_cast<float>(progress - progressValue) / addSpeed : 0.0f;
  // The tween works on its own shared float, so its getter and setter never touch this component.
  auto value = std::make_shared<float>(static_cast<float>(progressValue));
  const auto self = Platform::Engine::HandleOf(this);
  moveTweener = Platform::Engine::Tweens::To([value] { return *value; }, [value](float v) { *value = v; },
                                             static_cast<float>(progress), duration > 0 ? duration : 0.0f);
  moveTweener->SetSnapping(true).SetTarget(Platform::Engine::HandleOf<Platform::Engine::EngineObject>(this));
  moveTweener->OnUpdate([self, value] {
    if (!self) return;
    self->progressValue = static_cast<int32_t>(std::lround(*value));
    self->RefreshShow();
  });
}

// With total 200 and caps of 20, value 10 half fills the begin cap, 100 half fills the middle, and
// 190 gives the end cap (20 - 200 + 190) / 20 = 0.5.
void ProgressTools::RefreshShow() {
  const float value = static_cast<float>(progressValue);
  const float total = static_cast<float>(totalProgress);
  if (value <= total_begin) {
    Fill(img_begin, ProgressToolsShare(value, total_begin));
    Fill(img_total, 0);
    Fill(img_end, 0);
  } else if (value <= total - total_end) {
    Fill(img_total, ProgressToolsShare(value, total));
    Fill(img_end, 0);
    Fill(img_begin, 1);
  } else {
    Fill(img_total, 1);
    Fill(img_begin, 1);
    Fill(img_end, ProgressToolsShare(total_end - total + value, total_end));
  }
}
