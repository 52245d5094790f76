/*
 * Light changes are staged under mLock as records and id queues, merged into the thread arrays by
 * DoThreadUpdate on the render thread, then copied into the buffer arrays and pushed by
 * DoThreadUpdateFinished on the main thread. The dirty marks tell a rebuild that its result must
 * be handed over, and the owed flags carry that request to the finishing pass, which clears them.
 * Records move between the append queues, the live sets and a pool. Both passes return at once
 * while isActive is false, so nothing queued takes effect before OnStart.
 */
#include "map_view/home_map_light_comp.h"

#include <algorithm>

#include "game_utils/fun.h"
#include "map_view/home_map_renderer.h"

namespace {

Platform::Engine::Vector4 HomeLightEntry(float mapX, float mapY, float r, int32_t lightType) {
  return {mapX, mapY, r, static_cast<float>(lightType)};
}

}  // namespace

void HomeMapLight::Reset() {
  mapPos = {};
  LightID = 0;
  LightComp = nullptr;
  AllocIndex = -1;
}

MapObject* HomeMapLightComp::HomeObject() const {
  return homeMapRenderer != nullptr ? homeMapRenderer->HomeObject() : nullptr;
}

// REQUIRES: mLock held. A record starts with AllocIndex -1, whether new or reset on its way into
// the pool; a dynamic light gets its slot from the caller afterwards.
HomeMapLightComp::LightPtr HomeMapLightComp::TakeRecordLocked(int64_t lightId, float mapX, float mapY, float r,
                                                              int32_t lightType) {
  LightPtr light;
  if (!pool.empty()) {
    light = std::move(pool.back());
    pool.pop_back();
  } else {
    light = std::make_unique<HomeMapLight>();
  }
  light->LightComp = this;
  light->LightID = lightId;
  light->mapPos = HomeLightEntry(mapX, mapY, r, lightType);
  return light;
}

// REQUIRES: mLock held. Takes ownership, so a caller that passes an element of a container leaves
// a null pointer there and must erase or clear it before the container is walked again.
void HomeMapLightComp::PutRecordLocked(LightPtr light) {
  if (light == nullptr) return;
  light->Reset();
  pool.push_back(std::move(light));
}

// REQUIRES: mLock held, also while the result is in use, since a rebuild may pool the record.
// Records still in the append queue are not searched.
HomeMapLight* HomeMapLightComp::LiveStaticLocked(int64_t lightId) {
  for (const LightPtr& light : allMapStaticLights)
    if (light->LightID == lightId) return light.get();
  return nullptr;
}

// ---- static lights ----

void HomeMapLightComp::AddOrUpdateHomeMapStaticLight(int64_t lightId, float mapX, float mapY, float r,
                                                      int32_t lightType) {
  std::lock_guard<std::mutex> guard(mLock);
  // Marked under the lock, so a rebuild cannot consume the mark before the change it stands for is
  // in place.
  staticDirty = true;
  // Updating in place keeps the light's position in the vector. An id still waiting in the append
  // queue is not found here and gets a second record, which the rebuild folds into the first: two
  // adds of id 7 leave one light with the later values.
  if (HomeMapLight* live = LiveStaticLocked(lightId)) {
    live->mapPos = HomeLightEntry(mapX, mapY, r, lightType);
    return;
  }
  allAppendStaticLights.push_back(TakeRecordLocked(lightId, mapX, mapY, r, lightType));
}

void HomeMapLightComp::RemoveHomeMapStaticLight(int64_t lightId) {
  if (!isActive) return;
  std::lock_guard<std::mutex> guard(mLock);
  staticDirty = true;
  allRemoveStaticLights.push_back(lightId);
}

void HomeMapLightComp::RemoveAllStaticLights() {
  std::lock_guard<std::mutex> guard(mLock);
  // No dirty mark is needed: the rebuild counts a drained removal as a change. The records
  // themselves stay live until then.
  for (const LightPtr& light : allMapStaticLights) allRemoveStaticLights.push_back(light->LightID);
}

