/*
 * Fades and tints skeleton objects by two separate routes, and keeps a list of skeleton components
 * that can be shown or hidden together. One route writes the skeleton's own tint alpha under the
 * animation's lock; the other tweens the "_Color" of its renderer's material, and neither reads or
 * resets the other's value. The two-step fades chain a short tween into a main one through the
 * completion handler. Skeletons and components are held by handle and looked up again at each use,
 * so a call on a destroyed one does nothing or returns null.
 */
#include "anim/skeleton/unit_animation_tools.h"

#include <algorithm>

#include "anim/skeleton/client_skelan_comp.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/skeleton/skeleton_animation.h"

using Platform::Engine::Color;
using Platform::Engine::TweenHandle;
using Platform::Engine::Tweens;

namespace {

// The renderer's own material of the skeleton's object; null without one.
std::shared_ptr<Platform::Engine::Material> UnitAnimToolsMaterial(const SkelanTools::SkeletonHandle& skeleton) {
  Platform::Skeleton::SkeletonAnimation* animation = skeleton.Get();
  if (animation == nullptr) return nullptr;
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> renderer =
      animation->GetSceneObject().GetComponent<Platform::Engine::MeshRenderer>();
  return renderer ? renderer->GetMaterial() : nullptr;
}

TweenHandle UnitAnimToolsColorTo(const std::shared_ptr<Platform::Engine::Material>& material, Color end, float time) {
  // Both lambdas share ownership of the material, so it stays alive for as long as the tween keeps
  // them, even if the skeleton's object goes first.
  return Tweens::To([material] { return material->GetColor("_Color"); },
                    [material](Color c) { material->SetColor("_Color", c); }, end, time);
}

TweenHandle UnitAnimToolsAlphaTo(const std::shared_ptr<Platform::Engine::Material>& material, float end, float time) {
  // The target keeps the red, green and blue read at this call, so only the alpha differs from the
  // present colour. The setter still writes all four channels at each step.
  Color to = material->GetColor("_Color");
  to.a = end;
  return UnitAnimToolsColorTo(material, to, time);
}

// The two-step fade: alpha to startValue quickly, then `second`.
void UnitAnimToolsTwoStep(const SkelanTools::SkeletonHandle& skeleton, float startValue, float time,
                          std::function<TweenHandle(const std::shared_ptr<Platform::Engine::Material>&)> second,
                          SkelanTools::TweenCallback callback) {
  const std::shared_ptr<Platform::Engine::Material> material = UnitAnimToolsMaterial(skeleton);
  // Without a material no tween starts and the callback is not called, so a caller must not wait
  // for it.
  if (material == nullptr) return;
  // The lead-in is added to the main time: with time 1 it takes 0.05 s and the whole fade 1.05 s.
  UnitAnimToolsAlphaTo(material, startValue, time / 20)
      ->OnComplete([material, second = std::move(second), callback = std::move(callback)] {
        // The second tween is built only now, so it reads the colour as the first one left it. The
        // callback runs when this tween starts, not when it ends, which lets the caller attach its
        // own completion to it.
        TweenHandle next = second(material);
        if (callback) callback(next);
      });
}

}  // namespace

void SkelanTools::ResetAlpha(const SkeletonHandle& skeleton) { SetAlpha(skeleton, 1); }

void SkelanTools::SetAlpha(const SkeletonHandle& skeleton, float alpha) {
  Platform::Skeleton::SkeletonAnimation* animation = skeleton.Get();
  if (animation == nullptr) return;
  // The lock is taken before the skeleton is fetched and held over the write, so both see the same
  // state.
  const auto lock = animation->Lock();
  if (Platform::Skeleton::Skeleton* body = animation->GetSkeleton()) body->A = alpha;
}

TweenHandle SkelanTools::DoHideFade(const SkeletonHandle& skeleton, float finalValue, float time) {
  Platform::Skeleton::SkeletonAnimation* animation = skeleton.Get();
  if (animation == nullptr) return nullptr;
  // The fade starts from full alpha when the animation has no skeleton yet.
  float from = 1;
  {
    // The lock covers the read alone; each tween step goes through SetAlpha, which takes the lock
    // for itself.
    const auto lock = animation->Lock();
    if (const Platform::Skeleton::Skeleton* body = animation->GetSkeleton()) from = body->A;
  }
  // The start value is fixed here, so later tint changes do not shift it. The setter holds the
  // handle, not the pointer, and steps after the skeleton is gone do nothing.
  return Tweens::To([from] { return from; }, [skeleton](float value) { SetAlpha(skeleton, value); }, finalValue,
                    time);
}

TweenHandle SkelanTools::DoFade(const SkeletonHandle& skeleton, float finalValue, float time) {
  const std::shared_ptr<Platform::Engine::Material> material = UnitAnimToolsMaterial(skeleton);
  return material != nullptr ? UnitAnimToolsAlphaTo(material, finalValue, time) : nullptr;
}

void SkelanTools::DoFade(const SkeletonHandle& skeleton, float startValue, float finalValue, float time,
                         TweenCallback callback) {
  UnitAnimToolsTwoStep(
      skeleton, startValue, time,
      [finalValue, time](const std::shared_ptr<Platform::Engine::Material>& material) {
        return UnitAnimToolsColorTo(material, Color{1, 1, 1, finalValue}, time);
      },
      std::move(callback));
}

void SkelanTools::DoSkelanFade(const SkeletonHandle& skeleton, float startValue, float finalValue, float time,
                               TweenCallback callback) {
  UnitAnimToolsTwoStep(
      skeleton, startValue, time,
      [finalValue, time](const std::shared_ptr<Platform::Engine::Material>& material) {
        return UnitAnimToolsAlphaTo(material, finalValue, time);
      },
      std::move(callback));
}

void SkelanTools::SetColor(const SkeletonHandle& skeleton, float r, float g, float b, float a) {
  if (const std::shared_ptr<Platform::Engine::Material> material = UnitAnimToolsMaterial(skeleton))
    material->SetColor("_Color", Color{r, g, b, a});
}

void UnitSkelanAnimation::AppendUnitAnimation(const CompHandle& comp) {
  // A component appended twice is kept once, at its first position; RemoveUnitAnimation and the
  // order of ToValidList build on this list.
  if (std::find(allUnitAnimations.begin(), allUnitAnimations.end(), comp) == allUnitAnimations.end())
    allUnitAnimations.push_back(comp);
}

void UnitSkelanAnimation::RemoveUnitAnimation(const CompHandle& comp) {
  allUnitAnimations.erase(std::remove(allUnitAnimations.begin(), allUnitAnimations.end(), comp),
                          allUnitAnimations.end());
}

void UnitSkelanAnimation::SetAllAnimationsRenderEnabled(bool enabled) {
  // Handles whose component is gone are skipped but stay in the list until removed.
  // SetRenderEnable must not append to or remove from the list while this loop walks it.
  for (const CompHandle& comp : allUnitAnimations)
    if (ClientSkelanComp* c = comp.Get()) c->SetRenderEnable(enabled);
}

void UnitSkelanAnimation::ToValidList(std::vector<CompHandle>& list) const {
  // The caller's list is not cleared first, so a reused list keeps its earlier entries.
  for (const CompHandle& comp : allUnitAnimations)
    if (ClientSkelanComp* c = comp.Get(); c != nullptr && c->RenderEnable()) list.push_back(comp);
}
