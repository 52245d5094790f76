#pragma once

// AllMapSkelanComp: the map frame's holder of the skeletal task and of the
// unit animations in use, with the share groups that let animations of one
// file and act draw one advanced mesh.
//
// Joining and leaving are queued and applied by ApplyQueues, which the map
// frame calls every frame (leaving first), so the queues stay bounded. The
// holder keeps animations weakly: one whose owner let go drops out at the
// next application.
//
// A plain class owned by the map frame, made on first use; the render
// thread shares its task. Threading: main thread, except the task's queue.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/containers/hash_map.h"
#include "game_utils/pooled_class_object.h"
#include "platform/engine/engine_object.h"

class ClientSkelanComp;
class MapRenderTask_Skelan;
class UnitAnimation;
namespace Platform::Engine {
class Material;
}
namespace Platform::Skeleton {
struct Mesh;
}

// The animations of one file playing one act: the first to advance lends
// its mesh and material to the rest. Pooled (a queue of free instances).
class AllSameActShareRenderSkelans final : public PooledClassObject {
 public:
  using SkelanHandle = Platform::Engine::Handle<ClientSkelanComp>;

  AllSameActShareRenderSkelans() = default;

  // From the pool; new when it is empty.
  static std::shared_ptr<AllSameActShareRenderSkelans> Get();
  // Nothing for null or while the application quits; otherwise Reset, then
  // into the pool.
  static void Put(std::shared_ptr<AllSameActShareRenderSkelans> group);

  // Empties the queue and forgets the shared mesh and material.
  void Reset();
  void AppendClientSkelanComp(const SkelanHandle& comp);
  // Takes every queued animation in order: until a mesh or material is
  // shared, advances each by `deltaTime`, and the first that advances
  // shares its current mesh and material; after that each one takes the
  // shared material, then the shared mesh, unadvanced. Absent ones are
  // skipped.
  void DoUpdate(float deltaTime);

  int32_t Count() const noexcept { return static_cast<int32_t>(allRenderSkelans.size()); }
  const std::shared_ptr<Platform::Skeleton::Mesh>& SharedMesh() const noexcept { return mesh; }
  const std::shared_ptr<Platform::Engine::Material>& SharedMaterial() const noexcept { return material; }

 private:
  void OnInit() override {}
  void OnRelease() override { Reset(); }

  std::deque<SkelanHandle> allRenderSkelans;
  std::shared_ptr<Platform::Skeleton::Mesh> mesh;
  std::shared_ptr<Platform::Engine::Material> material;
};

// The act groups of one file. Pooled as the act groups are.
class AllSameFileShareRenderSkelans final : public PooledClassObject {
 public:
  using ActGroup = std::shared_ptr<AllSameActShareRenderSkelans>;

  AllSameFileShareRenderSkelans() = default;

  static std::shared_ptr<AllSameFileShareRenderSkelans> Get();
  // Nothing for null or while the application quits; otherwise Reset, then
  // into the pool.
  static void Put(std::shared_ptr<AllSameFileShareRenderSkelans> group);

  // Returns every act group to its pool, empties the map, count 0.
  void Reset();
  bool TryGetValue(const std::string& act, ActGroup& group) const;
  // Throws CommonLang::ArgumentException when `act` is present.
  void Add(const std::string& act, ActGroup group);
  void AppendSkelanCount() noexcept { ++TotalSkelanCount; }

  int32_t TotalSkelanCount = 0;

 private:
  void OnInit() override {}
  void OnRelease() override { Reset(); }

  CommonLang::HashMap<std::string, ActGroup> allSameFileShareRenderSkelans;
};

class AllMapSkelanComp {
 public:
  using FileGroup = std::shared_ptr<AllSameFileShareRenderSkelans>;

  AllMapSkelanComp();
  AllMapSkelanComp(const AllMapSkelanComp&) = delete;
  AllMapSkelanComp& operator=(const AllMapSkelanComp&) = delete;

  // Queue `animation` to join, to leave the set in use; nothing for null.
  void AppendUnitAnimation(const std::shared_ptr<UnitAnimation>& animation);
  void RemoveUnitAnimation(const std::shared_ptr<UnitAnimation>& animation);
  // Empties both queues into the set: removals first, then additions of
  // animations still present and not in it yet. Drops animations whose
  // owner let go.
  void ApplyQueues();

  // The present animations in use, in order of joining.
  std::vector<std::shared_ptr<UnitAnimation>> UsedAnimations() const;
  int32_t QueuedCount() const noexcept {
    return static_cast<int32_t>(appendAnimations.size() + removeAnimations.size());
  }

  const std::shared_ptr<MapRenderTask_Skelan>& RenderSkelanTask() const noexcept { return skelanTask; }
  CommonLang::HashMap<std::string, FileGroup>& AllShareRenderSkelans() noexcept { return allShareRenderSkelans; }
  std::vector<std::string>& InvalidShareRenderFiles() noexcept { return invalidShareRenderFiles; }

 private:
  std::vector<std::weak_ptr<UnitAnimation>> allUsedAnimation;
  std::deque<std::weak_ptr<UnitAnimation>> appendAnimations;
  std::deque<std::weak_ptr<UnitAnimation>> removeAnimations;
  std::shared_ptr<MapRenderTask_Skelan> skelanTask;
  CommonLang::HashMap<std::string, FileGroup> allShareRenderSkelans;
  std::vector<std::string> invalidShareRenderFiles;
};
