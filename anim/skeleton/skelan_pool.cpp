/*
 * Shares one GameSkelanRes per file name among the objects and data handed out for it. Static
 * entries forward to Instance, which looks a resource up, loads it if needed, picks plain or
 * day/night data, and counts the hand-out. A resource sits in allUsedSkelanRes while in use and
 * moves to allInvalidSkelanRes when its last reference is returned. From there FindSkelanRes can
 * bring it back, or DestroyInvalidSkelanRes frees it once its time has passed. Asynchronous
 * requests for a file that is not loaded are queued as tasks.
 */
#include "anim/skeleton/skelan_pool.h"

#include "anim/skeleton/unit_animation.h"
#include "game_utils/fun.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/asset_loader.h"

using Platform::Engine::Handle;
using Platform::Skeleton::SkeletonAnimation;

namespace {

// Gives 0 without a runtime; the sweep then keeps a parked resource whose invalidTime is 0 or
// later.
float SkelanPoolNow() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->Time() : 0;
}

// Steps 3 and 4 of making an object: placing, the component, looping idle.
SkelanCompHandle SkelanPoolDress(const Handle<SkeletonAnimation>& animation, const std::string& fileName,
                                 Platform::Engine::Transform* parent) {
  Platform::Engine::SceneObject& object = animation->GetSceneObject();
  if (parent != nullptr) {
    object.GetTransform().SetParent(parent);
    object.SetLayer(parent->GetSceneObject().GetLayer());
  }
  // The component ties the object to its resource: DestroySkelanObj reads fileName from it to find
  // the list and the count to reduce.
  SkelanCompHandle comp = object.AddComponent<ClientSkelanComp>();
  comp->fileName = fileName;
  // shared_from_this needs the animation to be owned by a shared_ptr already.
  comp->SetAnimation(std::static_pointer_cast<SkeletonAnimation>(animation->shared_from_this()));
  object.SetName(fileName);
  const auto lock = animation->Lock();
  animation->Loop = true;
  animation->SetTimeScale(SkelanPool::kObjectTimeScale);
  // A skeleton without "Idle" is left with no animation set here, so the request is made only
  // after the lookup succeeds.
  if (SkelanPool::HasIdleAnimation(animation->GetSkeletonDataAsset()))
    animation->GetAnimationState()->SetAnimation(0, "Idle", true);
  return comp;
}

}  // namespace

// Only the same task object is refused. Two tasks with equal file and parent both stay, as each
// has its own callback to answer.
void AsyncSkelanResLoadTask::AppendLoadTask(const std::shared_ptr<ASyncSkelanObjTask>& task) {
  for (const auto& waiting : allLoadTask)
    if (waiting == task) return;
  allLoadTask.push_back(task);
}

SkelanPool::SkelanPool() = default;
SkelanPool::~SkelanPool() = default;

void SkelanPool::RegisterTypes(Platform::Engine::ComponentRegistry& registry) {
  Platform::Skeleton::RegisterSkeletonComponents(registry);
  ClientSkelanComp::RegisterType(registry);
  // The lookup makes a repeated call harmless for the pool's own entry.
  if (registry.Of(typeid(SkelanPool)) == nullptr)
    registry.Register<SkelanPool, Platform::Engine::Behaviour>("SkelanPool", "SkelanPool");
}

// The newest pool to wake takes over as Instance, and each pool makes its own loader.
void SkelanPool::Awake() {
  Instance = this;
  assetLoader = std::make_unique<AssetLoader>();
}

void SkelanPool::OnDestroy() {
  isRun = false;
  // A pool that has already been replaced must not clear the pointer to its successor.
  if (Instance == this) Instance = nullptr;
}

// --- static entries ---

void SkelanPool::LoadSkelanAsync(const std::string& fileName, const Parent& parent,
                                 std::function<void(GameObject)> callback, bool useDayNight) {
  if (Instance == nullptr) return;
  // A failed load arrives as an empty handle and is dropped here, so the caller's callback runs
  // only with an object. Without a pool it does not run either.
  Instance->LoadSkelanCompAsync(fileName, parent, useDayNight, [callback = std::move(callback)](SkelanCompHandle comp) {
    if (comp && callback) callback(Platform::Engine::HandleOf(&comp->GetSceneObject()));
  });
}

