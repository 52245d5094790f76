/*
 * Plays effects by file name and shares one resource among the components of a file. A resource
 * sits in allLoadedRes while in use; when its last use is given back it moves to allCachedRes with
 * an expiry time, and a later play can take it back. UnloadStep, run by a repeating routine,
 * destroys queued components first and then expired resources. Apart from that, a static store
 * keeps parked components by file name, which Get hands out and Put fills.
 */
#include "anim/effects/client_effect_res_pool.h"

#include <algorithm>
#include <exception>

#include "base/pools/list_object_pool.h"
#include "game_utils/app_quit_state.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

namespace {

using Platform::Engine::Handle;

// Guards the map from EffectPoolReady; code that touches the map holds this lock.
std::mutex& EffectPoolReadyLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, std::deque<EffectCompHandle>>& EffectPoolReady() {
  static std::map<std::string, std::deque<EffectCompHandle>> ready;
  return ready;
}

Handle<ClientEffectResPool>& EffectPoolShared() {
  static Handle<ClientEffectResPool> shared;
  return shared;
}

bool EffectPoolCompValid(const EffectCompHandle& comp) {
  IClientEffectComp* c = comp.Get();
  return c != nullptr && !c->IsDestroy() && c->Object();
}

float EffectPoolNow() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  // Without a current runtime the time reads as 0.
  return runtime != nullptr ? runtime->Time() : 0;
}

Platform::Engine::Routine EffectPoolUnloadRoutine(Handle<ClientEffectResPool> pool) {
  const Platform::Engine::WaitSeconds wait(ClientEffectResPool::waitSecond);
  for (;;) {
    // The handle is resolved again after each wait, because the pool may have been destroyed in
    // the meantime. A raw pointer kept across co_await could dangle.
    ClientEffectResPool* self = pool.Get();
    if (self == nullptr || !self->IsRunning()) co_return;
    self->UnloadStep();
    co_await wait;
  }
}

}  // namespace

Handle<ClientEffectResPool> ClientEffectResPool::CreateEffectResPool(Platform::Engine::SceneObject& gameObject,
                                                                     std::shared_ptr<AssetLoader> loader) {
  const Handle<ClientEffectResPool> pool = gameObject.AddComponent<ClientEffectResPool>();
  pool->assetLoader = loader != nullptr ? std::move(loader) : std::make_shared<AssetLoader>();
  return pool;
}

AssetLoader& ClientEffectResPool::Loader() {
  // Covers a pool component that was added without CreateEffectResPool and so was given no loader.
  if (assetLoader == nullptr) assetLoader = std::make_shared<AssetLoader>();
  return *assetLoader;
}

ClientEffectResPool* ClientEffectResPool::Shared() { return EffectPoolShared().Get(); }

void ClientEffectResPool::SetShared(ClientEffectResPool* pool) noexcept {
  EffectPoolShared() = Platform::Engine::HandleOf(pool);
}

void ClientEffectResPool::Start() {
  // The first pool to start becomes the shared one; a later one takes over only if the handle has
  // gone empty.
  if (!EffectPoolShared()) SetShared(this);
  isRunning = true;
  StartRoutine(EffectPoolUnloadRoutine(Platform::Engine::HandleOf(this)), "UpdateUnloadCacheRes");
}

void ClientEffectResPool::OnDestroy() {
  isDestroy = true;
  // Ends the unload routine at its next wake-up.
  isRunning = false;
}

std::shared_ptr<AClientEffectRes> ClientEffectResPool::GetEffectResFromPool(const std::string& fileName) {
  if (fileName.empty()) return nullptr;
  if (const auto it = allLoadedRes.find(fileName); it != allLoadedRes.end()) return it->second;
  const auto cached = std::find_if(allCachedRes.begin(), allCachedRes.end(),
                                   [&](const auto& entry) { return entry.first == fileName; });
  if (cached == allCachedRes.end()) return nullptr;
  std::shared_ptr<AClientEffectRes> res = cached->second;
  // The resource leaves the cache before it is used again, so UnloadStep cannot unload it during
  // the new play.
  allCachedRes.erase(cached);
  allLoadedRes[fileName] = res;
  return res;
}

std::shared_ptr<AClientEffectRes> ClientEffectResPool::FindOrCreate(const std::string& fileName,
                                                                    int32_t animationType, bool load,
                                                                    bool& created) {
  created = false;
  std::shared_ptr<AClientEffectRes> res = GetEffectResFromPool(fileName);
  // A resource found by name keeps its kind; animationType counts only when a new one is made.
  if (res != nullptr) return res;
  res = AClientEffectRes::CreateRes(this, fileName, animationType);
  if (res == nullptr) return nullptr;
  if (load && !res->LoadRes(resPath, Loader())) {
    Platform::Engine::EngineLog::Error("ClientEffectResPool load Error fileName = " + fileName);
    // A failed resource is not stored, so the next play of the file tries again.
    return nullptr;
  }
  allLoadedRes[fileName] = res;
  created = true;
  return res;
}

