/*
 * Plays tab effects from the shared pool and adjusts them afterwards. PlayOrdered builds on Play
 * and then sets place, scale and sorting order, while Scale acts only on an effect that Alive
 * accepts.
 */
#include "ui/widgets/tab_select_effects.h"

#include "anim/effects/client_effect_res_pool.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "game_utils/particels_order_set.h"
#include "ui/animation/anim_tweens_internal.h"

namespace TabSelectEffects {

using Platform::Engine::Handle;
using Platform::Engine::Transform;

EffectCompHandle Play(const Effect& effect, const Handle<Transform>& parent) {
  ClientEffectResPool* pool = ClientEffectResPool::Shared();
  if (pool == nullptr || !parent) return {};
  return pool->PlayerEffectByLocalPath(effect.name, effect.path, static_cast<int32_t>(AnimationTypeEnum::Particels),
                                       parent, true);
}

EffectCompHandle PlayOrdered(const Effect& effect, const Handle<Transform>& parent, int32_t order,
                             Handle<ParticelsOrderSet>& orderSet, const Platform::Engine::Vector3* position) {
  EffectCompHandle comp = Play(effect, parent);
  IClientEffectComp* played = comp.Get();
  // When nothing was played, the caller's `orderSet` keeps its former value.
  if (played == nullptr) return comp;
  Transform& tr = played->GetTransform();
  if (position != nullptr) tr.SetLocalPosition(*position);
  // The scale is set to 1 here, so a different size has to be applied with Scale after this call.
  tr.SetLocalScale({1, 1, 1});
  orderSet = played->GetSceneObject().GetComponent<ParticelsOrderSet>();
  if (ParticelsOrderSet* set = orderSet.Get()) set->SetSortingOrder(order);
  return comp;
}

bool Alive(const EffectCompHandle& effect) {
  const IClientEffectComp* comp = effect.Get();
  return comp != nullptr && !comp->IsDestroy();
}

void Scale(const EffectCompHandle& effect, float scale) {
  if (Alive(effect)) effect->GetTransform().SetLocalScale({scale, scale, scale});
}

Handle<Transform> FindPath(const Transform& root, std::string_view path) {
  // The lookup takes a mutable Transform, hence the cast; the handle returned also gives write
  // access to a descendant of a const root.
  return Platform::Engine::HandleOf(UiAnimTweens::FindByPath(const_cast<Transform&>(root), path));
}

}  // namespace TabSelectEffects
