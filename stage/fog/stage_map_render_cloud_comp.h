#pragma once

// StageMapRenderCloudComp: the cloud layer whose per-texel work runs on the
// map render thread. Each frame the main thread steps its state; once
// 0.1 s has gone by in Blending it hands its pass to the render thread's
// cloud task. The pass eases changed texels toward their targets over
// LerpTime in the working buffer, copies the values into the drawn buffer
// (blue) and, in the foreground with a valid view, blurs the view
// rectangle min(BlurNum, 6) times. The next frame uploads the drawn buffer
// to the texture, which is bound to the material's "_MainTex".
//
// Working buffer per texel: r the present value, g the value at the start
// of the change, a the seconds since it started. The drawn buffer keeps
// the two channels the texture shows: b the value, r the last blur's
// result (green is always 0). A queued
// fixture cell drives its texel toward 1 (added) or 0 (removed); one
// fixture is applied per pass, and such a pass does nothing else.
//
// Threading: the pass state lives in a shared core that the render task
// holds weakly, so a layer removed during a pass leaves the pass memory
// intact. The state is atomic; the pass touches the buffers only in
// NeedUpdate, and the main thread only outside it.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "map/frame/map_render_interfaces.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "stage/fog/stage_map_cloud_render_comp.h"

class FogViewShared;
class StageMapFogCloudRender;
class StageMapSyncCloudComp;
namespace Platform::Assets {
class MaterialAsset;
class Texture;
}  // namespace Platform::Assets
namespace Platform::Engine {
class ComponentRegistry;
class Material;
}  // namespace Platform::Engine

struct CloudWorkTexel {
  float r = 0, g = 0, a = 0;
  friend bool operator==(const CloudWorkTexel&, const CloudWorkTexel&) = default;
};

struct CloudDrawnTexel {
  float r = 0, b = 0;
  friend bool operator==(const CloudDrawnTexel&, const CloudDrawnTexel&) = default;
};

class StageMapRenderCloudComp final : public Platform::Engine::Behaviour {
 public:
  enum class State : int32_t { None = 0, Blending = 1, NeedUpdate = 2, UpdateTexture = 3, Reset = 4 };

  static constexpr std::string_view MaterialPath = "Materials/Map/MapCloudRenderer";
  static constexpr std::string_view TextureName = "StageMapRenderCloud";
  static constexpr int32_t SortingOrder = 320;
  static constexpr int32_t MaxBlur = 6;
  static constexpr std::array<int32_t, 8> outside_8 = StageMapCloudRenderComp::outside_8;

  // The pass, shared with the render task. Seconds come from `clock`
  // (steady time by default).
  class Core final : public IMapRenderThreadCloud {
   public:
    Core();
    bool CloudInterfaceIsDestroyed() const override { return isDestroy.load(); }
    void DoRenderCloudByThread() override { CloudNeedUpdate(); }

    void CloudNeedUpdate();
    void BlurRenderInViewArea();
    void BlurRenderAll();
    // Starts a change of `texel` toward `target` from its present value.
    void BeginChange(int32_t texel, int32_t target);

    std::atomic<bool> isDestroy{false};
    std::atomic<State> mState{State::None};
    std::atomic<float> LerpTime{0.4f};
    std::atomic<int32_t> BlurNum{4};
    FixtureQueue mAdded_fixture, mRemoved_fixture;
    std::map<int32_t, int32_t> allUpdatedPixels;
    std::vector<CloudWorkTexel> colorBuffer;
    std::vector<CloudDrawnTexel> colorRenderer;
    std::shared_ptr<FogViewShared> shared;
    std::function<double()> clock;
    double passEnd = 0;  // clock at the end of the last full pass
    float usedTime = 0;
    int32_t blursLastPass = 0;
    // Held by a pass and by the main thread's touches of the buffers, so a
    // Reset during a pass waits for it.
    std::mutex passLock;

   private:
    void ApplyFixture(int32_t mapGrid, int32_t target);
    void BlurEdgeTexel(int32_t col, int32_t row);
  };

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  StageMapFogCloudRender* FogCloudRender() const;
  void SetFogCloudRender(StageMapFogCloudRender* render);
  const std::shared_ptr<Platform::Engine::Material>& Material() const noexcept { return material; }
  const std::shared_ptr<Platform::Assets::Texture>& Texture() const noexcept { return mTexture; }
  bool IsDestroy() const noexcept { return core->isDestroy.load(); }
  State GetState() const noexcept { return core->mState.load(); }
  void SetState(State state) noexcept { core->mState.store(state); }
  Core& PassCore() const noexcept { return *core; }
  // The holder offers go to; null means MapMain's.
  void SetSyncCloudComp(std::shared_ptr<StageMapSyncCloudComp> holder) { syncCloud = std::move(holder); }

  float LerpTime() const noexcept { return core->LerpTime.load(); }
  void SetLerpTime(float seconds) noexcept { core->LerpTime.store(seconds); }
  int32_t BlurNum() const noexcept { return core->BlurNum.load(); }
  void SetBlurNum(int32_t count) noexcept { core->BlurNum.store(count); }

  void ResetCloudComp() { core->mState.store(State::Reset); }
  void ResetAllDynamicPos();
  void SetDynamicItemPos(int32_t index, const CVector3& pos);
  void AddFixtureItem(int32_t mapGrid) { core->mAdded_fixture.Enqueue(mapGrid); }
  void AddFixtureItems(const std::vector<int32_t>& mapGrids);
  void RemoveFixtureItem(int32_t mapGrid) { core->mRemoved_fixture.Enqueue(mapGrid); }
  int32_t ToTextureIndex(int32_t mapGrid) const;

  // ---- main-thread steps ----
  void UpdateBlending(float dt);
  void UpdateTexture();
  void UpdateReset();

  float limitBlendTime = 0.1f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Offer();

  std::shared_ptr<Core> core = std::make_shared<Core>();
  std::shared_ptr<Platform::Assets::Texture> mTexture;
  std::shared_ptr<Platform::Assets::MaterialAsset> materialAsset;
  std::shared_ptr<Platform::Engine::Material> material;
  Platform::Engine::Handle<StageMapFogCloudRender> fogCloudRender;
  std::shared_ptr<StageMapSyncCloudComp> syncCloud;
  float blendTime = 0;
  Platform::Engine::Vector3 position;
  std::vector<int32_t> allDynamicItemsIndex;
};
