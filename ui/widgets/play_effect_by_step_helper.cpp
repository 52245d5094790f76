/*
 * Runs a list of effects as a chain: PlayStep plays the step at curStep, and that step's
 * completion callback advances curStep and calls PlayStep again. Within a step waitTime runs
 * first, then StartEffect creates the effect and starts playTime and deleteTime side by side. With
 * waitTime 1, playTime 2 and deleteTime 5, the next step begins at 3 and the effect is removed at
 * 6.
 */
#include "ui/widgets/play_effect_by_step_helper.h"

#include <memory>
#include <utility>

#include "anim/effects/client_effect_res_pool.h"
#include "game_utils/fun.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"

void PlayEffectByStepInfo::Complete() {
  // Cleared before the call, so it runs at most once per Play and may itself play this step again.
  Action done = std::move(finishCallback);
  finishCallback = nullptr;
  if (done) done();
}

void PlayEffectByStepInfo::Play(Action callback) {
  if (effectName.empty() || effectPath.empty() || !parentTrans) {
    Fun::OutputLog(3, "配置错误，检查配置");
    return;
  }
  finishCallback = std::move(callback);
  // A skipped step completes inside this call, so the chain moves on without waiting a frame.
  if (!playStep) {
    Complete();
    return;
  }
  ClientEffectResPool* pool = ClientEffectResPool::Shared();
  // The effect of an earlier play goes here, because the new generation number turns that play's
  // own delete timer into a no-op.
  if (clientEffectComp && pool != nullptr) pool->DestroyEffectComp(clientEffectComp);
  clientEffectComp = {};
  const int32_t generation = ++mPlayGeneration;
  const std::weak_ptr<PlayEffectByStepInfo> weak = weak_from_this();
  UIAnimationTools::OnTweenToDelayed(waitTime, [weak, generation] {
    const auto self = weak.lock();
    if (self == nullptr || generation != self->mPlayGeneration) return;
    self->StartEffect(weak, generation);
  });
}

void PlayEffectByStepInfo::StartEffect(const std::weak_ptr<PlayEffectByStepInfo>& weak, int32_t generation) {
  {
    ClientEffectResPool* shared = ClientEffectResPool::Shared();
    if (shared != nullptr) {
      clientEffectComp = shared->PlayerEffectByLocalPath(effectName, effectPath, aniType, parentTrans, isLoop);
      if (clientEffectComp) {
        if (const auto object = clientEffectComp->Object())
          object->GetTransform().SetLocalScale({scale, scale, scale});
      }
    }
    // Started even when no effect was created, so the chain still goes on.
    UIAnimationTools::OnTweenToDelayed(playTime, [weak, generation] {
      const auto self = weak.lock();
      if (self != nullptr && generation == self->mPlayGeneration) self->Complete();
    });
    UIAnimationTools::OnTweenToDelayed(deleteTime, [weak, generation] {
      const auto self = weak.lock();
      if (self == nullptr || generation != self->mPlayGeneration || !self->clientEffectComp) return;
      if (ClientEffectResPool* owner = ClientEffectResPool::Shared()) owner->DestroyEffectComp(self->clientEffectComp);
      self->clientEffectComp = {};
    });
  }
}

void PlayEffectByStepHelper::PlayEffect(Action callback) {
  if (playSteps.empty()) Fun::OutputLog(1, "特效步骤配置为0， 检查配置！！！");
  const auto self = Platform::Engine::HandleOf(this);
  UIAnimationTools::OnTweenToDelayed(finishTime, [self, callback = std::move(callback)] {
    if (self && callback) callback();
  });
  // Set before PlayStep, since skipped steps already advance curStep during that call.
  curStep = 0;
  totalStep = static_cast<int32_t>(playSteps.size());
  PlayStep();
}

void PlayEffectByStepHelper::PlayStep() {
  if (curStep >= totalStep || static_cast<size_t>(curStep) >= playSteps.size()) return;
  const std::shared_ptr<PlayEffectByStepInfo> step = playSteps[static_cast<size_t>(curStep)];
  if (step == nullptr) return;
  const auto self = Platform::Engine::HandleOf(this);
  step->Play([self] {
    if (!self) return;
    ++self->curStep;
    self->PlayStep();
  });
}