void SkelanPool::LoadSkelanAsyncByUnitAnimation(const std::string& fileName, const Parent& parent,
                                                std::function<void(std::shared_ptr<UnitAnimation>)> callback,
                                                bool useDayNight) {
  if (Instance == nullptr) return;
  Instance->LoadSkelanCompAsync(fileName, parent, useDayNight,
                                [fileName, callback = std::move(callback)](SkelanCompHandle comp) {
                                  // As in LoadSkelanAsync, failure is silent: the callback is not
                                  // run.
                                  if (!comp) return;
                                  auto unit = std::make_shared<UnitAnimation>();
                                  unit->ResName = fileName;
                                  unit->SetSkeletonAnimation(comp->Animation());
                                  unit->IsDead = false;
                                  if (callback) callback(std::move(unit));
                                });
}

SkelanPool::GameObject SkelanPool::LoadSkelan(const std::string& fileName, const Parent& parent, bool useDayNight) {
  // An empty name would otherwise be looked up under "Role//".
  if (fileName.empty()) {
    Fun::LogErr("LoadSkelan Err fileName is Empty!");
    return {};
  }
  return Instance != nullptr ? Instance->LoadSkelanObject(fileName, parent, useDayNight) : GameObject();
}

void SkelanPool::LoadSkeletonDataAssetSync(const std::string& fileName,
                                           const std::function<void(SkeletonData)>& callback, bool useDayNight) {
  // Unlike the object entries, this one runs the callback on failure too, with null data. Non-null
  // data carries a reference that UnloadSkeletonDataAsset gives back.
  SkeletonData data = Instance != nullptr ? Instance->LoadSkelanDataAsset(fileName, useDayNight) : nullptr;
  if (callback) callback(std::move(data));
}

void SkelanPool::UnloadSkeletonDataAsset(const SkeletonData& data) {
  if (Instance != nullptr) Instance->UnloadSkelanDataAsset(data);
}

void SkelanPool::DestroySkelanObject(const GameObject& object) {
  if (Instance != nullptr) Instance->DestroySkelanObj(object);
}

// The handlers are static and stay registered when a pool is destroyed; a second call replaces
// both.
void SkelanPool::RegistDayNightMatHandler(DelegateGetDayNightMat supplier, DelegateRemoveDayNightMat remover) {
  HandlerGetDayNightMat = std::move(supplier);
  HandlerRemoveDayNight = std::move(remover);
}

void SkelanPool::RemoveDayNightMat(const std::string& fileName) {
  if (HandlerRemoveDayNight) HandlerRemoveDayNight(fileName);
}

