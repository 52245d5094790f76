#pragma once

// FeatureCardEffect: the card shown when a unit starts its feature skill.
// This small form records what it was asked to play; the next issue
// completes it (portrait, animation, return to the view's pool).
//
// Threading: main thread only.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/component.h"

namespace Platform::Engine {
class ComponentRegistry;
}
class BaseBattleObject;

class FeatureCardEffect : public Platform::Engine::Behaviour {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  void SetBattleObject(BaseBattleObject* battleObject) noexcept { mBattleObject = battleObject; }
  BaseBattleObject* BattleObject() const noexcept { return mBattleObject; }
  // Enables or disables the card's renderers.
  void SetRenderEnabled(bool enabled);
  void Play(int32_t unitTemplateId, int32_t featureSkillId);

  // (unit template id, feature skill id) of every Play, in order.
  const std::vector<std::pair<int32_t, int32_t>>& Played() const noexcept { return mPlayed; }

 private:
  BaseBattleObject* mBattleObject = nullptr;
  std::vector<std::pair<int32_t, int32_t>> mPlayed;
};