// REQUIRES: mLock held. Appends are drained before removals, so a light added and then removed
// between two rebuilds is gone after the second.
void HomeMapLightComp::DoThreadUpdateStaticLights() {
  while (!allAppendStaticLights.empty()) {
    LightPtr added = std::move(allAppendStaticLights.front());
    allAppendStaticLights.pop_front();
    if (HomeMapLight* live = LiveStaticLocked(added->LightID)) {
      live->mapPos = added->mapPos;
      PutRecordLocked(std::move(added));
    } else {
      allMapStaticLights.push_back(std::move(added));
    }
  }
  bool removed = false;
  while (!allRemoveStaticLights.empty()) {
    const int64_t id = allRemoveStaticLights.front();
    allRemoveStaticLights.pop_front();
    removed = true;
    auto it = std::find_if(allMapStaticLights.begin(), allMapStaticLights.end(),
                           [id](const LightPtr& light) { return light->LightID == id; });
    if (it == allMapStaticLights.end()) continue;
    LightPtr gone = std::move(*it);
    allMapStaticLights.erase(it);
    PutRecordLocked(std::move(gone));
  }
  // The exchange stands first so that the mark is consumed even when something was removed; the
  // other way round, the short circuit would leave it set for the next rebuild.
  const bool dirty = staticDirty.exchange(false) || removed;
  // With 70 live lights this gives 64, and records 64 to 69 stay out of the array. Erasing an
  // earlier record shifts the later ones down, so record 64 then moves into slot 63.
  const int32_t live = static_cast<int32_t>(std::min<size_t>(allMapStaticLights.size(), TexSizeStaticTotal));
  if (!dirty && live == threadStaticCount) return;
  threadStaticCount = live;
  // Slots past the count keep what they held: the count bounds the reads.
  for (int32_t i = 0; i < live; ++i) threadStaticLights[static_cast<size_t>(i)] = allMapStaticLights[static_cast<size_t>(i)]->mapPos;
  staticPushOwed = true;
}

void HomeMapLightComp::DoThreadUpdateFinishedStaticLights() {
  bool owed = false;
  {
    // The lock covers only the take-over. The push comes after its release, so a rebuild need not
    // wait for the renderer.
    std::lock_guard<std::mutex> guard(mLock);
    owed = staticPushOwed;
    staticPushOwed = false;
    if (owed) {
      std::copy(threadStaticLights.begin(), threadStaticLights.end(), bufferStaticLights.begin());
      staticLightCount = threadStaticCount;
    }
  }
  // Also pushes when the renderer holds another count than this component, even if no rebuild owes
  // anything.
  const bool countChanged = homeMapRenderer != nullptr && homeMapRenderer->StaticLightsCount != staticLightCount;
  if (countChanged || owed) PushStatic();
}

// ---- dynamic lights ----

int32_t HomeMapLightComp::FindCanAllocDynamicLightIndex() {
  // REQUIRES: mLock held. Pending lights are scanned as well because they already own their slots.
  // Gaps are not filled: with 0, 1 and 4 held the answer is 5, and with 8 held the candidate 9 is
  // out of range, so it is logged and refused with -1.
  if (allMapDynamicLights.empty() && allAppendDynamicLights.empty()) return 0;
  int32_t highest = -1;
  for (const auto& [id, light] : allMapDynamicLights) highest = std::max(highest, light->AllocIndex);
  for (const auto& [id, light] : allAppendDynamicLights) highest = std::max(highest, light->AllocIndex);
  const int32_t next = highest + 1;
  if (next >= TexSizeDynamicTotal) {
    Fun::LogErr(kFullLog);
    return -1;
  }
  return next;
}

