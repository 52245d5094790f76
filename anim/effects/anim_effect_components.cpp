/*
 * Tells the engine's component registry about the effect pool and the effect component types,
 * giving the base type and two names of each.
 */
#include "anim/effects/anim_effect_components.h"

#include "anim/effects/animator_effect_comp.h"
#include "anim/effects/client_effect_res_pool.h"
#include "anim/effects/line_effect_comp.h"
#include "anim/effects/particels_effect_comp.h"
#include "platform/engine/component_registry.h"

void RegisterAnimEffectComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  registry.Register<ClientEffectResPool, Behaviour>("ClientEffectResPool", "Anim.ClientEffectResPool");
  registry.Register<IClientEffectComp, Behaviour>("IClientEffectComp", "Anim.IClientEffectComp");
  // The three kinds name IClientEffectComp as their base, not Behaviour, which records that each
  // of them is also an effect handle.
  registry.Register<AnimatorEffectComp, IClientEffectComp>("AnimatorEffectComp", "Anim.AnimatorEffectComp");
  registry.Register<ParticelsEffectComp, IClientEffectComp>("ParticelsEffectComp", "Anim.ParticelsEffectComp");
  registry.Register<LineEffectComp, IClientEffectComp>("LineEffectComp", "Anim.LineEffectComp");
}
