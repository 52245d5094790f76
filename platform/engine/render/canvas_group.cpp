/*
 * Combines the canvas groups that apply to an object into one alpha and two switches, worked out
 * afresh at each call. The three Effective functions share one upward walk and fold each visited
 * group into a start value of 1 or true, so an object with no groups is opaque, interactable and
 * blocks ray casts.
 */
#include "platform/engine/render/canvas_group.h"

#include <nlohmann/json.hpp>

#include "platform/engine/described_params.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace Platform::Engine {

void CanvasGroup::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"});
  // Read through a local so that the value passes SetAlpha's clamp: a described alpha of 1.5 is
  // stored as 1.
  float alpha = mAlpha;
  ReadParam(params, "alpha", alpha);
  SetAlpha(alpha);
  ReadParam(params, "interactable", mInteractable);
  ReadParam(params, "blocksRaycasts", mBlocksRaycasts);
  ReadParam(params, "ignoreParentGroups", mIgnoreParentGroups);
}

namespace {

// Calls `visit` with each group that counts for `object` (see the header),
// nearest first.
template <class F>
void VisitCanvasGroups(const SceneObject& object, F&& visit) {
  const SceneObject* at = &object;
  while (at != nullptr) {
    bool stop = false;
    for (const Handle<CanvasGroup>& group : at->GetComponents<CanvasGroup>()) {
      visit(*group);
      // Only noted here, not acted on, so the remaining groups on the same object still count
      // before the walk ends.
      stop = stop || group->GetIgnoreParentGroups();
    }
    if (stop) return;
    const Handle<Transform> parent = at->GetTransform().GetParent();
    at = parent ? &parent->GetSceneObject() : nullptr;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) noexcept {
  mAlpha = ClampUnit(alpha);
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
  float alpha = 1;
  // Alphas of 0.5 on the object and 0.5 on its parent give 0.25; if the object's group ignores its
  // parents, the result is 0.5.
  VisitCanvasGroups(object, [&alpha](const CanvasGroup& g) { alpha *= g.mAlpha; });
  return alpha;
}

bool CanvasGroup::EffectiveInteractable(const SceneObject& object) {
  bool allowed = true;
  VisitCanvasGroups(object,
                    [&allowed](const CanvasGroup& g) { allowed = allowed && g.mInteractable; });
  return allowed;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const SceneObject& object) {
  bool blocks = true;
  VisitCanvasGroups(object,
                    [&blocks](const CanvasGroup& g) { blocks = blocks && g.mBlocksRaycasts; });
  return blocks;
}

void CanvasGroup::CloneInto(Component& copy) const {
  auto& other = static_cast<CanvasGroup&>(copy);
  other.mAlpha = mAlpha;
  other.mInteractable = mInteractable;
  other.mBlocksRaycasts = mBlocksRaycasts;
  other.mIgnoreParentGroups = mIgnoreParentGroups;
}

}  // namespace Platform::Engine