void HomeMapLightComp::AddOrUpdateHomeMapDynamicLight(int64_t lightId, float mapX, float mapY, float r,
                                                       int32_t lightType) {
  std::lock_guard<std::mutex> guard(mLock);
  const Vector4 entry = HomeLightEntry(mapX, mapY, r, lightType);
  // Live lights are looked up first, so an id is queued only while it is not live. Either kind of
  // update keeps the slot first given.
  if (auto live = allMapDynamicLights.find(lightId); live != allMapDynamicLights.end()) {
    dynamicDirty = true;
    live->second->mapPos = entry;
    // The main thread's own copy: the render thread never reads it.
    bufferDynamicLights[static_cast<size_t>(live->second->AllocIndex)] = entry;
    return;
  }
  if (auto pending = allAppendDynamicLights.find(lightId); pending != allAppendDynamicLights.end()) {
    dynamicDirty = true;
    pending->second->mapPos = entry;
    return;
  }
  const int32_t slot = FindCanAllocDynamicLightIndex();
  // A refused light leaves no record and no dirty mark behind.
  if (slot < 0) return;
  dynamicDirty = true;
  LightPtr light = TakeRecordLocked(lightId, mapX, mapY, r, lightType);
  light->AllocIndex = slot;
  allAppendDynamicLights[lightId] = std::move(light);
}

void HomeMapLightComp::RemoveHomeMapDynamicLight(int64_t lightId) {
  if (!isActive) return;
  std::lock_guard<std::mutex> guard(mLock);
  allRemoveDynamicLights.push_back(lightId);
}

void HomeMapLightComp::RemoveAllDynamicLights() {
  std::lock_guard<std::mutex> guard(mLock);
  for (const auto& [id, light] : allMapDynamicLights) allRemoveDynamicLights.push_back(id);
}

void HomeMapLightComp::DoThreadUpdateDynamicLights() {
  for (auto& [id, added] : allAppendDynamicLights) {
    if (auto live = allMapDynamicLights.find(id); live != allMapDynamicLights.end()) {
      live->second->mapPos = added->mapPos;
      threadDynamicLights[static_cast<size_t>(live->second->AllocIndex)] = added->mapPos;
      PutRecordLocked(std::move(added));
    } else {
      threadDynamicLights[static_cast<size_t>(added->AllocIndex)] = added->mapPos;
      allMapDynamicLights[id] = std::move(added);
    }
  }
  // The pointers were moved out above. The empty entries must go, because the slot search
  // dereferences each pending record.
  allAppendDynamicLights.clear();
  while (!allRemoveDynamicLights.empty()) {
    const int64_t id = allRemoveDynamicLights.front();
    allRemoveDynamicLights.pop_front();
    auto live = allMapDynamicLights.find(id);
    if (live == allMapDynamicLights.end()) continue;
    // The slot must be read before the record is pooled, since Reset sets AllocIndex back to -1.
    threadDynamicLights[static_cast<size_t>(live->second->AllocIndex)] = {};
    LightPtr gone = std::move(live->second);
    allMapDynamicLights.erase(live);
    PutRecordLocked(std::move(gone));
  }
  // Live records rewritten by the main thread since the last rebuild.
  for (const auto& [id, light] : allMapDynamicLights)
    threadDynamicLights[static_cast<size_t>(light->AllocIndex)] = light->mapPos;
  // Raised but not assigned from the mark, so a rebuild without changes does not cancel a push
  // still owed from an earlier one.
  if (dynamicDirty.exchange(false)) dynamicPushOwed = true;
}

void HomeMapLightComp::DoThreadUpdateFinishedDynamicLights() {
  bool owed = false;
  {
    std::lock_guard<std::mutex> guard(mLock);
    // Copied whether or not a push is owed, so DynamicLights() follows the latest rebuild.
    std::copy(threadDynamicLights.begin(), threadDynamicLights.end(), bufferDynamicLights.begin());
    // A live light rewritten after the rebuild keeps its newer entry.
    for (const auto& [id, light] : allMapDynamicLights)
      bufferDynamicLights[static_cast<size_t>(light->AllocIndex)] = light->mapPos;
    owed = dynamicPushOwed;
    dynamicPushOwed = false;
  }
  if (owed) PushDynamic();
}

// ---- passes ----

