#pragma once

// FeatureTimeEffectAnimation: an effect raised above the feature mask
// during its unit's feature (special-skill cut-in) time, with the depth
// offset it had before, so that Recover can put it back when the feature
// time ends. The render unit keeps the list of its own.
//
// Threading: main thread only.

#include <memory>

class SpellEffectAnimation;

class FeatureTimeEffectAnimation {
 public:
  FeatureTimeEffectAnimation(std::shared_ptr<SpellEffectAnimation> animation, float selfOffsetZ);

  // While the effect's scene object exists: sorting order back to
  // Order_Unit; the depth offset back to selfOffsetZ on the render spell
  // it lies under, else on the launch record of its RenderSpellEffect.
  void Recover();

  std::shared_ptr<SpellEffectAnimation> Animation;
  float selfOffsetZ = 0;
};
