/*
 * Shares one loaded resource among all scene objects showing the same effect. LoadEffectObject
 * finds or loads the entry and lists the new instance's id in ResObjKey; DestroyEffectObj, or the
 * marker's OnDestroy, unlists the id and drops a reference. An entry no longer referenced moves
 * from allLoadedRes to allCachedRes, where a new request revives it or the cleaning routine
 * unloads it once its time is up. Being listed is what entitles an instance to release its
 * reference, so that happens once.
 */
#include "battle_view/client_battle_effect_pool.h"

#include <algorithm>

#include "anim/effects/animator_effect_comp.h"
#include "base/files/confined_folder.h"
#include "base/pools/list_object_pool.h"
#include "battle_flow/battle_main.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

namespace {

// Holds a handle rather than a pointer, so a pool that has been destroyed reads as null.
Handle<ClientBattleEffectPool>& EffectPoolInstance() {
  static Handle<ClientBattleEffectPool> instance;
  return instance;
}

}  // namespace

// ---- the marker

void ClientBattleEffectResComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ClientBattleEffectResComp, Platform::Engine::Behaviour>("ClientBattleEffectResComp",
                                                                            "Game.Battle.ClientBattleEffectResComp");
}

void ClientBattleEffectResComp::SetActive(bool active) {
  if (IsDestroy) return;
  GetSceneObject().SetActive(active);
}

bool ClientBattleEffectResComp::IsActive() const { return !IsDestroy && GetSceneObject().ActiveInHierarchy(); }

void ClientBattleEffectResComp::Update() {
  // This type check is what permits the static_cast to BattleEffectAnimatorRes below.
  if (res == nullptr || res->effectAnimationType != EffectAnimationTypeEnum::Animator) return;
  // Sprites are names in the engine; their textures come from the seam
  // the client's effects share.
  const auto& spriteTexture = AnimatorEffectComp::SpriteTexture;
  if (!spriteTexture) return;
  auto& animatorRes = static_cast<BattleEffectAnimatorRes&>(*res);
  for (const auto& renderer : GetSceneObject().GetComponentsInChildren<Platform::Engine::SpriteRenderer>(true)) {
    if (renderer->GetSprite().empty()) continue;
    animatorRes.SetTexture(spriteTexture(renderer->GetSprite()));
  }
}

void ClientBattleEffectResComp::OnDestroy() {
  ClientBattleEffectPool* pool = ClientBattleEffectPool::Instance();
  // Covers objects that disappear without DestroyEffectObj, for example together with their
  // parent. If the id is still listed, the reference is released here; after DestroyEffectObj it
  // no longer is, and nothing is released twice.
  if (pool != nullptr && res != nullptr &&
      !pool->EffectResCompIsDestroy(fileName, GetSceneObject().GetInstanceID())) {
    pool->Unlist(fileName, GetSceneObject().GetInstanceID());
    pool->UnloadBattleEffectRes(res);
  }
  res = nullptr;
  IsDestroy = true;
}

// ---- the pool

void ClientBattleEffectPool::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ClientBattleEffectPool, Platform::Engine::Behaviour>("ClientBattleEffectPool",
                                                                         "Game.Battle.ClientBattleEffectPool");
}

void ClientBattleEffectPool::CreateBattleEffectPool(AssetLoader& loader) {
  if (Instance() != nullptr) return;
  BattleMain* host = BattleMain::Instance();
  BattleMainComp* comp = host != nullptr ? host->Component() : nullptr;
  if (comp == nullptr || comp->IsDestroyed()) return;
  CreateOn(comp->GetSceneObject(), loader);
}

Handle<ClientBattleEffectPool> ClientBattleEffectPool::CreateOn(SceneObject& host, AssetLoader& loader) {
  Handle<ClientBattleEffectPool> pool = host.AddComponent<ClientBattleEffectPool>();
  // Only the address is kept, so the loader has to outlive the pool.
  pool->assetLoader = &loader;
  // Replaces whatever instance was set before, unlike Awake, which leaves a live one in place.
  EffectPoolInstance() = pool;
  return pool;
}

