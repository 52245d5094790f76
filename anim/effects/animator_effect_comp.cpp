/*
 * Plays a sprite effect through the animators below its object and decides when a pass is over. A
 * Play call records the state and its length, then OnUpdate adds up the frame times and either
 * finishes the effect, restarts it or stops it at a limit. Ending a pass only reports to the
 * finished handler; removal goes through the pool's destroy queue, which later calls Destroy to
 * set the flags.
 */
#include "anim/effects/animator_effect_comp.h"

#include "anim/effects/effect_res_kinds.h"
#include "game_utils/particels_order_set.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

using Platform::Engine::Animator;
using Platform::Engine::Handle;
using Platform::Engine::SpriteRenderer;

void AnimatorEffectComp::SetRes(std::shared_ptr<AClientEffectRes> value) {
  res = std::move(value);
  // A resource of another kind leaves this null, and the Play calls then start nothing.
  animatorEffectRes = std::dynamic_pointer_cast<AnimatorEffectRes>(res);
}

void AnimatorEffectComp::OnInit() {
  // The components are gathered once, and playClipName and playNameHash are sized to match, so
  // index i means the same animator in all three.
  if (Alive() && !collected) {
    collected = true;
    // An effect may be made under an inactive parent: take its components anyway.
    animators = GetSceneObject().GetComponentsInChildren<Animator>(true);
    renders = GetSceneObject().GetComponentsInChildren<SpriteRenderer>(true);
    playClipName.assign(animators.size(), std::string());
    playNameHash.assign(animators.size(), 0);
  }
  // Reset on each call, not just the first, so a Play that goes through OnInit begins its pass at
  // zero.
  lifeTime = 0;
}

bool AnimatorEffectComp::Play(bool loop) {
  if (!Alive()) return false;
  OnInit();
  // True here does not mean that something plays: an object without clips or switched off also
  // gets it. False is kept for a component that is gone.
  if (animatorEffectRes == nullptr || !animatorEffectRes->AnimClips() || !GetSceneObject().ActiveSelf())
    return true;
  isPlaying = true;
  isLoop = loop;
  const bool inHierarchy = GetSceneObject().ActiveInHierarchy();
  for (size_t i = 0; i < animators.size(); ++i) {
    Animator* animator = animators[i].Get();
    if (animator == nullptr) continue;
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    // The state is recorded even when the object is inactive in the hierarchy, because OnUpdate
    // restarts a loop from this hash. The length is one value for the whole component, so the last
    // live animator sets it.
    playNameHash[i] = info.shortNameHash;
    playClipLength = info.length;
    if (inHierarchy) animator->Play(info.shortNameHash, 0, 0);
  }
  return true;
}

void AnimatorEffectComp::Play(const std::string& clipName, bool loop) {
  if (!Alive()) return;
  OnInit();
  if (animatorEffectRes == nullptr || !animatorEffectRes->AnimClips()) return;
  isPlaying = true;
  isLoop = loop;
  PlayClip(animatorEffectRes->GetAnimationClip(clipName));
}

void AnimatorEffectComp::Play(int32_t clipIndex, bool loop) {
  if (!Alive()) return;
  OnInit();
  if (animatorEffectRes == nullptr || !animatorEffectRes->AnimClips()) return;
  const auto& clips = *animatorEffectRes->AnimClips();
  // The sign is tested before the cast, since -1 as size_t would become a huge number.
  if (clipIndex < 0 || static_cast<size_t>(clipIndex) >= clips.size()) return;
  isPlaying = true;
  isLoop = loop;
  PlayClip(clips[static_cast<size_t>(clipIndex)]);
}

void AnimatorEffectComp::PlayClip(const std::shared_ptr<Platform::Engine::AnimationClip>& clip) {
  if (clip == nullptr || !Alive()) return;
  const int32_t hash = Animator::StringToHash(clip->name);
  for (size_t i = 0; i < animators.size(); ++i) {
    Animator* animator = animators[i].Get();
    if (animator == nullptr) continue;
    // An animator without the state keeps its earlier hash and name, and the others still play the
    // clip.
    if (!animator->HasState(0, hash)) {
      Platform::Engine::EngineLog::Warning("Animator does not have a state named " + clip->name);
      continue;
    }
    playClipName[i] = clip->name;
    animator->Play(hash, 0, 0);
    playClipLength = clip->length;
    playNameHash[i] = animator->GetCurrentAnimatorStateInfo(0).shortNameHash;
  }
}