void HomeMapLightComp::DoThreadUpdate() {
  if (!isActive) return;
  // Held here for both helpers, which do not lock themselves; the mutex is not recursive.
  std::lock_guard<std::mutex> guard(mLock);
  DoThreadUpdateDynamicLights();
  DoThreadUpdateStaticLights();
}

void HomeMapLightComp::DoThreadUpdateFinished() {
  if (!isActive) return;
  // Each helper takes mLock itself, so this must not be called with it held.
  DoThreadUpdateFinishedDynamicLights();
  DoThreadUpdateFinishedStaticLights();
}

void HomeMapLightComp::PushStatic() {
  if (homeMapRenderer != nullptr) homeMapRenderer->SetStaticLightsArray(bufferStaticLights, staticLightCount);
}

void HomeMapLightComp::PushDynamic() {
  if (homeMapRenderer != nullptr) homeMapRenderer->SetDynamicLightsArray(bufferDynamicLights);
}

void HomeMapLightComp::SetLightsToRenderer() {
  PushStatic();
  PushDynamic();
}

void HomeMapLightComp::OnStart() {
  isActive = true;
  isStart = true;
  // The push below sends the buffers as they stand, without the changes queued since the last
  // take-over. The marks make the next rebuild owe a push of both arrays.
  staticDirty = true;
  dynamicDirty = true;
  SetLightsToRenderer();
}

void HomeMapLightComp::OnClose() {
  isActive = false;
  isStart = false;
}

void HomeMapLightComp::ClearAllStaticLights() {
  {
    std::lock_guard<std::mutex> guard(mLock);
    for (LightPtr& light : allMapStaticLights) PutRecordLocked(std::move(light));
    allMapStaticLights.clear();
    for (LightPtr& light : allAppendStaticLights) PutRecordLocked(std::move(light));
    allAppendStaticLights.clear();
    allRemoveStaticLights.clear();
    threadStaticLights.fill({});
    threadStaticCount = 0;
    // Drops a push still owed for the old lights; the cleared array is pushed directly below, as
    // the finishing pass does nothing once DisposeAll has made the component inactive.
    staticPushOwed = false;
  }
  std::fill(bufferStaticLights.begin(), bufferStaticLights.end(), Vector4{});
  staticLightCount = 0;
  PushStatic();
}

void HomeMapLightComp::ClearAllDynamicLights() {
  {
    std::lock_guard<std::mutex> guard(mLock);
    for (auto& [id, light] : allMapDynamicLights) PutRecordLocked(std::move(light));
    allMapDynamicLights.clear();
    for (auto& [id, light] : allAppendDynamicLights) PutRecordLocked(std::move(light));
    allAppendDynamicLights.clear();
    allRemoveDynamicLights.clear();
    threadDynamicLights.fill({});
    dynamicPushOwed = false;
  }
  std::fill(bufferDynamicLights.begin(), bufferDynamicLights.end(), Vector4{});
  PushDynamic();
}

void HomeMapLightComp::DisposeAll() {
  // Set before the clearing, so passes that begin from here on return without touching the arrays.
  isActive = false;
  isStart = false;
  ClearAllStaticLights();
  ClearAllDynamicLights();
}

// ---- inspection ----

std::vector<HomeMapLightComp::Vector4> HomeMapLightComp::ThreadDynamicLights() const {
  // The array is copied out under the lock; a reference would be read after its release, while a
  // rebuild may be writing.
  std::lock_guard<std::mutex> guard(mLock);
  return {threadDynamicLights.begin(), threadDynamicLights.end()};
}

size_t HomeMapLightComp::LiveStaticCount() const {
  std::lock_guard<std::mutex> guard(mLock);
  return allMapStaticLights.size();
}

size_t HomeMapLightComp::LiveDynamicCount() const {
  std::lock_guard<std::mutex> guard(mLock);
  return allMapDynamicLights.size();
}

size_t HomeMapLightComp::PoolCount() const {
  std::lock_guard<std::mutex> guard(mLock);
  return pool.size();
}