void ClientEffectResPool::CacheIfUnused(const std::shared_ptr<AClientEffectRes>& res, bool created) {
  // A resource made for a play that produced nothing would otherwise stay
  // loaded for good.
  if (created && res->RefCount() < 1) CacheRes(res);
}

EffectCompHandle ClientEffectResPool::PlayerEffectByLocalPath(const std::string& fileName,
                                                              const std::string& localPath, int32_t animationType,
                                                              const Parent& parent, bool isLoop) {
  if (fileName.empty()) return {};
  bool created = false;
  const std::shared_ptr<AClientEffectRes> res = FindOrCreate(fileName, animationType, true, created);
  if (res == nullptr) return {};
  const EffectCompHandle comp = res->PlayEffectByLocalPath(localPath, Loader(), parent, isLoop);
  // Put parks components under this name and refuses one without it.
  if (IClientEffectComp* c = comp.Get()) c->SetFileName(fileName);
  // This must follow the play, since the use count shows only then whether a component was made.
  CacheIfUnused(res, created);
  return comp;
}

EffectCompHandle ClientEffectResPool::PlayEffect(const std::string& fileName, int32_t animationType,
                                                 const Parent& parent, bool isLoop) {
  if (fileName.empty()) return {};
  bool created = false;
  const std::shared_ptr<AClientEffectRes> res = FindOrCreate(fileName, animationType, true, created);
  if (res == nullptr) return {};
  const EffectCompHandle comp = res->PlayEffect(resPath, Loader(), parent, isLoop);
  CacheIfUnused(res, created);
  return comp;
}

void ClientEffectResPool::ASyncPlayEffectByLocalPath(const std::string& fileName, const std::string& filePath,
                                                     int32_t animationType, const Parent& parent, bool isLoop,
                                                     CompCallback callback) {
  if (fileName.empty()) return;
  bool created = false;
  // Load is false here: LoadRes is not run up front, and the resource's own asynchronous call does
  // the work.
  const std::shared_ptr<AClientEffectRes> res = FindOrCreate(fileName, animationType, false, created);
  if (res == nullptr) return;
  res->ASyncPlayEffectByLocalPath(filePath, Loader(), parent, isLoop,
                                  [fileName, callback](const EffectCompHandle& comp) {
                                    if (IClientEffectComp* c = comp.Get()) c->SetFileName(fileName);
                                    if (callback) callback(comp);
                                  });
}

void ClientEffectResPool::DestroyEffectComp(const EffectCompHandle& effectComp) {
  try {
    IClientEffectComp* comp = effectComp.Get();
    if (comp == nullptr || comp->IsDestroy() || !comp->Object()) return;
    std::lock_guard<std::mutex> lock(willDestroyLock);
    // Duplicates are not looked for here; UnloadStep skips an entry whose component is already
    // gone or marked.
    willDestroyComp.push_back(effectComp);
  } catch (const std::exception& e) {
    Fun::OutputLog(1, std::string(e.what()));
  }
}

size_t ClientEffectResPool::WillDestroyCount() const {
  std::lock_guard<std::mutex> lock(willDestroyLock);
  return willDestroyComp.size();
}

void ClientEffectResPool::CacheRes(const std::shared_ptr<AClientEffectRes>& res) {
  // Caching an already cached resource again renews its expiry time without adding a second entry.
  res->SetDestroyTime(EffectPoolNow() + CacheTime);
  allLoadedRes.erase(res->FileName());
  const bool cached = std::any_of(allCachedRes.begin(), allCachedRes.end(),
                                  [&](const auto& entry) { return entry.first == res->FileName(); });
  if (!cached) allCachedRes.emplace_back(res->FileName(), res);
}

void ClientEffectResPool::ReleaseResUse(const std::shared_ptr<AClientEffectRes>& res) {
  // With two components on one resource, the first release leaves a count of 1 and changes
  // nothing; the second reaches 0 and moves it to the cache.
  if (res != nullptr && res->ReduceRef()) CacheRes(res);
}

