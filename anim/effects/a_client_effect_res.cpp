/*
 * Holds what the effect resource kinds share: the factory that picks a kind, the count of uses and
 * the builders of the two prefab paths. The count frees nothing itself; a true result from
 * ReduceRef tells the caller to retire the resource.
 */
#include "anim/effects/a_client_effect_res.h"

#include "anim/effects/client_effect_res_pool.h"
#include "anim/effects/effect_res_kinds.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

AClientEffectRes::AClientEffectRes(ClientEffectResPool* pool, std::string name, AnimationTypeEnum type)
    : resPool(Platform::Engine::HandleOf(pool)), fileName(std::move(name)), animationType(type) {}

std::shared_ptr<AClientEffectRes> AClientEffectRes::CreateRes(ClientEffectResPool* resPool, std::string fileName,
                                                              int32_t effectType) {
  switch (effectType) {
    case static_cast<int32_t>(AnimationTypeEnum::Line):
      return std::make_shared<LineEffectRes>(resPool, std::move(fileName));
    case static_cast<int32_t>(AnimationTypeEnum::Particels):
      return std::make_shared<ParticelsEffectRes>(resPool, std::move(fileName));
    case static_cast<int32_t>(AnimationTypeEnum::Animator):
      return std::make_shared<AnimatorEffectRes>(resPool, std::move(fileName));
    default:
      return nullptr;
  }
}

// A new use also clears the expiry time that a stay in the pool's cache has set.
void AClientEffectRes::AddRef() {
  ++refCount;
  destroyTime = 0;
}

bool AClientEffectRes::ReduceRef() {
  --refCount;
  // With two uses the first call leaves 1 and returns false, the second leaves 0 and returns true.
  return refCount < 1;
}

bool AClientEffectRes::LoadRes(const std::string&, AssetLoader&) { return true; }

ClientEffectResPool* AClientEffectRes::ResPool() const { return resPool.Get(); }

std::string AClientEffectRes::PrefabUrl(const std::string& rootPath) const {
  // rootPath must bring its own separator: "fx/" and "hit" give "fx/hit/hit".
  return rootPath + fileName + "/" + fileName;
}

std::string AClientEffectRes::PrefabLocalUrl(const std::string& localPath) const {
  return localPath + "/" + fileName;
}

void AClientEffectRes::TakeParentLayer(Platform::Engine::SceneObject& obj, const Parent& parent) {
  if (Platform::Engine::Transform* p = parent.Get()) obj.SetLayer(p->GetSceneObject().GetLayer());
}