void AnimatorEffectComp::OnUpdate() {
  if (!Alive() || !isPlaying) return;
  // Textures are gathered on each update until the first pass ends, so sprites shown later in that
  // pass are seen too.
  if (!setRenderComplete) SetResTexture();
  lifeTime += GetSceneObject().GetRuntime().DeltaTime();
  for (size_t i = 0; i < animators.size(); ++i) {
    Animator* animator = animators[i].Get();
    bool ended = false;
    // With a length of 0.5, a pass ends on the first update that brings lifeTime to 0.5 or more.
    // Without a length the animator's own normalised time decides.
    if (playClipLength > 0)
      ended = lifeTime >= playClipLength;
    else if (animator != nullptr)
      ended = animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
    if (!ended) continue;
    setRenderComplete = true;
    if (!isLoop) {
      // The state is cleared before the handler runs, so a handler that calls Play again starts a
      // new pass that nothing here undoes.
      isPlaying = false;
      lifeTime = 0;
      CallPlayFinished();
      return;
    }
    ++lifePlayCount;
    // The pass limit counts only together with a time limit.
    if (configLifeTime > 0 && configLifePlayCount == lifePlayCount) {
      Stop();
      return;
    }
    lifeTime = 0;
    if (animator != nullptr) animator->Play(playNameHash[i], 0, 0);
  }
  if (configLifeTime > 0 && lifeTime >= configLifeTime) Stop();
}

void AnimatorEffectComp::Stop() {
  if (Alive()) isPlaying = false;
  // The handler is called even if nothing was playing.
  CallPlayFinished();
}

void AnimatorEffectComp::StopAndClear() {
  Stop();
  QueueDestroy();
}

void AnimatorEffectComp::Destroy() {
  // Sets flags only; the pool removes the engine object. The flag makes the pool skip a second
  // queue entry for the same component.
  isDestroy = true;
  isPlaying = false;
}

void AnimatorEffectComp::MarkEngineDestroyed() {
  isDestroy = true;
  isPlaying = false;
}

bool AnimatorEffectComp::EnableRender(bool enable) {
  // Without sprite renderers the animators are left as they are too.
  if (!Alive() || renders.empty()) return false;
  for (const auto& r : renders)
    if (SpriteRenderer* renderer = r.Get()) renderer->SetEnabled(enable);
  for (const auto& a : animators)
    if (Animator* animator = a.Get()) animator->SetEnabled(enable);
  return true;
}

void AnimatorEffectComp::SetSortingOrder(const std::string& sortingLayer, int32_t order) {
  if (!Alive()) return;
  auto& obj = GetSceneObject();
  // When the object has a ParticelsOrderSet, the order is left to it and no renderer is touched
  // here.
  if (const auto orderSet = obj.GetComponent<ParticelsOrderSet>()) {
    orderSet->SetSortingLayer(sortingLayer);
    orderSet->SetSortingOrder(order);
    return;
  }
  for (const auto& renderer : obj.GetComponentsInChildren<Platform::Engine::Renderer>()) {
    renderer->SetSortingLayerName(sortingLayer);
    renderer->SetSortingOrder(order);
  }
}

void AnimatorEffectComp::ResetEffectComp() {
  if (!Alive()) return;
  EnableRender(false);
  // The handler is dropped without being called, so a parked component cannot report to its former
  // owner.
  SetPlayFinished(nullptr);
  lifeTime = 0;
  isPlaying = false;
}

EffectCompHandle AnimatorEffectComp::Copy(Platform::Engine::Transform* parent) {
  // A component already marked destroyed is not copied, even if its engine object still exists.
  if (isDestroy || !Alive()) return {};
  const auto copy = GetSceneObject().GetRuntime().Instantiate(GetSceneObject(), parent);
  if (!copy) return {};
  return copy->GetComponent<AnimatorEffectComp>();
}

void AnimatorEffectComp::SetMaterial(const std::shared_ptr<Platform::Engine::Material>& mat) {
  if (!Alive() || renders.empty()) return;
  for (const auto& r : renders)
    if (SpriteRenderer* renderer = r.Get()) renderer->SetSharedMaterial(mat);
}

void AnimatorEffectComp::SetResTexture() {
  if (animatorEffectRes == nullptr || !SpriteTexture) return;
  for (const auto& r : renders) {
    SpriteRenderer* renderer = r.Get();
    if (renderer == nullptr || renderer->GetSprite().empty()) continue;
    animatorEffectRes->AppendTexture(SpriteTexture(renderer->GetSprite()));
  }
}
