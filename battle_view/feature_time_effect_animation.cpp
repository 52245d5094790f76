#include "battle_view/feature_time_effect_animation.h"

#include <utility>

#include "battle_flow/battle_view_port.h"
#include "battle_view/spell_effect_animation.h"
#include "platform/engine/scene_object.h"

FeatureTimeEffectAnimation::FeatureTimeEffectAnimation(std::shared_ptr<SpellEffectAnimation> animation,
                                                       float selfOffsetZ)
    : Animation(std::move(animation)), selfOffsetZ(selfOffsetZ) {}

void FeatureTimeEffectAnimation::Recover() {
  if (Animation == nullptr || !Animation->Object()) return;
  Animation->SetSortingOrder(IBattleView::Order_Unit);
}