void ClientEffectResPool::UnloadStep() {
  for (;;) {
    EffectCompHandle next;
    {
      // The lock covers only the removal from the queue. Destroying a component may queue others,
      // and DestroyEffectComp takes this same non-recursive mutex. Entries added that way are
      // handled in this same loop.
      std::lock_guard<std::mutex> lock(willDestroyLock);
      if (willDestroyComp.empty()) break;
      next = std::move(willDestroyComp.front());
      willDestroyComp.pop_front();
    }
    try {
      IClientEffectComp* comp = next.Get();
      // Queued twice: the first entry destroyed it.
      if (comp == nullptr || comp->IsDestroy()) continue;
      // Marked before the object goes, so a second entry for the component is skipped.
      comp->Destroy();
      // The resource is fetched while the component still exists, as it is needed after the object
      // has been destroyed.
      const std::shared_ptr<AClientEffectRes> res = comp->Res();
      // Claims the release before the engine destroys the object, so OnDestroy finds it taken and
      // the count drops once, not twice.
      const bool released = comp->TakeUseRelease();
      Loader().DestroyGameObject(comp->Object(), DespawnType::Destroy);
      if (!released) ReleaseResUse(res);
    } catch (...) {
      // One failed entry must not hold up the others.
    }
  }
  if (allCachedRes.empty()) return;
  const float now = EffectPoolNow();
  auto keys = CommonLang::ListObjectPool<std::string>::AllocAutoRelease();
  // The names are copied first because the loop below erases from allCachedRes, which would upset
  // a direct walk over it. Each name is then looked up afresh.
  for (const auto& entry : allCachedRes) keys->Add(entry.first);
  int32_t count = 0;
  for (const std::string& key : *keys) {
    const auto it = std::find_if(allCachedRes.begin(), allCachedRes.end(),
                                 [&](const auto& entry) { return entry.first == key; });
    if (it == allCachedRes.end() || !(now > it->second->DestroyTime())) continue;
    // Keeps the resource alive past the erase, which drops the cache's reference and makes the
    // iterator invalid.
    const std::shared_ptr<AClientEffectRes> res = it->second;
    allCachedRes.erase(it);
    res->DestroyRes(Loader());
    Fun::OutputLog(2, "Destroy ClientEffect " + key);
    // Limits the unloading done in one step; the remaining expired resources wait for a later one.
    if (++count >= MaxOnceDestroyCount) break;
  }
}

// ---- ready-component pool

EffectCompHandle ClientEffectResPool::Get(const std::string& fileName, const std::string& filePath, int32_t type,
                                          const Parent& parent, bool isLoop) {
  EffectCompHandle found;
  {
    std::lock_guard<std::mutex> lock(EffectPoolReadyLock());
    auto& ready = EffectPoolReady();
    if (const auto it = ready.find(fileName); it != ready.end()) {
      // Entries whose component has died while parked are dropped on the way, until a usable one
      // turns up or the queue is empty.
      while (!it->second.empty()) {
        EffectCompHandle next = std::move(it->second.front());
        it->second.pop_front();
        if (IClientEffectComp* c = next.Get()) c->SetParked(false);
        if (EffectPoolCompValid(next)) {
          found = std::move(next);
          break;
        }
      }
    }
  }
  // The lock is released by now, so code that runs on activation may call Get or Put without
  // blocking on it.
  if (IClientEffectComp* comp = found.Get()) {
    const auto obj = comp->Object();
    obj->SetActive(true);
    obj->GetTransform().SetParent(parent.Get());
    // Nothing here starts a parked component; type and isLoop matter only when a new one is made
    // below.
    return found;
  }
  ClientEffectResPool* shared = Shared();
  if (shared == nullptr) return {};
  return shared->PlayerEffectByLocalPath(fileName, filePath, type, parent, isLoop);
}

void ClientEffectResPool::Put(const EffectCompHandle& effectComp) {
  IClientEffectComp* comp = effectComp.Get();
  if (comp == nullptr || comp->IsDestroy() || comp->FileName().empty() || GameUtils::AppQuitState::IsQuitting())
    return;
  // Parking one component twice would hand it to two owners later.
  if (comp->IsParked()) return;
  // The reset comes before parking, so a component is already quiet when it enters the queue.
  comp->ResetEffectComp();
  comp->SetParked(true);
  std::lock_guard<std::mutex> lock(EffectPoolReadyLock());
  EffectPoolReady()[comp->FileName()].push_back(effectComp);
}

size_t ClientEffectResPool::ParkedCount(const std::string& fileName) {
  std::lock_guard<std::mutex> lock(EffectPoolReadyLock());
  const auto& ready = EffectPoolReady();
  const auto it = ready.find(fileName);
  // Counts entries, including those whose component has died since it was parked.
  return it != ready.end() ? it->second.size() : 0;
}

void ClientEffectResPool::ClearReadyPool() {
  std::lock_guard<std::mutex> lock(EffectPoolReadyLock());
  // Drops the handles only; the components and their objects are not destroyed by this.
  EffectPoolReady().clear();
}
