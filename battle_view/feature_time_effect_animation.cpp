#include "battle_view/feature_time_effect_animation.h"

#include <utility>

#include "battle_view/spell_effect_animation.h"

FeatureTimeEffectAnimation::FeatureTimeEffectAnimation(std::shared_ptr<SpellEffectAnimation> animation,
                                                       int32_t featureOrder)
    : Animation(std::move(animation)) {
  if (Animation == nullptr) return;
  oldOrder = Animation->SortingOrder();
  Animation->SetSortingOrder(featureOrder);
}

void FeatureTimeEffectAnimation::Recover() {
  if (recovered) return;
  recovered = true;
  if (Animation != nullptr) Animation->SetSortingOrder(oldOrder);
}
