#pragma once

// SkelanPool: the one pool of skeletal animation objects. It keeps one
// counted GameSkelanRes per file name, makes objects from it (at once, or
// through a queued loader that loads one resource and makes one object at
// a time), attaches ClientSkelanComp to each, and destroys a resource
// nobody uses after its grace time, one per 0.033 s pass. An object's
// last release gives its resource 20 s; a skeleton data hand-back that
// drops the last reference gives none.
//
// Day/night: HandlerGetDayNightMat supplies a file's day/night material
// (none installed: day/night requests give plain objects); the stage map
// installs it. Handing back day/night data releases its reference as
// handing back plain data does.
//
// Threading: main thread only (the components' render-thread call aside,
// client_skelan_comp.h).

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/game_skelan_res.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class AssetLoader;
namespace Platform::Assets {
class MaterialAsset;
}
namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class SkelanPool;
class UnitAnimation;

using SkelanCompHandle = Platform::Engine::Handle<ClientSkelanComp>;
using SkelanCompCallback = std::function<void(SkelanCompHandle)>;

// One object request of an asynchronous load.
class ASyncSkelanObjTask {
 public:
  std::string fileName;
  Platform::Engine::Handle<Platform::Engine::Transform> parent;
  bool useDayNight = false;
  SkelanCompCallback callback;
};

// One asynchronous resource load and the requests waiting for it.
class AsyncSkelanResLoadTask {
 public:
  explicit AsyncSkelanResLoadTask(std::string fileName) : fileName(std::move(fileName)) {}
  // Adds `task` unless that same request is listed.
  void AppendLoadTask(const std::shared_ptr<ASyncSkelanObjTask>& task);

  std::string fileName;
  std::vector<std::shared_ptr<ASyncSkelanObjTask>> allLoadTask;
};

class SkelanPool final : public Platform::Engine::Behaviour {
 public:
  using Material = std::shared_ptr<Platform::Assets::MaterialAsset>;
  using DelegateGetDayNightMat = std::function<Material(const std::string& fileName, GameSkelanRes& res)>;
  using DelegateRemoveDayNightMat = std::function<void(const std::string& fileName)>;
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using Parent = Platform::Engine::Handle<Platform::Engine::Transform>;
  using SkeletonData = std::shared_ptr<Platform::Skeleton::SkeletonDataAsset>;
  using ResPtr = std::shared_ptr<GameSkelanRes>;

  static constexpr float kInvalidGraceSeconds = 20;
  static constexpr float kReleasePassSeconds = 0.033f;
  static constexpr float kObjectTimeScale = 1.6f;

  static inline SkelanPool* Instance = nullptr;
  static inline Material BaseUnitDayNightMat;
  static inline DelegateGetDayNightMat HandlerGetDayNightMat;
  static inline DelegateRemoveDayNightMat HandlerRemoveDayNight;

  // Registers the pool and ClientSkelanComp (and the runtime's types).
  static void RegisterTypes(Platform::Engine::ComponentRegistry& registry);

  // --- static entries (on Instance; nothing without one) ---
  // `callback` gets the object only when one was made.
  static void LoadSkelanAsync(const std::string& fileName, const Parent& parent,
                              std::function<void(GameObject)> callback, bool useDayNight);
  // As LoadSkelanAsync, the object handed over bound to a new controller
  // (time scale 1, ResName the file name, not dead).
  static void LoadSkelanAsyncByUnitAnimation(const std::string& fileName, const Parent& parent,
                                             std::function<void(std::shared_ptr<UnitAnimation>)> callback,
                                             bool useDayNight);
  static GameObject LoadSkelan(const std::string& fileName, const Parent& parent, bool useDayNight);
  // `callback` runs before the call returns, with the data or null.
  static void LoadSkeletonDataAssetSync(const std::string& fileName, const std::function<void(SkeletonData)>& callback,
                                        bool useDayNight);
  static void UnloadSkeletonDataAsset(const SkeletonData& data);
  static void DestroySkelanObject(const GameObject& object);
  static void RegistDayNightMatHandler(DelegateGetDayNightMat supplier, DelegateRemoveDayNightMat remover);
  static void RemoveDayNightMat(const std::string& fileName);
  static bool HasIdleAnimation(const SkeletonData& data);
  static ResPtr GetSkelanRes(const std::string& fileName);
  static void Clean();

  // --- instance operations ---
  void ClearAll();
  ResPtr FindSkelanRes(const std::string& fileName);
  void AppendSkelanObj(const std::string& fileName, const SkelanCompHandle& comp);
  GameObject CreateSkeletonObject(const std::string& fileName, const SkeletonData& data, const Parent& parent);
  void CreateSkeletonObjectAsync(const std::string& fileName, const SkeletonData& data, const Parent& parent,
                                 SkelanCompCallback callback);
  void LoadSkelanResAsync(const std::string&) {}
  ResPtr LoadSkelanRes(const std::string& fileName);
  GameObject LoadSkelanObject(const std::string& fileName, const Parent& parent, bool useDayNight);
  void LoadSkelanCompAsync(const std::string& fileName, const Parent& parent, bool useDayNight,
                           SkelanCompCallback callback);
  void AppendASyncLoadResTask(const std::shared_ptr<ASyncSkelanObjTask>& task);
  SkeletonData LoadSkelanDataAsset(const std::string& fileName, bool useDayNight);
  void UnloadSkelanDataAsset(const SkeletonData& data);
  void DestroySkelanObj(const GameObject& object);
  void DestroyInvalidSkelanRes();
  void StopUpdate() { isRun = false; }

  AssetLoader& Loader() { return *assetLoader; }
  // The data the day/night selection picks; `usedDayNight` tells which.
  SkeletonData SelectData(GameSkelanRes& res, bool useDayNight, bool& usedDayNight);

  std::unique_ptr<AssetLoader> assetLoader;
  std::map<std::string, ResPtr> allUsedSkelanRes;
  std::map<std::string, std::vector<SkelanCompHandle>> allUsedSkelanObj;
  std::list<ResPtr> allInvalidSkelanRes;
  bool isRun = false;
  bool IsDestroy = false;
  std::list<std::shared_ptr<AsyncSkelanResLoadTask>> allLoadResTask;
  std::deque<std::shared_ptr<AsyncSkelanResLoadTask>> appendTask;
  std::set<std::string> allLoadedResTaskName;
  bool IsLoading = false;

  SkelanPool();
  ~SkelanPool() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Drops the resource from the used map and destroys it.
  void DropFailed(const std::string& fileName, const ResPtr& res);
  // Counts a reference of `res`, recording `comp`.
  void CountObject(GameSkelanRes& res, const std::string& fileName, const SkelanCompHandle& comp);
  void StartLoader();
};