ClientBattleEffectPool* ClientBattleEffectPool::Instance() {
  ClientBattleEffectPool* pool = EffectPoolInstance().Get();
  // A pool whose OnDestroy has run counts as gone even while its handle still resolves.
  return pool != nullptr && !pool->IsDestroy ? pool : nullptr;
}

void ClientBattleEffectPool::ResetForTests() { EffectPoolInstance() = nullptr; }

void ClientBattleEffectPool::Awake() {
  if (Instance() == nullptr) EffectPoolInstance() = Platform::Engine::HandleOf(this);
}

AssetLoader& ClientBattleEffectPool::Loader() const {
  // A pool made without CreateOn (a described scene) uses the host's loader.
  return assetLoader != nullptr ? *assetLoader : BattleMain::assetLoader();
}

void ClientBattleEffectPool::Start() {
  isRunning = true;
  // The routine gets a handle instead of this, and resolves it again after each wait, so it ends
  // by itself if the pool has gone meanwhile.
  mCleaning = StartRoutine(CleaningRoutine(Platform::Engine::HandleOf(this)), "CleanBattleEffectRes");
}

void ClientBattleEffectPool::OnDestroy() {
  isRunning = false;
  StopRoutine(mCleaning);
  IsDestroy = true;
}

Platform::Engine::Routine ClientBattleEffectPool::CleaningRoutine(Handle<ClientBattleEffectPool> pool) {
  const Platform::Engine::WaitSeconds wait(waitSecond);
  for (;;) {
    ClientBattleEffectPool* self = pool.Get();
    if (self == nullptr || !self->isRunning) co_return;
    // An exception here ends the routine (the engine logs it).
    if (self->allCachedRes.Count() > 0) self->CleanPass();
    co_await wait;
  }
}

void ClientBattleEffectPool::CleanPass() {
  // The names are copied first so that the map is not being iterated when an entry is removed.
  auto names = CommonLang::ListObjectPool<std::string>::AllocAutoRelease();
  for (const auto& entry : allCachedRes) names->Add(entry.Key);
  const float now = GetSceneObject().GetRuntime().Time();
  for (const std::string& name : *names) {
    const ResPtr* found = allCachedRes.Find(name);
    // The comparison is strict: an entry with destroyTime 30 stays at time 30 and goes on a later
    // pass.
    if (found == nullptr || !((*found)->destroyTime < now)) continue;
    // Copied because found points into the map, and Remove would leave it dangling before
    // DestroyRes is called.
    const ResPtr res = *found;
    allCachedRes.Remove(name);
    res->DestroyRes(Loader());
    break;  // one entry a pass spreads the unloading over frames
  }
}

ClientBattleEffectPool::ResPtr ClientBattleEffectPool::FindEffectRes(const std::string& fileName) {
  // Loaded entries win. A cached one is moved back to allLoadedRes, which takes it out of the
  // cleaning routine's reach without loading it again.
  if (const ResPtr* loaded = allLoadedRes.Find(fileName)) return *loaded;
  const ResPtr* cached = allCachedRes.Find(fileName);
  if (cached == nullptr) return nullptr;
  const ResPtr res = *cached;
  allCachedRes.Remove(fileName);
  allLoadedRes.Put(fileName, res);
  return res;
}

