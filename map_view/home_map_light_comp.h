#pragma once

// HomeMapLightComp: the home map's point lights, kept by id in two fixed
// arrays for the shaders: 64 static lamps and 9 dynamic lights. An entry
// is (map x, map y, radius, lamp type); an all-zero entry is an empty
// slot. The main thread adds, updates and removes lights; the render
// thread rebuilds the arrays (DoThreadUpdate) and the main thread then
// pushes them (DoThreadUpdateFinished) through the home renderer.
//
// Static lights take slots 0, 1, 2, ... in the order they became live;
// the count tells the shaders how many are valid (at most 64: lights past
// that stay live but unlit). A dynamic light keeps the slot it was given:
// one above the highest held, "DynamicLightCount is Full" past the last.
//
// Threading: the arrays are double-buffered. The render thread rebuilds
// its own copies; the main thread pushes, reads and writes only the copies
// it took over after a rebuild (with the live records laid over them), so
// no entry is ever written on one thread while the other reads it. Light
// records and the queues are guarded by one lock, held by the render
// thread for the length of a rebuild. A change marks its array for the
// next rebuild, and every rebuild that changed an array owes the main
// thread one push.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "map/frame/map_render_interfaces.h"
#include "platform/engine/render/vector4.h"

class HomeMapLightComp;
class HomeMapRenderer;
class MapObject;

class HomeMapLight {
 public:
  void Reset();

  Platform::Engine::Vector4 mapPos{};
  int64_t LightID = 0;
  HomeMapLightComp* LightComp = nullptr;
  int32_t AllocIndex = -1;
};

class HomeMapLightComp : public IMapRenderThreadLights {
 public:
  using Vector4 = Platform::Engine::Vector4;

  static constexpr int32_t TexSizeStatic = 8;
  static constexpr int32_t TexSizeDynamic = 3;
  static constexpr int32_t TexSizeStaticTotal = 64;
  static constexpr int32_t TexSizeDynamicTotal = 9;
  static constexpr const char* kFullLog = "DynamicLightCount is Full";

  explicit HomeMapLightComp(HomeMapRenderer* owner) : homeMapRenderer(owner) {}
  HomeMapLightComp(const HomeMapLightComp&) = delete;
  HomeMapLightComp& operator=(const HomeMapLightComp&) = delete;

  // ---- IMapRenderThreadLights ----
  bool IsStart() const override { return isStart.load(); }
  void SetIsStart(bool start) override { isStart.store(start); }
  void DoThreadUpdate() override;
  void DoThreadUpdateFinished() override;

  // ---- main thread ----
  void AddOrUpdateHomeMapStaticLight(int64_t lightId, float mapX, float mapY, float r, int32_t lightType);
  // Ignored while inactive.
  void RemoveHomeMapStaticLight(int64_t lightId);
  void RemoveAllStaticLights();
  void AddOrUpdateHomeMapDynamicLight(int64_t lightId, float mapX, float mapY, float r, int32_t lightType);
  // Ignored while inactive. The slot is cleared by the next rebuild and
  // reaches the shaders with the next push of the dynamic array.
  void RemoveHomeMapDynamicLight(int64_t lightId);
  void RemoveAllDynamicLights();
  // Pushes both arrays now (static first).
  void SetLightsToRenderer();
  // Active and started; both arrays marked and pushed.
  void OnStart();
  void OnClose();
  // Inactive; every light dropped; both arrays cleared and pushed.
  void DisposeAll();

  // The arrays as last taken over by the main thread (what is pushed).
  const std::vector<Vector4>& StaticLights() const noexcept { return bufferStaticLights; }
  const std::vector<Vector4>& DynamicLights() const noexcept { return bufferDynamicLights; }
  int32_t StaticLightCount() const noexcept { return staticLightCount; }
  bool IsActive() const { return isActive.load(); }
  HomeMapRenderer* GetHomeMapRenderer() const noexcept { return homeMapRenderer; }
  MapObject* HomeObject() const;

  // Inspection: the render thread's copy of the dynamic array, the live
  // counts and the idle records.
  std::vector<Vector4> ThreadDynamicLights() const;
  size_t LiveStaticCount() const;
  size_t LiveDynamicCount() const;
  size_t PoolCount() const;

 private:
  using LightPtr = std::unique_ptr<HomeMapLight>;

  LightPtr TakeRecordLocked(int64_t lightId, float mapX, float mapY, float r, int32_t lightType);
  void PutRecordLocked(LightPtr light);
  int32_t FindCanAllocDynamicLightIndex();
  HomeMapLight* LiveStaticLocked(int64_t lightId);
  void DoThreadUpdateStaticLights();
  void DoThreadUpdateDynamicLights();
  void DoThreadUpdateFinishedStaticLights();
  void DoThreadUpdateFinishedDynamicLights();
  void PushStatic();
  void PushDynamic();
  void ClearAllStaticLights();
  void ClearAllDynamicLights();

  HomeMapRenderer* homeMapRenderer;
  mutable std::mutex mLock;
  // ---- under mLock ----
  std::vector<LightPtr> allMapStaticLights;  // in the order they became live
  std::map<int64_t, LightPtr> allMapDynamicLights;
  std::deque<int64_t> allRemoveStaticLights;
  std::deque<LightPtr> allAppendStaticLights;
  std::map<int64_t, LightPtr> allAppendDynamicLights;
  std::deque<int64_t> allRemoveDynamicLights;
  std::vector<LightPtr> pool;
  std::array<Vector4, TexSizeStaticTotal> threadStaticLights{};
  std::array<Vector4, TexSizeDynamicTotal> threadDynamicLights{};
  int32_t threadStaticCount = 0;
  bool staticPushOwed = false;
  bool dynamicPushOwed = false;
  // ---- main thread ----
  std::vector<Vector4> bufferStaticLights = std::vector<Vector4>(TexSizeStaticTotal);
  std::vector<Vector4> bufferDynamicLights = std::vector<Vector4>(TexSizeDynamicTotal);
  int32_t staticLightCount = 0;
  // ---- either thread ----
  std::atomic<bool> staticDirty{false};
  std::atomic<bool> dynamicDirty{false};
  std::atomic<bool> isActive{false};
  std::atomic<bool> isStart{false};
};
