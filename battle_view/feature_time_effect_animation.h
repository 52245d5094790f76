#pragma once

// FeatureTimeEffectAnimation: an effect raised above the feature mask
// while a unit's feature (special-skill cut-in) runs; Recover puts it back
// where it was. The render unit keeps the list of its own.
//
// This is the small part the render units need now; the next issue
// completes it.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

class SpellEffectAnimation;

class FeatureTimeEffectAnimation {
 public:
  // Raises `animation` to `featureOrder`, remembering its order.
  FeatureTimeEffectAnimation(std::shared_ptr<SpellEffectAnimation> animation, int32_t featureOrder);

  // The sorting order goes back to the one before; once.
  void Recover();
  bool IsRecovered() const noexcept { return recovered; }

  std::shared_ptr<SpellEffectAnimation> Animation;
  int32_t oldOrder = 0;

 private:
  bool recovered = false;
};