bool SkelanPool::HasIdleAnimation(const SkeletonData& data) {
  if (data == nullptr) return false;
  // GetSkeletonData may have to parse and can throw. A skeleton that cannot be read simply has no
  // idle animation.
  try {
    const auto parsed = data->GetSkeletonData();
    return parsed != nullptr && parsed->FindAnimation("Idle") != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

SkelanPool::ResPtr SkelanPool::GetSkelanRes(const std::string& fileName) {
  return Instance != nullptr ? Instance->FindSkelanRes(fileName) : nullptr;
}

void SkelanPool::Clean() {
  if (Instance != nullptr) Instance->ClearAll();
}

// --- resources ---

SkelanPool::ResPtr SkelanPool::FindSkelanRes(const std::string& fileName) {
  // Not a plain lookup: a hit among the parked resources moves it back to the used map, so the
  // sweep can no longer take it. The count is unchanged until the caller adds its reference, which
  // also resets invalidTime.
  if (auto it = allUsedSkelanRes.find(fileName); it != allUsedSkelanRes.end()) return it->second;
  for (auto it = allInvalidSkelanRes.begin(); it != allInvalidSkelanRes.end(); ++it) {
    if ((*it)->fileName != fileName) continue;
    // Keeps the resource alive once its list entry is erased.
    ResPtr res = *it;
    allInvalidSkelanRes.erase(it);
    allUsedSkelanRes[fileName] = res;
    return res;
  }
  return nullptr;
}

SkelanPool::ResPtr SkelanPool::LoadSkelanRes(const std::string& fileName) {
  auto res = std::make_shared<GameSkelanRes>(fileName);
  res->LoadRes(*assetLoader);
  // Stored even when loading failed, since LoadRes logs errors instead of passing them on. Callers
  // must check skelanDataAsset and call DropFailed when it is null.
  allUsedSkelanRes[fileName] = res;
  return res;
}

// Forgets a resource that has no usable data, so that the next request loads it anew. res must be
// the caller's own pointer and not a reference into the map, because the entry is erased before
// res is used.
void SkelanPool::DropFailed(const std::string& fileName, const ResPtr& res) {
  allUsedSkelanRes.erase(fileName);
  res->Destroy(*assetLoader);
}

// Returns the day/night data when it is wanted and can be had, else the plain data, which may be
// null. usedDayNight reports which one was chosen, as a request alone does not guarantee the
// variant.
SkelanPool::SkeletonData SkelanPool::SelectData(GameSkelanRes& res, bool useDayNight, bool& usedDayNight) {
  usedDayNight = false;
  if (useDayNight) {
    // The supplier is asked only while the resource has no such material; a null answer means it
    // is asked again next time.
    if (res.dayNightMaterial == nullptr && HandlerGetDayNightMat) res.dayNightMaterial = HandlerGetDayNightMat(res.fileName, res);
    if (res.dayNightMaterial != nullptr) {
      // Built on first use and then shared. A failed build leaves both pointers null, so the plain
      // data is returned below.
      if (res.skelanAtlasDayNightAsset == nullptr) res.CreateDayNightAsset();
      if (res.skelanAtlasDayNightAsset != nullptr && res.skelanDataDayNightAsset != nullptr) {
        usedDayNight = true;
        return res.skelanDataDayNightAsset;
      }
    }
  }
  return res.skelanDataAsset;
}

// Each counted object adds one reference and one list entry; DestroySkelanObj undoes both.
void SkelanPool::CountObject(GameSkelanRes& res, const std::string& fileName, const SkelanCompHandle& comp) {
  res.AddRefCount();
  AppendSkelanObj(fileName, comp);
}

void SkelanPool::AppendSkelanObj(const std::string& fileName, const SkelanCompHandle& comp) {
  allUsedSkelanObj[fileName].push_back(comp);
}

// --- objects ---

SkelanPool::GameObject SkelanPool::CreateSkeletonObject(const std::string& fileName, const SkeletonData& data,
                                                        const Parent& parent) {
  // Makes the object without counting it. The caller does that through CountObject once creation
  // has succeeded.
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr || data == nullptr) return {};
  Handle<SkeletonAnimation> animation = SkeletonAnimation::NewSkeletonAnimationGameObject(*runtime, data);
  if (!animation) return {};
  {
    const auto lock = animation->Lock();
    const auto parsed = data->GetSkeletonData();
    // The default skin is preferred, then the first one listed; with no skins the skeleton keeps
    // what it has.
    if (const auto* skin = parsed->DefaultSkin()) animation->GetSkeleton()->SetSkin(skin);
    else if (!parsed->Skins().empty()) animation->GetSkeleton()->SetSkin(&parsed->Skins().front());
  }
  SkelanPoolDress(animation, fileName, parent.Get());
  return Platform::Engine::HandleOf(&animation->GetSceneObject());
}

void SkelanPool::CreateSkeletonObjectAsync(const std::string& fileName, const SkeletonData& data,
                                           const Parent& parent, SkelanCompCallback callback) {
  // Noted now, because an empty handle in the callback could mean either that no parent was given
  // or that the parent has since been destroyed.
  const bool hasParent = parent.InstanceId() != 0;
  // A handle instead of a raw pointer, as the pool may be gone when the callback runs.
  Handle<SkelanPool> self = Platform::Engine::HandleOf(this);
  SkeletonAnimation::NewSkeletonAnimationGameObjectAsync(
      data, [self, fileName, parent, hasParent, callback = std::move(callback)](Handle<SkeletonAnimation> animation) {
        // The callback is invoked unchecked on each path, so it must not be empty.
        if (!animation) return callback(nullptr);
        if (hasParent && !parent) {
          // The object has no ClientSkelanComp yet, so DestroySkelanObj takes its plain branch and
          // touches no count.
          if (SkelanPool* pool = self.Get()) pool->DestroySkelanObj(Platform::Engine::HandleOf(&animation->GetSceneObject()));
          return callback(nullptr);
        }
        callback(SkelanPoolDress(animation, fileName, parent.Get()));
      });
}

SkelanPool::GameObject SkelanPool::LoadSkelanObject(const std::string& fileName, const Parent& parent,
                                                    bool useDayNight) {
  ResPtr res = FindSkelanRes(fileName);
  if (res == nullptr) res = LoadSkelanRes(fileName);
  // Checked before the variant is considered: an object needs the plain data to have loaded, even
  // when day/night is asked for.
  if (res->skelanDataAsset == nullptr) {
    DropFailed(fileName, res);
    return {};
  }
  bool usedDayNight = false;
  const SkeletonData data = SelectData(*res, useDayNight, usedDayNight);
  GameObject object = CreateSkeletonObject(fileName, data, parent);
  if (!object) return {};
  const SkelanCompHandle comp = object->GetComponent<ClientSkelanComp>();
  // Passes on what was really used: a request that fell back to plain data sets false.
  comp->Animation()->SetUseDayNight(usedDayNight);
  CountObject(*res, fileName, comp);
  return object;
}

void SkelanPool::LoadSkelanCompAsync(const std::string& fileName, const Parent& parent, bool useDayNight,
                                     SkelanCompCallback callback) {
  // A known resource is served at once, so the callback then runs before this method returns.
  // Otherwise the request waits in a task.
  if (FindSkelanRes(fileName) != nullptr) {
    const GameObject object = LoadSkelanObject(fileName, parent, useDayNight);
    if (callback) callback(object ? object->GetComponent<ClientSkelanComp>() : SkelanCompHandle());
    return;
  }
  auto task = std::make_shared<ASyncSkelanObjTask>();
  task->fileName = fileName;
  task->parent = parent;
  task->useDayNight = useDayNight;
  task->callback = std::move(callback);
  AppendASyncLoadResTask(task);
}

void SkelanPool::AppendASyncLoadResTask(const std::shared_ptr<ASyncSkelanObjTask>& task) {
  // A file whose load is already listed gets this task added to that load, so one load can answer
  // several requests. Otherwise a new load is put in appendTask.
  if (allLoadedResTaskName.count(task->fileName) != 0) {
    for (const auto& load : allLoadResTask)
      if (load->fileName == task->fileName) {
        load->AppendLoadTask(task);
        break;
      }
  } else {
    auto load = std::make_shared<AsyncSkelanResLoadTask>(task->fileName);
    load->AppendLoadTask(task);
    appendTask.push_back(load);
  }
  // The flag is raised before the start, so requests made while it is set only join the queue.
  if (!IsLoading) {
    IsLoading = true;
    StartLoader();
  }
}

// --- skeleton data ---

SkelanPool::SkeletonData SkelanPool::LoadSkelanDataAsset(const std::string& fileName, bool useDayNight) {
  ResPtr res = FindSkelanRes(fileName);
  if (res == nullptr) res = LoadSkelanRes(fileName);
  if (useDayNight) {
    bool usedDayNight = false;
    SkeletonData data = SelectData(*res, true, usedDayNight);
    // Tested before the plain data, so a usable variant is handed out whether or not the plain
    // data exists. Otherwise the code falls through to the plain data.
    if (usedDayNight) {
      res->AddRefCount();
      return data;
    }
  }
  if (res->skelanDataAsset == nullptr) {
    DropFailed(fileName, res);
    return nullptr;
  }
  // Data hand-outs share refCount with objects: one object and one hand-out make 2, and both must
  // come back before the resource is parked.
  res->AddRefCount();
  return res->skelanDataAsset;
}

void SkelanPool::UnloadSkelanDataAsset(const SkeletonData& data) {
  if (data == nullptr) return;
  // Day/night data names its resource as plain data does, so that its
  // hand-out's reference comes back too.
  auto owns = [&data](const GameSkelanRes& res) {
    return (res.skelanDataAsset != nullptr && res.skelanDataAsset->GetName() == data->GetName()) ||
           (res.skelanDataDayNightAsset != nullptr && res.skelanDataDayNightAsset->GetName() == data->GetName());
  };
  // A parked resource has no reference left to return, so a repeated unload ends here.
  for (const ResPtr& res : allInvalidSkelanRes)
    if (owns(*res)) return;
  ResPtr found;
  for (const auto& [name, res] : allUsedSkelanRes)
    if (owns(*res)) found = res;
  if (found == nullptr) return;
  // Read before the reduction: 2 goes to 1 and the resource stays in use, 1 goes to 0 and it is
  // parked.
  const bool last = found->refCount == 1;
  found->ReduceRefCount();
  if (!last) return;
  allUsedSkelanRes.erase(found->fileName);
  // invalidTime is still 0 from the last AddRefCount, so no grace period applies and a sweep may
  // take the resource as soon as the clock is above 0.
  allInvalidSkelanRes.push_back(found);
}

// --- release ---

void SkelanPool::DestroySkelanObj(const GameObject& object) {
  Platform::Engine::SceneObject* target = object.Get();
  if (target == nullptr) return;
  const SkelanCompHandle comp = target->GetComponent<ClientSkelanComp>();
  // An object without the component did not come from this pool's counting, so it is destroyed and
  // nothing else changes.
  if (!comp) {
    assetLoader->DestroyGameObject(object, DespawnType::Destroy);
    return;
  }
  // Copied because the component is cleared and destroyed before the name is used for the resource
  // lookup.
  const std::string fileName = comp->fileName;
  if (auto list = allUsedSkelanObj.find(fileName); list != allUsedSkelanObj.end())
    std::erase(list->second, comp);
  comp->Clear();
  assetLoader->DestroyGameObject(object, DespawnType::Destroy);
  auto used = allUsedSkelanRes.find(fileName);
  // The resource may have left the used map already, for example through ClearAll; there is then
  // no count to reduce.
  if (used == allUsedSkelanRes.end()) return;
  ResPtr res = used->second;
  const bool last = res->refCount == 1;
  res->ReduceRefCount();
  if (!last) return;
  // Parked at time 100, the resource can be freed once the clock has passed 100 +
  // kInvalidGraceSeconds. A request before that revives it without loading again.
  res->invalidTime = SkelanPoolNow() + kInvalidGraceSeconds;
  allUsedSkelanRes.erase(used);
  allInvalidSkelanRes.push_back(res);
}

// Frees at most one resource per call, which spreads the cost over several calls.
void SkelanPool::DestroyInvalidSkelanRes() {
  if (allInvalidSkelanRes.empty()) return;
  const float now = SkelanPoolNow();
  for (auto it = allInvalidSkelanRes.begin(); it != allInvalidSkelanRes.end(); ++it) {
    // At exactly invalidTime the resource is still kept.
    if ((*it)->invalidTime >= now) continue;
    ResPtr res = *it;
    // Erasing invalidates the iterator, so the loop must not go on after this; res keeps the
    // resource alive for Destroy.
    allInvalidSkelanRes.erase(it);
    res->Destroy(*assetLoader);
    return;
  }
}

// Empties the pool whatever the counts say. Objects go first, then the resources they draw with,
// and the loader last, because both earlier steps release through it.
void SkelanPool::ClearAll() {
  // Objects are destroyed directly: DestroySkelanObj would erase from the list being walked and
  // move resources between the containers.
  for (auto& [name, comps] : allUsedSkelanObj)
    for (const SkelanCompHandle& comp : comps)
      if (comp && !comp->IsDestroy()) assetLoader->DestroyGameObject(Platform::Engine::HandleOf(&comp->GetSceneObject()), DespawnType::Destroy);
  allUsedSkelanObj.clear();
  // Used resources join the parked ones, so a single loop destroys them all.
  for (auto& [name, res] : allUsedSkelanRes) allInvalidSkelanRes.push_back(res);
  allUsedSkelanRes.clear();
  for (const ResPtr& res : allInvalidSkelanRes) res->Destroy(*assetLoader);
  allInvalidSkelanRes.clear();
  assetLoader->Destroy();
}
