#pragma once

// ResourceSpawnRequest: the asynchronous spawn of one template by path
// hash, for every caller that waits on it. It loads the template through
// the resource data manager, makes a new pool of its own for it, and at
// LoadDone makes one new instance per waiting handle, in the order added,
// running each handle's callback. Instantiation stops as soon as the
// frame's loading budget is used up and goes on at the next frame, so a
// request for many instances spreads over frames. Parked instances are
// never handed out here; the pool manager merges this pool into its own
// when the request is done.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "resources/request_base.h"
#include "resources/resource_pool.h"

class ResourceLoadHandle;
class ResourceSpawnHandle;

class ResourceSpawnRequest : public RequestBase<ResourcePool> {
 public:
  ResourceSpawnRequest(uint64_t id, int32_t priority);
  ~ResourceSpawnRequest() override;

  // Appends `spawnHandle`; nothing for null.
  void AddSpawnHandle(std::shared_ptr<ResourceSpawnHandle> spawnHandle);
  const std::list<std::shared_ptr<ResourceSpawnHandle>>& spawnHandleList() const noexcept { return m_spawnList; }

  // Run with each new instance's id before its handle's callback, so the
  // owner knows the instance if the callback gives it straight back.
  std::function<void(int32_t spawnID)> OnSpawned;

  bool TryLoad() override;
  bool IsDone() override;
  bool LoadDone() override;

 private:
  std::shared_ptr<ResourceLoadHandle> m_resourceLoadHandle;
  std::list<std::shared_ptr<ResourceSpawnHandle>> m_spawnList;
  std::vector<std::shared_ptr<ResourceSpawnHandle>> tempList;
};
