/*
 * Supplies the handlers with which the synchronous and the asynchronous pool make, reset, check
 * and destroy components of one effect file. Creation goes through the shared ClientEffectResPool,
 * and destruction goes to its queue. A handler passed in by the caller replaces the matching
 * default. The root transform ties it together: creation needs it as parent, and a reset without
 * it turns into a destroy.
 */
#include "anim/effects/client_effect_comp_pool.h"

#include "anim/effects/client_effect_res_pool.h"
#include "game_utils/particels_order_set.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

bool ClientEffectPoolTarget::IsEffectCompValid(const EffectCompHandle& effectComp) {
  IClientEffectComp* comp = effectComp.Get();
  // A component can be marked destroyed while its engine object still exists, so the handle alone
  // is not enough.
  return comp != nullptr && !comp->IsDestroy() && comp->Object();
}

void ClientEffectPoolTarget::CloseRender(const EffectCompHandle& effectComp) {
  IClientEffectComp* comp = effectComp.Get();
  if (comp == nullptr) return;
  // An object with a ParticelsOrderSet is hidden through it, and the component's own EnableRender
  // is then not called.
  if (const auto orderSet = comp->GetSceneObject().GetComponent<ParticelsOrderSet>())
    orderSet->EnableRender(false);
  else
    comp->EnableRender(false);
}

void ClientEffectPoolTarget::ResetClientComp(const EffectCompHandle& effectComp) const {
  CloseRender(effectComp);
  IClientEffectComp* comp = effectComp.Get();
  if (comp == nullptr) return;
  Platform::Engine::Transform* root = rootTrans.Get();
  // Without a root there is nowhere to park the component, so it is queued for destruction.
  if (root == nullptr) {
    DestroyClientComp(effectComp);
    return;
  }
  Platform::Engine::Transform& t = comp->GetTransform();
  // The world position is read before the move and written back after it, so the new parent does
  // not shift the effect.
  const Platform::Engine::Vector3 world = t.GetPosition();
  t.SetParent(root);
  t.SetPosition(world);
  comp->ResetEffectComp();
}

void ClientEffectPoolTarget::DestroyClientComp(const EffectCompHandle& effectComp) {
  // Does nothing when there is no shared pool.
  if (ClientEffectResPool* shared = ClientEffectResPool::Shared()) shared->DestroyEffectComp(effectComp);
}

ClientEffectCompPool::ClientEffectCompPool(Platform::Engine::Handle<Platform::Engine::Transform> root,
                                           std::string fileName, std::string filePath,
                                           AnimationTypeEnum effectType, CreateHandler create,
                                           ResetHandler reset, CheckValidHandler valid, DestroyHandler destroy) {
  rootTrans = std::move(root);
  EffectFileName = std::move(fileName);
  EffectFilePath = std::move(filePath);
  EffectType = effectType;
  // The defaults capture this pool by raw pointer, so they may run only while it lives at the same
  // address.
  if (!create) create = [this] { return CreateEffect(); };
  if (!reset) reset = [this](const EffectCompHandle& c) { ResetClientComp(c); };
  if (!valid) valid = &ClientEffectPoolTarget::IsEffectCompValid;
  if (!destroy) destroy = &ClientEffectPoolTarget::DestroyClientComp;
  SetHandler(std::move(create), std::move(reset), std::move(valid), std::move(destroy));
}

ClientEffectCompPool::ClientEffectCompPool(std::string fileName, std::string filePath, AnimationTypeEnum effectType)
    : ClientEffectCompPool({}, std::move(fileName), std::move(filePath), effectType) {}

std::shared_ptr<ClientEffectCompPool> ClientEffectCompPool::CreateByLua(
    Platform::Engine::Handle<Platform::Engine::Transform> rootTrans, std::string fileName, std::string filePath,
    int32_t effectType, CreateHandler create, ResetHandler reset, CheckValidHandler valid, DestroyHandler destroy) {
  return std::make_shared<ClientEffectCompPool>(std::move(rootTrans), std::move(fileName), std::move(filePath),
                                                static_cast<AnimationTypeEnum>(effectType), std::move(create),
                                                std::move(reset), std::move(valid), std::move(destroy));
}

EffectCompHandle ClientEffectCompPool::CreateEffect() {
  if (!rootTrans) return {};
  ClientEffectResPool* shared = ClientEffectResPool::Shared();
  if (shared == nullptr) return {};
  const EffectCompHandle comp = shared->PlayerEffectByLocalPath(EffectFileName, EffectFilePath,
                                                                static_cast<int32_t>(EffectType), rootTrans, true);
  if (!comp) return {};
  // The object is made active and only its rendering is turned off, so a new component waits
  // hidden, not inactive.
  comp->Object()->SetActive(true);
  CloseRender(comp);
  return comp;
}

std::shared_ptr<ASyncClientEffectResPool> ASyncClientEffectResPool::Create(
    Platform::Engine::Handle<Platform::Engine::Transform> rootTrans, std::string fileName, std::string filePath,
    int32_t effectType, ASyncCreateHandler create, ResetHandler reset, CheckValidHandler valid,
    DestroyHandler destroy) {
  auto pool = std::make_shared<ASyncClientEffectResPool>();
  pool->rootTrans = std::move(rootTrans);
  pool->EffectFileName = std::move(fileName);
  pool->EffectFilePath = std::move(filePath);
  pool->EffectType = static_cast<AnimationTypeEnum>(effectType);
  // The handlers are stored in the pool itself. Capturing the shared pointer would make the pool
  // own itself and never be freed, so they hold a raw one.
  ASyncClientEffectResPool* self = pool.get();
  if (!create) create = [self](Callback cb) { self->CreateClientComp(std::move(cb)); };
  if (!reset) reset = [self](const EffectCompHandle& c) { self->ResetClientComp(c); };
  if (!valid) valid = &ClientEffectPoolTarget::IsEffectCompValid;
  if (!destroy) destroy = &ClientEffectPoolTarget::DestroyClientComp;
  pool->SetHandler(std::move(create), std::move(reset), std::move(valid), std::move(destroy));
  return pool;
}

// The callback runs only with a live component: a missing root, a missing shared pool or an empty
// result ends the call without it.
void ASyncClientEffectResPool::CreateClientComp(Callback callback) {
  if (!rootTrans) return;
  ClientEffectResPool* shared = ClientEffectResPool::Shared();
  if (shared == nullptr) return;
  shared->ASyncPlayEffectByLocalPath(EffectFileName, EffectFilePath, static_cast<int32_t>(EffectType), rootTrans,
                                     true, [callback](const EffectCompHandle& comp) {
                                       if (!comp) return;
                                       comp->Object()->SetActive(true);
                                       CloseRender(comp);
                                       if (callback) callback(comp);
                                     });
}
