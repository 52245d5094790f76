/*
 * Marks a rectangle of the UI with an image whose size is tweened. Both ways of framing begin with
 * OnHide, so the tweens of an earlier framing are stopped before new ones are made, and both end
 * in StartPulse: BindTrans at once, WeakGuidance from the completion of its move tween. StartPulse
 * reads toSize, which must be set before it runs, and the two tweener fields are what the next
 * OnHide stops.
 */
#include "ui/guide/guide_frame.h"

#include <cmath>
#include <utility>

#include "game_utils/transform_helper.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/manager/ui_manager.h"

void GuideFrame::Awake() {
  // The cast gives null when the object's transform is not a RectTransform; the framing methods
  // test rectTrans for null before they use it.
  rectTrans = Platform::Engine::HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(&GetTransform()));
  if (Platform::Engine::Image* img = GetImage()) img->SetEnabled(false);
}

void GuideFrame::OnDestroy() { IsDestroy = true; }

Platform::Engine::Image* GuideFrame::GetImage() {
  if (!image) image = GetSceneObject().GetComponent<Platform::Engine::Image>();
  return image.Get();
}

void GuideFrame::SetSprite(const std::string& sprite) {
  if (Platform::Engine::Image* img = GetImage()) img->SetSprite(sprite);
}

void GuideFrame::OnHide() {
  if (Platform::Engine::Image* img = GetImage()) img->SetEnabled(false);
  UIAnimationTools::StopAni(doSizeDeltaTweener);
  UIAnimationTools::StopAni(doLocalMoveTweener);
  doSizeDeltaTweener = nullptr;
  doLocalMoveTweener = nullptr;
}

void GuideFrame::StartPulse() {
  // The tween starts from the size the rect has now, so the caller sets that size before calling.
  doSizeDeltaTweener = UIAnimationTools::OnDOSizeDelta(rectTrans.Get(), toSize, kPulseTime, nullptr, 0);
  if (doSizeDeltaTweener) doSizeDeltaTweener->SetLoops(-1, Platform::Engine::LoopType::Yoyo);
}

void GuideFrame::BindTrans(const Vector2& pivot, const Vector2& sizeDelta, const Vector3& position, float sizeXOffset,
                           float sizeYOffset) {
  OnHide();
  Platform::Engine::RectTransform* rect = rectTrans.Get();
  if (rect == nullptr) return;
  // The position is computed from the plain sizeDelta, so the size offsets do not enter into it.
  rect->SetLocalPosition({TransformHelper::GetRectTransPosCx(pivot.x, sizeDelta.x, position.x),
                          TransformHelper::GetRectTransPosCy(pivot.y, sizeDelta.y, position.y), position.z});
  const Vector2 size{sizeDelta.x + sizeXOffset, sizeDelta.y + sizeYOffset};
  rect->SetSizeDelta(size);
  if (Platform::Engine::Image* img = GetImage()) img->SetEnabled(true);
  // A 200 x 100 target with offsets 20 and 10 is framed at 220 x 110 and pulses up to 230 x 120.
  toSize = {size.x + kPulseGrow, size.y + kPulseGrow};
  StartPulse();
}

void GuideFrame::BindTrans(float pivotX, float pivotY, float sizeX, float sizeY, float posX, float posY,
                           float sizeXOffset, float sizeYOffset) {
  BindTrans({pivotX, pivotY}, {sizeX, sizeY}, {posX, posY, 0}, sizeXOffset, sizeYOffset);
}

void GuideFrame::WeakGuidance(const Vector2& sizeDelta, const Vector2& pivot, const Vector3& position, float time,
                              std::function<void()> finishCallback, int32_t frameSizeW, int32_t frameSizeH) {
  OnHide();
  if (Platform::Engine::Image* img = GetImage()) img->SetEnabled(true);
  Platform::Engine::RectTransform* rect = rectTrans.Get();
  if (rect == nullptr) return;
  // frameSizeW alone picks the start size: at 0 or less the canvas is used and frameSizeH is not
  // read.
  rect->SetSizeDelta(frameSizeW < 1 ? Vector2{UIManager::CanvasSizeW, UIManager::CanvasSizeH}
                                    : Vector2{static_cast<float>(frameSizeW), static_cast<float>(frameSizeH)});
  rect->SetLocalPosition({0, 0, 0});
  // fabs accepts negative sizes: -200 x 100 becomes 240 x 140. The end position below uses this
  // enlarged size, unlike the one in BindTrans.
  const Vector2 target{std::fabs(sizeDelta.x) + kWeakMargin, std::fabs(sizeDelta.y) + kWeakMargin};
  const int32_t linear = UIAnimationTools::GetEase_Liner();
  doSizeDeltaTweener = UIAnimationTools::OnDOSizeDelta(rect, target, time, nullptr, linear);
  const Vector3 to{TransformHelper::GetRectTransPosCx(pivot.x, target.x, position.x),
                   TransformHelper::GetRectTransPosCy(pivot.y, target.y, position.y), position.z};
  // The move's completion serves both tweens, which share time and easing. It captures a handle,
  // so if the frame is destroyed during the shrink neither the pulse nor finishCallback runs.
  doLocalMoveTweener = UIAnimationTools::OnDOLocalMove(
      rect, to, time,
      [self = Platform::Engine::HandleOf(this), finish = std::move(finishCallback)] {
        GuideFrame* frame = self.Get();
        if (frame == nullptr) return;
        // Stopped before StartPulse overwrites the handle; OnHide could not reach a size tween
        // still running after that.
        UIAnimationTools::StopAni(frame->doSizeDeltaTweener);
        const Vector2 now = frame->rectTrans ? frame->rectTrans->GetSizeDelta() : Vector2{0, 0};
        frame->toSize = {now.x + kPulseGrow, now.y + kPulseGrow};
        frame->StartPulse();
        // Runs last, so a callback that hides or rebinds the frame also stops the pulse just
        // started.
        if (finish) finish();
      },
      linear);
}
