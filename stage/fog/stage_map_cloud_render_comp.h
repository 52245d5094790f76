#pragma once

// StageMapCloudRenderComp: the stage map's cloud layer. It keeps one value
// per texel in the red channel of the shared cloud buffer, eases changed
// texels toward their targets and uploads the buffer to its "StageMapCloud"
// texture, one state a frame: Blending (0.1 s) -> NeedUpdate (fixture
// step) -> MergeMap (easing) -> MergeBuffer (smoothing) -> UpdateTexture
// -> Blending. Reset interrupts at the next frame; no step moves the state
// on from Reset except Reset's own.
//
// A fixture item is a map cell whose texel the layer drives toward 1 (0
// while the fixtures are closed); each change also drives the 8 texels
// around it. Removing one drives its texel to 0.
//
// Threading: fixture items may be queued from any thread. The optional
// worker (StartThreadUpdate) then does the NeedUpdate step instead of the
// frame; the pass lock keeps it and the main thread's uploads and direct
// adds apart. State and flags are atomic.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "game_utils/c_vector.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/vector4.h"

class FogViewShared;
class StageMapFogCloudRender;
namespace Platform::Assets {
class Texture;
}
namespace Platform::Engine {
class ComponentRegistry;
class Material;
}  // namespace Platform::Engine

// A texel on its way to a new value; pooled process-wide.
class ChangeCloud {
 public:
  float cur = 0;
  float to = 0;

  static std::unique_ptr<ChangeCloud> Get();
  // Zeroes and returns a record; null is ignored.
  static void Put(std::unique_ptr<ChangeCloud> cloud);
  static size_t PoolSize();
  static void ResetForTests();
  void Reset() noexcept { cur = to = 0; }
};

// A small FIFO safe from any thread.
class FixtureQueue {
 public:
  void Enqueue(int32_t value);
  bool TryDequeue(int32_t& value);
  void Clear();
  bool Empty() const;

 private:
  mutable std::mutex mLock;
  std::deque<int32_t> mItems;
};

class StageMapCloudRenderComp final : public Platform::Engine::Behaviour {
 public:
  enum class State : int32_t { None = 0, Blending = 1, NeedUpdate = 2, MergeMap = 3, MergeBuffer = 4, UpdateTexture = 5, Reset = 6 };

  static constexpr std::string_view TextureName = "StageMapCloud";
  static constexpr int32_t SortingOrder = 320;
  static constexpr int32_t PoolStart = 50;
  static constexpr std::array<int32_t, 8> outside_8 = {-1025, -1024, -1023, 1, 1025, 1024, 1023, -1};

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  StageMapFogCloudRender* FogCloudRender() const;
  void SetFogCloudRender(StageMapFogCloudRender* render);
  bool IsDirty() const noexcept { return isDirty.load(); }
  void SetIsDirty(bool dirty) noexcept { isDirty.store(dirty); }
  const std::shared_ptr<Platform::Engine::Material>& Material() const noexcept { return material; }
  void SetMaterial(std::shared_ptr<Platform::Engine::Material> value) { material = std::move(value); }
  const std::shared_ptr<Platform::Assets::Texture>& Texture() const noexcept { return mTexture; }
  State GetState() const noexcept { return mState.load(); }
  void SetState(State state) noexcept { mState.store(state); }

  void ResetCloudComp() { mState.store(State::Reset); }
  void AddFixtureItem(int32_t index);
  void AddFixtureItems(const std::vector<int32_t>& indexes);
  void RemoveFixtureItem(int32_t index);
  void CloseFixures();
  void ReseFixures();
  bool CloseFixture() const noexcept { return closeFixture.load(); }
  bool BeginChange() const noexcept { return beginChange.load(); }
  bool CloseBlend() const noexcept { return closeBlend.load(); }

  void SetAlpha(int32_t texturePos, float alpha);
  void SetDynamicItemPos(int32_t index, const CVector3& pos);
  static float TexDistance(int32_t texIndex1, int32_t texIndex2);
  float GetXWorldLength(float posX) const;
  float GetYWorldLength(float posY) const;
  int32_t ToTextureColorIndex(int32_t mapGrid) const;
  void OnMergeBuffer(int32_t count);

  // ---- the cycle's steps (the frame runs them by state) ----
  void StepBlending(float dt);
  void StepNeedUpdate(float dt);
  void StepMergeMap();
  void StepMergeBuffer();
  void StepUpdateTexture();
  void StepReset();
  // The worker's pass, as the worker loop runs it.
  void WorkerPass();
  // Starts the worker loop; the frame then leaves NeedUpdate to it.
  void StartThreadUpdate();
  void ThreadUpdate();

  // Inspection.
  bool IsFixture(int32_t index) const;
  size_t FixtureCount() const;
  // The changing texel's (cur, to); false when it is not changing.
  bool ChangeOf(int32_t texel, float& cur, float& to) const;
  size_t ChangingCount() const;
  float BlendFactor() const noexcept { return mBlendFactor; }
  float Elapsed() const noexcept { return mElapsed; }

  float limitBlendTime = 0.1f;
  int32_t blurNum = 1;
  float textureBlendTime = 0.4f;
  float factor = 0.4f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void AdvanceFrom(State from, State to);
  void FixtureStep();
  void AddFixtureNow(int32_t index);
  void Merge(float stepFactor);
  float TargetValue() const { return closeFixture.load() ? 0.0f : 1.0f; }
  bool InBackGround() const;

  std::shared_ptr<Platform::Assets::Texture> mTexture;
  std::shared_ptr<Platform::Engine::Material> material;
  Platform::Engine::Handle<StageMapFogCloudRender> fogCloudRender;
  std::shared_ptr<FogViewShared> shared;
  FixtureQueue mAdded_fixture, mRemoved_fixture;
  mutable std::mutex mPassLock;  // fixtures and changing texels
  std::map<int32_t, CVector3> allFixures;
  std::map<int32_t, std::unique_ptr<ChangeCloud>> allChangeCloud;
  std::atomic<bool> closeFixture{false}, beginChange{false}, closeBlend{false};
  std::atomic<bool> isDirty{false};
  std::atomic<State> mState{State::None};
  float blendTime = 0;
  float mBlendFactor = 0;
  float mElapsed = 0;
  std::atomic<bool> mThreadStart{false};
  std::thread mThread;
  uint8_t changeAlpha = 0;
  Platform::Engine::Vector3 position;
  std::vector<int32_t> allDynamicItemsIndex;
  Platform::Engine::Vector2 texWLTPos, texWLBPos, texWRBPos, texWRTPos;
};
