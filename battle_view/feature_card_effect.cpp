#include "battle_view/feature_card_effect.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

void FeatureCardEffect::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FeatureCardEffect, Platform::Engine::Behaviour>("FeatureCardEffect",
                                                                    "Game.Battle.FeatureCardEffect");
}

void FeatureCardEffect::SetRenderEnabled(bool enabled) {
  for (const auto& renderer : GetSceneObject().GetComponentsInChildren<Platform::Engine::Renderer>(true)) {
    if (renderer) renderer->SetEnabled(enabled);
  }
}

void FeatureCardEffect::Play(int32_t unitTemplateId, int32_t featureSkillId) {
  mPlayed.emplace_back(unitTemplateId, featureSkillId);
}
