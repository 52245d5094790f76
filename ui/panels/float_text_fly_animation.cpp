/*
 * Raises an object from a start point, fades it out, switches it off and then calls back. ResetAni
 * picks the start, distance and times of one of two motions, and RunMotion chains the move and the
 * fade through the one `tweener` handle. The object may go away in between, so each stage finds it
 * again by handle.
 */
#include "ui/panels/float_text_fly_animation.h"

#include <utility>

#include "game_utils/component_lookup_internal.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/panels/float_parts_internal.h"

void FloatTextFlyAnimation::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FloatTextFlyAnimation, Platform::Engine::Behaviour>("FloatTextFlyAnimation",
                                                                        "FloatTextFlyAnimation");
}

void FloatTextFlyAnimation::Awake() {
  canvasGroup = GameUtils::GetOrAddComponent<Platform::Engine::CanvasGroup>(GetSceneObject());
  // Keeps the object invisible until the first ResetAni sets alpha to 1.
  canvasGroup->SetAlpha(0);
}

void FloatTextFlyAnimation::OnDestroy() {
  UIAnimationTools::StopAni(tweener);
}

void FloatTextFlyAnimation::ResetAni(std::function<void()> callback, bool playAni) {
  // The former callback is dropped here, even if its motion has not ended.
  finishCallback = std::move(callback);
  if (canvasGroup) canvasGroup->SetAlpha(1);
  const Vector3 start = playAni ? startPos_reward : startPos_tips;
  flyDis = playAni ? flyDis_reward : flyDis_tips;
  GetTransform().SetLocalPosition(start);
  // End height: 510 + 220 = 730 for a reward, 250 + 95 = 345 for a tip.
  upY = start.y + flyDis;
  GetSceneObject().SetActive(true);
  if (playAni)
    RunMotion(flyTime_reward, hideTime_reward);
  else
    RunMotion(flyTime_tips, hideTime_tips);
}

void FloatTextFlyAnimation::RunMotion(float flyTime, float hideTime) {
  UIAnimationTools::StopAni(tweener);
  const Platform::Engine::Handle<FloatTextFlyAnimation> self = Platform::Engine::HandleOf(this);
  const auto ended = [self] {
    FloatTextFlyAnimation* fly = self.Get();
    if (fly == nullptr) return;
    // The object is already off when the callback runs.
    fly->GetSceneObject().SetActive(false);
    if (fly->finishCallback) fly->finishCallback();
  };
  tweener = UIAnimationTools::OnDOLocalMoveY(
      &GetTransform(), upY, flyTime,
      [self, hideTime, ended] {
        FloatTextFlyAnimation* fly = self.Get();
        if (fly == nullptr) return;
        // The fade takes over `tweener`, so a stop during the fade reaches it too.
        fly->tweener = UIAnimationTools::OnDOFade(fly->canvasGroup.Get(), 0, hideTime, ended, 0);
      },
      static_cast<int32_t>(Platform::Engine::Ease::Linear));
}