ClientBattleEffectPool::EffectComp ClientBattleEffectPool::LoadEffectObject(const std::string& fileName,
                                                                            EffectAnimationTypeEnum type,
                                                                            Platform::Engine::Transform* parent) {
  // The name comes from battle data and names a folder under the effects'.
  try {
    CommonLang::CheckConfinedName(fileName, CommonLang::NameForm::PlainName, "effect file name");
  } catch (const CommonLang::PathRefusedException&) {
    Platform::Engine::EngineLog::Error("BattleEffect load Error fileName = " + fileName);
    return {};
  }
  ResPtr res = FindEffectRes(fileName);
  if (res == nullptr) {
    res = BaseBattleEffectRes::Create(fileName, type);
    if (res == nullptr || !res->LoadRes(Loader())) {
      Platform::Engine::EngineLog::Error("BattleEffect load Error fileName = " + fileName);
      return {};
    }
    // Stored only after loading succeeded, so a failed name leaves no entry and the next request
    // tries afresh.
    allLoadedRes.Put(fileName, res);
  }
  const BaseBattleEffectRes::GameObject obj = res->CreateObject(Loader(), parent);
  SceneObject* object = obj.Get();
  if (object == nullptr) {
    Platform::Engine::EngineLog::Error("BattleEffect load Error fileName = " + fileName);
    // An entry with no instance left waits in the cache like any other, so
    // what it recorded is still released.
    if (res->refCount < 1) CacheRes(res);
    return {};
  }
  EffectComp comp = object->GetComponent<ClientBattleEffectResComp>();
  comp->fileName = fileName;
  std::vector<int32_t>* ids = ResObjKey.Find(fileName);
  // The first instance of a name creates its id list; the second Find is needed to get a pointer
  // to the stored list.
  if (ids == nullptr) {
    ResObjKey.Put(fileName, {});
    ids = ResObjKey.Find(fileName);
  }
  ids->push_back(object->GetInstanceID());
  return comp;
}

bool ClientBattleEffectPool::Unlist(const std::string& fileName, int32_t instanceId) {
  std::vector<int32_t>* ids = ResObjKey.Find(fileName);
  if (ids == nullptr) return false;
  // Removing 4 from {4, 7, 9} leaves {9, 7}. If the id is the last one, it is copied onto itself
  // and popped.
  const auto it = std::find(ids->begin(), ids->end(), instanceId);
  if (it == ids->end()) return false;
  // The list is only asked for membership: swap out, no shifting.
  *it = ids->back();
  ids->pop_back();
  return true;
}

void ClientBattleEffectPool::DestroyEffectObj(const EffectComp& comp) {
  ClientBattleEffectResComp* marker = comp.Get();
  if (marker == nullptr || marker->IsDestroy) return;
  // Handed back now: a second call before the despawn lands does nothing.
  marker->IsDestroy = true;
  SceneObject& object = marker->GetSceneObject();
  // Unlisted before the object is destroyed, so the marker's OnDestroy finds no id and does not
  // drop the reference a second time.
  Unlist(marker->fileName, object.GetInstanceID());
  // Held locally because the marker clears its own res in OnDestroy.
  const ResPtr res = marker->res;
  Loader().DestroyGameObject(Platform::Engine::HandleOf(&object), DespawnType::Destroy);
  if (res != nullptr) UnloadBattleEffectRes(res);
}

void ClientBattleEffectPool::UnloadBattleEffectRes(const ResPtr& res) {
  if (res != nullptr && res->ReduceRefCount()) CacheRes(res);
}

void ClientBattleEffectPool::CacheRes(const ResPtr& res) {
  // The waiting time starts anew each time an entry falls out of use.
  res->destroyTime = GetSceneObject().GetRuntime().Time() + CacheTime;
  // Drops the map's reference, so callers pass one they hold themselves. An entry already cached
  // under this name is kept.
  allLoadedRes.Remove(res->fileName);
  if (!allCachedRes.ContainsKey(res->fileName)) allCachedRes.Put(res->fileName, res);
}

bool ClientBattleEffectPool::EffectResCompIsDestroy(const std::string& fileName, int32_t instanceId) const {
  // A marker that never received a file name from LoadEffectObject counts as destroyed, so its
  // OnDestroy releases nothing.
  if (fileName.empty()) return true;
  const std::vector<int32_t>* ids = ResObjKey.Find(fileName);
  return ids == nullptr || std::find(ids->begin(), ids->end(), instanceId) == ids->end();
}
