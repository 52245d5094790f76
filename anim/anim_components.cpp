/*
 * Registers the animation and effect component types with one registry, after making sure that the
 * engine's effect renderers are there.
 */
#include "anim/anim_components.h"

#include "anim/effects/anim_effect_components.h"
#include "anim/effects/map_effect_components.h"
#include "anim/frame_sprite_animation.h"
#include "anim/skeleton/actor_bone_effect.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/skeleton/skelan_renderer.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/line_renderer.h"

void RegisterAnimComponents(Platform::Engine::ComponentRegistry& registry) {
  // LineRenderer stands for its whole group here: when it is found, the group's registration is
  // skipped, so an earlier registration is not repeated.
  if (registry.Find("LineRenderer") == nullptr) Platform::Engine::RegisterEffectRenderComponents(registry);
  SkelanPool::RegisterTypes(registry);
  SkelanRenderer::RegisterType(registry);
  RegisterAnimEffectComponents(registry);
  RegisterAnimMapEffectComponents(registry);
  RegisterAnimFrameSpriteComponents(registry);
  RegisterBoneFollowerComponents(registry);
}
