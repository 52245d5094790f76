/*
 * Undoes the raise that an effect got for its unit's feature time. Recover starts from the
 * effect's scene object, resets its sorting order, then looks up the hierarchy to decide which of
 * two places holds the depth offset to restore.
 */
#include "battle_view/feature_time_effect_animation.h"

#include <utility>

#include "battle_flow/battle_view_port.h"
#include "battle_view/base_render_spell.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/spell_effect_animation.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "zone/data/launch_effect.h"

namespace {

// The render spell whose object holds `object` (itself included), or null.
BaseRenderSpell* SpellAbove(Platform::Engine::SceneObject& object) {
  // Starts at the object's own transform and climbs until GetParent gives null at the root, so the
  // nearest spell wins.
  for (Platform::Engine::Transform* at = &object.GetTransform(); at != nullptr; at = at->GetParent().Get()) {
    if (BaseRenderSpell* spell = at->GetSceneObject().GetComponent<BaseRenderSpell>().Get()) return spell;
  }
  return nullptr;
}

}  // namespace

FeatureTimeEffectAnimation::FeatureTimeEffectAnimation(std::shared_ptr<SpellEffectAnimation> animation,
                                                       float selfOffsetZ)
    : Animation(std::move(animation)), selfOffsetZ(selfOffsetZ) {}

void FeatureTimeEffectAnimation::Recover() {
  if (Animation == nullptr) return;
  Platform::Engine::SceneObject* object = Animation->Object().Get();
  if (object == nullptr) return;
  Animation->SetSortingOrder(IBattleView::Order_Unit);
  // A spell above owns the depth, so the launch record below is left alone when one is found.
  if (BaseRenderSpell* spell = SpellAbove(*object)) {
    spell->OffsetZ = selfOffsetZ;
    return;
  }
  // The record is shown by this view only; workers never read the depth.
  if (RenderSpellEffect* effect = object->GetComponent<RenderSpellEffect>().Get()) {
    if (effect->launchEffect != nullptr) effect->launchEffect->RealyOffsetZ = selfOffsetZ;
  }
}
